#include "setlists/setlist_store.h"

#include "library/library_files.h"
#include "setlists/setlist_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <unistd.h>

#include <cerrno>
#endif

namespace setlist_store {

namespace {

using setlist_file::kFolderName;

QString linkRefusal(const QString& path) {
    return QStringLiteral("%1 is a link to another file; Corvelle does not write through links")
        .arg(QDir::toNativeSeparators(path));
}

// The "Setlists" folder of the source, created when missing (only that last level: a source
// folder that has gone away is an error, not something to rebuild). "" on failure.
QString setlistsFolder(const QString& sourceFolder, QString* errorText) {
    const QString folder = QDir(sourceFolder).filePath(kFolderName);
    // A linked folder leads anywhere, as a linked file does.
    if (QFileInfo(folder).isSymLink()) {
        if (errorText) *errorText = linkRefusal(folder);
        return QString();
    }
    if (QFileInfo(folder).isDir()) return folder;
    if (!QFileInfo(sourceFolder).isDir()) {
        if (errorText) {
            *errorText = QStringLiteral("The source folder %1 does not exist")
                             .arg(QDir::toNativeSeparators(sourceFolder));
        }
        return QString();
    }
    if (!QDir(sourceFolder).mkdir(kFolderName)) {
        if (errorText) {
            *errorText = QStringLiteral("The folder %1 could not be created")
                             .arg(QDir::toNativeSeparators(folder));
        }
        return QString();
    }
    return folder;
}

// Where a write would land on something that is not a plain file: a link (a shared folder can
// carry one to any file of the user's), a folder, a device. "" when the path is free or a file.
QString obstacleAt(const QString& path) {
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (info.isSymLink()) return linkRefusal(path);
    if (info.exists() && !info.isFile()) {
        return QStringLiteral("%1 is not a file").arg(shown);
    }
    return QString();
}

// Writes the whole text or nothing: the old file stays in place until the new one is complete.
int writeAtomically(const QString& path, const QByteArray& bytes, QString* errorText) {
    if (const QString obstacle = obstacleAt(path); !obstacle.isEmpty()) {
        if (errorText) *errorText = obstacle;
        return -1;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errorText) *errorText = file.errorString();
        return -1;
    }
    if (!writeAll(file, bytes, errorText)) {
        file.cancelWriting();
        return -1;
    }
    if (!file.commit()) {
        if (errorText) *errorText = file.errorString();
        return -1;
    }
    return 0;
}

}  // namespace

QString setlistNameProblem(const QString& name) {
    if (name.trimmed().isEmpty()) {
        return name.isEmpty() ? QStringLiteral("The setlist has no name")
                              : QStringLiteral("A setlist name needs more than blank space");
    }
    if (name == u"." || name == u"..") {
        return QStringLiteral("\"%1\" names a folder, not a file: add a letter or a number")
            .arg(name);
    }
    // Which character is the trouble, so that the user changes that one and keeps the rest.
    for (const QChar c : name) {
        bool separator = c == u'/';
#ifdef Q_OS_WIN
        // Only where it separates folders; elsewhere "AC\DC" is an ordinary file name.
        separator = separator || c == u'\\';
#endif
        if (separator) {
            return QStringLiteral("A setlist name cannot hold \"%1\": it separates folders").arg(c);
        }
        if (c.category() == QChar::Other_Control) {
            return QStringLiteral(
                       "A setlist name cannot hold a control character (U+%1), such as a tab or "
                       "a line break")
                .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
        }
    }
    return QString();
}

bool isSafeSetlistName(const QString& name) {
    return setlistNameProblem(name).isEmpty();
}

QString setlistFilePath(const QString& sourceFolder, const QString& name) {
    const QString folder = QDir(sourceFolder).filePath(kFolderName);
    // Joined as text: QDir would take a name starting with ":" for a resource path.
    const QString exact = setlist_file::fileNameFor(name);
    const library_files::FolderListing listing = library_files::listFolder(folder);
    QString readFrom;
    for (const QString& listed : listing.names) {
        if (listed == exact) return folder + u'/' + listed;
        // The loader's rule for a setlist file's name, so the save goes where the load came from.
        if (readFrom.isEmpty() && setlist_file::setlistNameOf(listed) == name) readFrom = listed;
    }
    return folder + u'/' + (readFrom.isEmpty() ? exact : readFrom);
}

