#include "library/library_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace library_files {

namespace {

QString tooLarge(qint64 bytes) {
    return QStringLiteral("The file is %1 MB; song and setlist files larger than 4 MB are not read")
        .arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
}

const QString kUndecodable =
    QStringLiteral("The file name is not valid UTF-8; rename the file to have it read");

// Grows the scratch buffer by doubling, never past what one more byte than the limit needs.
void grow(QByteArray& buffer, qsizetype atLeast) {
    qsizetype size = qMax<qsizetype>(buffer.size(), 16 * 1024);
    while (size < atLeast) size *= 2;
    buffer.resize(qMin<qsizetype>(size, kMaxFileBytes + 1));
}

// Reads to the end into `buffer`, sized first for `expected` bytes (plus one, so the end shows in
// the same read; files whose size the system does not know, some virtual ones say 0, grow it as
// they go). `readSome(into, wanted)` reads up to `wanted` bytes and returns how many, or -1 with
// *reason set.
template <class ReadSome>
bool readToEnd(QByteArray& buffer, qsizetype expected, qsizetype* size, QString* reason,
               ReadSome readSome) {
    grow(buffer, expected + 1);
    qsizetype used = 0;
    for (;;) {
        const qsizetype wanted = buffer.size() - used;
        const qint64 got = readSome(buffer.data() + used, wanted);
        if (got < 0) return false;
        used += got;
        if (used > kMaxFileBytes) {
            if (reason) *reason = tooLarge(used);
            return false;
        }
        if (got < wanted) break;
        grow(buffer, buffer.size() + 1);
    }
    *size = used;
    return true;
}

}  // namespace

#ifdef Q_OS_UNIX

namespace {

QString errnoText(int error) {
    return qt_error_string(error);
}

// Why a file of this type is not read, or "" for a regular file.
QString notAFile(mode_t mode) {
    if (S_ISREG(mode)) return QString();
    if (S_ISFIFO(mode)) return QStringLiteral("It is a named pipe, not a file");
    if (S_ISSOCK(mode)) return QStringLiteral("It is a socket, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("It is a device, not a file");
    if (S_ISDIR(mode)) return QStringLiteral("It is a folder, not a file");
    return QStringLiteral("It is not a regular file");
}

// The reason an open failed, in the terms of what the path turned out to be.
QString openFailure(const QByteArray& path, int error) {
    struct stat target;
    if (::stat(path.constData(), &target) == 0) {
        const QString kind = notAFile(target.st_mode);
        if (!kind.isEmpty()) return kind;
    } else if (error == ENOENT) {
        struct stat link;
        if (::lstat(path.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
            return QStringLiteral("It is a link that leads to no file");
        }
    }
    return errnoText(error);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// A folder, or a link that leads to one or to nothing: entries no file can be read from. A link
// left dangling by a sync tool is as absent as the file it named.
bool leadsNowhereOrToFolder(const QByteArray& folder, const char* name) {
    struct stat info;
    const QByteArray path = folder + '/' + name;
    if (::stat(path.constData(), &info) == 0) return S_ISDIR(info.st_mode);
    return errno == ENOENT;
}

FileStamp stampOf(const struct stat& info, qint64 nowMs) {
#ifdef Q_OS_DARWIN
    const struct timespec& modified = info.st_mtimespec;
    const struct timespec& changed = info.st_ctimespec;
#else
    const struct timespec& modified = info.st_mtim;
    const struct timespec& changed = info.st_ctim;
#endif
    FileStamp stamp;
    stamp.size = qint64(info.st_size);
    stamp.modified = qint64(modified.tv_sec) * 1000 + modified.tv_nsec / 1000000;
    stamp.changed = qint64(changed.tv_sec) * 1000 + changed.tv_nsec / 1000000;
    stamp.file = quint64(info.st_ino);
    stamp.settled = std::max(stamp.modified, stamp.changed) < nowMs - kSettleMs;
    return stamp;
}

}  // namespace

FolderListing listFolder(const QString& folder) {
    FolderListing listing;
    const QByteArray nativeFolder = QFile::encodeName(folder);
    DIR* dir = ::opendir(nativeFolder.constData());
    if (!dir) {
        listing.error = errnoText(errno);
        return listing;
    }
    listing.listed = true;
    // A name may begin with a byte-order mark; it is part of the name, or the file that is
    // opened later is another one (or none).
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        // Only a link or an entry of unknown type needs a closer look.
        if (entry->d_type == DT_DIR) continue;
        if ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
            leadsNowhereOrToFolder(nativeFolder, name)) {
            continue;
        }
        QString decoded = decoder(QByteArrayView(name));
        if (decoder.hasError()) {
            decoder.resetState();
            listing.undecodable.append(std::move(decoded));
            continue;
        }
        listing.names.append(std::move(decoded));
    }
    ::closedir(dir);
    return listing;
}

namespace {

// readFile from the point where the file is open.
bool readOpened(int fd, QByteArray& buffer, qsizetype* size, QString* reason, FileStamp* stamp,
                qint64 nowMs) {
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        if (reason) *reason = errnoText(errno);
        return false;
    }
    if (const QString kind = notAFile(info.st_mode); !kind.isEmpty()) {
        if (reason) *reason = kind;
        return false;
    }
    if (info.st_size > kMaxFileBytes) {
        if (reason) *reason = tooLarge(info.st_size);
        return false;
    }
    if (stamp) *stamp = stampOf(info, nowMs);
    return readToEnd(buffer, qsizetype(info.st_size), size, reason,
                     [fd, reason](char* into, qsizetype wanted) -> qint64 {
                         for (;;) {
                             const ssize_t got = ::read(fd, into, size_t(wanted));
                             if (got >= 0) return got;
                             if (errno == EINTR) continue;
                             if (reason) *reason = errnoText(errno);
                             return -1;
                         }
                     });
}

// Non-blocking, or opening a named pipe would wait for a writer that may never come; the type
// is then checked on what was actually opened, so nothing can be swapped in between.
constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;

}  // namespace

