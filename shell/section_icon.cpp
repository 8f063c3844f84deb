/*
 * Draws a section type's profile into a small white icon by joining its sampled points with black
 * line segments.
 */
#include "section_icon.h"

#include <QPainter>
#include <QPen>

#include "uScDORMIS.h"

namespace quorin {

QImage SectionIconImage(int Type) {
    QImage icon(SectionIconSize, SectionIconSize, QImage::Format_ARGB32);
    icon.fill(Qt::white);
    TDbl2DAry profile;
    DormisArGetA(Type, SectionIconPoints, profile);
    QPainter p(&icon);
    p.setPen(QPen(Qt::black, 1));
    // Point (0, 0) lands at pixel (0.5, 7.5) and point (1, 1) at (15.5, 0.5), so y grows upward on
    // the icon.
    const auto at = [&](size_t k) { return QPointF(15 * profile[k][0] + 0.5, 7.5 - 7 * profile[k][1]); };
    for (size_t k = 0; k + 1 < profile.size(); ++k) p.drawLine(at(k), at(k + 1));
    return icon;
}

}  // namespace quorin
