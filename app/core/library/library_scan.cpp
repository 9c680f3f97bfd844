// Reading a source folder into a library: listing it, reading its song and setlist files on
// several threads (or taking them from the last scan where their stamps say they are unchanged),
// building the lists, and the folder's fingerprint.

#include "library/library.h"

#include "library/directives.h"
#include "library/library_files.h"
#include "library/song_relink.h"
#include "library/text_order.h"
#include "setlists/setlist_file.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

bool isSongExtension(QStringView name) {
    const qsizetype dot = library_text::extensionStart(name);
    if (dot < 0) return false;
    const QStringView ext = name.sliced(dot);
    for (const auto* known :
         {u".txt", u".cho", u".pro", u".chopro", u".chordpro", u".crd", u".chord"}) {
        if (ext.compare(QStringView(known), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

template <class Entry>
const Entry* findEntry(const QHash<QString, Entry>& entries, const QString& listed) {
    const auto it = entries.constFind(listed);
    return it == entries.cend() ? nullptr : &*it;
}

// The song listed under this name, and the name takes the text the song's entry holds: a folder
// listed again makes a fresh copy of every name, which would otherwise stay beside the copy the
// held records and the cache already share (6 MB at 100,000 songs after every reload).
const ScanCache::Song* findSongTakingName(const ScanCache::Songs& songs, QString& listed) {
    const ScanCache::Song* song = songs.find(listed);
    if (song) listed = song->listed;
    return song;
}

// One song file, read and scanned.
struct SongResult {
    SetlistItemPtr item;
    QStringList books;
    QString error;  // set when the file could not be read
};

// A file of the folder: its name as listed (for opening it) and normalised.
struct Candidate {
    QString listed;
    QString fileName;
};

// Folds the files of a folder into one number that changes when any of them is added, removed,
// renamed or written; the order they are folded in does not matter.
class Fingerprint {
public:
    void add(const QString& listed, const FileStamp& stamp) {
        value_ += qHashMulti(0, listed, stamp.size, stamp.modified, stamp.changed, stamp.file);
    }
    // The "Setlists" folder itself may come and go while empty.
    void addSetlistsFolder() { value_ += 0x9E3779B97F4A7C15ull; }
    // Never 0, which stands for a folder that could not be listed.
    quint64 value() const { return value_ == 0 ? 1 : value_; }

private:
    quint64 value_ = 0;
};

SongResult readSong(const library_files::FolderReader& folder, const Candidate& candidate,
                    QByteArray& buffer, directives::SharedTexts& shared, FileStamp* stamp,
                    qint64 nowMs) {
    SongResult result;
    qsizetype size = 0;
    if (!folder.readFile(candidate.listed, buffer, &size, &result.error, stamp, nowMs)) {
        return result;
    }
    // Most of a song is lyrics and chords: the scan decodes only the lines that may be
    // directives, and the song reads as if the whole text had been decoded.
    QByteArrayView bytes(buffer.constData(), size);
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    directives::SongFields fields;
    fields.shared = &shared;
    directives::scanUtf8(bytes, fields);
    SetlistItem& song = fields.song;
    if (song.title.isEmpty()) song.title = library_text::withoutExtension(candidate.fileName);
    song.fileName = candidate.fileName;
    result.item = std::make_shared<SetlistItem>(std::move(song));
    result.books = shared.books(fields.books);
    return result;
}

// One song file as a reader leaves it for the pass that builds the library. What a read gave is
// held in place, not in a block of its own: 100,000 such blocks, freed by another thread, stayed
// among the records on the readers' heaps and kept 40 MB resident after a few loads.
struct ReadSong {
    FileStamp stamp;
    const ScanCache::Song* before = nullptr;  // what the previous scan read from it
    bool unchanged = false;                   // its stamp is that of `before`: not read again
    SongResult result;                        // read now, unless unchanged
};

// Readers in flight at once. Opening and reading many small files is mostly waiting for the
// storage; with several requests outstanding a cold disk or a network share delivers at its
// own pace, and scanning what has arrived spreads over the cores meanwhile. Not tied to the
// number of cores: each reader also spends part of its time scanning, and even a bare read of
// a cold folder of 10,000 songs was fastest with 16 threads (on two cores); from the cache,
// 16 readers cost no more than 8.
constexpr int kReaders = 16;
// Below this many files per reader, starting threads costs more than it saves.
constexpr std::size_t kFilesPerReader = 32;

// Runs `work` on as many readers as `files` files are worth, this thread among them; each
// `work` takes files until none is left.
template <typename Work>
void runReaders(std::size_t files, const Work& work) {
    const int readers = int(std::clamp<std::size_t>(files / kFilesPerReader, 1, kReaders));
    if (readers == 1) {
        work();
        return;
    }
    QThreadPool pool;
    pool.setMaxThreadCount(readers - 1);
    for (int r = 1; r < readers; ++r) pool.start(work);
    work();
    pool.waitForDone();
}

// Reads every candidate, or finds it unchanged since `previous`, on a small pool of threads.
// Each result lands in its candidate's slot, so the order of the listing is kept.
std::vector<ReadSong> readSongs(const QString& folder, std::vector<Candidate>& candidates,
                                const ScanCache* previous, Library::Reads reads, qint64 startedMs) {
    std::vector<ReadSong> read(candidates.size());
    const library_files::FolderReader reader(folder);
    std::atomic<std::size_t> next{0};
    const bool everyFile = reads == Library::Reads::everyFile;
    const auto work = [&reader, &candidates, &read, &next, previous, everyFile, startedMs] {
        QByteArray buffer;
        directives::SharedTexts shared;
        for (std::size_t i = next++; i < candidates.size(); i = next++) {
            Candidate& candidate = candidates[i];
            ReadSong& got = read[i];
            if (previous) got.before = findSongTakingName(previous->songs, candidate.listed);
            // The same text as the name listed, so the normalised name is the record's too.
            if (got.before) candidate.fileName = got.before->item->fileName;
            if (got.before && !everyFile) {
                got.stamp = reader.fileStamp(candidate.listed, startedMs);
                got.unchanged = got.before->stamp.unchangedAt(got.stamp);
            }
            // Stamped before reading, on the file opened: a write that lands during the read
            // leaves a newer stamp on disk, or this one too fresh to be trusted, so the next
            // scan reads it again.
            if (!got.unchanged) {
                got.result = readSong(reader, candidate, buffer, shared, &got.stamp, startedMs);
                SongResult& result = got.result;
                // What a later look at the folder will see of a file that would not open.
                if (!result.item) got.stamp = reader.fileStamp(candidate.listed, startedMs);
                // Read again to what the cache holds: the fresh copy goes at once, here, rather
                // than waiting for the pass that builds the library (on a full read, a whole
                // second library would wait).
                if (got.before && result.item && *result.item == *got.before->item &&
                    result.books == got.before->books) {
                    result.item = got.before->item;
                    result.books = got.before->books;
                }
            }
        }
    };
    runReaders(candidates.size(), work);
    return read;
}

// appendToNamed for a scan that fills many lists: finds each list by a hash instead of walking
// them all.
class NamedLists {
public:
    explicit NamedLists(QList<SetlistPtr>& lists) : lists_(lists) {}

    Setlist& append(const QString& name, SetlistItemPtr item) {
        Setlist& list = named(name);
        list.items.append(std::move(item));
        return list;
    }

    // The list of this name, started at the end when there is none yet.
    Setlist& named(const QString& name) {
        SetlistPtr& list = byName_[name];
        if (!list) {
            list = std::make_shared<Setlist>();
            list->name = name;
            lists_.append(list);
        }
        return *list;
    }

private:
    QList<SetlistPtr>& lists_;
    QHash<QString, SetlistPtr> byName_;
};

// Several files of one name fill one setlist; the first start (end) time read wins.
void addSetlist(NamedLists& setlists, const QString& name, setlist_file::Content&& content) {
    Setlist* setlist = nullptr;
    for (SetlistItemPtr& item : content.items) setlist = &setlists.append(name, std::move(item));
    if (setlist && content.startTime && !setlist->startTime) setlist->startTime = content.startTime;
    if (setlist && content.endTime && !setlist->endTime) setlist->endTime = content.endTime;
}

// The folder's entries whose normalised name passes `wanted`. Names that cannot be decoded are
// reported rather than dropped: the user sees a song is missing and can rename the file.
template <typename Wanted>
std::vector<Candidate> listWanted(const QString& folder, Wanted&& wanted, LoadedLibrary& library,
                                  bool* listed = nullptr) {
    library_files::FolderListing listing = library_files::listFolder(folder);
    if (listed) *listed = listing.listed;
    if (!listing.listed) {
        library.skipped.append({folder, listing.error});
        return {};
    }
    for (const QString& name : std::as_const(listing.undecodable)) {
        // The extension itself may be what does not decode; such a name may well be a song.
        const qsizetype dot = library_text::extensionStart(name);
        if (wanted(name) || (dot >= 0 && name.indexOf(QChar::ReplacementCharacter, dot) >= 0)) {
            library.skipped.append({folder + u'/' + name, library_files::undecodableNameReason()});
        }
    }
    std::vector<Candidate> names;
    names.reserve(std::size_t(listing.names.size()));
    for (QString& listed : listing.names) {
        QString normalised = library_text::nfc(listed);
        if (wanted(normalised)) names.push_back({std::move(listed), std::move(normalised)});
    }
    return names;
}

// Notes a file's stamp as the scan saw it, for telling later whether the folder changed.
void noteStamp(const QString& listed, const FileStamp& stamp, Fingerprint& fingerprint,
               ScanCache& cache) {
    fingerprint.add(listed, stamp);
    // A file dated in the future never settles; waiting for it would mean reading it forever.
    if (stamp.size >= 0 && !stamp.settled &&
        std::max(stamp.modified, stamp.changed) <= cache.startedMs) {
        cache.unsettled = true;
    }
}

QString setlistsFolderOf(const QString& path) {
    return path + u'/' + setlist_file::kFolderName;
}

bool isListableFolder(const QFileInfo& info) {
    return info.isDir() && info.isReadable();
}

// One setlist file as a reader leaves it: stamped, and read unless unchanged since `before`.
struct ReadSetlist {
    ScanCache::SetlistFile entry;  // its stamp, and its lines when read
    const ScanCache::SetlistFile* before = nullptr;
    bool unchanged = false;
    QString error;  // set when it could not be read
};

// The setlist files stamped and read on the readers, as the songs are: one after another, from
// a cold disk, they took a tenth of a load of 10,000 songs.
std::vector<ReadSetlist> readSetlists(const QString& folder, const std::vector<Candidate>& files,
                                      const ScanCache* previous, qint64 startedMs) {
    std::vector<ReadSetlist> read(files.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&folder, &files, &read, &next, previous, startedMs] {
        for (std::size_t i = next++; i < files.size(); i = next++) {
            ReadSetlist& got = read[i];
            const QString filePath = folder + u'/' + files[i].listed;
            got.entry.stamp = library_files::fileStamp(filePath, startedMs);
            got.before = previous ? findEntry(previous->setlists, files[i].listed) : nullptr;
            got.unchanged = got.before && got.before->stamp.unchangedAt(got.entry.stamp);
            if (!got.unchanged) got.entry.lines = setlist_file::readLines(filePath, &got.error);
        }
    };
    runReaders(files.size(), work);
    return read;
}

void scanSetlists(const QString& path, const ScanCache* previous, qint64 startedMs,
                  Fingerprint& fingerprint, ScanCache& cache, LoadedLibrary& library,
                  SongIndex& index) {
    const QString folder = setlistsFolderOf(path);
    const QFileInfo info(folder);
    if (info.isDir() && !info.isReadable()) {
        library.skipped.append({folder, QStringLiteral("The folder cannot be read")});
    }
    if (isListableFolder(info)) {
        fingerprint.addSetlistsFolder();
        NamedLists setlists(library.source.setlists);
        const std::vector<Candidate> files =
            listWanted(folder, setlist_file::isSetlistFile, library);
        std::vector<ReadSetlist> read = readSetlists(folder, files, previous, startedMs);
        for (std::size_t i = 0; i < files.size(); ++i) {
            const QString& listed = files[i].listed;
            ReadSetlist& got = read[i];
            ScanCache::SetlistFile& entry = got.entry;
            noteStamp(listed, entry.stamp, fingerprint, cache);
            entry.name = setlist_file::setlistName(files[i].fileName);
            const ScanCache::SetlistFile* before = got.before;
            if (got.unchanged) {
                entry.lines = before->lines;
            } else {
                if (!got.error.isEmpty()) {
                    library.skipped.append({folder + u'/' + listed, got.error});
                    continue;
                }
                if (previous && (!before || before->lines != entry.lines)) {
                    library.changes.setlists.insert(entry.name);
                }
            }
            // Every setlist is read again from its lines: which song a line names depends on
            // the whole library, which may have changed even when the file did not.
            addSetlist(setlists, entry.name, setlist_file::read(entry.lines, index));
            cache.setlists.insert(listed, std::move(entry));
        }
    }
    if (previous) {
        for (auto it = previous->setlists.cbegin(); it != previous->setlists.cend(); ++it) {
            if (!cache.setlists.contains(it.key())) library.changes.setlists.insert(it->name);
        }
    }
}

}  // namespace

LoadedLibrary Library::scanSource(const QString& path, ScanCachePtr previous, Reads reads) {
    LoadedLibrary library;
    library.path = path;
    library.folder = checkSourceFolder(path);
    if (library.folder != FolderState::listed) return library;
    if (previous && previous->path != path) previous = nullptr;
    // Before any file is looked at: what counts as a recent change is measured from here.
    const qint64 startedMs = QDateTime::currentMSecsSinceEpoch();
    auto cache = std::make_shared<ScanCache>();
    cache->path = path;
    cache->startedMs = startedMs;
    Fingerprint fingerprint;

    bool folderListed = false;
    std::vector<Candidate> candidates = listWanted(path, isSongExtension, library, &folderListed);
    // It looked readable but would not open (a folder this user may read but not enter).
    if (!folderListed) library.folder = FolderState::unreadable;
    std::vector<ReadSong> read = readSongs(path, candidates, previous.get(), reads, startedMs);
    // Only a reload of the library held tells what changed; otherwise the library is a first
    // load's, and the cache only lends its records.
    const ScanCache* changedSince = reads == Reads::changedFiles ? previous.get() : nullptr;

    // One pass in listing order builds the library: songs are collected in that order and
    // sorted once at the end, songs of equal title staying in that order. The books are made
    // in order of first appearance and filled from the sorted songs, which leaves each of them
    // in title order too, without a sort of its own.
    Source& source = library.source;
    NamedLists books(source.books);
    // The books of each song: those of the song at position p of the listing order are
    // bookEntries[bookStart[p] .. bookStart[p + 1]).
    std::vector<Setlist*> bookEntries;
    std::vector<int> bookStart;
    bookStart.reserve(candidates.size() + 1);
    source.allSongs->items.reserve(qsizetype(candidates.size()));
    cache->songs.reserve(qsizetype(candidates.size()));
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& candidate = candidates[i];
        ReadSong& got = read[i];
        noteStamp(candidate.listed, got.stamp, fingerprint, *cache);
        ScanCache::Song entry;
        entry.listed = candidate.listed;
        entry.stamp = got.stamp;
        const ScanCache::Song* before = got.before;
        if (got.unchanged) {
            entry.item = before->item;
            entry.books = before->books;
        } else {
            SongResult& result = got.result;
            if (!result.item) {
                library.skipped.append({path + u'/' + candidate.listed, result.error});
                continue;
            }
            // A file saved again without a change keeps its record (the reader found it so), so
            // nothing that holds it needs to be told.
            if (before && result.item == before->item) {
                entry.item = before->item;
                entry.books = before->books;
            } else {
                entry.item = std::move(result.item);
                entry.books = std::move(result.books);
                if (changedSince) {
                    library.changes.songs.insert(candidate.fileName);
                    library.changes.newSongs.append(entry.item);
                    if (before) library.changes.previousSongs.append(before->item);
                }
            }
        }
        source.allSongs->items.append(entry.item);
        bookStart.push_back(int(bookEntries.size()));
        for (const QString& bookName : std::as_const(entry.books)) {
            bookEntries.push_back(&books.named(bookName));
        }
        // Moved in: a copy would take a count on its record and its books.
        cache->songs.add(std::move(entry));
    }
    // What the readers left is all in the library and its cache now: at 100,000 songs these
    // are some 17 MB that would otherwise stay through the sort and the setlists.
    std::vector<ReadSong>().swap(read);
    std::vector<Candidate>().swap(candidates);
    if (changedSince) {
        for (const ScanCache::Song& song : changedSince->songs) {
            if (!cache->songs.contains(song.listed)) {
                library.changes.songs.insert(song.item->fileName);
                library.changes.previousSongs.append(song.item);
            }
        }
    }
    bookStart.push_back(int(bookEntries.size()));
    {
        QList<SetlistItemPtr>& songs = source.allSongs->items;
        QList<SetlistItemPtr> sorted;
        sorted.reserve(songs.size());
        for (const int position : library_text::titleOrder(songs)) {
            for (int entry = bookStart[position]; entry < bookStart[position + 1]; ++entry) {
                bookEntries[entry]->items.append(songs[position]);
            }
            sorted.append(std::move(songs[position]));
        }
        songs = std::move(sorted);
    }
    if (!library.changes.songs.isEmpty()) {
        for (const SetlistItemPtr& song : std::as_const(source.allSongs->items)) {
            if (library.changes.songs.contains(song->fileName)) {
                library.changedSongsHeld.insert(song->fileName);
                library.changes.heldSongs.append(song);
            }
        }
    }

    library.lookups = std::make_shared<SongLookups>(source.allSongs->items);
    scanSetlists(path, changedSince, startedMs, fingerprint, *cache, library,
                 library.lookups->index());
    cache->fingerprint = fingerprint.value();
    library.cache = std::move(cache);
    library.status = 0;
    return library;
}

quint64 Library::folderFingerprint(const QString& path) {
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    Fingerprint fingerprint;
    // The names as listed, not normalised: the extensions that make a song or setlist file are
    // plain ASCII, which normalising leaves as it is, so the same files pass.
    const auto stampAll = [&](const QString& folder, auto wanted) {
        const library_files::FolderListing listing = library_files::listFolder(folder);
        const library_files::FolderReader reader(folder);
        for (const QString& name : listing.names) {
            if (wanted(name)) fingerprint.add(name, reader.fileStamp(name, nowMs));
        }
        return listing.listed;
    };
    if (!stampAll(path, isSongExtension)) return 0;
    const QString setlists = setlistsFolderOf(path);
    if (isListableFolder(QFileInfo(setlists))) {
        fingerprint.addSetlistsFolder();
        stampAll(setlists, setlist_file::isSetlistFile);
    }
    return fingerprint.value();
}
