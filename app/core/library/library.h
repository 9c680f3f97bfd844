#pragma once

// The song library: songs, books and stored setlists of one source folder, and the scanner
// that fills it.

#include <QHash>
#include "library/library_files.h"
#include "library/position_table.h"
#include "library/source_folder.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QThreadPool>

#include <memory>
#include <optional>
#include <vector>

class SongLookups;
struct GigSettings;

// A song, a divider or an instruction. Records are shared between the library, books, setlists
// and table rows, and edited in place, so they are always held through SetlistItemPtr.
struct SetlistItem {
    QString artist;
    QString title;
    QString fileName;
    QString comment;
    qint64 duration = 0;
    qint64 tempo = 0;
    qint64 energy = 0;
    QString color;
    QString key;  // musical key as written in the song file, e.g. "Em"
    bool isDivider = false;
    bool isInstruction = false;
    // An instruction read from a setlist line that named no song of the library; it is written
    // back as that bare line, so it becomes a song again once the file is there.
    bool bareLine = false;
    // Settings for one gig (setlists/gig_settings.h), on a setlist entry's own copy of a song's
    // record; never on the library's records. Shared and never changed: equal settings are the
    // same object.
    std::shared_ptr<const GigSettings> gig;

    bool isSong() const { return !isDivider && !isInstruction; }
    // Field by field, every field: a song file read again to the same record leaves the record
    // that is held everywhere in place.
    bool operator==(const SetlistItem&) const = default;

    static std::shared_ptr<SetlistItem> song(const QString& fileName, const QString& title,
                                             const QString& artist, const QString& color,
                                             qint64 duration, qint64 energy, qint64 tempo);
    // A divider (isDivider) or an instruction (!isDivider).
    static std::shared_ptr<SetlistItem> nonSong(const QString& title, const QString& comment,
                                                bool isDivider);
};
using SetlistItemPtr = std::shared_ptr<SetlistItem>;

// A named, ordered list: a stored setlist, a book, or the all-songs list (name "").
struct Setlist {
    QString name;
    QList<SetlistItemPtr> items;
    // Stored setlists: when the set starts, in minutes after midnight.
    std::optional<int> startTime;
    // When the set must be over, in minutes after midnight; with a start time only.
    std::optional<int> endTime;
};
using SetlistPtr = std::shared_ptr<Setlist>;

// One loaded library.
class Source {
public:
    Source();

    SetlistPtr allSongs;         // every song, sorted by title
    QList<SetlistPtr> setlists;  // in the order first filled or added
    QList<SetlistPtr> books;     // in order of first appearance, each sorted by title

    void addSong(SetlistItemPtr item);
    void addToBook(const QString& bookName, SetlistItemPtr item);
    void addToSetlist(const QString& setlistName, SetlistItemPtr item);
    bool setlistExists(const QString& name) const;
    void updateSetlist(SetlistPtr setlist);
    QStringList getSetlistNames() const;
    QStringList getBookNames() const;
};

// A file the scanner could not read, and why.
struct SkippedFile {
    QString path;
    QString reason;
};

// What a file was like when it was last read. A file whose settled stamp has not changed since
// is not read again by the next scan of the same folder.
using FileStamp = library_files::FileStamp;

// What a scan read, by file name as listed, for the next scan of the same folder to reuse.
// Immutable once built, so a scan on a worker thread can read the one the library holds.
struct ScanCache {
    struct Song {
        QString listed;  // the file's name as the folder listed it
        FileStamp stamp;
        SetlistItemPtr item;
        QStringList books;
    };
    // The songs by the name their file was listed under, in the order they were added: two
    // blocks of memory however large the library (see PositionTable).
    class Songs {
    public:
        void reserve(qsizetype count);
        // Adds a song; a song of a name added before takes its place.
        void add(Song song);
        const Song* find(QStringView listed) const;
        bool contains(QStringView listed) const { return find(listed) != nullptr; }
        qsizetype size() const { return qsizetype(songs_.size()); }

