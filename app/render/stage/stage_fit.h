#pragma once

// A chart fitted to the stage screen: as large as it can be while the whole song stays in sight
// in one or two columns; a song too long for that is cut into pages at a size still read from a
// music stand.

#include "charts/chart_layout.h"

#include <QList>
#include <QSizeF>

#include <functional>

namespace chart_render {

struct StageFitOptions {
    qreal minimumSize = 22;  // lyric pixels: below this a chart goes on pages instead
    qreal maximumSize = 96;
    qreal columnGap = 48;
    // The look at a lyric size (the stage theme's colours on the standard fonts).
    std::function<ChartStyle(qreal)> styleAt = &ChartStyle::standard;
};

class StageFit {
public:
    StageFit() = default;
    StageFit(const chart::Song& arrangedSong, const QString& shownKey, QSizeF area,
             const StageFitOptions& options = {});

    qreal lyricSize() const { return lyricSize_; }
    int columns() const { return columns_; }
    int pageCount() const;
    const ChartLayout& layout() const { return layout_; }
    // Paints page `page` (from 0) into `area`'s size at `origin`, its columns side by side.
    void paintPage(QPainter& painter, QPointF origin, int page) const;

private:
    bool tryAt(const chart::Song& song, const QString& shownKey, qreal size, bool pagesAllowed);

    QSizeF area_;
    StageFitOptions options_;
    qreal lyricSize_ = 0;
    int columns_ = 1;
    qreal oneColumnLimit_ = 1e9;
    ChartLayout layout_;
    QList<qreal> bands_;  // ends of the columns' bands, in order
};

}  // namespace chart_render
