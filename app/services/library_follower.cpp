#include "services/library_follower.h"

#include "services/file_operations.h"
#include "services/global_data.h"

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QWaitCondition>

struct LibraryFollower::Worker {
    QMutex mutex;
    QWaitCondition done;
    bool running = false;
};

struct LibraryFollower::Result {
    ScanCachePtr base;  // the cache the scan started from
    LoadedLibrary library;
    QStringList replaced;  // files that are new or were saved as a new file since the base scan
};

namespace {

// Whether the name now leads to another file than at the base scan: one saved by renaming a new
// file over the old. Where the system does not tell files apart, any file whose times or size
// changed may be such a one.
bool replacedSince(const FileStamp& before, const FileStamp& now) {
    if (before.file != 0 && now.file != 0) return before.file != now.file;
    return before.size != now.size || before.modified != now.modified ||
           before.changed != now.changed;
}

// Files of the new scan that are new or replaced since the base scan.
template <class Entry>
void collectReplaced(const QHash<QString, Entry>& now, const QHash<QString, Entry>& before,
                     const QString& folder, QStringList& out) {
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto old = before.constFind(it.key());
        if (old == before.cend() || replacedSince(old->stamp, it->stamp)) {
            out.append(folder + u'/' + it.key());
        }
    }
}

SetlistPtr findSetlist(const QList<SetlistPtr>& lists, const QString& name) {
    for (const SetlistPtr& list : lists) {
        if (list->name == name) return list;
    }
    return nullptr;
}

}  // namespace

LibraryFollower::LibraryFollower(GlobalDataManager& gdm, QObject* parent)
    : QObject(parent), gdm_(gdm), worker_(std::make_shared<Worker>()) {
    connect(&watcher_, &FolderWatcher::changed, this, &LibraryFollower::reloadNow);
}

LibraryFollower::~LibraryFollower() {
    QMutexLocker lock(&worker_->mutex);
    while (worker_->running) worker_->done.wait(&worker_->mutex);
}

void LibraryFollower::sourceInstalled() {
    const ScanCachePtr& cache = gdm_.dataLayer.scanCache;
    const bool follow = gdm_.settings.followFolder && cache;
    watcher_.watch(follow ? cache->path : QString());
    // A change that came while the full load was being read may have been missed by it.
    if (pending_ && !running_) {
        pending_ = false;
        if (follow) reloadNow();
    }
}

void LibraryFollower::reloadNow() {
    if (running_ || gdm_.isLoading()) {
        pending_ = true;
        return;
    }
    const ScanCachePtr base = gdm_.dataLayer.scanCache;
    if (!base) return;
    pending_ = false;
    running_ = true;
    {
        QMutexLocker lock(&worker_->mutex);
        worker_->running = true;
    }
    QThreadPool::globalInstance()->start([this, worker = worker_, base]() {
        auto result = std::make_shared<Result>();
        result->base = base;
        result->library = DataLayer::scanSource(base->path, base);
        if (const ScanCachePtr& now = result->library.cache) {
            collectReplaced(now->songs, base->songs, base->path, result->replaced);
            collectReplaced(now->setlists, base->setlists, base->path + QStringLiteral("/Setlists"),
                            result->replaced);
        }
        QMetaObject::invokeMethod(
            this, [this, result]() { finish(result); }, Qt::QueuedConnection);
        QMutexLocker lock(&worker->mutex);
        worker->running = false;
        worker->done.wakeAll();
    });
}

void LibraryFollower::finish(const std::shared_ptr<Result>& result) {
    running_ = false;
    LoadedLibrary& library = result->library;
    // A full load or another folder came in meanwhile: this scan describes a library that is
    // no longer there.
    if (gdm_.dataLayer.scanCache != result->base || gdm_.isLoading()) {
        if (pending_) reloadNow();
        return;
    }
    if (library.status != 0 || library.folder != FolderState::listed) {
        // The folder itself went away. Keep what is shown; "Refresh Data" empties it if the
        // user wants that.
        if (pending_) reloadNow();
        return;
    }
    watcher_.watchFiles(result->replaced);
    dropOwnWrites(library);
    if (!library.changes.any()) {
        gdm_.dataLayer.scanCache = std::move(library.cache);
        gdm_.dataLayer.lastSkipped = std::move(library.skipped);
        Q_EMIT reloadSkipped();
    } else {
        const LibraryChanges changes = library.changes;
        gdm_.dataLayer.install(std::move(library));
        Q_EMIT reloaded(changes);
    }
    if (pending_) reloadNow();
}

void LibraryFollower::dropOwnWrites(LoadedLibrary& library) const {
    QSet<QString>& names = library.changes.setlists;
    if (names.isEmpty()) return;
    // The setlist as the new scan read it, against what the library holds now.
    for (auto it = names.begin(); it != names.end();) {
        const SetlistPtr now = findSetlist(library.source.setlists, *it);
        const SetlistPtr held = findSetlist(gdm_.dataLayer.source.setlists, *it);
        const bool same = (!now && !held) || (now && held &&
                                              file_operations::setlistText(*now) ==
                                                  file_operations::setlistText(*held));
        it = same ? names.erase(it) : std::next(it);
    }
}
