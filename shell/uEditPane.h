// An edit pane: shows the picture the current page drew and hands the mouse
// to the main window.
#pragma once

#include <QImage>
#include <QWidget>

namespace quorin {

class TEditPane : public QWidget {
    Q_OBJECT

public:
    explicit TEditPane(QWidget* parent = nullptr);

    // What the page drew last; shown at the pane's top-left corner as it is.
    QImage Bitmap;

protected:
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace quorin
