#include "library/library_index.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace {

constexpr char kMagic[8] = {'C', 'V', 'L', 'I', 'N', 'D', 'E', 'X'};
// Magic, format version and digest come first, at fixed places.
constexpr qsizetype kDigestAt = sizeof(kMagic) + sizeof(quint32);
constexpr qsizetype kHeaderBytes = kDigestAt + sizeof(quint64);
constexpr qsizetype kChecksumBytes = sizeof(quint64);
// The fewest bytes a song takes: its name, flags, four table indices, three fields, the stamp.
constexpr qsizetype kMinSongBytes = 12;

enum SongFlag : quint8 {
    kSettled = 1,
    kFileNameIsListed = 2,   // the normalised name is the listed one: kept once
    kTitleFromFileName = 4,  // the file gave no title: the name without extension
};

// Records read by another build may differ from what this one reads from the same file (a
// directive read differently, another normalisation of names): such an index is not used.
QByteArray builtBy() {
    return QByteArrayLiteral(CORVELLE_VERSION " " CORVELLE_BUILD_NUMBER " Qt ") + qVersion();
}

// Catches a file damaged on disk or cut short; not meant to resist tampering. Taken over the
// bytes in parts, so that an index is written without first being copied whole into one block.
class Checksum {
public:
    // `size`: of all the parts together.
    explicit Checksum(qsizetype size) : hash_(0x9E3779B97F4A7C15ull ^ quint64(size)) {}

    void add(const char* data, qsizetype size) {
        qsizetype at = 0;
        while (at < size) {
            if (filled_ == 0 && at + 8 <= size) {
                mix(qFromLittleEndian<quint64>(data + at));
                at += 8;
                continue;
            }
            word_ |= quint64(quint8(data[at++])) << (8 * filled_);
            if (++filled_ == 8) {
                mix(word_);
                word_ = 0;
                filled_ = 0;
            }
        }
    }
    // The bytes that do not fill a last word count as one, with zeros after them.
    quint64 value() const {
        Checksum last = *this;
        last.mix(word_);
        return last.hash_;
    }

private:
    void mix(quint64 word) {
        hash_ ^= word;
        hash_ *= 0xFF51AFD7ED558CCDull;
        hash_ ^= hash_ >> 32;
    }

    quint64 hash_;
    quint64 word_ = 0;
    int filled_ = 0;
};

quint64 checksum(const char* data, qsizetype size) {
    Checksum sum(size);
    sum.add(data, size);
    return sum.value();
}

// An index as written: its header and tables, then its songs, then the checksum of both.
struct EncodedIndex {
    QByteArray head;
    QByteArray songs;
    char checksum[8];
};

class Writer {
public:
    QByteArray bytes;

    void fixed32(quint32 value) {
        char at[sizeof value];
        qToLittleEndian(value, at);
        bytes.append(at, sizeof at);
    }
    void fixed64(quint64 value) {
        char at[sizeof value];
        qToLittleEndian(value, at);
        bytes.append(at, sizeof at);
    }
    void number(quint64 value) {
        while (value >= 0x80) {
            bytes.append(char(quint8(value) | 0x80));
            value >>= 7;
        }
        bytes.append(char(value));
    }
    void signedNumber(qint64 value) { number((quint64(value) << 1) ^ quint64(value >> 63)); }
    void text(const QByteArray& utf8) {
        number(quint64(utf8.size()));
        bytes.append(utf8);
    }
    void text(const QString& value) { text(value.toUtf8()); }
};

// Reads what Writer wrote; any read past the end, or a value out of its range, makes it fail
// for good, and every later read gives nothing.
class Reader {
public:
    Reader(const char* data, qsizetype size) : at_(data), end_(data + size) {}

    bool ok() const { return ok_; }
    qsizetype left() const { return end_ - at_; }
    bool fail() { return ok_ = false; }

    quint64 number() {
        quint64 value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ == end_) return fail();
            const quint8 byte = quint8(*at_++);
            value |= quint64(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return value;
        }
        return fail();
    }
    qint64 signedNumber() {
        const quint64 value = number();
        return qint64(value >> 1) ^ -qint64(value & 1);
    }
    quint8 byte() {
        if (at_ == end_) return fail();
        return quint8(*at_++);
    }
    // A count of things that take at least `minBytes` each.
    qsizetype count(qsizetype minBytes) {
        const quint64 value = number();
        if (value > quint64(left() / minBytes)) return fail();
        return qsizetype(value);
    }
    // An index into a table of `size`.
    qsizetype index(qsizetype size) {
        const quint64 value = number();
        if (value >= quint64(size)) return fail();
        return qsizetype(value);
    }
    QByteArrayView utf8() {
        const quint64 size = number();
        if (!ok_ || size > quint64(left())) {
            fail();
            return {};
        }
        const QByteArrayView view(at_, qsizetype(size));
        at_ += size;
        return view;
    }
    QString text() { return QString::fromUtf8(utf8()); }

