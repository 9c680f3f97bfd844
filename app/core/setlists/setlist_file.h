#pragma once

// The setlist file: one line a song (its file name without the extension), "--- name ---" for a
// divider, "- text -" for an instruction, "/" comment lines below a divider or an instruction,
// "/start 20:30" and "/end 23:00" lines above the first entry, and an entry's settings for the
// gig (gig_settings.h) as comment lines where readers without them pass over them. Its reader and
// its writer live together so that what one writes the other reads back.

#include "library/library.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class SongIndex;

namespace setlist_file {

// The folder of a source that holds its setlist files.
inline const QString kFolderName = QStringLiteral("Setlists");

// Whether a file of that folder, by its normalised name, is a setlist file: its extension is
// ".txt" in any case.
bool isSetlistFile(QStringView fileName);
// The setlist a setlist file of this normalised name holds: the name without its extension.
QString setlistName(const QString& fileName);
// The same rule for a name as the folder lists it: normalised to NFC first, so that Gig.TXT and
// a decomposed "Café.txt" hold the setlists Gig and Café. nullopt for a file of another kind.
std::optional<QString> setlistNameOf(const QString& listedName);
// The name a new file for the setlist gets.
QString fileNameFor(const QString& setlistName);

// The file's lines, decoded as UTF-8 with replacement characters. Sets *error and returns no
// lines when the file cannot be read.
QStringList readLines(const QString& path, QString* error = nullptr);

// The start time a setlist file's "/start 20:30" line gives (it counts above the file's first
// entry only); nullopt for any other line and for a time that cannot be read.
std::optional<int> startLineTime(QStringView line);
// The same for the "/end 23:00" line: when the set must be over.
std::optional<int> endLineTime(QStringView line);

// What the lines of one setlist file say.
struct Content {
    QList<SetlistItemPtr> items;
    std::optional<int> startTime;  // read above the first entry; never set without an entry
    std::optional<int> endTime;    // the same
};
// The entries of the lines: a line that names a song of the index is that song's record, any
// other line a new divider or instruction.
Content read(const QStringList& lines, SongIndex& index);

// The text the setlist is written as, with `headerLines` kept above its first entry.
QString text(const Setlist& setlist, const QStringList& headerLines = {});

// The comment lines above the first entry of the file at `path`, exactly as they were, for a
// save that replaces the file to keep: a note, a start time in a form Corvelle cannot read. A
// start time it reads is left out, as the setlist's own start time (or its removal) takes its
// place.
QStringList headerLinesToKeep(const QString& path);

}  // namespace setlist_file
