#pragma once

// Listing a source folder and reading the files in it, for a folder that may hold anything a
// shared or synced drive can carry: devices, pipes, sockets, huge files, names in no encoding.
// Nothing here can hang on a pipe or read more than kMaxFileBytes of any file.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace library_files {

// Real song and setlist files are a few kilobytes; anything past this is not one, and reading it
// whole would only cost memory.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

struct FolderListing {
    bool listed = false;  // false: the folder could not be opened; `error` says why
    QString error;
    // Everything that is not a folder (or a link to one), in the order the file system gives
    // them. Links and special files are kept: whether they can be read is decided when they are.
    QStringList names;
    // Names that are not valid UTF-8, shown with replacement characters. They cannot be opened
    // through a QString path, so the caller can only report them.
    QStringList undecodable;
};

FolderListing listFolder(const QString& folder);

// Reads the whole file into buffer[0, *size). Refuses (false, with the reason in words for the
// user) anything that is not a regular file or a link to one, and any file larger than
// kMaxFileBytes. `buffer` is scratch space that callers reading many files keep between calls.
bool readFile(const QString& path, QByteArray& buffer, qsizetype* size, QString* reason);

// Size and modification time (milliseconds since the epoch) of the file a path names, links
// followed; false when there is none.
bool fileStamp(const QString& path, qint64* size, qint64* modifiedMs);

// What to tell the user about a name listed in FolderListing::undecodable.
QString undecodableNameReason();

}  // namespace library_files
