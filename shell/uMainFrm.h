// The editor's main window.
#pragma once

#include <QMainWindow>

namespace quorin {

class TMainFrm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainFrm(QWidget* parent = nullptr);
};

}  // namespace quorin
