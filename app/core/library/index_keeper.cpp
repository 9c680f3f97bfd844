/*
 * Saves scans through at most one background writer per keeper: keep() queues a cache under its
 * index file and starts writeWaiting() on the global thread pool unless one is running. The writer
 * takes entries one by one until the queue is empty, with digests and file work done outside the
 * lock. Queue, flag and known digests are shared under one mutex.
 */
#include "library/index_keeper.h"

#include "library/library_index.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QWaitCondition>

// Owned jointly by the keeper and the running job, so the mutex still exists when the worker
// unlocks it after waking the destructor.
struct IndexKeeper::Shared {
    QMutex mutex;
    QWaitCondition idle;
    bool writing = false;
    QHash<QString, ScanCachePtr> waiting;  // by index file
    // What each file was last written with or found to hold, so a reload that changed no song
    // does not read the whole file to find that out again.
    QHash<QString, quint64> held;
};

IndexKeeper::IndexKeeper(const QString& cacheFolder)
    : folder_(cacheFolder), shared_(std::make_shared<Shared>()) {}

IndexKeeper::~IndexKeeper() {
    QMutexLocker lock(&shared_->mutex);
    shared_->waiting.clear();
    while (shared_->writing) shared_->idle.wait(&shared_->mutex);
}

QString IndexKeeper::fileFor(const QString& sourcePath) const {
    if (folder_.isEmpty() || sourcePath.isEmpty()) return QString();
    return library_index::indexFile(folder_, sourcePath);
}

void IndexKeeper::keep(const ScanCachePtr& cache) {
    if (!cache) return;
    const QString file = fileFor(cache->path);
    if (file.isEmpty()) return;
    QMutexLocker lock(&shared_->mutex);
    // A running writer cannot miss this entry: it clears `writing` only under this lock, with the
    // queue empty.
    shared_->waiting.insert(file, cache);
    if (shared_->writing) return;
    shared_->writing = true;
    QThreadPool::globalInstance()->start([shared = shared_] { writeWaiting(shared); });
}

bool IndexKeeper::waitForWrites(int msecs) {
    QDeadlineTimer deadline(msecs);
    QMutexLocker lock(&shared_->mutex);
    while (shared_->writing) {
        // On timeout the flag decides, as the writer may have finished just then.
        if (!shared_->idle.wait(&shared_->mutex, deadline)) return !shared_->writing;
    }
    return true;
}

void IndexKeeper::writeWaiting(const std::shared_ptr<Shared>& shared) {
    for (;;) {
        QString file;
        ScanCachePtr cache;
        quint64 held = 0;
        {
            QMutexLocker lock(&shared->mutex);
            if (shared->waiting.isEmpty()) {
                shared->writing = false;
                shared->idle.wakeAll();
                return;
            }
            const auto next = shared->waiting.begin();
            file = next.key();
            cache = std::move(next.value());
            shared->waiting.erase(next);
            held = shared->held.value(file);
        }
        const quint64 digest = library_index::digest(*cache);
        // Cheapest check first: with nothing remembered, `held` is 0, so the file's own digest is
        // read, and a match avoids the write. A failed write stores 0, which sends the next keep()
        // back to the file.
        if (held != digest) held = library_index::fileDigest(file, cache->path);
        if (held != digest) held = library_index::write(file, *cache) ? digest : 0;
        // The cache may hold the last references to a replaced library's records.
        cache.reset();
        QMutexLocker lock(&shared->mutex);
        shared->held.insert(file, held);
    }
}
