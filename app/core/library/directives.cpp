#include "library/directives.h"

#include <QString>

#include <cstring>

namespace directives {
namespace {

// The blanks around a value. Besides the blanks a line is trimmed by, this counts U+180E, which
// older Unicode called a space: values were first cut by a regular-expression engine that still
// does, and a song's title must not change with the way it is read.
bool isValueSpace(QChar c) {
    return library_text::isTrimSpace(c) || c.unicode() == 0x180E;
}

// Case-insensitive comparison with a lower-case ASCII name. Under Unicode case folding the long
// s (U+017F) is an s and the Kelvin sign (U+212A) a k; no other letter of a directive name has
// such a twin.
char16_t folded(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z') return u + (u'a' - u'A');
    if (u == 0x017F) return u's';
    if (u == 0x212A) return u'k';
    return u;
}

bool sameName(QStringView text, QLatin1String name) {
    if (text.size() != name.size()) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (folded(text[i]) != char16_t(name[i].unicode())) return false;
    }
    return true;
}

struct Name {
    QLatin1String name;
    Field field;
    QLatin1String standard;  // the name Directive::name gives
};

constexpr QLatin1String kTitle("title"), kSubtitle("subtitle"), kArtist("artist"),
    kDuration("duration"), kColor("color"), kTempo("tempo"), kEnergy("energy"), kBook("book"),
    kKey("key");

constexpr Name kDirectives[] = {
    {kTitle, Field::Title, kTitle},
    {QLatin1String("t"), Field::Title, kTitle},
    {kArtist, Field::Artist, kArtist},
    {kSubtitle, Field::Artist, kSubtitle},
    {QLatin1String("st"), Field::Artist, kSubtitle},
    {kDuration, Field::Duration, kDuration},
    {kColor, Field::Color, kColor},
    {kTempo, Field::Tempo, kTempo},
    {kEnergy, Field::Energy, kEnergy},
    {kBook, Field::Book, kBook},
};

// The names a {meta: NAME VALUE} line may give, the standard ChordPro spelling of the same data.
constexpr Name kMetaNames[] = {
    {kTitle, Field::Title, kTitle},        {kArtist, Field::Artist, kArtist},
    {kSubtitle, Field::Artist, kSubtitle}, {kDuration, Field::Duration, kDuration},
    {kTempo, Field::Tempo, kTempo},        {kKey, Field::Key, kKey},
    {kEnergy, Field::Energy, kEnergy},     {kColor, Field::Color, kColor},
    {kBook, Field::Book, kBook},
};

template <std::size_t N>
const Name* lookUp(const Name (&names)[N], QStringView text) {
    for (const Name& n : names) {
        if (sameName(text, n.name)) return &n;
    }
    return nullptr;
}

// The value of a directive as the classic forms have always read it: blanks around it are
// dropped, and a directive holding nothing but blanks still yields one blank (the last one
// that is not a line feed). A line feed inside the value makes no directive at all.
std::optional<QStringView> classicValue(QStringView inner) {
    qsizetype begin = 0;
    qsizetype end = inner.size();
    while (begin < end && isValueSpace(inner[begin])) ++begin;
    if (begin == end) {
        for (qsizetype i = end - 1; i >= 0; --i) {
            if (inner[i] != u'\n') return inner.sliced(i, 1);
        }
        return std::nullopt;
    }
    while (isValueSpace(inner[end - 1])) --end;
    const QStringView value = inner.sliced(begin, end - begin);
    if (value.contains(u'\n')) return std::nullopt;
    return value;
}

// The value of the newer forms: blanks around it dropped, and a blank value says nothing, so a
// stray {key: } does not wipe the key an earlier line gave.
std::optional<QStringView> trimmedValue(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isValueSpace(text[begin])) ++begin;
    while (end > begin && isValueSpace(text[end - 1])) --end;
    const QStringView value = text.sliced(begin, end - begin);
    if (value.isEmpty() || value.contains(u'\n')) return std::nullopt;
    return value;
}

