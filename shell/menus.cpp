/*
 * Creates the window's two pop-up menus, owned by Window, and the empty menus of the three pane
 * menu bars. Texture and Target go on the first bar, File through Help on the second, and a single
 * Bitmap menu on the third.
 */
#include "menus.h"

#include <QMenu>
#include <QMenuBar>

namespace quorin {

void TMenus::Create(QWidget* Window, QMenuBar* MenuBar1, QMenuBar* MenuBar2, QMenuBar* MenuBar3) {
    PopupMenu1 = new QMenu(Window);
    PopupMenu2 = new QMenu(Window);

    MTexture = MenuBar1->addMenu(QStringLiteral("Texture"));
    MTarget = MenuBar1->addMenu(QStringLiteral("Target"));

    MFile = MenuBar2->addMenu(QStringLiteral("File"));
    MEdit = MenuBar2->addMenu(QStringLiteral("Edit"));
    MView = MenuBar2->addMenu(QStringLiteral("View"));
    MShape = MenuBar2->addMenu(QStringLiteral("Shape"));
    MSides = MenuBar2->addMenu(QStringLiteral("Sides"));
    MSection = MenuBar2->addMenu(QStringLiteral("Section"));
    MTools = MenuBar2->addMenu(QStringLiteral("Tools"));
    MBitmap = MenuBar2->addMenu(QStringLiteral("Bitmap"));
    MHelp = MenuBar2->addMenu(QStringLiteral("Help"));

    MBitmap3 = MenuBar3->addMenu(QStringLiteral("Bitmap"));
}

}  // namespace quorin
