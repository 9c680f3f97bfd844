#include "session/window_placement.h"

#include <algorithm>

namespace window_placement {

namespace {

qint64 area(const QRect& rect) {
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

}  // namespace

QRect placeOnScreens(const QRect& stored, const QList<QRect>& available, const QSize& minimum) {
    if (available.isEmpty() || stored.isEmpty()) return stored;
    // Screens do not overlap, so the parts on each add up to what can be seen.
    qint64 seen = 0;
    for (const QRect& screen : available) seen += area(stored.intersected(screen));
    if (seen * 2 >= area(stored)) return stored;

    const QRect& primary = available.first();
    const QSize size(std::max(minimum.width(), std::min(stored.width(), primary.width())),
                     std::max(minimum.height(), std::min(stored.height(), primary.height())));
    // A screen smaller than the minimum size still gets the window's top-left corner on it.
    const int x = primary.x() + std::max(0, (primary.width() - size.width()) / 2);
    const int y = primary.y() + std::max(0, (primary.height() - size.height()) / 2);
    return QRect(QPoint(x, y), size);
}

QRect firstFrame(const QRect& available, const QSize& minimum) {
    const QSize size(std::max(minimum.width(), available.width() * 4 / 5),
                     std::max(minimum.height(), available.height() * 4 / 5));
    const int x = available.x() + std::max(0, (available.width() - size.width()) / 2);
    const int y = available.y() + std::max(0, (available.height() - size.height()) / 2);
    return QRect(QPoint(x, y), size);
}

}  // namespace window_placement
