/*
 * Paints the splash picture in code: a vertical gradient, a tilted wire sphere, the title texts
 * and the application's version. It shows the picture in a frameless splash window of the
 * picture's fixed size, centred on the primary screen's available area.
 */
#include "uSplashFrm.h"

#include "uFMXUtils.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <cmath>
#include <numbers>

namespace quorin {

// The gradient fills the whole rectangle, so no uninitialised pixel of the new image shows.
QImage SplashPicture() {
    const int w = TSplashFrm::PictureWidth, h = TSplashFrm::PictureHeight;
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0x1B, 0x2A, 0x49));
    sky.setColorAt(1, QColor(0x06, 0x0B, 0x16));
    p.fillRect(img.rect(), sky);

    // A sphere of eight meridians and seven parallels, tilted toward the viewer.
    const QPointF c(384, 128);
    const double r = 96, tilt = 0.35;
    p.setPen(QPen(QColor(0x7F, 0xD4, 0xFF, 200), 1.5));
    p.setBrush(Qt::NoBrush);
    // Parallel k sits at angle a = pi*k/8 from the top, has radius r·sin a and is squashed by sin
    // tilt. For k = 4 this is the equator, radius 96, centred on c. k = 0 and 8 would be the
    // poles, with zero radius, so they are skipped.
    for (int k = 1; k < 8; ++k) {
        const double a = std::numbers::pi * k / 8;
        const double y = -r * std::cos(a) * std::cos(tilt), rx = r * std::sin(a);
        p.drawEllipse(QPointF(c.x(), c.y() + y), rx, rx * std::sin(tilt));
    }
    // Each meridian is a full circle turned by phi about the vertical axis and then tilted: screen
    // y = c.y − y·cos tilt + z·sin tilt. Its 49 points end where they began, which closes the
    // path.
    for (int k = 0; k < 8; ++k) {
        const double phi = std::numbers::pi * k / 8;
        QPainterPath path;
        for (int s = 0; s <= 48; ++s) {
            const double t = 2 * std::numbers::pi * s / 48;
            const double x = r * std::sin(t) * std::cos(phi), z = r * std::sin(t) * std::sin(phi), y = r * std::cos(t);
            const QPointF q(c.x() + x, c.y() - y * std::cos(tilt) + z * std::sin(tilt));
            s == 0 ? path.moveTo(q) : path.lineTo(q);
        }
        p.drawPath(path);
    }

    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(24, 72, 300, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("QUORIN7"));
    QFont sub = p.font();
    sub.setPixelSize(15);
    sub.setBold(false);
    p.setFont(sub);
    p.setPen(QColor(0xB8, 0xC7, 0xE0));
    p.drawText(QRectF(26, 132, 300, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Sculpted Prim Editor"));
    p.drawText(QRectF(26, 210, 300, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Version ") + QString::fromStdString(AppVersion()));
    return img;
}

TSplashFrm::TSplashFrm(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    Image1 = new QLabel(this);
    Image1->setPixmap(QPixmap::fromImage(SplashPicture()));
    FormCreate();
}

void TSplashFrm::FormCreate() {
    setFixedSize(PictureWidth, PictureHeight);
    Image1->setGeometry(0, 0, PictureWidth, PictureHeight);
    // Without a primary screen the window is not moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Moves the window's top-left corner back by half the picture, so the picture's centre
        // lands on the centre of the area.
        move(area.center() - QPoint(PictureWidth / 2, PictureHeight / 2));
    }
}

}  // namespace quorin
