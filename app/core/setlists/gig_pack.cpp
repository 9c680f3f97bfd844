/*
 * Flattens setlist rows into a running order that holds its own entries, and writes that order out
 * as plain text. The overload for a workspace builds on the one for rows, then puts the
 * workspace's own start and end over the times found in the rows. The text writer only reads the
 * finished order and leaves out whatever is empty, such as a date, a clock time or a key. The
 * choice of paper by territory stands apart from this.
 */
#include "setlists/gig_pack.h"

#include "setlists/clock_times.h"
#include "setlists/gig_settings.h"
#include "util/durations.h"

#include <QStringList>

namespace gig_pack {

namespace {

Entry entryOf(const TableRow& row) {
    const SetlistItem& item = *row.item;
    const GigSettings& settings = gig_settings::of(item);
    Entry entry;
    // A bare line is a song whose file is away: it stays in the order, without a chart.
    entry.kind = item.isDivider                         ? EntryKind::section
                 : item.isInstruction && !item.bareLine ? EntryKind::instruction
                                                        : EntryKind::song;
    entry.number = row.number;
    entry.title = item.title;
    entry.clockStart = row.clockStart;
    entry.clockEnd = row.clockEnd;
    // A bare line counts as missing even if its row is not marked so, which also keeps it out of
    // the song count.
    entry.missing = row.missing || item.bareLine;
    if (entry.kind == EntryKind::song) {
        entry.artist = item.artist;
        entry.fileName = item.fileName;
        // The file's key is kept beside the key to play, so a reader of the entry can tell when
        // the two differ.
        entry.writtenKey = item.key;
        // A key chosen for this gig wins over the one in the song file; an empty setting means no
        // choice was made.
        entry.key = settings.key.isEmpty() ? item.key : settings.key;
        entry.capo = settings.capo;
        entry.note = settings.note;
        // This is the file's own duration, so it stays 0 for a song that gives none, even though
        // the clock times count such a song with a planned length.
        entry.duration = item.duration;
        entry.optional = settings.optional;
    } else {
        // Sections and instructions take their note from the item's comment, which may run over
        // several lines; a song's note comes from the gig settings instead.
        entry.note = item.comment.trimmed();
        if (entry.kind == EntryKind::section) {
            // A divider has no length of its own to show, so the time its row holds for the
            // section goes here.
            entry.duration = row.sectionTime;
            entry.breakLength = settings.breakLength;
        }
    }
    return entry;
}

}  // namespace

RunningOrder runningOrder(const QString& title, const QDate& date, const QList<TableRow>& rows,
                          qint64 runningTime) {
    RunningOrder order;
    order.title = title;
    order.date = date;
    order.runningTime = runningTime;
    order.entries.reserve(rows.size());
    for (const TableRow& row : rows) {
        Entry entry = entryOf(row);
        // Songs whose file is missing stay in the order but are not counted, so the count can be
        // lower than the number of song lines.
        if (entry.kind == EntryKind::song && !entry.missing) ++order.songCount;
        // The first reading found is kept, while the end below is overwritten by each later one,
        // so the pair spans the whole set. Both have to be read before the entry is moved into the
        // list.
        if (entry.clockStart && !order.start) order.start = entry.clockStart;
        if (entry.clockEnd) order.end = entry.clockEnd;
        order.entries.append(std::move(entry));
    }
    return order;
}

RunningOrder runningOrder(const Workspace& workspace, const QDate& date) {
    const QString title =
        workspace.setlistName().isEmpty() ? QStringLiteral("New Setlist") : workspace.setlistName();
    RunningOrder order =
        runningOrder(title, date, workspace.setlistRows(), workspace.runningTime());
    // The rows alone can give a later start: if a set starting at 20:00 opens with a divider that
    // has a 10-minute break, its first row reads 20:10. A set without rows has no reading at all.
    // The minutes become seconds to match the rows.
    if (workspace.setlistStart()) order.start = qint64(*workspace.setlistStart()) * 60;
    // Replaced only when the workspace has an end; otherwise the last row's end stands.
    if (workspace.setlistEnd()) order.end = workspace.setlistEnd();
    return order;
}

QString playedKey(const Entry& song) {
    QStringList parts;
    if (!song.key.isEmpty()) parts << song.key;
    // Capo 0 is treated like no capo. Key G with capo 2 gives "G, capo 2", and without a key just
    // "capo 2".
    if (song.capo && *song.capo > 0) parts << QStringLiteral("capo %1").arg(*song.capo);
    return parts.join(QStringLiteral(", "));
}

QString clockSpan(const Entry& entry) {
    if (!entry.clockStart) return {};
    // Only a section shows both ends, and only if its end is known; songs show the time they come
    // on.
    if (entry.kind != EntryKind::section || !entry.clockEnd) {
        return clock_times::clockText(*entry.clockStart);
    }
    return clock_times::clockText(*entry.clockStart) + u'\x2013' +
           clock_times::clockText(*entry.clockEnd);
}

QString dateText(const QDate& date) {
    // The C locale keeps the names of days and months in English whatever the system's language
    // is.
    return QLocale::c().toString(date, QStringLiteral("ddd d MMM yyyy"));
}

QString plainText(const RunningOrder& order) {
    QStringList lines;
    lines << order.title;
    QStringList facts;
    // An invalid date is left out instead of leaving an empty place between the separators.
    if (order.date.isValid()) facts << dateText(order.date);
    if (order.start) {
        QString times = clock_times::clockText(*order.start);
        if (order.end) times += u'\x2013' + clock_times::clockText(*order.end);
        facts << times;
    }
    facts << (order.songCount == 1 ? QStringLiteral("1 song")
                                   : QStringLiteral("%1 songs").arg(order.songCount));
    facts << durations::text(order.runningTime);
    lines << facts.join(QStringLiteral(" \u00b7 "));

    for (const Entry& entry : order.entries) {
        const QString note = entry.note;
        switch (entry.kind) {
            case EntryKind::section: {
                lines << QString();
                // The break is printed above the heading because it comes before the section's
                // start, so the time span in the heading does not include it.
                if (entry.breakLength > 0) {
                    lines << QStringLiteral("(%1 break)")
                                 .arg(gig_settings::breakText(entry.breakLength));
                }
                QString heading = QStringLiteral("== ") + entry.title;
                if (const QString span = clockSpan(entry); !span.isEmpty())
                    heading += QStringLiteral(" \u00b7 ") + span;
                lines << heading + QStringLiteral(" ==");
                // Blank lines in the note are dropped and each remaining line is trimmed, so the
                // indent is the same whatever spacing the comment had.
                for (const QString& line : note.split(u'\n', Qt::SkipEmptyParts)) {
                    lines << QStringLiteral("   ") + line.trimmed();
                }
                break;
            }
            case EntryKind::instruction:
                lines << QStringLiteral("   > ") + entry.title;
                for (const QString& line : note.split(u'\n', Qt::SkipEmptyParts)) {
                    lines << QStringLiteral("     ") + line.trimmed();
                }
                break;
            case EntryKind::song: {
                QStringList parts;
                // A song without a number gets no prefix, so its line starts with the title.
                QString head = entry.number ? QStringLiteral("%1. ").arg(*entry.number) : QString();
                parts << head + entry.title;
                if (const QString key = playedKey(entry); !key.isEmpty()) parts << key;
                if (const QString span = clockSpan(entry); !span.isEmpty()) parts << span;
                QString line = parts.join(QStringLiteral(" \u00b7 "));
                // The marks are added after joining, so they follow the last part without a
                // separator: "3. Title · G, capo 2 · 20:15 (optional)". A song can carry both.
                if (entry.missing) line += QStringLiteral(" (file missing)");
                if (entry.optional) line += QStringLiteral(" (optional)");
                lines << line;
                if (!note.isEmpty()) lines << QStringLiteral("   ") + note;
                break;
            }
        }
    }
    // Joining puts breaks only between lines, so the last one needs its own.
    return lines.join(u'\n') + u'\n';
}

bool usesLetterPaper(QLocale::Territory territory) {
    // Any territory not listed answers false, including Qt's value for no particular territory.
    switch (territory) {
        case QLocale::UnitedStates:
        case QLocale::Canada:
        case QLocale::Mexico:
        case QLocale::Chile:
        case QLocale::Colombia:
        case QLocale::Venezuela:
        case QLocale::Philippines:
        case QLocale::PuertoRico:
        case QLocale::Guatemala:
        case QLocale::CostaRica:
        case QLocale::ElSalvador:
        case QLocale::Nicaragua:
        case QLocale::Panama:
        case QLocale::DominicanRepublic:
            return true;
        default:
            return false;
    }
}

}  // namespace gig_pack
