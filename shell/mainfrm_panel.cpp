// The bottom panel of the middle pane: position read-out, view-plane and side
// buttons, edit level and edit mode, the free-form page's display options,
// the texture pens and the point-table controls.
#include "uMainFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "flow_layout.h"
#include "uFlags.h"
#include "uGrid.h"
#include "uMessages.h"
#include "uNum.h"
#include "uScBase.h"
#include "uScBitmap.h"
#include "uSettings.h"
#include "uTxDraw.h"

namespace quorin {

namespace {

constexpr int ButtonSize = 24;
constexpr int PanelSpacing = 6;
constexpr int EditLevels[] = {1, 2, 4};

// What each view-plane button shows, by tag.
const char* const ViewPlaneTips[] = {"x to the right, z up", "y to the right, z up", "x to the right, y down",
                                     "x to the left, z up",  "y to the left, z up",  "x to the right, y up"};

QToolButton* NewButton(QWidget* Parent, const QString& Text) {
    auto* b = new QToolButton(Parent);
    b->setText(Text);
    b->setFixedSize(ButtonSize, ButtonSize);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A translucent frame over Button that marks it as the current choice; it
// lets the mouse through to the button.
QWidget* NewHighlight(QToolButton* Button) {
    auto* h = new QWidget(Button);
    h->setAttribute(Qt::WA_TransparentForMouseEvents);
    h->setAttribute(Qt::WA_StyledBackground);
    h->setStyleSheet(QStringLiteral("background: rgba(0, 120, 215, 70); border: 2px solid rgb(0, 120, 215);"));
    h->setGeometry(0, 0, ButtonSize, ButtonSize);
    h->hide();
    return h;
}

QLabel* ColouredLabel(const QString& Text, Qt::GlobalColor Color, QWidget* Parent) {
    auto* l = new QLabel(Text, Parent);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Color);
    l->setPalette(pal);
    return l;
}

}  // namespace

void TMainFrm::CreateEditPanel() {
    UPanel3 = new QWidget(Layout3);
    UPanel3->setFixedHeight(104);
    auto* panel = new QHBoxLayout(UPanel3);
    panel->setContentsMargins(4, 4, 4, 4);
    // Two lines where the pane is wide; where it is narrow (the third pane
    // open beside a small window) the groups wrap rather than cut captions.
    auto* flow = new TFlowLayout(PanelSpacing);
    panel->addLayout(flow, 1);

    SBXY = new QLabel(QStringLiteral("---,---"), UPanel3);
    SBXY->setMinimumWidth(90);
    flow->AddWidget(SBXY);

    for (int tag = 0; tag < int(SideBtn.size()); ++tag) {
        SideBtn[tag] = NewButton(UPanel3, QString::number(tag + 1));
        SideBtn[tag]->setToolTip(QString::fromLatin1(ViewPlaneTips[tag]));
        SideBtnLight[tag] = NewHighlight(SideBtn[tag]);
        flow->AddWidget(SideBtn[tag], tag ? TFlowLayout::Glued : TFlowLayout::Apart);
        connect(SideBtn[tag], &QToolButton::clicked, this,
                [this, tag] { SafeCall(this, [this, tag] { SideBtnClick(tag); }); });
    }

    spBtnGDn = NewButton(UPanel3, QStringLiteral("<"));
    spBtnGLk = NewButton(UPanel3, QStringLiteral("-"));
    spBtnGLk->setFixedWidth(3 * ButtonSize);
    spBtnGUp = NewButton(UPanel3, QStringLiteral(">"));
    spBtnGLd = NewHighlight(spBtnGLk);
    spBtnGLd->setGeometry(0, 0, 3 * ButtonSize, ButtonSize);
    for (QToolButton* b : {spBtnGDn, spBtnGLk, spBtnGUp})
        flow->AddWidget(b, b == spBtnGDn ? TFlowLayout::Apart : TFlowLayout::Glued);
    connect(spBtnGDn, &QToolButton::clicked, this, [this] {
        SafeCall(this, [this] {
            if (!Ed.ScPage) return;
            Ed.ScPage->SideDn(CS);
            Ed.EPageDisp1(true);
        });
    });
    connect(spBtnGUp, &QToolButton::clicked, this, [this] {
        SafeCall(this, [this] {
            if (!Ed.ScPage) return;
            Ed.ScPage->SideUp(CS);
            Ed.EPageDisp1(true);
        });
    });
    connect(spBtnGLk, &QToolButton::clicked, this, [this] {
        SafeCall(this, [this] {
            if (!Ed.ScPage) return;
            Ed.ScPage->SideMD();
            Ed.isMesh = true;
            Ed.EPageDisp1(true);
        });
    });

    for (int tag = 0; tag < int(SpBtnPen.size()); ++tag) {
        SpBtnPen[tag] = NewButton(UPanel3, QString());
        SpBtnPenLight[tag] = NewHighlight(SpBtnPen[tag]);
        flow->AddWidget(SpBtnPen[tag], tag ? TFlowLayout::Glued : TFlowLayout::Apart);
        connect(SpBtnPen[tag], &QToolButton::clicked, this,
                [this, tag] { SafeCall(this, [this, tag] { SpBtnPenClick(tag); }); });
    }
    spBtnErase = NewButton(UPanel3, QStringLiteral("E"));
    spBtnErase->setToolTip(QStringLiteral("Eraser"));
    spBtnEraseLight = NewHighlight(spBtnErase);
    flow->AddWidget(spBtnErase, TFlowLayout::Glued);
    connect(spBtnErase, &QToolButton::clicked, this, [this] {
        SafeCall(this, [this] {
            TxDraw->TxPenMode = txmErase;
            TextureModeDisp();
        });
    });
    CBPenWidth = new QComboBox(UPanel3);
    flow->AddWidget(CBPenWidth, TFlowLayout::Glued);
    connect(CBPenWidth, &QComboBox::currentIndexChanged, this, [this](int i) {
        SafeCall(this, [i] {
            if (i >= 0 && i < int(PenWidthTable.size())) Settings.PenWidth = PenWidthTable[i];
        });
    });

    LbEv = new QLabel(QStringLiteral("Edit Level"), UPanel3);
    CbEv = new QComboBox(UPanel3);
    CbEv->addItems({QStringLiteral("Near"), QStringLiteral("Middle"), QStringLiteral("Far")});
    connect(CbEv, &QComboBox::currentIndexChanged, this, [this](int i) {
        SafeCall(this, [this, i] {
            if (i < 0 || i >= int(std::size(EditLevels))) return;
            Settings.EditLevel = EditLevels[i];
            Layout3->setFocus();
        });
    });
    LbRgMode = new QLabel(QStringLiteral("Edit Mode"), UPanel3);
    CbRgMode = new QComboBox(UPanel3);
    CbRgMode->addItems({QStringLiteral("Normal"), QStringLiteral("Warp")});
    connect(CbRgMode, &QComboBox::currentIndexChanged, this, [this](int i) {
        SafeCall(this, [this, i] {
            if (!Ed.EditPage || i < 0 || i == Ed.EditPage->RgMode) return;
            Ed.EditPage->RgModeSet(i);
            Ed.EPageDisp1(true);
        });
    });
    SbRgModeUpdate = NewButton(UPanel3, QStringLiteral("U"));
    SbRgModeUpdate->setToolTip(QStringLiteral("Fit the range to the selection"));
    connect(SbRgModeUpdate, &QToolButton::clicked, this, [this] {
        SafeCall(this, [this] {
            if (!Ed.ScPage || Ed.ScPage->RgMode == 0) return;
            Ed.ScPage->RgUpdate(CS);
            Ed.StoreEdit();
            Ed.Image1Update();
            Layout3->setFocus();
        });
    });
    CBisSurface = new QCheckBox(QStringLiteral("Disp Only Surface"), UPanel3);
    CBisDispPalvenLine = new QCheckBox(QStringLiteral("Disp Edit Lines"), UPanel3);
    const auto paneOption = [this](QCheckBox* box, bool TSettings::*option) {
        connect(box, &QCheckBox::toggled, this, [this, option](bool on) {
            SafeCall(this, [this, option, on] {
                if (Ed.isFirst) return;
                Settings.*option = on;
                Ed.Image1Update();
            });
        });
    };
    paneOption(CBisSurface, &TSettings::PalvenSurface);
    paneOption(CBisDispPalvenLine, &TSettings::PalvenLine);
    // The second line: each label stays with its box.
    flow->AddWidget(LbEv, TFlowLayout::NewLine);
    flow->AddWidget(CbEv, TFlowLayout::Glued);
    flow->AddWidget(LbRgMode);
    flow->AddWidget(CbRgMode, TFlowLayout::Glued);
    flow->AddWidget(SbRgModeUpdate, TFlowLayout::Glued);
    flow->AddWidget(CBisSurface);
    flow->AddWidget(CBisDispPalvenLine);

    CreateControllerPosition(UPanel3);
    panel->addWidget(TcControllerPosition);
    CreateBitmapCtl();
    panel->addWidget(LayoutBitmapCtl);
}

void TMainFrm::CreateBitmapCtl() {
    LayoutBitmapCtl = new QWidget(UPanel3);
    auto* grid = new QGridLayout(LayoutBitmapCtl);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(1);
    grid->addWidget(new QLabel(QStringLiteral("Step Size"), LayoutBitmapCtl), 0, 0, 1, 2);
    SE1 = new QDoubleSpinBox(LayoutBitmapCtl);
    SE1->setDecimals(1);
    SE1->setRange(0.1, 128);
    SE1->setValue(1);
    grid->addWidget(SE1, 0, 2, 1, 2);
    struct TAxis {
        QSpinBox* TMainFrm::*Box;
        const char* Caption;
        Qt::GlobalColor Color;
    };
    constexpr TAxis axes[3] = {
        {&TMainFrm::NEX1, "X", Qt::red}, {&TMainFrm::NEY1, "Y", Qt::green}, {&TMainFrm::NEZ1, "Z", Qt::blue}};
    for (int k = 0; k < 3; ++k) {
        auto* box = new QSpinBox(LayoutBitmapCtl);
        box->setRange(0, 255);
        box->setEnabled(false);
        // One change per finished entry: every change is an undo state.
        box->setKeyboardTracking(false);
        this->*axes[k].Box = box;
        BtnXYZUp[k] = NewButton(LayoutBitmapCtl, QStringLiteral("+"));
        BtnXYZDn[k] = NewButton(LayoutBitmapCtl, QStringLiteral("-"));
        grid->addWidget(ColouredLabel(QString::fromLatin1(axes[k].Caption), axes[k].Color, LayoutBitmapCtl), k + 1, 0);
        grid->addWidget(box, k + 1, 1);
        grid->addWidget(BtnXYZUp[k], k + 1, 2);
        grid->addWidget(BtnXYZDn[k], k + 1, 3);
        connect(box, &QSpinBox::valueChanged, this, [this] {
            SafeCall(this, [this] {
                ScBitmap->UpdateAbs(CS, float(NEX1->value()), float(NEY1->value()), float(NEZ1->value()));
                BitmapValueAfter();
            });
        });
        for (const auto& [button, sign] : {std::pair{BtnXYZUp[k], 1.0f}, std::pair{BtnXYZDn[k], -1.0f}})
            connect(button, &QToolButton::clicked, this, [this, k, sign] {
                SafeCall(this, [this, k, sign] {
                    TDbl3D d{0, 0, 0};
                    d[k] = sign * BitmapStep;
                    ScBitmap->UpdateRel(CS, float(d[0]), float(d[1]), float(d[2]));
                    BitmapValueAfter();
                });
            });
    }
    connect(SE1, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        SafeCall(this, [this, v] {
            BitmapStep = float(v);
            BitmapStepShow();
        });
    });
}

