#include "setlists/kept_setlist.h"

#include "library/library_files.h"
#include "library/song_relink.h"
#include "setlists/clock_times.h"
#include "setlists/gig_settings.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace {

constexpr int kFormat = 1;
const QString kSubfolder = QStringLiteral("Working Setlists");

const QString kFormatKey = QStringLiteral("format");
const QString kNameKey = QStringLiteral("name");
const QString kChangedKey = QStringLiteral("changed");
const QString kRowsKey = QStringLiteral("rows");
const QString kSongKey = QStringLiteral("song");  // a song, by its file name
const QString kLineKey = QStringLiteral("line");  // a setlist line that named no song
const QString kDividerKey = QStringLiteral("divider");
const QString kInstructionKey = QStringLiteral("instruction");
const QString kCommentKey = QStringLiteral("comment");
const QString kStartKey = QStringLiteral("start");  // "20:30", only when the setlist has one
const QString kEndKey = QStringLiteral("end");      // the same for the end time
// An entry's settings for the gig, as the lines the setlist file holds them in.
const QString kGigKey = QStringLiteral("gig");
// The version of the setlist's file last loaded or saved, to tell at the next start whether the
// file changed meanwhile; only with a name.
const QString kFileVersionKey = QStringLiteral("fileVersion");

SetlistItemPtr bareLine(const QString& line, const QString& comment) {
    SetlistItemPtr item = SetlistItem::nonSong(line, comment, false);
    item->bareLine = true;
    return item;
}

QString readablePart(const QString& source) {
    QString part;
    for (const QChar c : source) {
        if (part.size() >= 40) break;
        part += c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_' ? c : QChar(u'_');
    }
    return part;
}

int writeFile(const QString& path, const QByteArray& bytes, QString* error) {
    const QString folder = QFileInfo(path).absolutePath();
    const QString shown = QDir::toNativeSeparators(folder);
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("the folder %1 could not be created").arg(shown);
        return -1;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // Qt's own words for a folder that refuses new files say nothing of the folder.
        *error = QFileInfo(folder).isWritable()
                     ? QStringLiteral("%1 (in the folder %2)").arg(file.errorString(), shown)
                     : QStringLiteral("the folder %1 cannot be written to").arg(shown);
        return -1;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        *error = file.errorString();
        file.cancelWriting();
        return -1;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return -1;
    }
    return 0;
}

}  // namespace

