/*
 * Keeps its own copy of the song, key and style and rebuilds the layout when one of them or the
 * width changes; painting only reads that layout.
 */
#include "chart_pane/chart_canvas.h"

#include <QPaintEvent>
#include <QPainter>

namespace {
constexpr int kMargin = 12;
}

ChartCanvas::ChartCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chartCanvas"));
    // Qt does not clear the background of such a widget, so paintEvent has to fill the whole
    // requested area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
}

void ChartCanvas::showSong(const chart::Song& song, const QString& shownKey) {
    song_ = song;
    key_ = shownKey;
    layOut();
}

void ChartCanvas::setChartStyle(const chart_render::ChartStyle& style) {
    style_ = style;
    layOut();
}

void ChartCanvas::layOut() {
    const bool empty = song_.sections.isEmpty() && song_.metadata.entries.isEmpty();
    layout_ = empty
                  ? chart_render::ChartLayout()
                  : chart_render::ChartLayout(song_, qMax(40, width() - 2 * kMargin), style_, key_);
    // The margin counts above and below: a layout 500 high asks for 524.
    setMinimumHeight(empty ? 0 : int(layout_.height()) + 2 * kMargin);
    update();
}

void ChartCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only a new width changes the layout; the height follows from it.
    if (qAbs(layout_.width() - qMax(40, width() - 2 * kMargin)) > 0.5) layOut();
}

void ChartCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The band asked for, in the chart's own units; it lands where it lies on the canvas.
    const qreal top = qMax(0, event->rect().top() - kMargin);
    // QRect::bottom() is the last row inside, hence the + 1: rows 100 to 199 give the band 88 to
    // 188. Rows 0 to 9 lie in the top margin, give a bottom of -2 and paint nothing.
    const qreal bottom = event->rect().bottom() + 1 - kMargin;
    if (bottom > top) layout_.paint(painter, QPointF(kMargin, kMargin + top), top, bottom);
}
