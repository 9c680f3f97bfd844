#include "services/file_operations.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace file_operations {

namespace {

const QString kSetlistsFolder = QStringLiteral("Setlists");

// The "Setlists" folder of the source, created when missing (only that last level: a source
// folder that has gone away is an error, not something to rebuild). "" on failure.
QString setlistsFolder(const QString& sourceFolder, QString* errorText) {
    const QString folder = QDir(sourceFolder).filePath(kSetlistsFolder);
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

// Writes the whole text or nothing: the old file stays in place until the new one is complete.
int writeAtomically(const QString& path, const QString& text, QString* errorText) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errorText) *errorText = file.errorString();
        return -1;
    }
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        if (errorText) *errorText = file.errorString();
        file.cancelWriting();
        return -1;
    }
    if (!file.commit()) {
        if (errorText) *errorText = file.errorString();
        return -1;
    }
    return 0;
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
    if (line.isEmpty() || line.front() == u'/' || line.front().isSpace() ||
        line.back().isSpace() || line.front().unicode() == 0xFEFF ||
        line.back().unicode() == 0xFEFF) {
        return false;
    }
    if (line.contains(u'\n') || line.contains(u'\r')) return false;
    // Written as a divider or an instruction it would read back as one, not as a bare line.
    if (line.startsWith(u"- ") && line.endsWith(u" -")) return false;
    if (line.startsWith(u"--- ") && line.endsWith(u" ---")) return false;
    return true;
}

}  // namespace

bool isSafeSetlistName(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u"..") return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) return false;
    }
    return true;
}

QString setlistText(const Setlist& setlist) {
    QString text;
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
    if (!isSafeSetlistName(setlist.name)) {
        if (errorText) {
            *errorText =
                QStringLiteral("The name \"%1\" cannot be used as a file name").arg(setlist.name);
        }
        return -1;
    }
    const QString folder = setlistsFolder(sourceFolder, errorText);
    if (folder.isEmpty()) return -1;
    return writeAtomically(QDir(folder).filePath(setlist.name + QStringLiteral(".txt")),
                           setlistText(setlist), errorText);
}

int saveHTMLFile(const QString& sourceFolder, const QString& text, QString* errorText) {
    if (sourceFolder.isEmpty()) {
        if (errorText) *errorText = QStringLiteral("No source folder is set");
        return -1;
    }
    if (setlistsFolder(sourceFolder, errorText).isEmpty()) return -1;
    return writeAtomically(htmlFilePath(sourceFolder), text, errorText);
}

QString htmlFilePath(const QString& sourceFolder) {
    if (sourceFolder.isEmpty()) return QString();
    return QDir(sourceFolder).filePath(kSetlistsFolder + QStringLiteral("/output.html"));
}

}  // namespace file_operations
