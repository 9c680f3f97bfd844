/*
 * Lays out a running order and its songs' charts as numbered pages and paints them on a paged
 * device. readCharts() reads each available song file and passes it through arrange(), which
 * settles key and capo; the result has one chart per entry, and the document looks charts up by
 * entry index. pdf() wraps paint(), which calls plan() for the complete page list and then
 * paintPage() for each page. Planning and painting measure separately from the same fonts and row
 * heights, so a change to a height or a row in one must be made in the other.
 */
#include "gig_pack/gig_pack_document.h"

#include "chart/transposition.h"
#include "library/chart_file.h"
#include "setlists/clock_times.h"
#include "setlists/gig_settings.h"
#include "util/durations.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <memory>

namespace gig_pack_render {

using gig_pack::Entry;
using gig_pack::EntryKind;

namespace {

// Doubles as the resolution of the PDF writer, which makes the scale in paint() come out as 1
// there.
constexpr qreal kPointsPerInch = 72;
// Blank space kept between the lowest content and the footer line; plan() takes it off each page's
// usable height.
constexpr qreal kFooterGap = 8;

// The order's lines as the list pages show them, one row each.
enum class ListRow { title, facts, breakLine, section, sectionNote, song, songNote, instruction };

// `entry` indexes the order's entries and stays -1 for the title and facts rows, which belong to
// the whole order. Texts other than note lines are looked up through that index when the row is
// painted.
struct ListLine {
    ListRow kind;
    int entry = -1;
    QString text;  // notes: the one line of the note
};

// Flattens the order into rows. plan() stores positions in this list in its pages and paintPage()
// builds the list again to resolve them, so the result must depend on nothing but the order. Empty
// lines of a note are dropped and take up no row.
QList<ListLine> listLines(const gig_pack::RunningOrder& order) {
    QList<ListLine> lines{{ListRow::title, -1, {}}, {ListRow::facts, -1, {}}};
    for (int i = 0; i < order.entries.size(); ++i) {
        const Entry& entry = order.entries[i];
        const QStringList noteLines = entry.note.split(u'\n', Qt::SkipEmptyParts);
        switch (entry.kind) {
            case EntryKind::section:
                // The break comes before its section, so its row goes above the section heading; a
                // length of 0 adds no row.
                if (entry.breakLength > 0) lines.append({ListRow::breakLine, i, {}});
                lines.append({ListRow::section, i, {}});
                for (const QString& line : noteLines) lines.append({ListRow::sectionNote, i, line});
                break;
            case EntryKind::instruction:
                lines.append({ListRow::instruction, i, {}});
                for (const QString& line : noteLines) lines.append({ListRow::songNote, i, line});
                break;
            case EntryKind::song:
                lines.append({ListRow::song, i, {}});
                for (const QString& line : noteLines) lines.append({ListRow::songNote, i, line});
                break;
        }
    }
    return lines;
}

// Fonts of the pack's own text, from the chart's look so that both read alike.
struct PackFonts {
    // The other fonts are copies of body or bold with changes, so the order of these statements
    // matters. Pixel sizes are whole numbers, hence the rounding: a lyric size of 12 gives note 11
    // (10.8), small 10 (9.6), title 22 (21.6) and heading 15.
    explicit PackFonts(const chart_render::ChartStyle& look) {
        // pixelSize() is -1 for a font whose size was set in points; 11 is used then.
        const qreal size = look.lyrics.pixelSize() > 0 ? look.lyrics.pixelSize() : 11;
        body = look.lyrics;
        body.setPixelSize(qRound(size));
        bold = body;
        bold.setBold(true);
        note = body;
        note.setItalic(true);
        note.setPixelSize(qRound(size * 0.9));
        small = body;
        small.setPixelSize(qRound(size * 0.8));
        title = look.title;
        title.setPixelSize(qRound(size * 1.8));
        title.setBold(true);
        heading = bold;
        heading.setPixelSize(qRound(size * 1.25));
    }
    QFont body, bold, note, small, title, heading;
};

// `extra` is the white space added to one line of the font; painting decides whether it falls
// around the text or below it.
qreal lineHeight(const QFont& font, qreal extra = 0) {
    return QFontMetricsF(font).lineSpacing() + extra;
}

// The one source of row heights for the list pages: plan() adds them up to find page ends and
// paintPage() advances by them. The 0 after the switch is reached only by a value outside the
// enum.
qreal rowHeight(const PackFonts& fonts, ListRow kind) {
    switch (kind) {
        case ListRow::title:
            return lineHeight(fonts.title, 2);
        case ListRow::facts:
            return lineHeight(fonts.body, 10);
        case ListRow::breakLine:
            return lineHeight(fonts.note, 4);
        case ListRow::section:
            return lineHeight(fonts.heading, 8);
        case ListRow::sectionNote:
        case ListRow::songNote:
            return lineHeight(fonts.note);
        case ListRow::song:
        case ListRow::instruction:
            return lineHeight(fonts.body, 3);
    }
    return 0;
}

// Joins the facts that are known with a middle dot. The end time is nested under the start, so an
// order with an end but no start shows neither; the song count and the running time appear in any
// case.
QString factsText(const gig_pack::RunningOrder& order) {
    QStringList facts;
    if (order.date.isValid()) facts << gig_pack::dateText(order.date);
    if (order.start) {
        QString times = QStringLiteral("starts ") + clock_times::clockText(*order.start);
        if (order.end) times += QStringLiteral(", ends ") + clock_times::clockText(*order.end);
        facts << times;
    }
    facts << (order.songCount == 1 ? QStringLiteral("1 song")
                                   : QStringLiteral("%1 songs").arg(order.songCount));
    facts << durations::text(order.runningTime);
    return facts.join(QStringLiteral(" \u00b7 "));
}

// Shortens text wider than `width` with an ellipsis at its right end. The font stays set on the
// painter, while the colour is whatever pen the caller has chosen.
void drawLeft(QPainter& painter, const QFont& font, qreal x, qreal baseline, const QString& text,
              qreal width) {
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    painter.drawText(QPointF(x, baseline), metrics.elidedText(text, Qt::ElideRight, width));
}

// Starts the text its own width to the left of `right`, so that it ends there. Nothing is
// shortened here; callers keep space free for it by narrowing the text on the left.
void drawRight(QPainter& painter, const QFont& font, qreal right, qreal baseline,
               const QString& text) {
    painter.setFont(font);
    painter.drawText(QPointF(right - QFontMetricsF(font).horizontalAdvance(text), baseline), text);
}

}  // namespace

// Works on a copy, because the file's own capo is still needed after the copy's has been replaced.
// The capo is settled before the transposition, since the semitones to a new key are worked out on
// the song with tonight's capo in it.
PackChart arrange(const chart::Song& song, const Entry& entry) {
    chart::Song played = song;
    const bool capoTonight = entry.capo.has_value();
    if (capoTonight) {
        // Tonight's capo replaces the file's: the chart shows the shapes played under it.
        auto& entries = played.metadata.entries;
        // Removes every capo entry, not just the first, so that no older value is left beside
        // tonight's. A capo of 0 tonight removes the file's and adds none.
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const auto& pair) { return pair.first == u"capo"; }),
                      entries.end());
        if (*entry.capo > 0) entries.append({QStringLiteral("capo"), QString::number(*entry.capo)});
    }
    const QString fileCapo = song.metadata.first(u"capo");
    int semitones = 0;
    // A key equal to the written one is no change of key, so the capo rule below still gets its
    // turn.
    if (!entry.key.isEmpty() && entry.key != entry.writtenKey) {
        // The key of the night is the key the song sounds in.
        semitones = chart::semitonesTo(played, entry.key, true);
    } else if (capoTonight && fileCapo != QString::number(*entry.capo)) {
        // Same sound, another capo: the shapes move by the difference.
        semitones = fileCapo.toInt() - *entry.capo;
    }
    const chart::View view{semitones, false};
    PackChart chart;
    chart.song = chart::arranged(played, view);
    chart.shownKey = chart::shownKey(played, view);
    return chart;
}

