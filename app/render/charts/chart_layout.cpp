/*
 * Lays a parsed song out for a given width as text runs, marks and row ends, and paints any
 * horizontal band of the result. LayoutBuilder moves a single height, y_, down the chart: text is
 * split into pieces, rowsOf wraps them, and placeRow positions one row and advances y_. The header
 * comes first, then the sections, and finish stores the total height. pageBreaks chooses page ends
 * from the recorded row ends, and paint draws the band between two of them. Paint picks each run's
 * font again from its role, so a font changed in the layout has to be changed there too.
 */
#include "charts/chart_layout.h"

#include "chart/chart_parser.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

namespace chart_render {

namespace {

// A piece of a lyric line that stays whole: a chord with the word (or part of a word) under
// it, or a further word of the same segment. Rows wrap between pieces.
struct Piece {
    QString chord;
    bool annotation = false;
    QString lyrics;
    unsigned char style = chart::Plain;
};

// Words with the spaces after them, so that the pieces put together give the text again.
QStringList words(const QString& text) {
    QStringList result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A word ends at the last of its spaces, so "a  b" gives "a  " and "b". Leading spaces
        // become a piece of their own.
        if (text[i] == u' ' && (i + 1 == text.size() || text[i + 1] != u' ')) {
            result << text.mid(start, i + 1 - start);
            start = i + 1;
        }
    }
    if (start < text.size()) result << text.mid(start);
    return result;
}

QList<Piece> piecesOf(const QList<chart::Segment>& segments) {
    QList<Piece> pieces;
    for (const chart::Segment& segment : segments) {
        const QStringList parts = words(segment.lyrics);
        // A chord with no text under it still needs a piece, or it would vanish from the row.
        if (parts.isEmpty()) {
            pieces.append(Piece{segment.chord, segment.annotation, QString(), segment.style});
            continue;
        }
        for (qsizetype i = 0; i < parts.size(); ++i) {
            // The chord stands over the first word alone: C on "Amazing grace" gives C with
            // "Amazing " and then "grace" without a chord, so the row may wrap between them.
            pieces.append(Piece{i == 0 ? segment.chord : QString(), segment.annotation, parts[i],
                                segment.style});
        }
    }
    return pieces;
}

// Adds bold or italic but takes neither away: a font that is already bold stays bold with Plain.
QFont styled(QFont font, unsigned char style) {
    if (style & chart::Bold) font.setBold(true);
    if (style & chart::Italic) font.setItalic(true);
    return font;
}

QString sectionLabel(const chart::Section& section) {
    if (!section.label.isEmpty()) return section.label;
    // A recalled chorus without lines of its own still says what is sung there.
    if (section.recalled && section.lines.isEmpty()) return QStringLiteral("Chorus");
    return {};
}

}  // namespace

ChartStyle ChartStyle::standard(qreal lyricPixelSize) {
    ChartStyle style;
    const QFont base = QGuiApplication::font();
    // The floor keeps the pixel size valid, as QFont needs one above zero. A size of 20 gives a
    // title of 32, headings of 18 and a chorus indent of 24.
    const int size = qMax(4, qRound(lyricPixelSize));
    style.lyrics = base;
    style.lyrics.setPixelSize(size);
    style.chords = base;
    style.chords.setPixelSize(size);
    style.chords.setBold(true);
    style.title = base;
    style.title.setPixelSize(qRound(size * 1.6));
    style.title.setBold(true);
    style.heading = base;
    style.heading.setPixelSize(qMax(4, qRound(size * 0.9)));
    style.monospace = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    style.monospace.setPixelSize(size);
    style.chorusIndent = size * 1.2;
    return style;
}

// Fills a ChartLayout row by row, top to bottom.
class LayoutBuilder {
public:
    LayoutBuilder(ChartLayout& layout, const ChartStyle& style)
        : layout_(layout), style_(style), chordMetrics_(style.chords) {}