// "{meta: NAME VALUE}": the name ends at the first blank.
std::optional<Directive> metaDirective(QStringView inner) {
    qsizetype begin = 0;
    while (begin < inner.size() && isValueSpace(inner[begin])) ++begin;
    qsizetype end = begin;
    while (end < inner.size() && !isValueSpace(inner[end])) ++end;
    if (end == inner.size()) return std::nullopt;
    const Name* found = lookUp(kMetaNames, inner.sliced(begin, end - begin));
    if (!found) return std::nullopt;
    const std::optional<QStringView> value = trimmedValue(inner.sliced(end));
    if (!value) return std::nullopt;
    return Directive{found->field, *value, found->standard};
}

std::optional<Directive> directiveOf(QStringView line) {
    if (line.size() < 2 || line.front() != u'{' || line.back() != u'}') return std::nullopt;
    // Names hold no colon, so the first colon ends the name. A name with a selector suffix
    // ("title-guitar") is meant for another instrument and matches nothing here.
    const qsizetype colon = line.indexOf(u':', 1);
    if (colon < 0) return std::nullopt;
    const QStringView name = line.sliced(1, colon - 1);
    const QStringView inner = line.sliced(colon + 1, line.size() - colon - 2);
    if (const Name* found = lookUp(kDirectives, name)) {
        const std::optional<QStringView> value = classicValue(inner);
        if (!value) return std::nullopt;
        return Directive{found->field, *value, found->standard};
    }
    if (sameName(name, kKey)) {
        const std::optional<QStringView> value = trimmedValue(inner);
        if (!value) return std::nullopt;
        return Directive{Field::Key, *value, kKey};
    }
    if (sameName(name, QLatin1String("meta"))) return metaDirective(inner);
    return std::nullopt;
}

}  // namespace

void apply(const Directive& d, SongFields& fields) {
    SetlistItem& song = fields.song;
    const auto repeated = [&fields](QStringView value) {
        return fields.shared ? fields.shared->text(value) : value.toString();
    };
    switch (d.field) {
        case Field::Title:
            song.title = d.value.toString();
            break;
        case Field::Artist:
            song.artist = repeated(d.value);
            break;
        case Field::Duration:
            song.duration = library_text::durationValue(d.value.toString());
            break;
        case Field::Color:
            song.color = repeated(d.value);
            break;
        case Field::Tempo:
            song.tempo = library_text::tempoValue(d.value.toString());
            break;
        case Field::Energy:
            song.energy = library_text::toInt(d.value.toString());
            break;
        case Field::Book:
            fields.books.append(repeated(d.value));
            break;
        case Field::Key:
            if (song.key.isEmpty()) song.key = repeated(d.value);
            break;
    }
}

QString SharedTexts::text(QStringView value) {
    const auto found = texts_.constFind(value);
    if (found != texts_.cend()) return *found;
    QString kept = value.toString();
    texts_.insert(QStringView(kept), kept);
    return kept;
}

QStringList SharedTexts::books(const QStringList& names) {
    if (names.isEmpty()) return names;
    QStringList& kept = books_[names];
    if (kept.isEmpty()) kept = names;
    return kept;
}

std::optional<Directive> parseLine(QStringView line) {
    std::optional<Directive> d = directiveOf(line);
    // Text with a broken surrogate pair never came from a file (decoding replaces those), but
    // the line must still read the same wherever it comes from: it holds no directive.
    if (d && !line.isValidUtf16()) return std::nullopt;
    return d;
}

bool isNewSong(QStringView line) {
    if (line.size() < 2 || line.front() != u'{' || line.back() != u'}') return false;
    QStringView name = line.sliced(1, line.size() - 2);
    const qsizetype colon = name.indexOf(u':');
    if (colon >= 0) name = name.first(colon);
    name = library_text::trimmedView(name);
    return sameName(name, QLatin1String("new_song")) || sameName(name, QLatin1String("ns"));
}

bool isRemark(QStringView line) {
    while (line.startsWith(u'\uFEFF')) line = line.sliced(1);
    return line.startsWith(u'#');
}

bool startsSong(QStringView line) {
    return !isRemark(line) && !library_text::trimmedView(line).isEmpty();
}

