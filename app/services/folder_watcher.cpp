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
        folder_ = folder;
    }
    if (folder_.isEmpty() || !QFileInfo(folder_).isDir()) return;
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &FolderWatcher::onEvent);
        connect(watcher_, &QFileSystemWatcher::fileChanged, this, &FolderWatcher::onEvent);
    }
    const QString setlists = QDir(folder_).filePath(QStringLiteral("Setlists"));
    QStringList wanted{folder_};
    if (QFileInfo(setlists).isDir()) wanted.append(setlists);
    wanted += filesIn(folder_);
    wanted += filesIn(setlists);
    // Only what is not watched yet: asking again for a watched path costs a warning each.
    const QStringList watched = watcher_->files() + watcher_->directories();
    const QSet<QString> known(watched.cbegin(), watched.cend());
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
    const QStringList watched = watcher_->files();
    QStringList stale;
    QStringList fresh;
    for (const QString& path : paths) {
        if (watched.contains(path)) stale.append(path);
        if (QFileInfo(path).isFile()) fresh.append(path);
    }
    if (!stale.isEmpty()) watcher_->removePaths(stale);
    if (!fresh.isEmpty()) watcher_->addPaths(fresh);
}

void FolderWatcher::onEvent() {
    quiet_.start();
    if (!longest_.isActive()) longest_.start();
}

void FolderWatcher::fire() {
    quiet_.stop();
    longest_.stop();
    Q_EMIT changed();
}
