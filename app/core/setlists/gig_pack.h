#pragma once

// What the gig pack holds for one evening: the running order as the band plays it (keys of the
// night, capos, notes, sections with their breaks and clock times), built from the working
// setlist's rows, and the plain text of it that goes into a band chat. The PDF and the printed
// pack draw the same order.

#include "workspace/workspace.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace gig_pack {

enum class EntryKind { song, section, instruction };

struct Entry {
    EntryKind kind = EntryKind::song;
    std::optional<int> number;  // songs in the setlist's numbering
    QString title;
    QString artist;
    QString fileName;    // songs: the file the chart is read from
    QString writtenKey;  // songs: the key the file gives
    QString key;         // songs: the key it sounds in tonight (the written one without a gig key)
    std::optional<int> capo;  // songs: tonight's capo
    QString note;             // a song's note for tonight, a divider's or an instruction's comment
    qint64 duration = 0;      // songs: as the file gives it; sections: the songs' running time
    qint64 breakLength = 0;   // sections: the break before the section starts
    std::optional<qint64> clockStart;  // seconds after the start day's midnight
    std::optional<qint64> clockEnd;
    bool missing = false;  // a line whose song file is not there
    bool optional = false;

    bool operator==(const Entry&) const = default;
};

struct RunningOrder {
    QString title;
    QDate date;
    std::optional<qint64> start;  // seconds after midnight
    std::optional<qint64> end;
    int songCount = 0;
    qint64 runningTime = 0;
    QList<Entry> entries;
};

// The running order of the rows (with their numbers and clock times filled in).
RunningOrder runningOrder(const QString& title, const QDate& date, const QList<TableRow>& rows,
                          qint64 runningTime);
// The working setlist's, dated today; "New Setlist" when it has no name.
RunningOrder runningOrder(const Workspace& workspace, const QDate& date = QDate::currentDate());

// "A", "A, capo 2", "capo 2" or "": the key and capo a song is played with.
QString playedKey(const Entry& song);
// "20:00–20:14", "20:00" or "" for an entry's clock times.
QString clockSpan(const Entry& entry);
// "Wed 16 Dec 2026".
QString dateText(const QDate& date);

// The running order as plain text: title, date and times, then one line per song ("3. Title ·
// A, capo 2 · 20:14"), sections as headings with their times and breaks, notes indented.
QString plainText(const RunningOrder& order);

// Whether paper in the territory is Letter (the Americas that use it) rather than A4.
bool usesLetterPaper(QLocale::Territory territory);

}  // namespace gig_pack
