#pragma once

// What can be said about a source's folder when it yields no songs, and what the song table's
// empty area tells the user about it.

#include <QString>

#include <optional>

enum class FolderState {
    unknown,     // nothing loaded yet
    notSet,      // the source has no folder
    missing,     // nothing exists at the path
    notAFolder,  // something exists there, but it is a file
    unreadable,  // a folder this user may not list
    listed,      // the folder was read
};

// Looks at the path the way the loader does before it lists the folder.
FolderState checkSourceFolder(const QString& path);

// The empty song table's message: a heading, a sentence or two, and which of the two second
// buttons goes beside "Choose song folder…" ("Open sample songs" or "Settings").
struct EmptyLibraryMessage {
    enum class Offer { samples, settings };
    QString heading;
    QString text;
    Offer offer = Offer::samples;
};

// What to say when the current source's folder at `path` gave no songs; nothing before the
// first load has finished.
std::optional<EmptyLibraryMessage> emptyLibraryMessage(FolderState state, const QString& path);

// The hint under an empty song table: what a source is.
QString sourceHint();

// The name a source opened from this folder gets: the folder's own name ("/" for the root).
QString folderSourceName(const QString& folder);
