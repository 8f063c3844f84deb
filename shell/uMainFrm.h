// The editor's main window.
#pragma once

#include <QMainWindow>

namespace quorin {

class TPreview3D;

class TMainFrm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainFrm(QWidget* parent = nullptr);

    TPreview3D* Viewport3D1 = nullptr;
};

}  // namespace quorin
