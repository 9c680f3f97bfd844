#pragma once

// A song's chart laid out for a width and painted with QPainter: on a widget, a printed page
// or a stage screen alike, so a chart looks the same everywhere. Units are those of the fonts
// (pixels for pixel-sized fonts); paper scales the painter.

#include "chart/chart.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace chart_render {

// Fonts, colours and spacing of a chart.
struct ChartStyle {
    QFont lyrics;
    QFont chords;
    QFont title;
    QFont heading;  // artist, key and capo, section labels
    QFont monospace;
    QColor text = Qt::black;
    QColor chord = QColor(0x1565c0);
    QColor muted = QColor(0x616161);
    QColor highlight = QColor(0xfff59d);
    QColor chorusBar = QColor(0x90a4ae);
    qreal chorusIndent = 16;

    // The standard look at a lyric size in pixels, in the application's fonts.
    static ChartStyle standard(qreal lyricPixelSize);
};

// What a run of text is, for its font and colour.
enum class RunRole {
    Title,
    Subtitle,
    Heading,
    Label,
    Chord,
    Annotation,
    Lyrics,
    Comment,
    Verbatim
};

// One piece of text at its place: `baseline` is its left end on the base line; `box` the
// rectangle it covers.
struct TextRun {
    RunRole role = RunRole::Lyrics;
    QString text;
    QPointF baseline;
    QRectF box;
    unsigned char style = chart::Plain;  // chart::TextStyle bits, for lyrics and comments
};

// A shape behind or beside the text.
enum class MarkKind { ChorusBar, CommentBox, Highlight };
struct Mark {
    MarkKind kind = MarkKind::ChorusBar;
    QRectF rect;
};

class ChartLayout {
public:
    ChartLayout() = default;
    // Lays out an arranged song (chords final) for a width. `shownKey` is the key the header
    // states (chart::shownKey); empty: the song's own.
    ChartLayout(const chart::Song& song, qreal width, const ChartStyle& style,
                const QString& shownKey = {});

    qreal width() const { return width_; }
    qreal height() const { return height_; }
    const QList<TextRun>& runs() const { return runs_; }
    const QList<Mark>& marks() const { return marks_; }

    // Where pages or columns of this height end, top to bottom: each break falls between rows
    // of text, never through one (a row taller than a page is cut). The last is height().
    QList<qreal> pageBreaks(qreal pageHeight) const;

    // Paints the band [top, bottom) of the chart with its top at `origin`.
    void paint(QPainter& painter, QPointF origin, qreal top, qreal bottom) const;
    void paint(QPainter& painter, QPointF origin = {}) const { paint(painter, origin, 0, height_); }

private:
    friend class LayoutBuilder;
    qreal width_ = 0;
    qreal height_ = 0;
    ChartStyle style_;
    QList<TextRun> runs_;
    QList<Mark> marks_;
    QList<qreal> rowEnds_;  // bottoms of the rows, where a page may break
};

}  // namespace chart_render
