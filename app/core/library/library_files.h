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

// What a file was like when it was looked at, for telling later whether it may have changed.
struct FileStamp {
    qint64 size = -1;     // -1: there was no file
    qint64 modified = 0;  // modification time, milliseconds since the epoch
    // Status change time: the system sets it on every write and whenever a program (a sync
    // client, an archiver) sets the modification time back to what it was.
    qint64 changed = 0;
    // Which file the name led to (its inode): a file saved by writing a new one and renaming it
    // over the old is another file. 0 where the system does not say.
    quint64 file = 0;
    // The last change lay so long before the stamp was taken that any later write shows as a
    // later time. File times tick coarsely (milliseconds on most disks, seconds on some), so a
    // stamp taken right after a write may share its times with the next write of the same size.
    bool settled = false;

    // Whether `now`, taken later, shows the file as it was when this stamp was taken.
    bool unchangedAt(const FileStamp& now) const {
        return settled && size >= 0 && size == now.size && modified == now.modified &&
               changed == now.changed && file == now.file;
    }
};

// How long after a change a file's times may still fail to tell it from the next one: the
// coarsest file times in use (two seconds on FAT drives) with a margin.
constexpr qint64 kSettleMs = 3000;

// Reads the whole file into buffer[0, *size). Refuses (false, with the reason in words for the
// user) anything that is not a regular file or a link to one, and any file larger than
// kMaxFileBytes. `buffer` is scratch space that callers reading many files keep between calls.
// With `stamp`, also stamps the file that was opened, before it is read (`nowMs` as for
// fileStamp): one lookup of the path instead of two, when the caller needs both.
bool readFile(const QString& path, QByteArray& buffer, qsizetype* size, QString* reason,
              FileStamp* stamp = nullptr, qint64 nowMs = 0);

// The stamp of the file a path names, links followed; size -1 when there is none. `nowMs` is the
// clock time (milliseconds since the epoch) taken before the caller began looking at files.
FileStamp fileStamp(const QString& path, qint64 nowMs);

// The files of one folder, read one after the other: the folder is opened once, so that each
// file is found by its name alone instead of by walking the whole path again. Its functions
// are those above, for the file of that name in the folder; several threads may call them.
class FolderReader {
public:
    explicit FolderReader(const QString& folder);
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    bool readFile(const QString& name, QByteArray& buffer, qsizetype* size, QString* reason,
                  FileStamp* stamp = nullptr, qint64 nowMs = 0) const;
    FileStamp fileStamp(const QString& name, qint64 nowMs) const;
    QString path(const QString& name) const;

private:
    QString folder_;
    int fd_ = -1;  // the open folder; -1 where it could not be opened: paths are used then
};

// What to tell the user about a name listed in FolderListing::undecodable.
QString undecodableNameReason();

}  // namespace library_files
