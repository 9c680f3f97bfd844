#include "library/folder_watcher.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace {

// A sync client writes its files one after the other with short gaps; this much silence says
// it is done, and still feels immediate to someone who saved a song in an editor.
constexpr int kQuietMs = 350;
// A folder that never stops changing still shows what is there at least this often.
constexpr int kLongestMs = 2000;

// Why the system would not watch a folder. It does not say, so the likely cause is named: a
// folder that cannot be read, or the system's limit on watched folders for this user.
QString refusalReason(const QString& folder) {
    const QString name = QDir::toNativeSeparators(folder);
    if (!QFileInfo(folder).isReadable()) {
        return QStringLiteral("\u201C%1\u201D is not followed: the folder cannot be read")
            .arg(name);
    }
    return QStringLiteral(
               "\u201C%1\u201D is not followed: the system allows no more followed folders. "
               "Changes show after a few seconds; Refresh Data reads the folder at once")
        .arg(name);
}

}  // namespace

FolderWatcher::FolderWatcher(QObject* parent) : QObject(parent) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(kQuietMs);
    longest_.setSingleShot(true);
    longest_.setInterval(kLongestMs);
    connect(&quiet_, &QTimer::timeout, this, &FolderWatcher::fire);
    connect(&longest_, &QTimer::timeout, this, &FolderWatcher::fire);
}

FolderWatcher::~FolderWatcher() = default;

void FolderWatcher::setDelays(int quietMs, int longestMs) {
    quiet_.setInterval(quietMs);
    longest_.setInterval(longestMs);
}

void FolderWatcher::watch(const QString& folder) {
    if (folder != folder_ || folder.isEmpty()) {
        // Events of the old folder that are still queued go with its watcher.
        delete watcher_;
        watcher_ = nullptr;
        quiet_.stop();
        longest_.stop();
        folder_ = folder;
        if (!refusal_.isEmpty()) {
            refusal_.clear();
            Q_EMIT followingChanged(refusal_);
        }
    }
    if (folder_.isEmpty()) return;
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &FolderWatcher::onEvent);
    }
    watchFolders();
}

void FolderWatcher::watchFolders() {
    if (!watcher_) return;
    const QStringList watched = watcher_->directories();
    QString refusal;
    for (const QString& path : {folder_, setlistsFolder()}) {
        // A folder that is not there (yet) is not refused: it is asked for once it comes.
        if (watched.contains(path) || !QFileInfo(path).isDir()) continue;
        const bool allowed = watchLimit_ < 0 || watchCount() < watchLimit_;
        if (allowed && watcher_->addPath(path)) continue;
        if (refusal.isEmpty()) refusal = refusalReason(path);
    }
    if (refusal != refusal_) {
        refusal_ = refusal;
        Q_EMIT followingChanged(refusal_);
    }
}

int FolderWatcher::watchCount() const {
    return watcher_ ? int(watcher_->directories().size() + watcher_->files().size()) : 0;
}

QString FolderWatcher::setlistsFolder() const {
    return QDir(folder_).filePath(QStringLiteral("Setlists"));
}

void FolderWatcher::onEvent() {
    quiet_.start();
    if (!longest_.isActive()) longest_.start();
}

void FolderWatcher::rewatch() {
    watchFolders();
}

void FolderWatcher::fire() {
    quiet_.stop();
    longest_.stop();
    // The system drops the watch of a folder that is removed or renamed; one under that name
    // again (the first save makes "Setlists") is another folder to watch.
    watchFolders();
    Q_EMIT changed();
}
