#include "library/library.h"

#include "library/song_relink.h"
#include "library/text_order.h"
#include "util/heap.h"

#include <QThreadPool>

#include <algorithm>
#include <vector>

namespace {

void sortByTitle(QList<SetlistItemPtr>& items) {
    QList<SetlistItemPtr> sorted;
    sorted.reserve(items.size());
    for (const int position : library_text::titleOrder(items))
        sorted.append(std::move(items[position]));
    items = std::move(sorted);
}

SetlistPtr newSetlist(const QString& name) {
    auto setlist = std::make_shared<Setlist>();
    setlist->name = name;
    return setlist;
}

// The first list of this name, or null.
SetlistPtr findNamed(const QList<SetlistPtr>& lists, const QString& name) {
    for (const SetlistPtr& list : lists) {
        if (list->name == name) return list;
    }
    return nullptr;
}

// Appends the item to the first list of this name; a name not seen before starts a new list at
// the end.
Setlist& appendToNamed(QList<SetlistPtr>& lists, const QString& name, SetlistItemPtr item) {
    SetlistPtr list = findNamed(lists, name);
    if (!list) {
        list = newSetlist(name);
        lists.append(list);
    }
    list->items.append(std::move(item));
    return *list;
}

// After a load that installs or replaces a library of at least this many songs, free memory is
// handed back to the system. Smaller ones leave little, and the next load would pay for the pages
// given back: at 10,000 songs back-to-back loads took ~20 % longer with it.
constexpr qsizetype kReturnMemoryFromSongs = 20000;

// Drops what a load replaced on a worker thread, and after a load of a large library (or one
// that replaced a large library) hands the memory left free back to the system.
void releaseLibraryOffThread(LoadedLibrary&& replaced, qsizetype installedSongs) {
    const bool large =
        std::max(replaced.source.allSongs->items.size(), installedSongs) >= kReturnMemoryFromSongs;
    auto box = std::make_shared<LoadedLibrary>(std::move(replaced));
    QThreadPool::globalInstance()->start([box = std::move(box), large]() mutable {
        box.reset();
        // The scan reads on several threads and glibc gives each its own heap; what a load
        // leaves free there (the readers' scratch, a replaced library) stayed with the process,
        // and repeated loads added to it (at 100,000 songs, 91 MB after one load, 211 MB after
        // ten).
        if (large) heap::returnFreeMemory();
    });
}

}  // namespace

SetlistItemPtr SetlistItem::song(const QString& fileName, const QString& title,
                                 const QString& artist, const QString& color, qint64 duration,
                                 qint64 energy, qint64 tempo) {
    auto item = std::make_shared<SetlistItem>();
    item->artist = artist;
    item->title = title;
    item->fileName = fileName;
    item->duration = duration;
    item->tempo = tempo;
    item->energy = energy;
    item->color = color;
    return item;
}

SetlistItemPtr SetlistItem::nonSong(const QString& title, const QString& comment, bool isDivider) {
    auto item = std::make_shared<SetlistItem>();
    item->title = title;
    item->comment = comment;
    item->isDivider = isDivider;
    item->isInstruction = !isDivider;
    return item;
}

void ScanCache::Songs::reserve(qsizetype count) {
    songs_.reserve(std::size_t(count));
    byName_.reserve(count);
}

void ScanCache::Songs::add(Song song) {
    songs_.push_back(std::move(song));
    const qsizetype added = qsizetype(songs_.size()) - 1;
    const qsizetype held = byName_.add(
        added, [this](qsizetype p) { return QStringView(songs_[std::size_t(p)].listed); });
    if (held != added) {
        songs_[std::size_t(held)] = std::move(songs_.back());
        songs_.pop_back();
    }
}

qsizetype ScanCache::Songs::position(QStringView listed) const {
    return byName_.find(listed,
                        [this](qsizetype p) { return QStringView(songs_[std::size_t(p)].listed); });
}

const ScanCache::Song* ScanCache::Songs::find(QStringView listed) const {
    const qsizetype at = position(listed);
    return at < 0 ? nullptr : &songs_[std::size_t(at)];
}

ScanCache::Song* ScanCache::Songs::find(QStringView listed) {
    const qsizetype at = position(listed);
    return at < 0 ? nullptr : &songs_[std::size_t(at)];
}

