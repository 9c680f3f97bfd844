#pragma once

// What one entry of a setlist carries for tonight only: a song's key, capo, note and whether it
// may be dropped when the set runs late; a divider's break before its section. Songs are records
// shared with the library, so an entry with settings holds a copy of the song's record that
// points at its settings; the file keeps them as comment lines that readers without them pass
// over.

#include "library/library.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>

struct GigSettings {
    // Songs
    QString key;  // the key played tonight, "" for the key the song file gives
    std::optional<int> capo;
    QString note;           // one line, e.g. "cut the last chorus"
    bool optional = false;  // may be dropped to finish by the end time
    // Dividers: the break before the section, in seconds.
    qint64 breakLength = 0;

    bool isEmpty() const { return *this == GigSettings(); }
    bool operator==(const GigSettings&) const = default;
};

namespace gig_settings {

// The settings an entry carries; empty ones for an entry without any.
const GigSettings& of(const SetlistItem& item);

// The entry `item` becomes with `settings`: a copy of its record that holds them (or none, when
// they are empty), every other field as it was. Settings that do not apply to the kind of entry
// (a break on a song, a key on a divider) are dropped.
SetlistItemPtr withSettings(const SetlistItem& item, GigSettings settings);

// The comment lines an entry's settings are written as, in a fixed order: "/key A", "/capo 2",
// "/note cut last chorus", "/optional" below a song, "/break 20:00" below a divider.
QStringList fileLines(const SetlistItem& item);
// Takes one comment line into `settings` when it is one of those lines for this kind of entry;
// false for any other line, which keeps the meaning it had.
bool readFileLine(QStringView line, const SetlistItem& item, GigSettings& settings);

// The key a song row shows: "G→A" when tonight's key differs from the file's, else the key.
QString shownKey(const SetlistItem& item);

// A break as the dialog and the file write it ("20:00", "1:05:00") and back; nullopt for text
// that is not a length.
QString breakText(qint64 seconds);
std::optional<qint64> parseBreak(QStringView text);

// What a note takes from typed text: one line, without white space at its ends.
QString noteText(const QString& typed);

}  // namespace gig_settings