        std::vector<Song>::const_iterator begin() const { return songs_.cbegin(); }
        std::vector<Song>::const_iterator end() const { return songs_.cend(); }
        // For changing what is known of a song; its name stays.
        Song* find(QStringView listed);
        std::vector<Song>::iterator begin() { return songs_.begin(); }
        std::vector<Song>::iterator end() { return songs_.end(); }

    private:
        qsizetype position(QStringView listed) const;

        std::vector<Song> songs_;
        PositionTable byName_;
    };
    struct SetlistFile {
        FileStamp stamp;
        QString name;  // the setlist name the file gives
        QStringList lines;
    };
    QString path;
    Songs songs;
    QHash<QString, SetlistFile> setlists;
    // The stamps of every file the scan listed, folded into one number: the folder is as this
    // scan saw it while Library::folderFingerprint gives the same number.
    quint64 fingerprint = 0;
    qint64 startedMs = 0;  // when the scan began, milliseconds since the epoch
    // Some file changed so shortly before the scan that a write since may have left its stamp
    // as it was: only a scan after the settling time can tell.
    bool unsettled = false;
};
using ScanCachePtr = std::shared_ptr<const ScanCache>;

// What a scan that reused a cache found different from the scan that built the cache.
struct LibraryChanges {
    QSet<QString> songs;             // file names (normalised) of songs added, changed or removed
    QSet<QString> setlists;          // names of setlists whose file was added, changed or removed
    QList<SetlistItemPtr> newSongs;  // the records of the songs added or changed
    // Records of the previous library under a name in `songs`: the ones replaced or gone, and
    // any other file's that normalises to the same name. Rows holding one of these are exactly
    // the rows of a changed name, told apart by identity instead of by hashing every name.
    QList<SetlistItemPtr> previousSongs;
    // Records of the new library under a name in `songs`.
    QList<SetlistItemPtr> heldSongs;
    bool any() const { return !songs.isEmpty() || !setlists.isEmpty(); }
};

// The complete result of scanning one folder. It is built without touching any live Source,
// so the scan can run on a worker thread and be installed on the UI thread afterwards.
struct LoadedLibrary {
    int status = -1;  // 0: folder scanned; -1: folder missing or not listable
    FolderState folder = FolderState::unknown;  // why the folder was or was not listed
    QString path;
    Source source;
    QList<SkippedFile> skipped;
    ScanCachePtr cache;              // what this scan read, for the next one
    LibraryChanges changes;          // against the cache it was given; empty for a full scan
    QSet<QString> changedSongsHeld;  // of changes.songs, those this library holds
    // Built with the library on the scan's thread, for relinking what the window holds to it.
    std::shared_ptr<SongLookups> lookups;
};

class Library {
public:
    Source source;
    QList<SkippedFile> lastSkipped;  // files the last installed load could not read
    ScanCachePtr scanCache;          // what the last installed load read
    // Setlist lines of songs whose file went away while the folder was followed.
    QSet<QString> goneSongLines;
    FolderState lastFolder = FolderState::unknown;  // the folder of the last installed load
    // Goes up with every install: what was made of the songs of one library tells by it whether
    // that library is still the one installed.
    quint64 installs = 0;

    // Which files a scan with a cache reads.
    enum class Reads {
        // Files whose stamp has changed; the result says what changed.
        changedFiles,
        // The same, for a first load from a cache kept elsewhere (the library's index): the
        // result is what reading every file gives, and says nothing changed, as a first load
        // has nothing to compare with.
        changedFilesAsFirstLoad,
        // Every file, as a first load does ("Refresh Data": the user asked for the files to be
        // read again). A song that reads as the cache has it keeps the cache's record, so the
        // library that is being replaced and the new one share their records instead of both
        // being held in full; the result says nothing changed.
        everyFile,
    };

