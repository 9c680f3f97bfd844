#include "services/data_layer.h"

#include "services/directives.h"
#include "services/library_files.h"
#include "services/song_index.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

using data_layer::trimmedView;

// `buffer` is scratch space that callers reading many files keep between calls.
bool readText(const QString& path, QByteArray& buffer, QString* text, QString* error) {
    qsizetype size = 0;
    if (!library_files::readFile(path, buffer, &size, error)) return false;
    QByteArrayView view(buffer.constData(), size);
    if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
    *text = QString::fromUtf8(view);
    return true;
}

QString nfc(const QString& name) {
    return name.normalized(QString::NormalizationForm_C);
}

bool isSongExtension(QStringView name) {
    const qsizetype dot = data_layer::extensionStart(name);
    if (dot < 0) return false;
    const QStringView ext = name.sliced(dot);
    for (const auto* known : {u".txt", u".cho", u".pro", u".chopro"}) {
        if (ext.compare(QStringView(known), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

bool isSetlistExtension(QStringView name) {
    const qsizetype dot = data_layer::extensionStart(name);
    return dot >= 0 && name.sliced(dot).compare(u".txt", Qt::CaseInsensitive) == 0;
}

// One song file, read and scanned.
struct SongResult {
    SetlistItemPtr item;
    QStringList books;
    QString error;  // set when the file could not be read
};

struct Candidate {
    QString path;      // as listed, for reading
    QString fileName;  // normalised
};

SongResult readSong(const Candidate& candidate, QByteArray& buffer) {
    SongResult result;
    QString text;
    if (!readText(candidate.path, buffer, &text, &result.error)) return result;
    directives::SongFields fields;
    directives::scanText(text, fields);
    SetlistItem& song = fields.song;
    if (song.title.isEmpty()) song.title = data_layer::withoutExtension(candidate.fileName);
    song.fileName = candidate.fileName;
    result.item = std::make_shared<SetlistItem>(std::move(song));
    result.books = std::move(fields.books);
    return result;
}

void sortByTitle(QList<SetlistItemPtr>& items) {
    std::stable_sort(
        items.begin(), items.end(),
        [](const SetlistItemPtr& a, const SetlistItemPtr& b) { return a->title < b->title; });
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

// appendToNamed for a scan that fills many lists: finds each list by a hash instead of walking
// them all.
class NamedLists {
public:
    explicit NamedLists(QList<SetlistPtr>& lists) : lists_(lists) {}

    void append(const QString& name, SetlistItemPtr item) {
        SetlistPtr& list = byName_[name];
        if (!list) {
            list = newSetlist(name);
            lists_.append(list);
        }
        list->items.append(std::move(item));
    }

private:
    QList<SetlistPtr>& lists_;
    QHash<QString, SetlistPtr> byName_;
};

bool isDividerLine(const QString& line, QString* title) {
    static const QRegularExpression divider(QStringLiteral("^--- (.*) ---$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = divider.match(line);
    if (!m.hasMatch()) return false;
    *title = m.captured(1);
    return true;
}

// *bare is set when the line is not written as an instruction: the line itself is the title.
QString instructionTitle(const QString& line, bool* bare) {
    static const QRegularExpression instruction(QStringLiteral("^- (.*) -$"),
                                                QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = instruction.match(line);
    *bare = !m.hasMatch();
    return m.hasMatch() ? m.captured(1) : line;
}

void readSetlist(const QStringList& lines, const QString& name, SongIndex& index,
                 NamedLists& setlists) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = trimmedView(lines[i]).toString();
        // Blank lines carry nothing; written files never hold them, and hand-edited ones
        // should not pull in a random song.
        if (line.isEmpty() || line.front() == u'/') continue;
        if (SetlistItemPtr song = index.find(line)) {
            setlists.append(name, std::move(song));
            continue;
        }
        QString title;
        const bool divider = isDividerLine(line, &title);
        bool bare = false;
        if (!divider) title = instructionTitle(line, &bare);
        QString comment;
        while (i + 1 < lines.size()) {
            const QStringView next = trimmedView(lines[i + 1]);
            if (next.isEmpty() || next.front() != u'/') break;
            comment += trimmedView(next.sliced(1));
            comment += u'\n';
            ++i;
        }
        SetlistItemPtr entry = SetlistItem::nonSong(title, comment, divider);
        entry->bareLine = bare;
        setlists.append(name, std::move(entry));
    }
}

// The folder's entries that pass `wanted`, by the name as listed. Names that cannot be decoded
// are reported rather than dropped: the user sees a song is missing and can rename the file.
template <typename Wanted>
QStringList listWanted(const QString& folder, Wanted&& wanted, LoadedLibrary& library,
                       bool* listed = nullptr) {
    library_files::FolderListing listing = library_files::listFolder(folder);
    if (listed) *listed = listing.listed;
    if (!listing.listed) {
        library.skipped.append({folder, listing.error});
        return {};
    }
    for (const QString& name : std::as_const(listing.undecodable)) {
        // The extension itself may be what does not decode; such a name may well be a song.
        const qsizetype dot = data_layer::extensionStart(name);
        if (wanted(name) || (dot >= 0 && name.indexOf(QChar::ReplacementCharacter, dot) >= 0)) {
            library.skipped.append({folder + u'/' + name, library_files::undecodableNameReason()});
        }
    }
    QStringList names;
    names.reserve(listing.names.size());
    for (QString& listed : listing.names) {
        if (wanted(nfc(listed))) names.append(std::move(listed));
    }
    return names;
}

void scanSetlists(const QString& path, LoadedLibrary& library) {
    const QString folder = path + QStringLiteral("/Setlists");
    const QFileInfo info(folder);
    if (!info.isDir()) return;
    if (!info.isReadable()) {
        library.skipped.append({folder, QStringLiteral("The folder cannot be read")});
        return;
    }
    SongIndex index(library.source.allSongs->items);
    NamedLists setlists(library.source.setlists);
    const QStringList listed = listWanted(folder, isSetlistExtension, library);
    for (const QString& fileName : listed) {
        const QString filePath = folder + u'/' + fileName;
        QString error;
        const QStringList lines = data_layer::_readFile(filePath, &error);
        if (!error.isEmpty()) {
            library.skipped.append({filePath, error});
            continue;
        }
        readSetlist(lines, data_layer::withoutExtension(nfc(fileName)), index, setlists);
    }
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

LoadedLibrary DataLayer::scanSource(const QString& path) {
    LoadedLibrary library;
    library.path = path;
    library.folder = checkSourceFolder(path);
    if (library.folder != FolderState::listed) return library;

    bool folderListed = false;
    const QStringList names = listWanted(path, isSongExtension, library, &folderListed);
    // It looked readable but would not open (a folder this user may read but not enter).
    if (!folderListed) library.folder = FolderState::unreadable;
    std::vector<Candidate> candidates;
    for (const QString& listed : names) {
        candidates.push_back({path + u'/' + listed, nfc(listed)});
    }
    // Songs and books are collected in listing order and sorted once at the end; the stable
    // sort leaves songs of equal title in that order. The files are read on this one thread:
    // spreading them over two cores measured no faster, the time going into opening and
    // reading files rather than into scanning them.
    Source& source = library.source;
    NamedLists books(source.books);
    source.allSongs->items.reserve(qsizetype(candidates.size()));
    QByteArray buffer;
    for (const Candidate& candidate : candidates) {
        SongResult result = readSong(candidate, buffer);
        if (!result.item) {
            library.skipped.append({candidate.path, result.error});
            continue;
        }
        source.allSongs->items.append(result.item);
        for (const QString& bookName : std::as_const(result.books)) {
            books.append(bookName, result.item);
        }
    }
    sortByTitle(source.allSongs->items);
    for (const SetlistPtr& book : std::as_const(source.books)) sortByTitle(book->items);

    scanSetlists(path, library);
    library.status = 0;
    return library;
}

int DataLayer::install(LoadedLibrary&& library) {
    // New lists, not cleared ones: whoever still holds a Setlist of the previous load keeps it.
    source.allSongs = std::move(library.source.allSongs);
    source.setlists = std::move(library.source.setlists);
    source.books = std::move(library.source.books);
    lastSkipped = std::move(library.skipped);
    lastFolder = library.folder;
    return library.status;
}

int DataLayer::loadSource(const QString& path) {
    return install(scanSource(path));
}

SetlistPtr DataLayer::getSetlist(const QString& name) const {
    SetlistPtr setlist = findNamed(source.setlists, name);
    return setlist ? setlist : std::make_shared<Setlist>();
}

SetlistPtr DataLayer::getBook(const QString& name) const {
    SetlistPtr book = findNamed(source.books, name);
    return book ? book : std::make_shared<Setlist>();
}

void DataLayer::saveSetlist(SetlistPtr setlist) {
    if (source.setlistExists(setlist->name)) {
        source.updateSetlist(std::move(setlist));
    } else {
        source.setlists.append(std::move(setlist));
    }
}

bool DataLayer::setlistExists(const QString& name) const {
    return source.setlistExists(name);
}

QStringList DataLayer::getSetlistNames() const {
    return source.getSetlistNames();
}

QStringList DataLayer::getBookNames() const {
    return source.getBookNames();
}

namespace data_layer {

qint64 toInt(const QString& text) {
    const QStringView s = trimmedView(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    if (i == s.size()) return 0;
    if (s.size() - i > 2 && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        // Hexadecimal spells out all 64 bits, so the top bit may be set and wraps to negative.
        quint64 value = 0;
        for (i += 2; i < s.size(); ++i) {
            const char16_t c = s[i].unicode();
            int digit;
            if (c >= u'0' && c <= u'9') {
                digit = c - u'0';
            } else if (c >= u'a' && c <= u'f') {
                digit = c - u'a' + 10;
            } else if (c >= u'A' && c <= u'F') {
                digit = c - u'A' + 10;
            } else {
                return 0;
            }
            if (value > (std::numeric_limits<quint64>::max() >> 4)) return 0;
            value = value * 16 + quint64(digit);
        }
        return qint64(negative ? 0 - value : value);
    }
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    quint64 value = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9') return 0;
        const quint64 digit = c - u'0';
        if (value > (limit - digit) / 10) return 0;
        value = value * 10 + digit;
    }
    return qint64(negative ? 0 - value : value);
}

QStringList _readFile(const QString& path, QString* error) {
    QStringList lines;
    QString text;
    QByteArray buffer;
    if (!readText(path, buffer, &text, error)) return lines;
    data_layer::forEachLine(text, [&lines](QStringView line) { lines.append(line.toString()); });
    return lines;
}

qint64 durationValue(const QString& text) {
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0) return toInt(text);
    const quint64 minutes = quint64(toInt(text.left(colon)));
    const quint64 seconds = quint64(toInt(text.mid(colon + 1)));
    return qint64(minutes * 60 + seconds);  // wraps instead of overflowing on absurd values
}

qsizetype extensionStart(QStringView name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? dot : -1;
}

QString withoutExtension(const QString& name) {
    const qsizetype dot = extensionStart(name);
    return dot < 0 ? name : name.left(dot);
}

}  // namespace data_layer
