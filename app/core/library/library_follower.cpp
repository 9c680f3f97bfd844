#include "library/library_follower.h"

#include "session/session.h"
#include "setlists/setlist_file.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>

struct LibraryFollower::Worker {
    QMutex mutex;
    QWaitCondition done;
    int running = 0;  // tasks on the pool that may still call back
};

struct LibraryFollower::Result {
    ScanCachePtr base;  // the cache the scan started from
    LoadedLibrary library;
};

namespace {

// A look at the stamps costs one lookup per file: at 100,000 files a few tens of milliseconds
// of a worker. Looking this many times less often than it costs keeps it to a few per cent of
// one core, and a file written in place shows within a couple of seconds in a usual library.
constexpr qint64 kCheckCostFactor = 40;
constexpr qint64 kCheckMinMs = 1500;
constexpr qint64 kCheckMaxMs = 15000;

SetlistPtr findSetlist(const QList<SetlistPtr>& lists, const QString& name) {
    for (const SetlistPtr& list : lists) {
        if (list->name == name) return list;
    }
    return nullptr;
}

}  // namespace

LibraryFollower::LibraryFollower(Session& session, QObject* parent)
    : QObject(parent), session_(session), worker_(std::make_shared<Worker>()) {
    connect(&watcher_, &FolderWatcher::changed, this, &LibraryFollower::reloadNow);
    checkTimer_.setSingleShot(true);
    connect(&checkTimer_, &QTimer::timeout, this, &LibraryFollower::checkStamps);
}

LibraryFollower::~LibraryFollower() {
    QMutexLocker lock(&worker_->mutex);
    while (worker_->running > 0) worker_->done.wait(&worker_->mutex);
}

void LibraryFollower::startWork() {
    QMutexLocker lock(&worker_->mutex);
    ++worker_->running;
}

void LibraryFollower::sourceInstalled() {
    const ScanCachePtr& cache = session_.library.scanCache;
    const bool follow = session_.settings.followFolder && cache;
    watcher_.watch(follow ? cache->path : QString());
    scheduleCheck();
    // A change that came while the full load was being read may have been missed by it.
    if (pending_ && !running_) {
        pending_ = false;
        if (follow) reloadNow();
    }
}

void LibraryFollower::reloadNow() {
    if (running_ || session_.isLoading()) {
        pending_ = true;
        return;
    }
    const ScanCachePtr base = session_.library.scanCache;
    if (!base) return;
    pending_ = false;
    running_ = true;
    startWork();
    QThreadPool::globalInstance()->start([this, worker = worker_, base]() {
        auto result = std::make_shared<Result>();
        result->base = base;
        result->library = Library::scanSource(base->path, base);
        QMetaObject::invokeMethod(
            this, [this, result]() { finish(result); }, Qt::QueuedConnection);
        QMutexLocker lock(&worker->mutex);
        --worker->running;
        worker->done.wakeAll();
    });
}

void LibraryFollower::finish(const std::shared_ptr<Result>& result) {
    running_ = false;
    scheduleCheck();
    LoadedLibrary& library = result->library;
    // A full load or another folder came in meanwhile: this scan describes a library that is
    // no longer there.
    if (session_.library.scanCache != result->base || session_.isLoading()) {
        if (pending_) reloadNow();
        return;
    }
    if (library.status != 0 || library.folder != FolderState::listed) {
        // The folder itself went away. Keep what is shown; the look at the stamps sees it when
        // it comes back, and "Refresh Data" empties the window if the user wants that.
        if (pending_) reloadNow();
        return;
    }
    // A folder removed and made again is another folder: its watch went with the old one.
    watcher_.rewatch();
    dropOwnWrites(library);
    if (!library.changes.any()) {
        std::swap(session_.library.scanCache, library.cache);
        session_.library.lastSkipped = std::move(library.skipped);
        Q_EMIT reloadSkipped();
    } else {
        const LibraryChanges changes = library.changes;
        session_.library.install(std::move(library));
        Q_EMIT reloaded(changes);
    }
    // The cache the scan started from, and what is left of the library, go with the worker.
    library_text::releaseOffThread(std::move(*result));
    if (pending_) reloadNow();
}

void LibraryFollower::scheduleCheck() {
    if (watcher_.folder().isEmpty() || !session_.library.scanCache) {
        checkTimer_.stop();
        return;
    }
    const qint64 ms = fixedCheckMs_ > 0 ? fixedCheckMs_
                                        : std::clamp(lastCheckCostMs_ * kCheckCostFactor,
                                                     kCheckMinMs, kCheckMaxMs);
    checkTimer_.start(int(ms));
}

void LibraryFollower::checkStamps() {
    const ScanCachePtr base = session_.library.scanCache;
    if (!base || watcher_.folder().isEmpty()) return;
    // A scan in progress looks at every stamp anyway, and schedules the next look when done.
    if (running_) return;
    if (checking_ || session_.isLoading()) {
        scheduleCheck();
        return;
    }
    checking_ = true;
    startWork();
    QThreadPool::globalInstance()->start([this, worker = worker_, base]() {
        QElapsedTimer timer;
        timer.start();
        const quint64 fingerprint = Library::folderFingerprint(base->path);
        const qint64 costMs = timer.elapsed();
        QMetaObject::invokeMethod(
            this, [this, base, fingerprint, costMs]() { stampsChecked(base, fingerprint, costMs); },
            Qt::QueuedConnection);
        QMutexLocker lock(&worker->mutex);
        --worker->running;
        worker->done.wakeAll();
    });
}

void LibraryFollower::stampsChecked(const ScanCachePtr& base, quint64 fingerprint, qint64 costMs) {
    checking_ = false;
    lastCheckCostMs_ = costMs;
    const bool current = base == session_.library.scanCache && !watcher_.folder().isEmpty();
    // 0: the folder is not there (now). What is shown stays until it comes back.
    const bool differs = fingerprint != 0 && fingerprint != base->fingerprint;
    const bool settledSince = base->unsettled && QDateTime::currentMSecsSinceEpoch() >
                                                     base->startedMs + library_files::kSettleMs;
    if (current && !running_ && (differs || settledSince)) {
        reloadNow();
        return;
    }
    scheduleCheck();
}

void LibraryFollower::dropOwnWrites(LoadedLibrary& library) const {
    QSet<QString>& names = library.changes.setlists;
    if (names.isEmpty()) return;
    // The setlist as the new scan read it, against what the library holds now.
    for (auto it = names.begin(); it != names.end();) {
        const SetlistPtr now = findSetlist(library.source.setlists, *it);
        const SetlistPtr held = findSetlist(session_.library.source.setlists, *it);
        const bool same = (!now && !held) ||
                          (now && held && setlist_file::text(*now) == setlist_file::text(*held));
        it = same ? names.erase(it) : std::next(it);
    }
}