namespace kept_setlist {

QByteArray toJson(const SetlistState& state, const QByteArray& fileVersion) {
    QJsonArray rows;
    for (const SetlistItemPtr& item : state.items) {
        QJsonObject row;
        if (item->isSong()) {
            row.insert(kSongKey, item->fileName);
        } else {
            row.insert(item->isDivider  ? kDividerKey
                       : item->bareLine ? kLineKey
                                        : kInstructionKey,
                       item->title);
            if (!item->comment.isEmpty()) row.insert(kCommentKey, item->comment);
        }
        const QStringList gigLines = gig_settings::fileLines(*item);
        if (!gigLines.isEmpty()) row.insert(kGigKey, QJsonArray::fromStringList(gigLines));
        rows.append(row);
    }
    QJsonObject root;
    root.insert(kFormatKey, kFormat);
    root.insert(kNameKey, state.name);
    root.insert(kChangedKey, state.changed);
    if (state.start) root.insert(kStartKey, clock_times::fileForm(*state.start));
    if (state.end) root.insert(kEndKey, clock_times::fileForm(*state.end));
    if (!fileVersion.isEmpty()) root.insert(kFileVersionKey, QString::fromLatin1(fileVersion));
    root.insert(kRowsKey, rows);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<SetlistState> fromJson(const QByteArray& json, const QList<SetlistItemPtr>& allSongs,
                                     QString* error, QByteArray* fileVersion) {
    const auto fail = [error](const QString& reason) {
        if (error) *error = reason;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) return fail(parseError.errorString());
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(kFormatKey).toInt() != kFormat ||
        !root.value(kNameKey).isString() || !root.value(kChangedKey).isBool() ||
        !root.value(kRowsKey).isArray()) {
        return fail(QStringLiteral("It is not a working setlist Corvelle can read"));
    }

    SongRelinker relinker(allSongs);
    SetlistState state;
    state.name = root.value(kNameKey).toString();
    state.changed = root.value(kChangedKey).toBool();
    // A start time that cannot be read is lost, not the setlist.
    state.start = clock_times::parseFileForm(root.value(kStartKey).toString());
    state.end = clock_times::parseFileForm(root.value(kEndKey).toString());
    if (fileVersion) *fileVersion = root.value(kFileVersionKey).toString().toLatin1();
    const QJsonArray rows = root.value(kRowsKey).toArray();
    state.items.reserve(rows.size());
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const QString comment = row.value(kCommentKey).toString();
        if (row.value(kSongKey).isString()) {
            const QString fileName = row.value(kSongKey).toString();
            // A song not found by its file name becomes its setlist line; the second pass finds
            // that line's song when only the extension changed, as a setlist file would.
            const SetlistItemPtr kept = SetlistItem::song(
                fileName, library_text::withoutExtension(fileName), {}, {}, 0, 0, 0);
            state.items.append(relinker.relink(relinker.relink(kept)));
        } else if (row.value(kLineKey).isString()) {
            state.items.append(relinker.relink(bareLine(row.value(kLineKey).toString(), comment)));
        } else if (row.value(kDividerKey).isString()) {
            state.items.append(
                SetlistItem::nonSong(row.value(kDividerKey).toString(), comment, true));
        } else if (row.value(kInstructionKey).isString()) {
            state.items.append(
                SetlistItem::nonSong(row.value(kInstructionKey).toString(), comment, false));
        } else {
            return fail(QStringLiteral("Row %1 is neither a song nor an entry")
                            .arg(state.items.size() + 1));
        }
        const QJsonArray gigLines = row.value(kGigKey).toArray();
        if (!gigLines.isEmpty()) {
            GigSettings gig;
            for (const QJsonValue& line : gigLines) {
                gig_settings::readFileLine(line.toString(), *state.items.last(), gig);
            }
            state.items.last() = gig_settings::withSettings(*state.items.last(), gig);
        }
    }
    return state;
}

}  // namespace kept_setlist

KeptSetlistStore::KeptSetlistStore(const QString& folder, int delayMs, int maxWaitMs,
                                   QObject* parent)
    : QObject(parent), folder_(folder) {
    delay_.setSingleShot(true);
    delay_.setInterval(delayMs);
    connect(&delay_, &QTimer::timeout, this, &KeptSetlistStore::flush);
    maxWait_.setSingleShot(true);
    maxWait_.setInterval(std::max(delayMs, maxWaitMs));
    connect(&maxWait_, &QTimer::timeout, this, &KeptSetlistStore::flush);
    writer_.setMaxThreadCount(1);
    // A write that waits for the disk must not keep the thread count of the program's pool.
    writer_.setExpiryTimeout(-1);
}

KeptSetlistStore::~KeptSetlistStore() {
    finish();
}

QString KeptSetlistStore::filePath(const QString& source) const {
    if (folder_.isEmpty()) return QString();
    const QByteArray hash =
        QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    const QString part = readablePart(source);
    const QString name = (part.isEmpty() ? QString() : part + u'-') + QString::fromLatin1(hash) +
                         QStringLiteral(".json");
    return QDir(folder_).filePath(kSubfolder + u'/' + name);
}

