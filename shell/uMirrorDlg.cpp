#include "uMirrorDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "dialog_helpers.h"

namespace quorin {

namespace {

constexpr QSize PictureSize{15, 10};

// The plane each button stands for, seen with z up and y going into the
// picture: across x an upright plane running into the depth, across y an
// upright plane facing the viewer, across z a flat plane.
const std::array<QPolygon, 3> PlaneOutline{
    QPolygon({QPoint(4, 3), QPoint(10, 0), QPoint(10, 6), QPoint(4, 9)}),
    QPolygon({QPoint(3, 1), QPoint(11, 1), QPoint(11, 8), QPoint(3, 8)}),
    QPolygon({QPoint(0, 8), QPoint(10, 8), QPoint(14, 3), QPoint(4, 3)}),
};

QPixmap PlanePicture(int Tag) {
    QPixmap pix(PictureSize);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setPen(QColor(0, 0, 128));
    p.setBrush(QColor(64, 128, 255, 160));
    p.drawPolygon(PlaneOutline[Tag]);
    return pix;
}

// Mirrors name their choices z, x, y; the flips use the axis index itself.
constexpr std::array<int, 3> MirrorChoiceAxis{2, 0, 1};

bool IsMirrorCaption(const std::string& Caption) { return Caption == MirrorVCaption || Caption == MirrorHCaption; }

}  // namespace

int MirrorChoiceToTag(const std::string& Caption, int Choice) {
    if (Choice < 0 || Choice > 2 || !IsMirrorCaption(Caption)) return Choice;
    return MirrorChoiceAxis[Choice];
}

int MirrorTagToChoice(const std::string& Caption, int Tag) {
    if (Tag < 0 || Tag > 2 || !IsMirrorCaption(Caption)) return Tag;
    for (int c = 0; c < 3; ++c)
        if (MirrorChoiceAxis[c] == Tag) return c;
    return Tag;
}

TMirrorChooser MirrorChooser(TMirrorDlg& Dlg) {
    return [&Dlg](const std::string& Caption, int Preselected) {
        const int tag = Dlg.Execute(QString::fromStdString(Caption), MirrorChoiceToTag(Caption, Preselected));
        return MirrorTagToChoice(Caption, tag);
    };
}

TMirrorDlg::TMirrorDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Mirror");
    Label1 = new QLabel("Please choose a symmetry plane.", this);
    auto* buttons = new QHBoxLayout;
    const std::array<QPushButton**, 3> fields{&Button1, &Button2, &Button3};
    for (int tag = 0; tag < 3; ++tag) {
        auto* b = new QPushButton(this);
        b->setIcon(PlanePicture(tag));
        b->setIconSize(PictureSize);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, tag] {
            Select_Tag = tag;
            accept();
        });
        *fields[tag] = b;
    }
    auto* top = new QVBoxLayout(this);
    top->addWidget(Label1);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);
}

int TMirrorDlg::Execute(const QString& msg, int m) {
    Select_Tag = -1;
    setWindowTitle(msg);
    const std::array<QPushButton*, 3> byTag{Button1, Button2, Button3};
    if (m >= 0 && m < 3) {
        byTag[m]->setFocus();
    } else if (QWidget* f = focusWidget()) {
        f->clearFocus();
    }
    CentreOnMain(*this);
    exec();
    return Select_Tag;
}

}  // namespace quorin
