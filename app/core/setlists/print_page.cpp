/*
 * Builds the printable setlist as one HTML string. createHTML writes the head and style sheet,
 * then goes through the rows once, in order, writing a table row for each and adding up the songs
 * as it goes; the closing line is made from those sums. Song numbers, section figures and clock
 * times come ready in the rows and are only formatted here. Text from the setlist passes through
 * escape before it reaches a cell helper, because the helpers insert their content as it is.
 */
#include "setlists/print_page.h"

#include "setlists/clock_times.h"
#include "util/durations.h"
#include "util/saturating.h"

#include <QHash>

namespace print_page {

namespace {

// Row class of a song's colour code, looked up in lower case.
const QHash<QString, QString>& colorMap() {
    // Built once, at the first lookup, and shared by later calls. Each value needs a rule of the
    // same name in kStyle, or the row prints without its colour.
    static const QHash<QString, QString> map{
        {QStringLiteral("y"), QStringLiteral("yelback")},
        {QStringLiteral("r"), QStringLiteral("redback")},
        {QStringLiteral("g"), QStringLiteral("grnback")},
        {QStringLiteral("b"), QStringLiteral("bluback")},
        {QStringLiteral("c"), QStringLiteral("cynback")},
        {QStringLiteral("p"), QStringLiteral("purback")},
    };
    return map;
}

// Goes character by character, so the "&" of an entity just written is not escaped again: "R&B
// <live>" becomes "R&amp;B &lt;live&gt;". Chained replacements would depend on their order for
// this.
QString escape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '&':
                out += QLatin1String("&amp;");
                break;
            case '<':
                out += QLatin1String("&lt;");
                break;
            case '>':
                out += QLatin1String("&gt;");
                break;
            case '"':
                out += QLatin1String("&quot;");
                break;
            case '\'':
                out += QLatin1String("&#39;");
                break;
            case '/':
                out += QLatin1String("&#47;");
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The class names here are repeated as plain strings in colorMap, rowClass, centredCell and
// createHTML; rename them in all of these places together.
const char* const kStyle =
    "  body {\n"
    "    color: #000000;\n"
    "    font-size:10pt;\n"
    "    background-color:#FFFFFF;\n"
    "    font-family:Arial, Helvetica, sans-serif;\n"
    "    }\n"
    "  p {\n"
    "    font-size:10pt;\n"
    "    font-family:Arial, Helvetica, sans-serif;\n"
    "    }\n"
    "  h1 {\n"
    "    font-size:14pt;\n"
    "    font-family:Arial, Helvetica, sans-serif;\n"
    "    }\n"
    "  table {\n"
    "    font-size:10pt;\n"
    "    border:1px solid #999999;    border-collapse:collapse;\n"
    "    padding:5px;\n"
    "    }\n"
    "  td {\n"
    "    padding:5px;\n"
    "    border:1px solid #999999;\n"
    "    }\n"
    "  .divi td {\n"
    "    background-color:#555555;\n"
    "    color:#FFFFFF;\n"
    "    }\n"
    "  .whtback td {\n"
    "    background-color:#FFFFFF;\n"
    "    }\n"
    "  .redback td {\n"
    "    background-color:#FFE0E0;\n"
    "    }\n"
    "  .grnback td {\n"
    "    background-color:#E0FFE0;\n"
    "    }\n"
    "  .bluback td {\n"
    "    background-color:#E0E0FF;\n"
    "    }\n"
    "  .yelback td {\n"
    "    background-color:#FFFFc8;\n"
    "    }\n"
    "  .cynback td {\n"
    "    background-color:#C8FFFF;\n"
    "    }\n"
    "  .purback td {\n"
    "    background-color:#FFC8FF;\n"
    "    }\n"
    "  .inst td {\n"
    "    color: #777777;\n"
    "    }\n"
    "  .unkn td {\n"
    "    color: #FF0000;\n"
    "    }\n"
    "  td.cent {\n"
    "    text-align:center;\n"
    "    }\n";

// A code that colorMap does not know gives a white row, just as an empty one does. "Y" and "y"
// both give "yelback".
QString rowClass(const SetlistItem& song, bool showColors) {
    if (song.color.isEmpty() || !showColors) return QStringLiteral("whtback");
    return colorMap().value(song.color.toLower(), QStringLiteral("whtback"));
}

// `content` goes in as HTML, so text from the setlist must be escaped by the caller first.
QString cell(const QString& content) {
    return QStringLiteral("<td>") + content + QStringLiteral("</td>\n");
}

QString centredCell(const QString& content) {
    return QStringLiteral("<td class=\"cent\">") + content + QStringLiteral("</td>\n");
}

// Tempo and energy below 1 mean "not given" and leave the cell empty.
QString positiveNumber(qint64 value) {
    return value >= 1 ? QString::number(value) : QString();
}

}  // namespace

// `timeBetween` is added once per song, the last one included. `undatedLength` does not enter the
// sums; it only goes to the note after the end time. Without rows the page still comes out, with
// an empty table and "0 songs".
QString createHTML(const QString& title, const QList<TableRow>& rows, qint64 timeBetween,
                   bool showColors, bool clockTimes, qint64 undatedLength) {
    // The clock column is all or nothing: every row has its times once a start is set.
    const bool withClock = clockTimes && !rows.isEmpty() && rows.first().clockStart.has_value();
    // Gives an empty string, not an empty cell, when there is no clock column, so callers can add
    // it unconditionally. With the column on, the times are read without a check: each divider and
    // song row must have a start, and each divider an end too.
    const auto clockCell = [withClock](const TableRow& row, bool withEnd) {
        if (!withClock) return QString();
        QString text = clock_times::clockText(*row.clockStart);
        if (withEnd) text += QStringLiteral("\u2013") + clock_times::clockText(*row.clockEnd);
        return centredCell(text);
    };

    QString page;
    page += QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n");
    page += QStringLiteral("<html>\n");
    page +=
        QStringLiteral("<head><title>Setlist - ") + escape(title) + QStringLiteral("</title>\n");
    // The page declares UTF-8, so the returned string has to be stored in that encoding for
    // accented titles to show correctly.
    page += QStringLiteral("<meta charset=\"utf-8\">\n");
    page += QStringLiteral("<style type=\"text/css\">\n");
    page += QLatin1String(kStyle);
    page += QStringLiteral("</style>\n</head>\n<body>\n");
    page += QStringLiteral("<h1>") + escape(title) + QStringLiteral("</h1>\n");
    page += QStringLiteral("<table>\n");

    // A negative time around songs would take time away from them.
    const qint64 around = qMax<qint64>(0, timeBetween);
    qint64 songCount = 0;
    qint64 runningTime = 0;
    qint64 songTime = 0;
    int undatedSongs = 0;
    for (const TableRow& row : rows) {
        const SetlistItem& item = *row.item;
        // A row ends without a line feed, so the next "<tr" (or "</table>") follows on the same
        // line: pages stay byte-identical to the ones printed before.
        if (item.isDivider) {
            page += QStringLiteral("<tr class=divi>\n") + clockCell(row, true) +
                    QStringLiteral("<td></td>\n");
            page += cell(escape(item.title));
            page += cell(QString::number(row.sectionSongs) + QStringLiteral(" songs"));
            page += centredCell(durations::text(row.sectionTime));
            page += QStringLiteral("<td></td>\n");
            // A section energy of 0 or less leaves the cell empty; otherwise it has one decimal,
            // so 3 prints as "3.0".
            page += centredCell(row.sectionEnergy > 0 ? QString::number(row.sectionEnergy, 'f', 1)
                                                      : QString());
        } else if (item.isInstruction) {
            page += QStringLiteral("<tr class=inst>\n");
            // An instruction shows no time, but needs this empty cell to keep its title under the
            // other titles.
            if (withClock) page += QStringLiteral("<td></td>\n");
            page += QStringLiteral("<td></td>\n");
            // The mark is added before escaping, so title and mark are escaped together. Such a
            // row is not counted as a song and adds nothing to the times.
            page +=
                cell(escape(row.missing ? item.title + QStringLiteral(" (missing)") : item.title));
            page += QStringLiteral("<td></td><td></td><td></td>\n");
        } else {
            ++songCount;
            // A duration of 0 counts as not given; the count is used only for the note after the
            // end time.
            if (item.duration == 0) ++undatedSongs;
            // Three songs of 240 seconds with 30 around each give a running time of 810 and a song
            // time of 720. The sums avoid a plain +, whose overflow on qint64 is undefined.
            runningTime = saturating::add(runningTime, saturating::add(item.duration, around));
            songTime = saturating::add(songTime, item.duration);
            page +=
                QStringLiteral("<tr class=") + rowClass(item, showColors) + QStringLiteral(">\n");
            page += clockCell(row, false);
            page += centredCell(row.number ? QString::number(*row.number) : QString());
            page += cell(escape(item.title));
            page += cell(escape(item.artist));
            page += centredCell(durations::text(item.duration));
            page += centredCell(positiveNumber(item.tempo));
            page += centredCell(positiveNumber(item.energy));
        }
        page += QStringLiteral("</tr>");
    }

    page += QStringLiteral("</table>\n");
    page += QStringLiteral("<p>") + QString::number(songCount) +
            QStringLiteral(" songs; running time: ") + durations::text(runningTime, true) +
            QLatin1Char(' ');
    // Without time around the songs both sums are equal, so the second is left out and the line
    // ends in the blank added above.
    if (around != 0) {
        page += QLatin1Char('(') + durations::text(songTime, true) + QLatin1Char(')');
    }
    if (withClock) {
        // Removes that blank so the semicolon follows the running time directly. After a bracketed
        // song time the page ends in ")" and nothing is cut.
        if (page.endsWith(QLatin1Char(' '))) page.chop(1);
        // The end the rows were planned to, as the window shows it.
        page += QStringLiteral("; starts ") + clock_times::clockText(*rows.first().clockStart) +
                QStringLiteral(", ends ") + clock_times::clockText(*rows.last().clockEnd) +
                clock_times::undatedNote(undatedSongs, undatedLength);
    }
    return page;
}

}  // namespace print_page
