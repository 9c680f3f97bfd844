#pragma once

// Writers for the files Corvelle keeps in a source's "Setlists" folder. Both return 0 when the
// file was written and -1 when it was not; *errorText then says why, in words for the user.

#include "library/library.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace setlist_store {

// Why the name cannot be used as a file name inside "Setlists", in words for the user; "" when it
// can. Refused: nothing or only blank space, a path separator, "." or "..", control characters.
QString setlistNameProblem(const QString& name);
bool isSafeSetlistName(const QString& name);

// The file that holds the setlist of this name: the one the loader read it from when there is one
// (a file named Gig.TXT, or with a decomposed name, gives the setlist Gig too), otherwise
// <sourceFolder>/Setlists/<name>.txt.
QString setlistFilePath(const QString& sourceFolder, const QString& name);

// Whether saving under this name would replace something on disk, whether or not the library
// lists a setlist of that name (a file written after the load, one of comment lines only; on a
// case-insensitive file system, a name that differs only in case).
bool setlistFileExists(const QString& sourceFolder, const QString& name);

// Writes the setlist's file (setlistFilePath), replacing any older file atomically. A link in
// the file's place is not written through: the write fails and the link's target is untouched.
// Comment lines above the first entry of the replaced file that Corvelle does not read (a note,
// a start time in a form it cannot read) are written back as they were.
int saveSetlist(const QString& sourceFolder, const Setlist& setlist, QString* errorText = nullptr);

// What the setlist's file holds now, as a short fingerprint of its lines (line endings and a
// byte-order mark do not count): "" when there is no such file. Two reads give the same
// fingerprint exactly when the library would read the same setlist from both.
QByteArray setlistFileVersion(const QString& sourceFolder, const QString& name);

// Writes <sourceFolder>/Setlists/output.html, replacing any older page atomically; like
// saveSetlist, never through a link.
int saveHTMLFile(const QString& sourceFolder, const QString& text, QString* errorText = nullptr);

// The gig pack's files beside the setlists: <sourceFolder>/Setlists/<name>.<suffix> ("pdf",
// "txt"); "" when no folder is given. A name that cannot be a file name gives "Gig Pack".
QString gigPackFilePath(const QString& sourceFolder, const QString& name, const QString& suffix);
// Writes one of them, replacing any older file atomically; like saveSetlist, never through a link.
int saveGigPackFile(const QString& sourceFolder, const QString& name, const QString& suffix,
                    const QByteArray& bytes, QString* errorText = nullptr);

// Writes all bytes to the open device and makes sure they reached it: a file device buffers small
// texts, so a full disk is only told by the flush. False, with the reason, on any failure.
bool writeAll(QIODevice& device, const QByteArray& bytes, QString* errorText = nullptr);

// Path of the printable page for the source folder; "" when no folder is given.
QString htmlFilePath(const QString& sourceFolder);

}  // namespace setlist_store