    void header(const chart::Song& song, const QString& key) {
        const chart::Metadata& meta = song.metadata;
        // The title the song table shows for the file, so a chart never names its song otherwise.
        textRows(chart::libraryFields(song).song.title, RunRole::Title, style_.title, 0);
        textRows(meta.first(u"subtitle"), RunRole::Subtitle, style_.heading, 0);
        textRows(meta.values(u"artist").join(QStringLiteral(", ")), RunRole::Heading,
                 style_.heading, 0);
        QStringList facts;
        if (!key.isEmpty()) facts << QStringLiteral("Key ") + key;
        const QString capo = meta.first(u"capo");
        // Capo 0 means no capo and is left out like a missing one.
        if (!capo.isEmpty() && capo != u"0") facts << QStringLiteral("Capo ") + capo;
        textRows(facts.join(QStringLiteral("  \u00b7  ")), RunRole::Heading, style_.heading, 0);
        // Empty fields place no rows, so a song without any header text starts at height 0 instead
        // of below a blank line.
        if (y_ > 0) gap(QFontMetricsF(style_.lyrics).lineSpacing());
    }

    void section(const chart::Section& section) {
        const bool chorus = section.kind == chart::SectionKind::Chorus || section.recalled;
        const qreal top = y_;
        const qreal left = chorus ? style_.chorusIndent : 0;
        const QString label = sectionLabel(section);
        if (!label.isEmpty())
            textRows(label, RunRole::Label, styled(style_.heading, chart::Bold), left);
        for (const chart::Line& line : section.lines) this->line(line, left);
        // The bar is added once the section's rows are placed, as its height is known only then,
        // and before the closing gap, so that it ends with the last line. A chorus that took no
        // height gets none.
        if (chorus && y_ > top) {
            const qreal bar = qMax<qreal>(2, style_.chorusIndent / 6);
            layout_.marks_.append(Mark{MarkKind::ChorusBar, QRectF(0, top, bar, y_ - top)});
        }
        gap(QFontMetricsF(style_.lyrics).lineSpacing() * 0.5);
    }

    void finish() { layout_.height_ = y_; }

private:
    void line(const chart::Line& line, qreal left) {
        switch (line.kind) {
            case chart::LineKind::Lyrics:
                lyricRows(piecesOf(line.segments), left);
                return;
            case chart::LineKind::Empty:
                gap(QFontMetricsF(style_.lyrics).lineSpacing() * 0.5);
                return;
            case chart::LineKind::Verbatim:
                // Goes straight to placeRow as a single piece, past the wrapping, so that columns
                // aligned with spaces stay aligned; a long line may run beyond the width. An empty
                // one still takes a line's height.
                placeRow({Piece{{}, false, line.text, chart::Plain}}, left, RunRole::Verbatim,
                         style_.monospace);
                return;
            case chart::LineKind::Comment:
            case chart::LineKind::CommentItalic:
            case chart::LineKind::CommentBox: {
                const bool italic = line.kind == chart::LineKind::CommentItalic;
                const QFont font = styled(style_.lyrics, italic ? chart::Italic : chart::Plain);
                const qreal top = y_;
                // The text is inset by 4 and the area below ends 4 past its widest row, which
                // leaves the same margin on both sides. The height comes from y_, so a wrapped
                // comment gets one area around all its rows.
                const qreal right = textRows(line.text, RunRole::Comment, font, left + 4,
                                             italic ? chart::Italic : chart::Plain);
                const QRectF area(left, top, right - left + 4, y_ - top);
                if (line.kind == chart::LineKind::Comment) {
                    layout_.marks_.append(Mark{MarkKind::Highlight, area});
                } else if (line.kind == chart::LineKind::CommentBox) {
                    layout_.marks_.append(Mark{MarkKind::CommentBox, area});
                }
                return;
            }
        }
    }

    // Plain text wrapped at its words; returns the right end of the widest row.
    qreal textRows(const QString& text, RunRole role, const QFont& font, qreal left,
                   unsigned char style = chart::Plain) {
        if (text.isEmpty()) return left;
        QList<Piece> pieces;
        for (const QString& word : words(text)) pieces.append(Piece{{}, false, word, style});
        return rowsOf(pieces, left, role, font);
    }

    void lyricRows(const QList<Piece>& pieces, qreal left) {
        rowsOf(pieces, left, RunRole::Lyrics, style_.lyrics);
    }