bool readFile(const QString& path, QByteArray& buffer, qsizetype* size, QString* reason,
              FileStamp* stamp, qint64 nowMs) {
    *size = 0;
    const QByteArray nativePath = QFile::encodeName(path);
    const FileDescriptor fd(::open(nativePath.constData(), kOpenFlags));
    if (fd.get() < 0) {
        if (reason) *reason = openFailure(nativePath, errno);
        return false;
    }
    return readOpened(fd.get(), buffer, size, reason, stamp, nowMs);
}

FolderReader::FolderReader(const QString& folder)
    : folder_(folder),
      fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

FolderReader::~FolderReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool FolderReader::readFile(const QString& name, QByteArray& buffer, qsizetype* size,
                            QString* reason, FileStamp* stamp, qint64 nowMs) const {
    if (fd_ < 0) return library_files::readFile(path(name), buffer, size, reason, stamp, nowMs);
    *size = 0;
    const FileDescriptor fd(::openat(fd_, QFile::encodeName(name).constData(), kOpenFlags));
    if (fd.get() < 0) {
        const int error = errno;
        if (reason) *reason = openFailure(QFile::encodeName(path(name)), error);
        return false;
    }
    return readOpened(fd.get(), buffer, size, reason, stamp, nowMs);
}

FileStamp FolderReader::fileStamp(const QString& name, qint64 nowMs) const {
    if (fd_ < 0) return library_files::fileStamp(path(name), nowMs);
    struct stat info;
    if (::fstatat(fd_, QFile::encodeName(name).constData(), &info, 0) != 0) return FileStamp{};
    return stampOf(info, nowMs);
}

FileStamp fileStamp(const QString& path, qint64 nowMs) {
    // One stat call: the Qt route would also build a local date and time for every file.
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return FileStamp{};
    return stampOf(info, nowMs);
}

#else  // Systems without POSIX calls: the same checks through Qt, before the file is opened.

FolderReader::FolderReader(const QString& folder) : folder_(folder) {}

FolderReader::~FolderReader() = default;

bool FolderReader::readFile(const QString& name, QByteArray& buffer, qsizetype* size,
                            QString* reason, FileStamp* stamp, qint64 nowMs) const {
    return library_files::readFile(path(name), buffer, size, reason, stamp, nowMs);
}

FileStamp FolderReader::fileStamp(const QString& name, qint64 nowMs) const {
    return library_files::fileStamp(path(name), nowMs);
}

FolderListing listFolder(const QString& folder) {
    FolderListing listing;
    const QDir dir(folder);
    if (!QFileInfo(folder).isDir() || !dir.isReadable()) {
        listing.error = QStringLiteral("The folder cannot be read");
        return listing;
    }
    listing.listed = true;
    listing.names = dir.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Unsorted);
    return listing;
}

bool readFile(const QString& path, QByteArray& buffer, qsizetype* size, QString* reason,
              FileStamp* stamp, qint64 nowMs) {
    *size = 0;
    if (stamp) *stamp = fileStamp(path, nowMs);
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        if (reason) *reason = QStringLiteral("It is not a regular file");
        return false;
    }
    if (info.size() > kMaxFileBytes) {
        if (reason) *reason = tooLarge(info.size());
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (reason) *reason = file.errorString();
        return false;
    }
    return readToEnd(buffer, qsizetype(info.size()), size, reason,
                     [&file, reason](char* into, qsizetype wanted) -> qint64 {
                         const qint64 got = file.read(into, wanted);
                         if (got < 0 && reason) *reason = file.errorString();
                         return got;
                     });
}

FileStamp fileStamp(const QString& path, qint64 nowMs) {
    FileStamp stamp;
    const QFileInfo info(path);
    if (!info.exists()) return stamp;
    stamp.size = info.size();
    stamp.modified = info.lastModified().toMSecsSinceEpoch();
    stamp.changed = info.metadataChangeTime().toMSecsSinceEpoch();
    stamp.settled = std::max(stamp.modified, stamp.changed) < nowMs - kSettleMs;
    return stamp;
}

#endif

QString FolderReader::path(const QString& name) const {
    return folder_ + u'/' + name;
}

QString undecodableNameReason() {
    return kUndecodable;
}

}  // namespace library_files
