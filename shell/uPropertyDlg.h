// The texture-placement dialog: scale and offset of the texture on the shape.
#pragma once

#include <QDialog>

#include "uCSType.h"

class QDoubleSpinBox;
class QPushButton;

namespace quorin {

class TPropertyDlg : public QDialog {
    Q_OBJECT

public:
    explicit TPropertyDlg(QWidget* parent = nullptr);

    // Answers whether OK was pressed; only then is CS.UVProf written.
    bool Execute(TCS& CS);

    QDoubleSpinBox* SpinBoxScaleX;
    QDoubleSpinBox* SpinBoxScaleY;
    QDoubleSpinBox* SpinBoxOffsetX;
    QDoubleSpinBox* SpinBoxOffsetY;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
};

inline TPropertyDlg* PropertyDlg = nullptr;

}  // namespace quorin
