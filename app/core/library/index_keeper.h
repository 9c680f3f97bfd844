#pragma once

// Keeps the index of the loaded library (library_index.h) in the program's cache folder, one
// file per source folder. Written on a worker after a load or reload is installed, only when it
// differs from what the file holds; the window never waits for it.

#include "library/library.h"

#include <QString>

#include <memory>

class IndexKeeper {
public:
    // `cacheFolder` "" keeps nothing.
    explicit IndexKeeper(const QString& cacheFolder);
    // Waits for a write in progress; writes not yet started are dropped.
    ~IndexKeeper();
    IndexKeeper(const IndexKeeper&) = delete;
    IndexKeeper& operator=(const IndexKeeper&) = delete;

    // The index file of the source folder; "" when nothing is kept.
    QString fileFor(const QString& sourcePath) const;
    // Has the index of what this scan read written. Of several caches of one folder waiting,
    // the newest is written.
    void keep(const ScanCachePtr& cache);
    // Waits up to msecs until nothing is being written or waits to be; whether nothing is.
    bool waitForWrites(int msecs);

private:
    struct Shared;
    // Writes what waits until nothing does; on a worker.
    static void writeWaiting(const std::shared_ptr<Shared>& shared);

    QString folder_;
    std::shared_ptr<Shared> shared_;
};
