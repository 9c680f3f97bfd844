#include "stage/stage_fit.h"

#include <QPainter>

#include <cmath>

namespace chart_render {

StageFit::StageFit(const chart::Song& arrangedSong, const QString& shownKey, QSizeF area,
                   const StageFitOptions& options)
    : area_(area), options_(options) {
    // At the smallest size first: a chart that needs pages there is shown on pages.
    tryAt(arrangedSong, shownKey, options_.minimumSize, true);
    if (bands_.size() > columns_) return;
    // Above this size one column cannot hold the chart (it grows at least with its type), so
    // the search does not lay it out in one.
    oneColumnLimit_ = columns_ == 1 ? options_.minimumSize * area_.height() / layout_.height()
                                    : options_.minimumSize;
    // Between two bounds: a chart grows at least as fast as its type (every row taller), so the
    // height left over bounds the size from above; it grows at most by the square (rows wider
    // too, so they wrap), so the room left over bounds it from below. A page turn is a handful
    // of layouts then rather than a dozen.
    const qreal used = layout_.height() * layout_.width();
    const qreal room = area_.width() * area_.height();
    const qreal atLeast = options_.minimumSize * std::sqrt(room / qMax<qreal>(used, 1));
    // (two columns hold twice the height of one, and a narrower column only wraps more)
    const qreal atMost =
        options_.minimumSize * 2 * area_.height() / qMax<qreal>(layout_.height(), 1);
    int low = qMax(int(std::ceil(options_.minimumSize)) + 1, int(atLeast * 0.9));
    int high = qMin(int(options_.maximumSize), int(std::ceil(atMost)));
    // A failed try leaves the last one that fitted in place.
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (tryAt(arrangedSong, shownKey, middle, false)) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
}

bool StageFit::tryAt(const chart::Song& song, const QString& shownKey, qreal size,
                     bool pagesAllowed) {
    const ChartStyle style = options_.styleAt(size);
    const qreal height = area_.height();
    if (size <= oneColumnLimit_) {
        ChartLayout whole(song, area_.width(), style, shownKey);
        if (whole.height() <= height) {
            lyricSize_ = size;
            columns_ = 1;
            layout_ = std::move(whole);
            bands_ = {layout_.height()};
            return true;
        }
    }
    const qreal columnWidth = (area_.width() - options_.columnGap) / 2;
    ChartLayout halves(song, columnWidth, style, shownKey);
    QList<qreal> breaks = halves.pageBreaks(height);
    if (breaks.size() > 2 && !pagesAllowed) return false;
    lyricSize_ = size;
    columns_ = 2;
    layout_ = std::move(halves);
    bands_ = std::move(breaks);
    return true;
}

int StageFit::pageCount() const {
    return qMax<int>(1, int((bands_.size() + columns_ - 1) / columns_));
}

void StageFit::paintPage(QPainter& painter, QPointF origin, int page) const {
    const qreal columnStep = layout_.width() + options_.columnGap;
    for (int column = 0; column < columns_; ++column) {
        const int band = page * columns_ + column;
        if (band < 0 || band >= bands_.size()) break;
        const qreal top = band == 0 ? 0 : bands_[band - 1];
        layout_.paint(painter, origin + QPointF(column * columnStep, 0), top, bands_[band]);
    }
}

}  // namespace chart_render
