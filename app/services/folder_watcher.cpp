#include "services/folder_watcher.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>

namespace {

// A sync client writes its files one after the other with short gaps; this much silence says
// it is done, and still feels immediate to someone who saved a song in an editor.
constexpr int kQuietMs = 350;
// A folder that never stops changing still shows what is there at least this often.
constexpr int kLongestMs = 2000;

// Directories tell of files that come, go or are renamed (which is how most editors and sync
// clients save); only a watch on the file itself tells of one written in place.
QStringList filesIn(const QString& folder) {
    QStringList paths;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    paths.reserve(names.size());
    for (const QString& name : names) paths.append(dir.filePath(name));
    return paths;
}

// For asking about many paths at once: the watcher answers with a list.
QSet<QString> asSet(const QStringList& paths) {
    return QSet<QString>(paths.cbegin(), paths.cend());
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
        // A new watcher rather than removing thousands of paths one by one; events of the old
        // folder that are still queued go with it.
        delete watcher_;
        watcher_ = nullptr;
        quiet_.stop();
        longest_.stop();
        touched_.clear();
        folder_ = folder;
    }
    if (folder_.isEmpty() || !QFileInfo(folder_).isDir()) return;
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &FolderWatcher::onEvent);
        connect(watcher_, &QFileSystemWatcher::fileChanged, this, &FolderWatcher::onFileEvent);
    }
    const QString setlists = setlistsFolder();
    QStringList wanted{folder_};
    if (QFileInfo(setlists).isDir()) wanted.append(setlists);
    wanted += filesIn(folder_);
    wanted += filesIn(setlists);
    // Only what is not watched yet: asking again for a watched path costs a warning each.
    const QSet<QString> known = asSet(watcher_->files() + watcher_->directories());
    QStringList fresh;
    for (const QString& path : std::as_const(wanted)) {
        if (!known.contains(path)) fresh.append(path);
    }
    // Paths the system refuses (too many watches) are left out: the folders themselves are
    // asked for first, and "Refresh Data" still reads everything.
    if (!fresh.isEmpty()) watcher_->addPaths(fresh);
}

void FolderWatcher::watchFiles(const QStringList& paths) {
    if (!watcher_ || paths.isEmpty()) return;
    // A file saved by replacing it is a new file under the old name, while the watch may still
    // be on the one it replaced: every such path is watched anew.
    const QSet<QString> watched = asSet(watcher_->files());
    QStringList stale;
    QStringList fresh;
    for (const QString& path : paths) {
        if (watched.contains(path)) stale.append(path);
        if (QFileInfo(path).isFile()) fresh.append(path);
    }
    if (!stale.isEmpty()) watcher_->removePaths(stale);
    if (!fresh.isEmpty()) watcher_->addPaths(fresh);
}

QString FolderWatcher::setlistsFolder() const {
    return QDir(folder_).filePath(QStringLiteral("Setlists"));
}

void FolderWatcher::onFileEvent(const QString& path) {
    touched_.insert(path);
    onEvent();
}

void FolderWatcher::onEvent() {
    quiet_.start();
    if (!longest_.isActive()) longest_.start();
}

void FolderWatcher::rewatch() {
    if (!watcher_) return;
    // The system drops the watch of a file that is removed, renamed, or replaced by a rename
    // (how most programs save); a file under that name again is another one to watch. Asked
    // only once the folder is quiet, when a save by rename is complete.
    QStringList candidates(touched_.cbegin(), touched_.cend());
    touched_.clear();
    // The first save of a folder creates its "Setlists" folder; one removed and made again is a
    // new folder too. Files written into it meanwhile are among the ones found by the scan.
    const QString setlists = setlistsFolder();
    if (!watcher_->directories().contains(setlists) && QFileInfo(setlists).isDir()) {
        watcher_->addPath(setlists);
        candidates += filesIn(setlists);
    }
    if (candidates.isEmpty()) return;
    const QSet<QString> watched = asSet(watcher_->files());
    QStringList again;
    for (const QString& path : std::as_const(candidates)) {
        if (!watched.contains(path) && QFileInfo(path).isFile()) again.append(path);
    }
    if (!again.isEmpty()) watcher_->addPaths(again);
}

void FolderWatcher::fire() {
    quiet_.stop();
    longest_.stop();
    rewatch();
    Q_EMIT changed();
}
