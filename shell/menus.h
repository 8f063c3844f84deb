// The window's menus and pop-up menus, which the command table fills, and the
// actions it made that the window reaches by name.
#pragma once

#include <QList>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace quorin {

struct TMenus {
    // The left pane's menu bar.
    QMenu* MTexture = nullptr;
    QMenu* MTarget = nullptr;
    // The middle pane's menu bar.
    QMenu* MFile = nullptr;
    QMenu* MEdit = nullptr;
    QMenu* MView = nullptr;
    QMenu* MShape = nullptr;
    QMenu* MSides = nullptr;
    QMenu* MSection = nullptr;
    QMenu* MTools = nullptr;
    QMenu* MBitmap = nullptr;
    QMenu* MHelp = nullptr;
    // The third pane's menu bar.
    QMenu* MBitmap3 = nullptr;
    // The pop-ups of the edit pane and of the point table in the third pane.
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;

    // Every command's action (the command table's, family members included).
    QList<QAction*> ActionList1;
    QAction* AFileNew = nullptr;
    QAction* AFileLoad = nullptr;
    QAction* AFileSaveLast = nullptr;
    QAction* AFileSave = nullptr;
    QAction* AFileSetup = nullptr;
    QAction* AFileExit = nullptr;
    QAction* ATextureReset = nullptr;
    QAction* ATextureLoad = nullptr;
    QAction* ATextureLoadLast = nullptr;
    QAction* ATextureSave = nullptr;
    QAction* ATextureDivSave = nullptr;
    QAction* ATextureDrawGrid = nullptr;
    QAction* ATextureProperty = nullptr;
    QAction* ATargetDisp = nullptr;
    QAction* ATargetOpen = nullptr;
    QAction* AToolsObjects = nullptr;

    // The pop-ups owned by Window, the menus in the panes' menu bars, all still empty.
    void Create(QWidget* Window, QMenuBar* MenuBar1, QMenuBar* MenuBar2, QMenuBar* MenuBar3);
};

}  // namespace quorin