namespace {

// Follows the lines of a file for the first song: whether its text has begun, and whether a
// {new_song} has ended it.
struct FirstSong {
    bool started = false;
    bool ended = false;

    // Takes in a trimmed line that is braced; false once the first song is over.
    bool directive(QStringView braced, SongFields& fields) {
        if (isNewSong(braced)) {
            ended = started;
            started = true;
            return !ended;
        }
        started = true;
        if (const std::optional<Directive> d = parseLine(braced)) apply(*d, fields);
        return true;
    }
};

}  // namespace

void scanText(QStringView text, SongFields& fields) {
    FirstSong song;
    library_text::forEachLine(text, [&](QStringView line) {
        if (song.ended) return;
        // Most lines are lyrics; only a line that is braced once trimmed can be a directive, and
        // a view finds that out without building a trimmed copy.
        const QStringView braced = library_text::trimmedView(line);
        if (braced.isEmpty() || braced.front() != u'{' || braced.back() != u'}') {
            if (!song.started) song.started = startsSong(line);
            return;
        }
        song.directive(braced, fields);
    });
}

namespace {

// The white space of the first 128 code points, but for the line breaks, which end lines.
bool isAsciiBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Whether a line, before decoding, can be braced once trimmed: the first and the last character
// that is not an ASCII blank are braces, or may be (anything beyond ASCII may be white space, a
// byte-order mark or a replacement character, and is left to the decoded line).
bool mayBeBraced(const char* begin, const char* end) {
    while (begin < end && isAsciiBlank(*begin)) ++begin;
    while (end > begin && isAsciiBlank(end[-1])) --end;
    if (begin == end) return false;
    const auto first = static_cast<unsigned char>(*begin);
    const auto last = static_cast<unsigned char>(end[-1]);
    return (first == '{' || first >= 0x80) && (last == '}' || last >= 0x80);
}

}  // namespace

void scanUtf8(QByteArrayView bytes, SongFields& fields) {
    const char* const data = bytes.data();
    const qsizetype size = bytes.size();
    QString decoded;  // the line being looked at, its storage kept from line to line
    FirstSong song;
    const auto decode = [&](qsizetype begin, qsizetype end) -> QStringView {
        bool ascii = true;
        for (qsizetype i = begin; i < end && ascii; ++i)
            ascii = static_cast<signed char>(data[i]) >= 0;
        if (ascii) {
            decoded.resize(end - begin);
            char16_t* out = reinterpret_cast<char16_t*>(decoded.data());
            for (qsizetype i = begin; i < end; ++i) *out++ = char16_t(data[i]);
            return decoded;
        }
        // Decoded with the line break after it, if any: a sequence cut short by the break
        // then decodes exactly as within the whole text.
        const qsizetype withBreak = end < size ? end + 1 : end;
        decoded = QString::fromUtf8(data + begin, withBreak - begin);
        return QStringView(decoded).first(decoded.size() - (withBreak - end));
    };
    // False once the first song is over.
    const auto visit = [&](qsizetype begin, qsizetype end) {
        // Only the lines before the song's text are decoded whatever they hold.
        if (song.started && !mayBeBraced(data + begin, data + end)) return true;
        const QStringView line = decode(begin, end);
        const QStringView braced = library_text::trimmedView(line);
        if (braced.isEmpty() || braced.front() != u'{' || braced.back() != u'}') {
            if (!song.started) song.started = startsSong(line);
            return true;
        }
        return song.directive(braced, fields);
    };
    // The lines of forEachLine: "\n", "\r" and "\r\n" end a line; in UTF-8 those bytes
    // stand for nothing else.
    qsizetype start = 0;
    if (!std::memchr(data, '\r', std::size_t(size))) {
        // Most files end their lines with line feeds alone: found by the library's fast search.
        while (const void* found = std::memchr(data + start, '\n', std::size_t(size - start))) {
            const qsizetype end = static_cast<const char*>(found) - data;
            if (!visit(start, end)) return;
            start = end + 1;
        }
        if (start < size) visit(start, size);
        return;
    }
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r') continue;
        if (!visit(start, i)) return;
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < size) visit(start, size);
}

}  // namespace directives
