// The symmetry-plane chooser of the flip and mirror operations. Its buttons
// carry the axis index they stand for: 0 x, 1 y, 2 z.
#pragma once

#include <QDialog>
#include <string>

#include "shape_ops.h"

class QLabel;
class QPushButton;

namespace quorin {

class TMirrorDlg : public QDialog {
    Q_OBJECT

public:
    explicit TMirrorDlg(QWidget* parent = nullptr);

    // Shows msg as the caption with the button of tag m focused (no button
    // for other values) and answers the pressed button's tag, or -1 when the
    // dialog was closed without a choice.
    int Execute(const QString& msg, int m);

    int Select_Tag = -1;

    QLabel* Label1;
    QPushButton* Button1;  // tag 0
    QPushButton* Button2;  // tag 1
    QPushButton* Button3;  // tag 2
};

inline TMirrorDlg* MirrorDlg = nullptr;

// The shape operations number their choices by operation: the flips by axis
// index, the mirrors as 0 z, 1 x, 2 y. These translate between an operation's
// choice and the dialog's tag for the caption the operation shows; -1 and
// values outside 0..2 pass unchanged.
int MirrorChoiceToTag(const std::string& Caption, int Choice);
int MirrorTagToChoice(const std::string& Caption, int Tag);

// The chooser the whole-shape operations call, asking through Dlg.
TMirrorChooser MirrorChooser(TMirrorDlg& Dlg);

}  // namespace quorin