QList<PackChart> readCharts(const gig_pack::RunningOrder& order, const QString& sourceFolder,
                            const chart::ParseOptions& options) {
    QList<PackChart> charts;
    charts.reserve(order.entries.size());
    for (const Entry& entry : order.entries) {
        if (entry.kind != EntryKind::song || entry.fileName.isEmpty() || entry.missing) {
            // The empty chart keeps the list in step with the entries: charts[i] belongs to
            // entries[i] even where an entry has no file to read.
            charts.append(PackChart{});
            continue;
        }
        chart_file::ReadChart read =
            chart_file::read(sourceFolder + u'/' + entry.fileName, options);
        PackChart chart = arrange(read.song, entry);
        // Set after arrange(), which returns a fresh chart with an empty problem. A song read with
        // a problem is arranged and kept like any other.
        chart.problem = read.problem;
        charts.append(std::move(chart));
    }
    return charts;
}

QPageSize defaultPageSize(const QLocale& locale) {
    return QPageSize(gig_pack::usesLetterPaper(locale.territory()) ? QPageSize::Letter
                                                                   : QPageSize::A4);
}

// One page: a run of list lines, or a band of one song's chart.
struct GigPackDocument::Page {
    bool list = true;
    int first = 0;  // list: the lines [first, last)
    int last = 0;
    int entry = -1;  // chart: the song's entry
    // Shared by all pages of one song, so the chart is laid out once however many pages it takes,
    // and it lives as long as the page list does.
    std::shared_ptr<const chart_render::ChartLayout> layout;
    // The band of the layout on this page, measured from the top of the chart. Both stay 0 on a
    // page that has nothing but its header.
    qreal top = 0;
    qreal bottom = 0;
    int section = -1;  // the section whose heading opens this page, -1 for none
    bool continued = false;
};

