#pragma once

// The chart itself inside the pane: an arranged song laid out for the canvas's width and
// painted band by band, as tall as the chart so that the scroll area around it scrolls.

#include "charts/chart_layout.h"

#include <QWidget>

class ChartCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ChartCanvas(QWidget* parent = nullptr);

    // Shows this song (chords final) with this key in its header; an empty song shows nothing.
    void showSong(const chart::Song& song, const QString& shownKey);
    void setChartStyle(const chart_render::ChartStyle& style);
    const chart_render::ChartLayout& chartLayout() const { return layout_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    chart::Song song_;
    QString key_;
    chart_render::ChartStyle style_;
    chart_render::ChartLayout layout_;
};
