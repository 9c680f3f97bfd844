#pragma once

// The library's index kept between runs: what a scan read of each song file (its stamp, its
// record and its books), in one file per source folder, so that the first load of a run reads
// only the files that changed while the program was closed. The index is never trusted for more
// than the stamps say: a file whose stamp is not settled, or differs now, is read again.
// Setlists are not kept; they are few and small, and read on every load.

#include "library/library.h"

#include <QByteArray>
#include <QString>

namespace library_index {

// Raised whenever the layout of the file changes; a file of another layout reads as no index.
constexpr quint32 kFormatVersion = 1;
// No index of a real library comes near this; anything larger is not one.
constexpr qint64 kMaxIndexBytes = qint64(512) * 1024 * 1024;

// The file that keeps the index of the source folder `sourcePath` in `cacheFolder`.
QString indexFile(const QString& cacheFolder, const QString& sourcePath);

// A number for what the index of this cache holds (folder, names and stamps): two caches with
// the same one give the same index, as a settled stamp stands for the file's content.
quint64 digest(const ScanCache& cache);

// The songs part of a scan cache from the bytes of an index of the folder `sourcePath`; null
// when the bytes are not a whole, intact index of that folder written by this build. `digest`
// receives the index's digest.
ScanCachePtr decode(const QByteArray& bytes, const QString& sourcePath, quint64* digest = nullptr);

// The digest held by the index file of the folder when the file is whole and of this build,
// without decoding its songs; 0 when there is no such file.
quint64 fileDigest(const QString& file, const QString& sourcePath);

// Reads the index file of the folder; null when there is none or it cannot be used.
ScanCachePtr read(const QString& file, const QString& sourcePath);

// Writes the index of `cache` to the file, replacing what was there in one step, so a reader
// (another window of the program) sees either the old index or the new one. False on failure.
bool write(const QString& file, const ScanCache& cache);

// Scans the folder reusing the records of `kept` for files unchanged since. The result is what
// a scan without it gives: it tells no changes, as a first load has nothing to compare with.
LoadedLibrary scanWithIndex(const QString& path, ScanCachePtr kept);

}  // namespace library_index
