// The borderless splash form shown while the main window is created.
#pragma once

#include <QImage>
#include <QWidget>

class QLabel;

namespace quorin {

class TSplashFrm : public QWidget {
    Q_OBJECT

public:
    static constexpr int PictureWidth = 512;
    static constexpr int PictureHeight = 256;

    explicit TSplashFrm(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;

private:
    void FormCreate();
};

// The form's picture: the program's name over a wire-frame sculpted sphere.
QImage SplashPicture();

inline TSplashFrm* SplashFrm = nullptr;

}  // namespace quorin