    // Reads the folder into a new library. Thread-safe: touches no shared state. With a cache of
    // the same folder, files whose stamp is unchanged are taken from it instead of being read,
    // and the result says what changed.
    static LoadedLibrary scanSource(const QString& path, ScanCachePtr previous = nullptr,
                                    Reads reads = Reads::changedFiles);
    // The fingerprint a scan of the folder would give now (see ScanCache::fingerprint), without
    // reading any file: the folder is listed and its files' stamps are looked at. 0 when the
    // folder cannot be listed. Thread-safe.
    static quint64 folderFingerprint(const QString& path);
    // Replaces the content of `source` with the scanned library; returns its status.
    int install(LoadedLibrary&& library);
    // scanSource followed by install, on the caller's thread.
    int loadFolder(const QString& path);

    // The lookups over the installed library's songs (SongRelinker): those its load built, or
    // built now when the songs were changed since.
    std::shared_ptr<SongLookups> songLookups();

    // A bare setlist line that named a song of this folder until its file went away.
    bool isMissingSong(const SetlistItem& item) const;

    // The first setlist (book) of this name, or a new empty Setlist named "" not added anywhere.
    SetlistPtr getSetlist(const QString& name) const;
    SetlistPtr getBook(const QString& name) const;
    // Adds or replaces the setlist in memory only.
    void saveSetlist(SetlistPtr setlist);
    bool setlistExists(const QString& name) const;
    QStringList getSetlistNames() const;
    QStringList getBookNames() const;

private:
    std::shared_ptr<SongLookups> lookups_;
};

namespace library_text {

// Drops `held` on a worker thread. Freeing the records and texts of a large library takes tens
// of milliseconds that the window should not wait for; records still shown elsewhere live on,
// as their counts are shared safely between threads.
template <typename T>
void releaseOffThread(T&& held) {
    auto box = std::make_shared<std::decay_t<T>>(std::forward<T>(held));
    QThreadPool::globalInstance()->start([box = std::move(box)]() mutable { box.reset(); });
}

// White space as users type it, plus the byte-order mark that editors leave at the start of
// a line pasted from another file.
inline bool isTrimSpace(QChar c) {
    return c.isSpace() || c.unicode() == 0xFEFF;
}

// The text without that white space at either end.
inline QStringView trimmedView(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimSpace(text[begin])) ++begin;
    while (end > begin && isTrimSpace(text[end - 1])) --end;
    return text.sliced(begin, end - begin);
}

// Calls visit(line) for every line of the text; "\n", "\r" and "\r\n" all end a line, and a
// break at the very end does not start another one.
template <typename Visit>
void forEachLine(QStringView text, Visit&& visit) {
    const QChar* data = text.data();
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\n' && c != u'\r') continue;
        visit(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < size && data[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < size) visit(text.sliced(start));
}

// The integer value of the text, or 0 when it does not parse.
qint64 toInt(const QString& text);

// Tempo directive value: toInt, and where that reads nothing, "180 bpm" -> 180 and a decimal
// number rounded half up ("96.5" -> 97).
qint64 tempoValue(const QString& text);

// Duration directive value in seconds ("3:45" -> 225, "225" -> 225, "1:02:03" -> 3723).
qint64 durationValue(const QString& text);

// Where the extension of a base name starts (its last dot), or -1 when it has none; a dot in
// front (".cho") does not start an extension.
qsizetype extensionStart(QStringView name);

// The base name without its last extension ("a.b.cho" -> "a.b").
QString withoutExtension(const QString& name);

// The very text `kept` holds, not merely an equal one: the same storage and length (any two
// empty texts count as the same). Whoever keeps a shared copy of a record's field tells by this
// that the field was not given another text since, as an edit in place does.
inline bool sameText(const QString& now, const QString& kept) {
    return now.size() == kept.size() && (now.isEmpty() || now.constData() == kept.constData());
}

// The positions of the items in title order (by code units, as files and the printed page
// have them), items of the same title in the order given.
std::vector<int> titleOrder(const QList<SetlistItemPtr>& items);

// A file name as the library knows it: normalised to NFC, so that a name listed composed and
// one listed decomposed (as some file systems give them back) are the same name.
QString nfc(const QString& name);

}  // namespace library_text