KeptSetlistStore::Restored KeptSetlistStore::restore(const QString& source,
                                                     const QList<SetlistItemPtr>& allSongs) {
    Restored result;
    if (folder_.isEmpty()) return result;
    // A write of this source may still be on its way.
    finish();
    result.keptElsewhere = !holds(source);
    const QString path = filePath(source);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return result;

    // The library's guards: a pipe or a device put in the file's place must neither hang the
    // start nor fill the memory.
    QString reason;
    std::optional<SetlistState> state;
    QByteArray bytes;
    qsizetype size = 0;
    if (library_files::readFile(path, bytes, &size, &reason)) {
        bytes.truncate(size);
        state = kept_setlist::fromJson(bytes, allSongs, &reason, &result.fileVersion);
    }
    if (state) {
        result.status = Restored::Status::restored;
        result.state = std::move(*state);
        return result;
    }
    // The run that keeps the file decides what happens to it.
    if (result.keptElsewhere) return result;

    result.status = Restored::Status::setAside;
    result.reason = reason;
    QString error;
    result.asidePath = setAside(path, &error);
    // Writing now would replace the only copy of whatever the file held.
    if (result.asidePath.isEmpty()) notWritable_.insert(source);
    return result;
}

QString KeptSetlistStore::setAside(const QString& path, QString* error) {
    const QFileInfo info(path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside;
    for (int n = 0;; ++n) {
        aside = info.dir().filePath(info.completeBaseName() + QStringLiteral(".unreadable-") +
                                    stamp + (n > 0 ? QStringLiteral("-%1").arg(n) : QString()) +
                                    QStringLiteral(".json"));
        if (!QFileInfo::exists(aside)) break;
    }
    if (QFile::rename(path, aside)) return aside;
    // A file that cannot be read may still be movable by copying what can be read of it; if that
    // fails too, it stays where it is.
    if (info.isFile() && QFile::copy(path, aside) && QFile::remove(path)) return aside;
    QFile::remove(aside);
    *error = QStringLiteral("It could not be moved aside");
    return QString();
}

void KeptSetlistStore::keep(const QString& source, const SetlistState& state,
                            const QByteArray& fileVersion) {
    if (folder_.isEmpty()) return;
    if (pending_ && pending_->source != source) flush();
    if (!pending_) maxWait_.start();
    pending_ = Pending{source, state, fileVersion};
    delay_.start();
}

void KeptSetlistStore::flush() {
    delay_.stop();
    maxWait_.stop();
    if (!pending_) return;
    Pending pending = std::move(*pending_);
    pending_.reset();
    if (notWritable_.contains(pending.source)) return;
    if (!holds(pending.source)) {
        Q_EMIT writeFailed(pending.source,
                           QStringLiteral("another Corvelle window keeps the working setlist of "
                                          "\u201C%1\u201D")
                               .arg(pending.source));
        return;
    }

    // The writer gets records of its own: the ones the window holds belong to this thread.
    SetlistState copy = pending.state;
    for (SetlistItemPtr& item : copy.items) item = std::make_shared<SetlistItem>(*item);
    const QString path = filePath(pending.source);
    const QString source = pending.source;
    const QByteArray version = pending.fileVersion;
    writer_.start([this, path, source, version, copy = std::move(copy)] {
        QString error;
        if (writeFile(path, kept_setlist::toJson(copy, version), &error) == 0) return;
        QMetaObject::invokeMethod(
            this, [this, source, error] { Q_EMIT writeFailed(source, error); },
            Qt::QueuedConnection);
    });
}

bool KeptSetlistStore::holds(const QString& source) {
    if (locks_.count(source) > 0) return true;
    const QFileInfo kept(filePath(source));
    const QString locks = kept.dir().filePath(QStringLiteral(".locks"));
    QDir().mkpath(locks);
    auto lock =
        std::make_unique<QLockFile>(locks + u'/' + kept.fileName() + QStringLiteral(".lock"));
    // Held as long as the run lasts; a run that crashed leaves a lock that is taken over.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        // Where no lock can be made at all (a read-only folder), nothing is written anyway, and
        // the write says why.
        if (lock->error() != QLockFile::LockFailedError) return true;
        return false;
    }
    locks_.emplace(source, std::move(lock));
    return true;
}

void KeptSetlistStore::finish() {
    flush();
    writer_.waitForDone();
}