GigPackDocument::GigPackDocument(gig_pack::RunningOrder order, QList<PackChart> charts,
                                 chart_render::ChartStyle look)
    : order_(std::move(order)), charts_(std::move(charts)), look_(std::move(look)) {
    // Makes the two lists equally long, so that an entry's index is valid in both: missing charts
    // become empty ones and surplus ones are dropped.
    charts_.resize(order_.entries.size());
}

// Gives the list pages first, then the chart pages in set order. Width and height are in points,
// and nothing is painted here, so the number of pages is known before the first one is drawn.
QList<GigPackDocument::Page> GigPackDocument::plan(qreal width, qreal height) const {
    const PackFonts fonts(look_);
    const qreal footer = lineHeight(fonts.small) + kFooterGap;
    QList<Page> pages;

    const QList<ListLine> lines = listLines(order_);
    qreal used = 0;
    Page page;
    for (int i = 0; i < lines.size(); ++i) {
        const qreal h = rowHeight(fonts, lines[i].kind);
        // The second condition keeps a row that is taller than a page from closing an empty page
        // before it. With 100 points usable, 90 used and row 5 needing 20, the page ends with last
        // = 5 and the next one starts at first = 5, where the row's height is then counted.
        if (used + h > height - footer && i > page.first) {
            page.last = i;
            pages.append(page);
            page = Page{};
            page.first = i;
            used = 0;
        }
        used += h;
    }
    // The loop closes a page only when another row follows, so the last one is closed here. The
    // title and facts rows mean there is at least one list page.
    page.last = int(lines.size());
    pages.append(page);

    const qreal header = lineHeight(fonts.heading, 10);
    // The section still waiting to be announced. It is held until the next song that gets a page,
    // so if a section's first song is missing, its heading moves to the following one. A section
    // without such a song is replaced by the next section and gets no heading on the chart pages.
    int section = -1;
    for (int i = 0; i < order_.entries.size(); ++i) {
        const Entry& entry = order_.entries[i];
        if (entry.kind == EntryKind::section) section = i;
        if (entry.kind != EntryKind::song || entry.missing) continue;
        // Mirrors the heights that paintPage() uses above the chart: header, section heading with
        // its note lines, and the song's note. pageBreaks() takes a single height, so lines that
        // appear on the first page alone reduce the room on the song's later pages too.
        qreal room = height - footer - header;
        if (section >= 0) {
            room -= lineHeight(fonts.heading, 8) +
                    lineHeight(fonts.note) *
                        order_.entries[section].note.split(u'\n', Qt::SkipEmptyParts).size();
        }
        // One line whatever the note's length, as the chart page draws it as a single shortened
        // line.
        if (!entry.note.isEmpty()) room -= lineHeight(fonts.note, 6);
        auto layout = std::make_shared<const chart_render::ChartLayout>(charts_[i].song, width,
                                                                        look_, charts_[i].shownKey);
        qreal top = 0;
        bool first = true;
        // The floor of 40 keeps the page height positive when a long section note uses up the
        // room. Each break is the end of one band and the start of the next: breaks at 500 and 900
        // give the pages [0, 500) and [500, 900).
        for (qreal bottom : layout->pageBreaks(qMax<qreal>(room, 40))) {
            Page chartPage;
            chartPage.list = false;
            chartPage.entry = i;
            chartPage.layout = layout;
            chartPage.top = top;
            chartPage.bottom = bottom;
            chartPage.section = first ? section : -1;
            chartPage.continued = !first;
            pages.append(chartPage);
            top = bottom;
            first = false;
        }
        // Without a break the loop adds no page, yet the song keeps its place in the pack. The
        // band is left empty, so no chart is painted on it.
        if (first) {  // nothing to show but the header
            Page chartPage;
            chartPage.list = false;
            chartPage.entry = i;
            chartPage.layout = layout;
            chartPage.section = section;
            pages.append(chartPage);
        }
        // The heading has been given to this song's first page; without the reset the next song
        // would announce the section again.
        section = -1;
    }
    return pages;
}