void TMainFrm::BitmapStepShow() {
    {
        const QSignalBlocker b(SE1);
        SE1->setValue(BitmapStep);
    }
    // The value boxes hold whole bytes.
    const int step = std::max(1, int(Round(BitmapStep)));
    for (QSpinBox* box : {NEX1, NEY1, NEZ1}) box->setSingleStep(step);
}

void TMainFrm::BitmapValueAfter() {
    Ed.ScBitmapUpdate();
    Ed.EPageDisp1(true);
    if (Settings.ThreePanesDisplay && isPanel3Disp)
        Layout5->setFocus();
    else if (isVisible())
        Layout3->setFocus();
}

void TMainFrm::SideBtnClick(int Tag) {
    if (!Ed.ScPage) return;
    Ed.ScPage->CModeSet(Tag);
    Ed.UpdateAll();
}

void TMainFrm::SpBtnPenClick(int Tag) {
    Settings.PenColor = Settings.PenColors[Tag];
    TxDraw->TxPenMode = txmPen;
    TextureModeDisp();
}

void TMainFrm::TextureModeDisp() {
    for (int k = 0; k < int(SpBtnPen.size()); ++k)
        SpBtnPenLight[k]->setVisible(TxDraw->TxPenMode == txmPen && Settings.PenColor == Settings.PenColors[k]);
    spBtnEraseLight->setVisible(TxDraw->TxPenMode == txmErase);
}

void TMainFrm::IconColorsSet() {
    for (int k = 0; k < int(SpBtnPen.size()); ++k) {
        QPixmap square(14, 14);
        square.fill(QColor::fromRgba(Settings.PenColors[k]));
        {
            QPainter p(&square);
            p.setPen(Qt::gray);
            p.drawRect(0, 0, 13, 13);
        }
        SpBtnPen[k]->setIcon(QIcon(square));
    }
}

void TMainFrm::NEXYZSet() {
    QSpinBox* const boxes[3] = {NEX1, NEY1, NEZ1};
    for (QSpinBox* b : boxes) b->setEnabled(false);
    if (CS.Count != 1) return;
    for (int j = 0; j < CS.CPMaxJ; ++j)
        for (int i = 0; i < CS.CPMaxI; ++i) {
            if (!CS.SP[i][j]) continue;
            int v[3];
            CPValue(CS.CP, i, j, v[0], v[1], v[2]);
            for (int k = 0; k < 3; ++k) {
                // Showing a point's values is no edit of it.
                const QSignalBlocker b(boxes[k]);
                boxes[k]->setValue(v[k]);
                boxes[k]->setEnabled(true);
            }
            return;
        }
}

}  // namespace quorin