private:
    const char* at_;
    const char* end_;
    bool ok_ = true;
};

// Numbers the texts that many songs repeat (artists, keys, colours, book names) and the lists
// of books, so each is written once; 0 is the empty one.
template <typename Value>
class Table {
public:
    Table() : values_{Value()} { numbers_.insert(Value(), 0); }
    quint64 number(const Value& value) {
        const auto found = numbers_.constFind(value);
        if (found != numbers_.cend()) return *found;
        numbers_.insert(value, quint64(values_.size()));
        values_.append(value);
        return quint64(values_.size() - 1);
    }
    const QList<Value>& values() const { return values_; }

private:
    QHash<Value, quint64> numbers_;
    QList<Value> values_;
};

void writeStamp(Writer& out, const FileStamp& stamp) {
    out.signedNumber(stamp.size);
    out.signedNumber(stamp.modified);
    out.signedNumber(stamp.changed);
    out.number(stamp.file);
}

FileStamp readStamp(Reader& in, bool settled) {
    FileStamp stamp;
    stamp.size = in.signedNumber();
    stamp.modified = in.signedNumber();
    stamp.changed = in.signedNumber();
    stamp.file = in.number();
    stamp.settled = settled;
    return stamp;
}

// Whether the bytes are a whole index of this layout and build for this folder; `digest` then
// gets what it holds, `bodyAt` where its tables begin.
bool openIndex(const QByteArray& bytes, const QString& sourcePath, quint64* digest,
               qsizetype* bodyAt) {
    if (bytes.size() < kHeaderBytes + kChecksumBytes ||
        bytes.size() > library_index::kMaxIndexBytes) {
        return false;
    }
    const char* data = bytes.constData();
    if (std::memcmp(data, kMagic, sizeof kMagic) != 0) return false;
    if (qFromLittleEndian<quint32>(data + sizeof kMagic) != library_index::kFormatVersion) {
        return false;
    }
    const qsizetype checked = bytes.size() - kChecksumBytes;
    if (qFromLittleEndian<quint64>(data + checked) != checksum(data, checked)) return false;
    Reader in(data + kHeaderBytes, checked - kHeaderBytes);
    if (in.utf8() != QByteArrayView(builtBy())) return false;
    if (in.text() != sourcePath || !in.ok()) return false;
    if (digest) *digest = qFromLittleEndian<quint64>(data + kDigestAt);
    *bodyAt = checked - in.left();
    return true;
}

}  // namespace