// `y` is the top of the current row, and each block moves it down by its own height. Blocks that
// change the pen set it back to the text colour, which the code after them relies on.
void GigPackDocument::paintPage(QPainter& painter, const Page& page, int number, int count,
                                qreal width, qreal height) const {
    const PackFonts fonts(look_);
    painter.setPen(look_.text);
    qreal y = 0;
    // Centres a line in a row and returns its base line. It reads `y` by reference, so it must be
    // called before `y` moves on. For y = 100, a row of 20 and a font of height 16 with ascent 12,
    // the base line is 100 + 2 + 12 = 114.
    const auto baselineIn = [&](const QFont& font, qreal rowHeight) {
        const QFontMetricsF metrics(font);
        return y + (rowHeight - metrics.height()) / 2 + metrics.ascent();
    };

    if (page.list) {
        const QList<ListLine> lines = listLines(order_);
        const QFontMetricsF bodyMetrics(fonts.body);
        // Without a start time the time column has no width, and numbers and titles move to the
        // left edge.
        const bool times = order_.start.has_value();
        const qreal timeWidth =
            times ? bodyMetrics.horizontalAdvance(QStringLiteral("00:00 PM")) + 10 : 0;
        // Column widths come from sample texts in the body font rather than from the rows, so the
        // columns line up across all list pages.
        const qreal numberWidth = bodyMetrics.horizontalAdvance(QStringLiteral("000.")) + 6;
        const qreal keyWidth = bodyMetrics.horizontalAdvance(QStringLiteral("C#m, capo 12")) + 6;
        const qreal titleX = timeWidth + numberWidth;
        const qreal titleWidth = width - titleX - keyWidth;
        for (int i = page.first; i < page.last; ++i) {
            const ListLine& line = lines[i];
            const qreal h = rowHeight(fonts, line.kind);
            // Null for the title and facts rows alone; listLines() gives each other kind an entry,
            // so those cases use the pointer without a check.
            const Entry* entry = line.entry >= 0 ? &order_.entries[line.entry] : nullptr;
            switch (line.kind) {
                case ListRow::title:
                    drawLeft(painter, fonts.title, 0, baselineIn(fonts.title, h), order_.title,
                             width);
                    break;
                case ListRow::facts:
                    painter.setPen(look_.muted);
                    // Centring in 8 points less than the row leaves that space below the facts,
                    // before the first entry.
                    drawLeft(painter, fonts.body, 0, baselineIn(fonts.body, h - 8),
                             factsText(order_), width);
                    painter.setPen(look_.text);
                    break;
                case ListRow::breakLine:
                    painter.setPen(look_.muted);
                    drawLeft(
                        painter, fonts.note, titleX, baselineIn(fonts.note, h),
                        QStringLiteral("%1 break").arg(gig_settings::breakText(entry->breakLength)),
                        width - titleX);
                    painter.setPen(look_.text);
                    break;
                case ListRow::section: {
                    const qreal base = baselineIn(fonts.heading, h);
                    drawLeft(painter, fonts.heading, 0, base, entry->title, width - keyWidth);
                    const QString span = gig_pack::clockSpan(*entry);
                    QString right = span;
                    // The two spaces separate the duration from the clock span and are left out
                    // when there is no span.
                    if (entry->duration > 0) {
                        right += (right.isEmpty() ? QString() : QStringLiteral("  ")) +
                                 durations::text(entry->duration);
                    }
                    painter.setPen(look_.muted);
                    drawRight(painter, fonts.body, width, base, right);
                    painter.setPen(look_.chorusBar);
                    painter.drawLine(QPointF(0, y + h - 2), QPointF(width, y + h - 2));
                    painter.setPen(look_.text);
                    break;
                }
                case ListRow::sectionNote:
                case ListRow::songNote:
                    painter.setPen(look_.muted);
                    drawLeft(painter, fonts.note,
                             line.kind == ListRow::sectionNote ? 0 : titleX + 12,
                             baselineIn(fonts.note, h), line.text, titleWidth);
                    painter.setPen(look_.text);
                    break;
                case ListRow::instruction:
                    drawLeft(painter, fonts.note, titleX, baselineIn(fonts.note, h),
                             QStringLiteral("\u203a ") + entry->title, titleWidth);
                    break;
                case ListRow::song: {
                    const qreal base = baselineIn(fonts.body, h);
                    if (const QString span = gig_pack::clockSpan(*entry); !span.isEmpty()) {
                        painter.setPen(look_.muted);
                        drawLeft(painter, fonts.body, 0, base, span, timeWidth);
                        painter.setPen(look_.text);
                    }
                    // The 6 points are the gap included in numberWidth. Numbers are aligned by
                    // their right end, so the dots of 9. and 10. stand under each other.
                    if (entry->number) {
                        drawRight(painter, fonts.body, titleX - 6, base,
                                  QStringLiteral("%1.").arg(*entry->number));
                    }
                    QString title = entry->title;
                    if (entry->missing) title += QStringLiteral(" (file missing)");
                    if (entry->optional) title += QStringLiteral(" (optional)");
                    drawLeft(painter, fonts.bold, titleX, base, title, titleWidth);
                    painter.setPen(look_.chord);
                    drawRight(painter, fonts.bold, width, base, gig_pack::playedKey(*entry));
                    painter.setPen(look_.text);
                    break;
                }
            }
            y += h;
        }
    } else {
        const Entry& entry = order_.entries[page.entry];
        // The running header: number and title, the key played.
        const qreal header = lineHeight(fonts.heading, 10);
        const qreal base = baselineIn(fonts.heading, header - 6);
        // The title is put in last, so a %1 or similar in a song's name is not taken for a
        // placeholder.
        QString title = entry.number ? QStringLiteral("%1. %2").arg(*entry.number).arg(entry.title)
                                     : entry.title;
        if (page.continued) title += QStringLiteral(" (continued)");
        const QString key = gig_pack::playedKey(entry);
        // The key's real width plus a gap of 12 is taken from the title, so a long title is
        // shortened before it reaches the key.
        const qreal keyWidth = QFontMetricsF(fonts.heading).horizontalAdvance(key) + 12;
        drawLeft(painter, fonts.heading, 0, base, title, width - keyWidth);
        painter.setPen(look_.chord);
        drawRight(painter, fonts.heading, width, base, key);
        painter.setPen(look_.chorusBar);
        painter.drawLine(QPointF(0, header - 4), QPointF(width, header - 4));
        painter.setPen(look_.text);
        y = header;
        // Set on the first page of the song that opens a section. The heights here are those
        // plan() subtracted for the heading and each note line.
        if (page.section >= 0) {
            const Entry& section = order_.entries[page.section];
            const qreal h = lineHeight(fonts.heading, 8);
            QString heading = section.title;
            if (const QString span = gig_pack::clockSpan(section); !span.isEmpty()) {
                heading += QStringLiteral(" \u00b7 ") + span;
            }
            if (section.breakLength > 0) {
                heading += QStringLiteral(" \u00b7 after a %1 break")
                               .arg(gig_settings::breakText(section.breakLength));
            }
            // The background goes down before the heading, which it would otherwise cover; it ends
            // 2 points short of the row to leave a gap.
            painter.fillRect(QRectF(0, y, width, h - 2), look_.highlight);
            drawLeft(painter, fonts.heading, 4, baselineIn(fonts.heading, h - 2), heading,
                     width - 8);
            y += h;
            for (const QString& line : section.note.split(u'\n', Qt::SkipEmptyParts)) {
                const qreal lh = lineHeight(fonts.note);
                drawLeft(painter, fonts.note, 4, baselineIn(fonts.note, lh), line, width - 8);
                y += lh;
            }
        }
        // Shown on the song's first page alone, although plan() keeps the room free on its later
        // pages as well.
        if (!page.continued && !entry.note.isEmpty()) {
            const qreal h = lineHeight(fonts.note, 6);
            painter.setPen(look_.chord);
            drawLeft(painter, fonts.note, 0, baselineIn(fonts.note, h),
                     QStringLiteral("Note: ") + entry.note, width);
            painter.setPen(look_.text);
            y += h;
        }
        const PackChart& chart = charts_[page.entry];
        if (!chart.problem.isEmpty() && !page.continued) {
            const qreal h = lineHeight(fonts.body, 4);
            drawLeft(painter, fonts.body, 0, baselineIn(fonts.body, h), chart.problem, width);
            y += h;
        }
        if (page.layout && page.bottom > page.top) {
            painter.save();
            page.layout->paint(painter, QPointF(0, y - page.top), page.top, page.bottom);
            painter.restore();
        }
    }

    // The footer: the set and the page.
    painter.setPen(look_.muted);
    // Puts the base line one descent above the lower edge, so letters such as g and p end exactly
    // at the edge.
    const qreal footerBase = height - QFontMetricsF(fonts.small).descent();
    QString left = order_.title;
    if (order_.date.isValid()) left += QStringLiteral(" \u00b7 ") + gig_pack::dateText(order_.date);
    // The left text gets at most 70 percent of the width; the rest is for the page number.
    drawLeft(painter, fonts.small, 0, footerBase, left, width * 0.7);
    drawRight(painter, fonts.small, width, footerBase,
              QStringLiteral("Page %1 of %2").arg(number).arg(count));
    painter.setPen(look_.text);
}