    qreal rowsOf(const QList<Piece>& pieces, qreal left, RunRole role, const QFont& font) {
        qreal right = left;
        QList<Piece> row;
        qreal x = left;
        for (const Piece& piece : pieces) {
            const qreal advance = advanceOf(piece, font);
            // The check for an empty row lets a piece wider than the whole width stand alone
            // instead of wrapping forever. With width 100 and advances of 60, 30 and 20, the first
            // two share a row ending at 90 and the third, which would reach 110, starts the next.
            if (!row.isEmpty() && x + advance > layout_.width_) {
                right = qMax(right, placeRow(row, left, role, font));
                row.clear();
                x = left;
            }
            row.append(piece);
            x += advance;
        }
        if (!row.isEmpty()) right = qMax(right, placeRow(row, left, role, font));
        return right;
    }

    // How far a piece takes the row: its lyric, or its chord and a space when the chord is the
    // wider, so that the next chord never touches it and the lyric is pushed apart.
    qreal advanceOf(const Piece& piece, const QFont& font) const {
        const qreal lyric =
            QFontMetricsF(styled(font, piece.style)).horizontalAdvance(piece.lyrics);
        if (piece.chord.isEmpty()) return lyric;
        const qreal chord =
            chordMetrics_.horizontalAdvance(piece.chord) + chordMetrics_.horizontalAdvance(u' ');
        // With a lyric of 12, a chord of 20 and a space of 5, the piece takes 25. Wrapping and
        // placing both use this value, so a row ends where rowsOf expected it, apart from small
        // differences when words are joined.
        return qMax(lyric, chord);
    }

    // One row of pieces at the current height; returns its right end.
    qreal placeRow(const QList<Piece>& row, qreal left, RunRole role, const QFont& font) {
        bool chords = false;
        bool lyrics = false;
        for (const Piece& piece : row) {
            chords = chords || !piece.chord.isEmpty();
            lyrics = lyrics || !piece.lyrics.isEmpty();
        }
        const QFontMetricsF textMetrics(font);
        // A row without chords reserves no chord line, so its text starts right at y_.
        const qreal chordLine = chords ? chordMetrics_.height() : 0;
        const qreal chordBase = y_ + chordMetrics_.ascent();
        const qreal lyricBase = y_ + chordLine + textMetrics.ascent();
        qreal x = left;
        for (const Piece& piece : row) {
            const qreal advance = advanceOf(piece, font);
            if (!piece.chord.isEmpty()) {
                const qreal w = chordMetrics_.horizontalAdvance(piece.chord);
                layout_.runs_.append(TextRun{
                    piece.annotation ? RunRole::Annotation : RunRole::Chord, piece.chord,
                    QPointF(x, chordBase), QRectF(x, y_, w, chordMetrics_.height()), chart::Plain});
            }
            if (!piece.lyrics.isEmpty()) {
                const QFontMetricsF metrics(styled(font, piece.style));
                // Words set one after the other stay one run: drawn as they are measured.
                TextRun* previous = layout_.runs_.isEmpty() ? nullptr : &layout_.runs_.last();
                // Joins a word to the run before it if role, style and baseline agree and the run
                // ends where this word starts. The baseline keeps rows apart. A chord wider than
                // its lyric leaves a gap after that lyric, so the next word begins a new run at
                // its own x.
                if (piece.chord.isEmpty() && previous && previous->role == role &&
                    previous->style == piece.style && previous->baseline.y() == lyricBase &&
                    qAbs(previous->box.right() - x) < 0.01) {
                    previous->text += piece.lyrics;
                    // Measured over the joined text, since kerning across the join can make it
                    // differ from the sum of the words. x then follows the box, and continue skips
                    // the usual advance, which would count the word twice.
                    previous->box.setWidth(metrics.horizontalAdvance(previous->text));
                    x = previous->box.right();
                    continue;
                }
                layout_.runs_.append(
                    TextRun{role, piece.lyrics, QPointF(x, lyricBase),
                            QRectF(x, y_ + chordLine, metrics.horizontalAdvance(piece.lyrics),
                                   metrics.height()),
                            piece.style});
            }
            x += advance;
        }
        // With a chord height of 20 and a line spacing of 22, a row with both takes 42, chords
        // alone 20 and text alone 22. A row with neither still takes 22.
        y_ += chordLine + (lyrics || !chords ? textMetrics.lineSpacing() : 0);
        layout_.rowEnds_.append(y_);
        return x;
    }

