/*
 * Builds the version dialog: a large bold title, the version text and an OK button that accepts
 * the dialog.
 */
#include "uAboutDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "uFMXUtils.h"

namespace quorin {

QString TAboutDlg::DefaultVersion() { return QString::fromStdString(AppVersion()); }

TAboutDlg::TAboutDlg(QWidget* parent, const QString& Version) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Version Infomation"));
    // Drops the context-help button from the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* title = new QLabel(QStringLiteral("QUORIN7"), this);
    QFont big = title->font();
    // Twice the label's default point size.
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    // An empty Version falls back to the fixed text "4.0".
    LbVersion = new QLabel(Version.isEmpty() ? QStringLiteral("4.0") : Version, this);
    LbVersion->setAlignment(Qt::AlignCenter);
    BOK = new QPushButton(QStringLiteral("OK"), this);
    // Pressing Enter presses OK.
    BOK->setDefault(true);
    auto* top = new QVBoxLayout(this);
    top->addWidget(title);
    top->addWidget(LbVersion);
    top->addWidget(BOK, 0, Qt::AlignCenter);
    // A fixed-size window: the layout decides its size once.
    top->setSizeConstraint(QLayout::SetFixedSize);
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace quorin