Source::Source() : allSongs(std::make_shared<Setlist>()) {}

void Source::addSong(SetlistItemPtr item) {
    allSongs->items.append(std::move(item));
    sortByTitle(allSongs->items);
}

void Source::addToBook(const QString& bookName, SetlistItemPtr item) {
    sortByTitle(appendToNamed(books, bookName, std::move(item)).items);
}

void Source::addToSetlist(const QString& setlistName, SetlistItemPtr item) {
    appendToNamed(setlists, setlistName, std::move(item));
}

bool Source::setlistExists(const QString& name) const {
    return findNamed(setlists, name) != nullptr;
}

void Source::updateSetlist(SetlistPtr setlist) {
    for (SetlistPtr& existing : setlists) {
        if (existing->name == setlist->name) {
            existing = std::move(setlist);
            return;
        }
    }
}

namespace {
QStringList sortedNames(const QList<SetlistPtr>& lists) {
    QStringList names;
    names.reserve(lists.size());
    for (const SetlistPtr& list : lists) names.append(list->name);
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

QStringList Source::getSetlistNames() const {
    return sortedNames(setlists);
}

QStringList Source::getBookNames() const {
    return sortedNames(books);
}

int Library::install(LoadedLibrary&& library) {
    if (!scanCache || scanCache->path != library.path) goneSongLines.clear();
    if (!library.changes.songs.isEmpty()) {
        for (const QString& fileName : std::as_const(library.changes.songs)) {
            const QString line = library_text::withoutExtension(fileName);
            if (library.changedSongsHeld.contains(fileName)) {
                goneSongLines.remove(line);
            } else {
                goneSongLines.insert(line);
            }
        }
    }
    // New lists, not cleared ones: whoever still holds a Setlist of the previous load keeps it.
    std::swap(source.allSongs, library.source.allSongs);
    std::swap(source.setlists, library.source.setlists);
    std::swap(source.books, library.source.books);
    lastSkipped = std::move(library.skipped);
    std::swap(scanCache, library.cache);
    std::swap(lookups_, library.lookups);
    lastFolder = library.folder;
    ++installs;
    const int status = library.status;
    releaseLibraryOffThread(std::move(library), source.allSongs->items.size());
    return status;
}

int Library::loadFolder(const QString& path) {
    return install(scanSource(path));
}

std::shared_ptr<SongLookups> Library::songLookups() {
    const QList<SetlistItemPtr>& songs = source.allSongs->items;
    if (!lookups_ || !lookups_->cover(songs)) lookups_ = std::make_shared<SongLookups>(songs);
    return lookups_;
}

bool Library::isMissingSong(const SetlistItem& item) const {
    return item.bareLine && item.isInstruction && goneSongLines.contains(item.title);
}

SetlistPtr Library::getSetlist(const QString& name) const {
    SetlistPtr setlist = findNamed(source.setlists, name);
    return setlist ? setlist : std::make_shared<Setlist>();
}

SetlistPtr Library::getBook(const QString& name) const {
    SetlistPtr book = findNamed(source.books, name);
    return book ? book : std::make_shared<Setlist>();
}

void Library::saveSetlist(SetlistPtr setlist) {
    if (source.setlistExists(setlist->name)) {
        source.updateSetlist(std::move(setlist));
    } else {
        source.setlists.append(std::move(setlist));
    }
}

bool Library::setlistExists(const QString& name) const {
    return source.setlistExists(name);
}

QStringList Library::getSetlistNames() const {
    return source.getSetlistNames();
}

QStringList Library::getBookNames() const {
    return source.getBookNames();
}

namespace library_text {

std::vector<int> titleOrder(const QList<SetlistItemPtr>& items) {
    return text_order::stableOrder(int(items.size()),
                                   [&items](int i) -> const QString& { return items[i]->title; });
}

QString nfc(const QString& name) {
    return name.normalized(QString::NormalizationForm_C);
}

qsizetype extensionStart(QStringView name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? dot : -1;
}

QString withoutExtension(const QString& name) {
    const qsizetype dot = extensionStart(name);
    return dot < 0 ? name : name.left(dot);
}

}  // namespace library_text