    void gap(qreal height) {
        y_ += height;
        // Blank space counts as a row end too, so a page can end after the gap that follows a
        // section.
        layout_.rowEnds_.append(y_);
    }

    ChartLayout& layout_;
    const ChartStyle& style_;
    QFontMetricsF chordMetrics_;
    qreal y_ = 0;
};

ChartLayout::ChartLayout(const chart::Song& song, qreal width, const ChartStyle& style,
                         const QString& shownKey)
    : width_(width), style_(style) {
    // The builder reads width_ and style_ from this object, so both must be set before it starts.
    LayoutBuilder builder(*this, style_);
    builder.header(song, shownKey.isEmpty() ? song.metadata.first(u"key") : shownKey);
    for (const chart::Section& section : song.sections) builder.section(section);
    builder.finish();
}

QList<qreal> ChartLayout::pageBreaks(qreal pageHeight) const {
    QList<qreal> breaks;
    // Without a usable page height the whole chart is one page; the loop below would not advance.
    if (pageHeight <= 0) return {height_};
    qreal start = 0;
    while (start < height_) {
        qreal end = start;
        for (qreal rowEnd : rowEnds_) {
            // Stopping here relies on rowEnds_ never decreasing, which holds because y_ only
            // grows. With row ends 40, 80 and 120 and pages of 100, the breaks are 80 and 120.
            if (rowEnd > start + pageHeight) break;
            end = qMax(end, rowEnd);
        }
        // No row ends within the page, so a row taller than the page is cut at the page height.
        // This also guarantees that start moves on and the loop ends.
        if (end <= start) end = qMin(height_, start + pageHeight);
        breaks << end;
        start = end;
    }
    // A chart of height 0 skips the loop but still yields one page.
    if (breaks.isEmpty()) breaks << height_;
    return breaks;
}

void ChartLayout::paint(QPainter& painter, QPointF origin, qreal top, qreal bottom) const {
    painter.save();
    // Moves the layout so that height top lands on origin: with origin y 50 and top 800, a row at
    // 820 is drawn at 70. Everything after this, the clip included, is in layout coordinates.
    painter.translate(origin.x(), origin.y() - top);
    painter.setClipRect(QRectF(-1, top, width_ + 2, bottom - top));
    // Marks go first so that highlights lie beneath the text.
    for (const Mark& mark : marks_) {
        // Marks and runs that reach partly into the band are still drawn, and the clip cuts off
        // the rest; a chorus bar can thus continue over several pages.
        if (mark.rect.bottom() < top || mark.rect.top() > bottom) continue;
        switch (mark.kind) {
            case MarkKind::ChorusBar:
                painter.fillRect(mark.rect, style_.chorusBar);
                break;
            case MarkKind::Highlight:
                painter.fillRect(mark.rect, style_.highlight);
                break;
            case MarkKind::CommentBox:
                painter.setPen(QPen(style_.muted, 1));
                painter.setBrush(Qt::NoBrush);
                // The inset of half a unit keeps the outline, one unit wide, inside the rectangle.
                painter.drawRect(mark.rect.adjusted(0.5, 0.5, -0.5, -0.5));
                break;
        }
    }
    for (const TextRun& run : runs_) {
        if (run.box.bottom() < top || run.box.top() > bottom) continue;
        QFont font;
        QColor colour = style_.text;
        switch (run.role) {
            case RunRole::Title:
                font = style_.title;
                break;
            case RunRole::Subtitle:
            case RunRole::Heading:
                font = style_.heading;
                colour = style_.muted;
                break;
            case RunRole::Label:
                font = styled(style_.heading, chart::Bold);
                colour = style_.muted;
                break;
            case RunRole::Chord:
                font = style_.chords;
                colour = style_.chord;
                break;
            case RunRole::Annotation:
                font = styled(style_.chords, chart::Italic);
                colour = style_.muted;
                break;
            case RunRole::Lyrics:
            case RunRole::Comment:
                font = styled(style_.lyrics, run.style);
                break;
            case RunRole::Verbatim:
                font = style_.monospace;
                break;
        }
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(run.baseline, run.text);
    }
    painter.restore();
}

}  // namespace chart_render