namespace library_index {

QString indexFile(const QString& cacheFolder, const QString& sourcePath) {
    const QByteArray name =
        QCryptographicHash::hash(sourcePath.toUtf8(), QCryptographicHash::Sha1).toHex();
    return cacheFolder + QStringLiteral("/library-index/") + QString::fromLatin1(name) +
           QStringLiteral(".index");
}

quint64 digest(const ScanCache& cache) {
    // Summed, so the order the songs are held in does not matter.
    quint64 sum = qHash(cache.path, 0);
    for (const ScanCache::Song& song : cache.songs) {
        const FileStamp& stamp = song.stamp;
        sum += qHashMulti(0, song.listed, stamp.size, stamp.modified, stamp.changed, stamp.file,
                          stamp.settled);
    }
    // 0 stands for "no index".
    return sum == 0 ? 1 : sum;
}

namespace {

EncodedIndex encode(const ScanCache& cache) {
    Table<QString> texts;
    Table<QStringList> bookLists;
    Writer songs;
    songs.bytes.reserve(cache.songs.size() * 64);
    songs.number(quint64(cache.songs.size()));
    for (const ScanCache::Song& song : cache.songs) {
        const QString& listed = song.listed;
        const SetlistItem& item = *song.item;
        quint8 flags = 0;
        if (song.stamp.settled) flags |= kSettled;
        if (item.fileName == listed) flags |= kFileNameIsListed;
        if (item.title == library_text::withoutExtension(item.fileName)) {
            flags |= kTitleFromFileName;
        }
        songs.text(listed);
        songs.bytes.append(char(flags));
        if (!(flags & kFileNameIsListed)) songs.text(item.fileName);
        if (!(flags & kTitleFromFileName)) songs.text(item.title);
        songs.number(texts.number(item.artist));
        songs.number(texts.number(item.color));
        songs.number(texts.number(item.key));
        // Numbered here, so the table of texts is whole before the lists of books refer to it.
        for (const QString& book : song.books) texts.number(book);
        songs.number(bookLists.number(song.books));
        songs.signedNumber(item.duration);
        songs.signedNumber(item.tempo);
        songs.signedNumber(item.energy);
        writeStamp(songs, song.stamp);
    }

    Writer out;
    out.bytes.append(kMagic, sizeof kMagic);
    out.fixed32(kFormatVersion);
    out.fixed64(digest(cache));
    out.text(builtBy());
    out.text(cache.path);
    out.number(quint64(texts.values().size()));
    for (const QString& text : texts.values()) out.text(text);
    out.number(quint64(bookLists.values().size()));
    for (const QStringList& books : bookLists.values()) {
        out.number(quint64(books.size()));
        for (const QString& book : books) out.number(texts.number(book));
    }
    EncodedIndex encoded{std::move(out.bytes), std::move(songs.bytes), {}};
    Checksum sum(encoded.head.size() + encoded.songs.size());
    sum.add(encoded.head.constData(), encoded.head.size());
    sum.add(encoded.songs.constData(), encoded.songs.size());
    qToLittleEndian(sum.value(), encoded.checksum);
    return encoded;
}

}  // namespace

ScanCachePtr decode(const QByteArray& bytes, const QString& sourcePath, quint64* digest) {
    qsizetype bodyAt = 0;
    if (!openIndex(bytes, sourcePath, digest, &bodyAt)) return nullptr;
    Reader in(bytes.constData() + bodyAt, bytes.size() - kChecksumBytes - bodyAt);

    // One text for each repeated value, shared by every record that holds it.
    QList<QString> texts(in.count(1));
    for (QString& text : texts) text = in.text();
    QList<QStringList> bookLists(in.count(1));
    for (QStringList& books : bookLists) {
        books.resize(in.count(1));
        for (QString& book : books) book = texts.value(in.index(texts.size()));
    }
    if (!in.ok() || texts.isEmpty() || bookLists.isEmpty()) return nullptr;

    auto cache = std::make_shared<ScanCache>();
    cache->path = sourcePath;
    const qsizetype count = in.count(kMinSongBytes);
    cache->songs.reserve(count);
    for (qsizetype i = 0; i < count && in.ok(); ++i) {
        QString listed = in.text();
        const quint8 flags = in.byte();
        auto item = std::make_shared<SetlistItem>();
        item->fileName = flags & kFileNameIsListed ? listed : in.text();
        item->title =
            flags & kTitleFromFileName ? library_text::withoutExtension(item->fileName) : in.text();
        item->artist = texts.value(in.index(texts.size()));
        item->color = texts.value(in.index(texts.size()));
        item->key = texts.value(in.index(texts.size()));
        ScanCache::Song song;
        song.books = bookLists.value(in.index(bookLists.size()));
        item->duration = in.signedNumber();
        item->tempo = in.signedNumber();
        item->energy = in.signedNumber();
        song.stamp = readStamp(in, flags & kSettled);
        song.item = std::move(item);
        song.listed = std::move(listed);
        cache->songs.add(std::move(song));
    }
    // Every byte accounted for, and no name twice.
    if (!in.ok() || in.left() != 0 || cache->songs.size() != count) return nullptr;
    return cache;
}

quint64 fileDigest(const QString& file, const QString& sourcePath) {
    QFile in(file);
    if (!QFileInfo(file).isFile() || in.size() > kMaxIndexBytes) return 0;
    if (!in.open(QIODevice::ReadOnly)) return 0;
    const QByteArray bytes = in.readAll();
    quint64 digest = 0;
    qsizetype bodyAt = 0;
    return openIndex(bytes, sourcePath, &digest, &bodyAt) ? digest : 0;
}

ScanCachePtr read(const QString& file, const QString& sourcePath) {
    // Not a regular file (a pipe would block the open): not an index.
    if (!QFileInfo(file).isFile()) return nullptr;
    QFile in(file);
    if (in.size() > kMaxIndexBytes || !in.open(QIODevice::ReadOnly)) return nullptr;
    return decode(in.readAll(), sourcePath);
}

bool write(const QString& file, const ScanCache& cache) {
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    const EncodedIndex encoded = encode(cache);
    const auto written = [&out](const char* data, qsizetype size) {
        return out.write(data, size) == size;
    };
    if (!written(encoded.head.constData(), encoded.head.size()) ||
        !written(encoded.songs.constData(), encoded.songs.size()) ||
        !written(encoded.checksum, sizeof encoded.checksum)) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

LoadedLibrary scanWithIndex(const QString& path, ScanCachePtr kept) {
    // What differs from the index is what changed while the program was closed. A first load
    // compares with nothing: a song removed meanwhile is simply not there, and its setlist
    // lines are not "gone while followed".
    return Library::scanSource(path, std::move(kept), Library::Reads::changedFilesAsFirstLoad);
}

}  // namespace library_index
