#include "setlists/setlist_files.h"

#include "setlists/clock_times.h"
#include "library/library_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <unistd.h>

#include <cerrno>
#endif

namespace file_operations {

namespace {

const QString kSetlistsFolder = QStringLiteral("Setlists");

QString linkRefusal(const QString& path) {
    return QStringLiteral("%1 is a link to another file; Corvelle does not write through links")
        .arg(QDir::toNativeSeparators(path));
}

// The "Setlists" folder of the source, created when missing (only that last level: a source
// folder that has gone away is an error, not something to rebuild). "" on failure.
QString setlistsFolder(const QString& sourceFolder, QString* errorText) {
    const QString folder = QDir(sourceFolder).filePath(kSetlistsFolder);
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
    if (!QDir(sourceFolder).mkdir(kSetlistsFolder)) {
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
int writeAtomically(const QString& path, const QString& text, QString* errorText) {
    if (const QString obstacle = obstacleAt(path); !obstacle.isEmpty()) {
        if (errorText) *errorText = obstacle;
        return -1;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errorText) *errorText = file.errorString();
        return -1;
    }
    if (!writeAll(file, text.toUtf8(), errorText)) {
        file.cancelWriting();
        return -1;
    }
    if (!file.commit()) {
        if (errorText) *errorText = file.errorString();
        return -1;
    }
    return 0;
}

QString nfc(const QString& name) {
    return name.normalized(QString::NormalizationForm_C);
}

void appendCommentLines(QString& out, QStringView comment) {
    data_layer::forEachLine(comment, [&out](QStringView line) {
        out += u'/';
        out += line;
        out += u'\n';
    });
}

// A bare line goes back to the file as it was read, so the song it named is found again once its
// file is back. Only text that reads back as the same bare line qualifies.
bool writesAsBareLine(const SetlistItem& item) {
    if (!item.bareLine || !item.isInstruction) return false;
    const QString& line = item.title;
    if (line.isEmpty() || line.front() == u'/' || line.front().isSpace() || line.back().isSpace() ||
        line.front().unicode() == 0xFEFF || line.back().unicode() == 0xFEFF) {
        return false;
    }
    if (line.contains(u'\n') || line.contains(u'\r')) return false;
    // Written as a divider or an instruction it would read back as one, not as a bare line.
    if (line.startsWith(u"- ") && line.endsWith(u" -")) return false;
    if (line.startsWith(u"--- ") && line.endsWith(u" ---")) return false;
    return true;
}

// The comment lines above the first entry of the file a save replaces, exactly as they were: a
// note, a start time in a form Corvelle cannot read. Only a start time it reads is left out, as
// the setlist's own start time (or its removal) takes its place.
QStringList headerLinesToKeep(const QString& path) {
    QStringList kept;
    if (!QFileInfo(path).isFile()) return kept;
    for (const QString& line : data_layer::_readFile(path)) {
        const QStringView trimmed = data_layer::trimmedView(line);
        if (trimmed.isEmpty()) continue;
        if (trimmed.front() != u'/') break;
        if (!data_layer::startLineTime(trimmed)) kept.append(line);
    }
    return kept;
}

}  // namespace

QString setlistNameProblem(const QString& name) {
    if (name.trimmed().isEmpty()) {
        return name.isEmpty() ? QStringLiteral("The setlist has no name")
                              : QStringLiteral("A setlist name needs more than blank space");
    }
    const QString unusable =
        QStringLiteral("The name \"%1\" cannot be used as a file name").arg(name);
    if (name == u"." || name == u"..") return unusable;
    for (const QChar c : name) {
        if (c == u'/' || c.category() == QChar::Other_Control) return unusable;
#ifdef Q_OS_WIN
        // Only where it separates folders; elsewhere "AC\DC" is an ordinary file name.
        if (c == u'\\') return unusable;
#endif
    }
    return QString();
}

bool isSafeSetlistName(const QString& name) {
    return setlistNameProblem(name).isEmpty();
}

QString setlistFilePath(const QString& sourceFolder, const QString& name) {
    const QString folder = QDir(sourceFolder).filePath(kSetlistsFolder);
    // Joined as text: QDir would take a name starting with ":" for a resource path.
    const QString exact = name + QStringLiteral(".txt");
    const library_files::FolderListing listing = library_files::listFolder(folder);
    QString readFrom;
    for (const QString& listed : listing.names) {
        if (listed == exact) return folder + u'/' + listed;
        // The loader's rule for a setlist file's name, so the save goes where the load came from.
        const QString normal = nfc(listed);
        const qsizetype dot = data_layer::extensionStart(normal);
        if (dot < 0 || normal.sliced(dot).compare(u".txt", Qt::CaseInsensitive) != 0) continue;
        if (readFrom.isEmpty() && normal.left(dot) == name) readFrom = listed;
    }
    return folder + u'/' + (readFrom.isEmpty() ? exact : readFrom);
}

bool setlistFileExists(const QString& sourceFolder, const QString& name) {
    if (sourceFolder.isEmpty() || !isSafeSetlistName(name)) return false;
    const QFileInfo info(setlistFilePath(sourceFolder, name));
    return info.exists() || info.isSymLink();
}

QString setlistText(const Setlist& setlist, const QStringList& headerLines) {
    QString text;
    // A comment line that follows no entry: readers that know no start time pass over it.
    if (setlist.startTime) {
        text += QStringLiteral("/start ") + clock_times::fileForm(*setlist.startTime) + u'\n';
    }
    for (const QString& line : headerLines) {
        text += line;
        text += u'\n';
    }
    for (const SetlistItemPtr& item : setlist.items) {
        if (item->isSong()) {
            text += data_layer::withoutExtension(item->fileName);
            text += u'\n';
            continue;
        }
        if (writesAsBareLine(*item)) {
            text += item->title;
            text += u'\n';
        } else if (item->isDivider) {
            text += QStringLiteral("--- ") + item->title + QStringLiteral(" ---\n");
        } else {
            text += QStringLiteral("- ") + item->title + QStringLiteral(" -\n");
        }
        appendCommentLines(text, item->comment);
    }
    return text;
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
    return writeAtomically(path, setlistText(setlist, headerLinesToKeep(path)), errorText);
}

QByteArray setlistFileVersion(const QString& sourceFolder, const QString& name) {
    if (sourceFolder.isEmpty() || !isSafeSetlistName(name)) return QByteArray();
    const QString path = setlistFilePath(sourceFolder, name);
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return QByteArray();
    QString error;
    const QStringList lines = data_layer::_readFile(path, &error);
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
    return writeAtomically(htmlFilePath(sourceFolder), text, errorText);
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
    return QDir(sourceFolder).filePath(kSetlistsFolder + QStringLiteral("/output.html"));
}

}  // namespace file_operations