bool setlistFileExists(const QString& sourceFolder, const QString& name) {
    if (sourceFolder.isEmpty() || !isSafeSetlistName(name)) return false;
    const QFileInfo info(setlistFilePath(sourceFolder, name));
    return info.exists() || info.isSymLink();
}

int saveSetlist(const QString& sourceFolder, const Setlist& setlist, QString* errorText) {
    if (sourceFolder.isEmpty()) {
        if (errorText) *errorText = QStringLiteral("No source folder is set");
        return -1;
    }
    if (const QString problem = setlistNameProblem(setlist.name); !problem.isEmpty()) {
        if (errorText) *errorText = problem;
        return -1;
    }
    if (setlistsFolder(sourceFolder, errorText).isEmpty()) return -1;
    const QString path = setlistFilePath(sourceFolder, setlist.name);
    return writeAtomically(
        path, setlist_file::text(setlist, setlist_file::headerLinesToKeep(path)).toUtf8(),
        errorText);
}

QByteArray setlistFileVersion(const QString& sourceFolder, const QString& name) {
    if (sourceFolder.isEmpty() || !isSafeSetlistName(name)) return QByteArray();
    const QString path = setlistFilePath(sourceFolder, name);
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return QByteArray();
    QString error;
    const QStringList lines = setlist_file::readLines(path, &error);
    // Something is there even if it cannot be read: it is no version anyone has seen.
    if (!error.isEmpty()) return QByteArrayLiteral("unreadable");
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& line : lines) {
        hash.addData(line.toUtf8());
        hash.addData(QByteArrayView("\n"));
    }
    return hash.result().toHex().left(20);
}

int saveHTMLFile(const QString& sourceFolder, const QString& text, QString* errorText) {
    if (sourceFolder.isEmpty()) {
        if (errorText) *errorText = QStringLiteral("No source folder is set");
        return -1;
    }
    if (setlistsFolder(sourceFolder, errorText).isEmpty()) return -1;
    return writeAtomically(htmlFilePath(sourceFolder), text.toUtf8(), errorText);
}

QString gigPackFilePath(const QString& sourceFolder, const QString& name, const QString& suffix) {
    if (sourceFolder.isEmpty()) return QString();
    const QString base = isSafeSetlistName(name) ? name : QStringLiteral("Gig Pack");
    return QDir(sourceFolder).filePath(kFolderName + u'/' + base + u'.' + suffix);
}

int saveGigPackFile(const QString& sourceFolder, const QString& name, const QString& suffix,
                    const QByteArray& bytes, QString* errorText) {
    if (sourceFolder.isEmpty()) {
        if (errorText) *errorText = QStringLiteral("No source folder is set");
        return -1;
    }
    if (setlistsFolder(sourceFolder, errorText).isEmpty()) return -1;
    return writeAtomically(gigPackFilePath(sourceFolder, name, suffix), bytes, errorText);
}

bool writeAll(QIODevice& device, const QByteArray& bytes, QString* errorText) {
    const auto fail = [&device, errorText] {
        if (errorText) {
            *errorText = device.errorString();
            if (errorText->isEmpty() || *errorText == u"Unknown error") {
                *errorText = QStringLiteral("The file could not be written");
            }
        }
        return false;
    };
    if (device.write(bytes) != bytes.size()) return fail();
    auto* file = qobject_cast<QFileDevice*>(&device);
    if (!file) return true;
    // A small text sits in the device's buffer until now; only here does a full disk say no.
    if (!file->flush() || file->error() != QFileDevice::NoError) return fail();
#ifdef Q_OS_UNIX
    // Some file systems (network ones) report a lost write only when asked to keep it. Devices
    // and pipes cannot be asked, which is no failure.
    if (file->handle() >= 0 && ::fsync(file->handle()) != 0 && errno != EINVAL &&
        errno != ENOTSUP && errno != EROFS) {
        if (errorText) *errorText = qt_error_string(errno);
        return false;
    }
#endif
    return true;
}

QString htmlFilePath(const QString& sourceFolder) {
    if (sourceFolder.isEmpty()) return QString();
    return QDir(sourceFolder).filePath(kFolderName + QStringLiteral("/output.html"));
}

}  // namespace setlist_store