bool GigPackDocument::paint(QPagedPaintDevice& device) const {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // Everything is measured in points; the device may have any resolution.
    const qreal scale = device.logicalDpiX() / kPointsPerInch;
    // At 600 dots per inch the scale is 600 / 72, about 8.33, so a device 4960 dots wide measures
    // about 595 points. The division below turns the device's size into the same units.
    painter.scale(scale, scale);
    const qreal width = device.width() / scale;
    const qreal height = device.height() / scale;
    // All pages are planned before painting starts because each footer states the total.
    const QList<Page> pages = plan(width, height);
    for (int i = 0; i < pages.size(); ++i) {
        // The device already has its first page once painting has begun; asking for one at i = 0
        // would leave a blank sheet in front.
        if (i > 0 && !device.newPage()) return false;
        paintPage(painter, pages[i], i + 1, int(pages.size()), width, height);
    }
    // end() finishes the output, so its result decides whether the painting succeeded.
    return painter.end();
}

QByteArray GigPackDocument::pdf(const QPageSize& pageSize) const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the writer before the bytes it wrote through the buffer are
        // returned.
        QPdfWriter writer(&buffer);
        writer.setResolution(int(kPointsPerInch));
        // Margins are left, top, right and bottom in millimetres, and paint() sees the area inside
        // them: A4 is 210 mm wide, which leaves 180 mm or about 510 points.
        writer.setPageLayout(QPageLayout(pageSize, QPageLayout::Portrait, QMarginsF(15, 15, 15, 12),
                                         QPageLayout::Millimeter));
        writer.setTitle(order_.title);
        writer.setCreator(QStringLiteral("Corvelle"));
        // A failed painting gives an empty array, even if part of the file has already reached the
        // buffer.
        if (!paint(writer)) return {};
    }
    return bytes;
}

}  // namespace gig_pack_render
