/*
 * Turns ChordPro text into a Song, one line at a time. parse() hands each line to a Parser, which
 * sends braced lines to directive() and puts other text into the open section, either verbatim or
 * as chord segments built by lyrics(). The open section, the transposition in force, the last
 * chorus and the skipping of a section all carry over between lines, so lines must arrive in file
 * order. take() moves the song out and so comes last. libraryFields() then folds the metadata
 * entries into the fields of the song table.
 */
#include "chart/chart_parser.h"

#include "chart/markup.h"
#include "library/directives.h"
#include "library/library.h"

#include <QLatin1String>
#include <QString>

#include <algorithm>

namespace chart {
namespace {

bool isBraced(QStringView line) {
    // The length is tested first because front() and back() need a non-empty view; it also lets
    // partsOf() cut off both braces.
    return line.size() >= 2 && line.front() == u'{' && line.back() == u'}';
}

bool isBlank(QChar c) {
    return library_text::isTrimSpace(c);
}

// A directive line taken apart: "{comment-bass!: text}" is the name "comment", the selector
// "bass", negated, and the value "text".
struct DirectiveParts {
    QString name;  // lower case
    // Like value, a view into the line being parsed, so the parts must not outlive that line.
    QStringView selector;
    bool negated = false;
    QStringView value;
};

DirectiveParts partsOf(QStringView braced) {
    const QStringView inner = braced.sliced(1, braced.size() - 2);
    qsizetype begin = 0;
    while (begin < inner.size() && isBlank(inner[begin])) ++begin;
    // The name ends at a colon or a blank, so "{c: Slowly}" and "{c Slowly}" both give the name
    // "c" and the value "Slowly".
    qsizetype end = begin;
    while (end < inner.size() && inner[end] != u':' && !isBlank(inner[end])) ++end;
    DirectiveParts parts;
    QStringView name = inner.sliced(begin, end - begin);
    QStringView value = inner.sliced(end);
    while (!value.isEmpty() && isBlank(value.front())) value = value.sliced(1);
    // Only one colon is taken as the separator; a second one belongs to the value.
    if (value.startsWith(u':')) value = value.sliced(1);
    parts.value = library_text::trimmedView(value);
    const qsizetype dash = name.indexOf(u'-');
    if (dash >= 0) {
        parts.selector = name.sliced(dash + 1);
        name = name.first(dash);
        if (parts.selector.endsWith(u'!')) {
            parts.negated = true;
            parts.selector.chop(1);
        }
    }
    parts.name = name.toString().toLower();
    return parts;
}

template <std::size_t N>
bool isOneOf(QStringView name, const QLatin1String (&names)[N]) {
    return std::any_of(std::begin(names), std::end(names),
                       [name](QLatin1String n) { return name == n; });
}

// The names the library reads (library/directives): their values are the library's, read by
// its own rule, so the chart and the song table never disagree.
constexpr QLatin1String kLibraryNames[] = {
    QLatin1String("title"), QLatin1String("t"),      QLatin1String("subtitle"),
    QLatin1String("st"),    QLatin1String("artist"), QLatin1String("duration"),
    QLatin1String("color"), QLatin1String("tempo"),  QLatin1String("energy"),
    QLatin1String("book"),  QLatin1String("key"),
};

// Standard metadata the library does not read.
constexpr QLatin1String kOtherMetadata[] = {
    QLatin1String("composer"),   QLatin1String("lyricist"), QLatin1String("arranger"),
    QLatin1String("album"),      QLatin1String("year"),     QLatin1String("copyright"),
    QLatin1String("time"),       QLatin1String("capo"),     QLatin1String("sorttitle"),
    QLatin1String("sortartist"), QLatin1String("tag"),
};

struct SectionName {
    SectionKind kind;
    QString name;  // for Other
};

// The section a start_of_X / end_of_X (or its short form) names; X is empty for neither.
std::optional<SectionName> sectionOf(const QString& name, bool* start) {
    // Names are compared in lower case, which partsOf() has already ensured.
    static const struct {
        const char* shortStart;
        const char* shortEnd;
        const char* x;
        SectionKind kind;
    } kShort[] = {
        {"soc", "eoc", "chorus", SectionKind::Chorus}, {"sov", "eov", "verse", SectionKind::Verse},
        {"sob", "eob", "bridge", SectionKind::Bridge}, {"sot", "eot", "tab", SectionKind::Tab},
        {"sog", "eog", "grid", SectionKind::Grid},
    };
    QString x;
    if (name.startsWith(QLatin1String("start_of_"))) {
        *start = true;
        // The prefix is nine characters long: "start_of_intro" leaves "intro", which no table row
        // holds, so it ends up as Other with that name.
        x = name.sliced(9);
    } else if (name.startsWith(QLatin1String("end_of_"))) {
        *start = false;
        x = name.sliced(7);
    } else {
        for (const auto& s : kShort) {
            if (name == QLatin1String(s.shortStart) || name == QLatin1String(s.shortEnd)) {
                *start = name == QLatin1String(s.shortStart);
                return SectionName{s.kind, {}};
            }
        }
        return std::nullopt;
    }
    // A bare "start_of_" names no section although the start flag is already set, so callers must
    // check the result before they use the flag.
    if (x.isEmpty()) return std::nullopt;
    for (const auto& s : kShort) {
        if (x == QLatin1String(s.x)) return SectionName{s.kind, {}};
    }
    return SectionName{SectionKind::Other, x};
}

// The label of a section directive: label="…" (or '…'), else the legacy bare text.
QString labelOf(QStringView value, bool bareTextIsLabel) {
    const qsizetype at = value.indexOf(QLatin1String("label="), 0, Qt::CaseInsensitive);
    if (at >= 0) {
        // Six is the length of "label=". For label="Verse 1" the rest begins at the quote, and the
        // text up to the matching quote is the label.
        QStringView rest = value.sliced(at + 6);
        if (!rest.isEmpty() && (rest.front() == u'"' || rest.front() == u'\'')) {
            const QChar quote = rest.front();
            rest = rest.sliced(1);
            const qsizetype close = rest.indexOf(quote);
            // Without a closing quote the label runs to the end of the value.
            return (close >= 0 ? rest.first(close) : rest).toString();
        }
        qsizetype end = 0;
        while (end < rest.size() && !isBlank(rest[end])) ++end;
        // An unquoted label stops at the first blank: label=Verse 1 gives "Verse".
        return rest.first(end).toString();
    }
    // Bare text with an equals sign is taken for attributes, not for a label.
    if (!bareTextIsLabel || value.contains(u'=')) return {};
    return value.toString();
}

class Parser {
public:
    explicit Parser(const ParseOptions& options) : options_(options) {}

    void line(QStringView raw);
    bool ended() const { return ended_; }
    Song take() { return std::move(song_); }

private:
    void directive(QStringView braced);
    bool selected(const DirectiveParts& parts) const;
    void metadata(const QString& name, QStringView value);
    void startSection(const SectionName& section, QStringView value);
    void endSection();
    void recallChorus(QStringView value);
    void add(Line line);
    Line lyrics(QStringView text) const;

    // Held by reference: the options must live as long as the parser.
    const ParseOptions& options_;
    Song song_;
    bool started_ = false;  // the first song's text has begun
    bool ended_ = false;    // and a {new_song} has ended it
    // Set only once a section has been appended, so while it holds, the last section is the open
    // one.
    bool inSection_ = false;
    bool looseOpen_ = false;  // the last section gathers the lines outside any section
    // An index into the sections, -1 before the first chorus. Unlike a pointer, it stays good when
    // the list grows.
    int lastChorus_ = -1;
    // Each {transpose} replaces this value rather than adding to it, and the end of a section does
    // not reset it.
    int transpose_ = 0;
    // A section whose selector does not match is left out up to its end.
    bool skipping_ = false;
};

bool Parser::selected(const DirectiveParts& parts) const {
    if (parts.selector.isEmpty()) return true;
    const bool matches = parts.selector.compare(options_.instrument, Qt::CaseInsensitive) == 0 ||
                         (!options_.user.isEmpty() &&
                          parts.selector.compare(options_.user, Qt::CaseInsensitive) == 0);
    // A negated selector turns the answer round: with the instrument "guitar" and no user, "bass!"
    // does not match but is negated, so the directive applies.
    return matches != parts.negated;
}

void Parser::line(QStringView raw) {
    if (ended_) return;
    // Lines starting with "#" are remarks for whoever edits the file.
    if (directives::isRemark(raw)) return;
    // The trimmed view only serves to recognise directives and blank lines; text is taken from
    // raw, so its indent survives.
    const QStringView trimmed = library_text::trimmedView(raw);
    if (isBraced(trimmed)) {
        directive(trimmed);
        return;
    }
    if (trimmed.isEmpty()) {
        // Blank lines part paragraphs within a section; between sections the layout spaces.
        if (skipping_ || (!inSection_ && !looseOpen_)) return;
        // Either flag is set only when a section has been appended, so last() has one to return.
        const SectionKind kind = song_.sections.last().kind;
        Line line;
        // A blank row inside a tab or grid stays Verbatim with empty text.
        line.kind = kind == SectionKind::Tab || kind == SectionKind::Grid ? LineKind::Verbatim
                                                                          : LineKind::Empty;
        line.transpose = transpose_;
        song_.sections.last().lines.append(line);
        return;
    }
    started_ = true;
    if (skipping_) return;
    // Only trailing blanks go. Leading ones stay, because in a tab they keep the columns aligned.
    QStringView text = raw;
    while (!text.isEmpty() && isBlank(text.back())) text.chop(1);
    if (inSection_ && (song_.sections.last().kind == SectionKind::Tab ||
                       song_.sections.last().kind == SectionKind::Grid)) {
        Line line;
        line.kind = LineKind::Verbatim;
        line.text = text.toString();
        add(line);
        return;
    }
    add(lyrics(text));
}

void Parser::directive(QStringView braced) {
    if (directives::isNewSong(braced)) {
        // A first {new_song} at the top finds started_ false and ends nothing, but sets it, so the
        // next {new_song} does end the song, even with no text between them.
        ended_ = started_;
        started_ = true;
        return;
    }
    started_ = true;
    // What the library reads comes from the library's own reading of the line.
    if (const std::optional<directives::Directive> d = directives::parseLine(braced)) {
        // This comes before the tests for skipping and selectors, so metadata standing inside a
        // left-out section is still recorded.
        song_.metadata.entries.append({QString(d->name), d->value.toString()});
        return;
    }
    const DirectiveParts parts = partsOf(braced);
    // A library name that gets this far was not accepted by parseLine(). Since partsOf() has cut
    // off the selector, {title-guitar: X} is caught here as "title" and dropped even if the
    // selector matches.
    if (isOneOf(parts.name, kLibraryNames)) return;
    bool start = false;
    const std::optional<SectionName> section = sectionOf(parts.name, &start);
    if (skipping_) {
        // Any end directive stops the skipping, whatever its kind or selector. A start directive
        // does not, so a section begun before that end is left out too.
        if (section && !start) skipping_ = false;
        return;
    }
    if (!selected(parts)) {
        if (section && start) {
            // The section open until now must be closed as well, or text after the skipped part
            // would be added to it.
            endSection();
            skipping_ = true;
        }
        return;
    }
    if (section) {
        if (start) {
            startSection(*section, parts.value);
        } else {
            // The kind named by the end directive is not compared with the open section; whichever
            // is open gets closed.
            endSection();
        }
        return;
    }
    const QString& name = parts.name;
    if (name == QLatin1String("meta")) {
        qsizetype end = 0;
        while (end < parts.value.size() && !isBlank(parts.value[end])) ++end;
        // The first word is the name and the rest the value: {meta: capo 2} is stored as "capo"
        // with "2".
        const QString metaName = parts.value.first(end).toString().toLower();
        if (!metaName.isEmpty() && !isOneOf(metaName, kLibraryNames)) {
            metadata(metaName, library_text::trimmedView(parts.value.sliced(end)));
        }
        return;
    }
    if (isOneOf(name, kOtherMetadata)) {
        metadata(name, parts.value);
        return;
    }
    // Lyrics stands for "not a comment" here, as no comment directive yields that kind.
    LineKind comment = LineKind::Lyrics;
    if (name == QLatin1String("comment") || name == QLatin1String("c") ||
        name == QLatin1String("highlight")) {
        comment = LineKind::Comment;
    } else if (name == QLatin1String("comment_italic") || name == QLatin1String("ci")) {
        comment = LineKind::CommentItalic;
    } else if (name == QLatin1String("comment_box") || name == QLatin1String("cb")) {
        comment = LineKind::CommentBox;
    }
    if (comment != LineKind::Lyrics) {
        Line line;
        line.kind = comment;
        // A new Markup for each comment keeps an unclosed tag from styling later text. A comment
        // made of tags alone comes out empty and is dropped.
        line.text = Markup().plain(parts.value);
        if (!line.text.isEmpty()) add(line);
        return;
    }
    if (name == QLatin1String("chorus")) {
        recallChorus(parts.value);
    } else if (name == QLatin1String("transpose")) {
        // Kept within a few octaves: the value is only ever taken modulo an octave.
        transpose_ = int(std::clamp<qint64>(library_text::toInt(parts.value.toString()), -96, 96));
    }
    // Everything else (layout, fonts, chord diagrams, x_ and unknown directives) shows nothing.
}

void Parser::metadata(const QString& name, QStringView value) {
    if (!value.isEmpty()) song_.metadata.entries.append({name, value.toString()});
}

void Parser::startSection(const SectionName& section, QStringView value) {
    // A start also closes a section whose end directive was left out.
    endSection();
    Section s;
    s.kind = section.kind;
    s.name = section.name;
    // Bare text after a grid's start is not used as its label; only label= counts there.
    s.label = labelOf(value, section.kind != SectionKind::Grid);
    song_.sections.append(s);
    inSection_ = true;
    // Set here alone, so a recalled chorus never becomes the one that later recalls copy.
    if (section.kind == SectionKind::Chorus) lastChorus_ = int(song_.sections.size()) - 1;
}

void Parser::endSection() {
    inSection_ = false;
    looseOpen_ = false;
}

void Parser::recallChorus(QStringView value) {
    // Closing first makes text after the recall open a section of its own instead of joining the
    // repeat.
    endSection();
    Section recalled;
    recalled.kind = SectionKind::Chorus;
    recalled.recalled = true;
    // With no chorus so far, an empty recalled section is still added, carrying only the
    // directive's own label.
    if (lastChorus_ >= 0) {
        const Section& chorus = song_.sections[lastChorus_];
        recalled.label = chorus.label;
        recalled.lines = chorus.lines;
        // The copies take the transposition of the place where they are repeated: a chorus written
        // at 0 and recalled after {transpose: 2} says 2.
        for (Line& line : recalled.lines) line.transpose = transpose_;
    }
    const QString label = labelOf(value, true);
    // A label given with the recall wins over the one copied from the chorus.
    if (!label.isEmpty()) recalled.label = label;
    song_.sections.append(recalled);
}

void Parser::add(Line line) {
    line.transpose = transpose_;
    // Loose text opens an unnamed section when its first line arrives, and the following loose
    // lines share it until endSection().
    if (!inSection_ && !looseOpen_) {
        song_.sections.append(Section{});
        looseOpen_ = true;
    }
    song_.sections.last().lines.append(std::move(line));
}

Line Parser::lyrics(QStringView text) const {
    Line line;
    line.kind = LineKind::Lyrics;
    // One Markup reads the whole line, so a tag opened before a chord still holds after it.
    Markup markup;
    Segment current;
    bool holding = false;  // current has a chord or text
    const auto addText = [&](QStringView piece) {
        for (const StyledRun& run : markup.read(piece)) {
            // A change of style splits the lyric, and the chord stays with the first part:
            // "[G]a<b>b</b>" gives G over a plain "a", then a bold "b" without a chord.
            if (holding && !current.lyrics.isEmpty() && current.style != run.style) {
                line.segments.append(current);
                current = Segment{};
            }
            // Until a segment has lyrics, it takes the style of the first run it gets.
            if (current.lyrics.isEmpty()) current.style = run.style;
            current.lyrics += run.text;
            holding = true;
        }
    };
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'[', i);
        if (open < 0) break;
        // An unclosed "[" is text, and so is everything after it.
        const qsizetype close = text.indexOf(u']', open + 1);
        if (close < 0) break;
        // Text before a bracket belongs to the previous chord. In "[G]Hello [D]world" the bracket
        // at 9 completes G with "Hello ", and "world" is added to D after the loop.
        addText(text.sliced(i, open - i));
        if (holding) line.segments.append(current);
        current = Segment{};
        // A chord with no lyrics under it keeps the style in force at its place.
        current.style = markup.style();
        const QStringView inside = text.sliced(open + 1, close - open - 1);
        if (inside.startsWith(u'*')) {
            current.annotation = true;
            // An annotation keeps its inner blanks, while a chord name is trimmed.
            current.chord = inside.sliced(1).toString();
        } else {
            current.chord = library_text::trimmedView(inside).toString();
        }
        // An empty "[]" makes no segment by itself, though text after it does.
        holding = !current.chord.isEmpty();
        i = close + 1;
    }
    // When the loop breaks, i still marks the start of the unread text, so "[G]a [b" keeps "a [b"
    // under G.
    addText(text.sliced(i));
    if (holding) line.segments.append(current);
    return line;
}

}  // namespace

Song parse(QStringView text, const ParseOptions& options) {
    // Dropped so that the first line begins with its own first character, such as the brace of a
    // directive.
    if (text.startsWith(u'\uFEFF')) text = text.sliced(1);
    Parser parser(options);
    library_text::forEachLine(text, [&parser](QStringView line) { parser.line(line); });
    return parser.take();
}

Song parseUtf8(QByteArrayView bytes, const ParseOptions& options) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    return parse(QString::fromUtf8(bytes), options);
}

// Entries reach apply() in file order, which decides between repeated fields. Subtitle and artist
// feed the same field, so they compete with each other, and names outside the table, such as
// "composer", are passed over.
directives::SongFields libraryFields(const Song& song) {
    using directives::Field;
    static const struct {
        QLatin1String name;
        Field field;
    } kFields[] = {
        {QLatin1String("title"), Field::Title},   {QLatin1String("subtitle"), Field::Artist},
        {QLatin1String("artist"), Field::Artist}, {QLatin1String("duration"), Field::Duration},
        {QLatin1String("color"), Field::Color},   {QLatin1String("tempo"), Field::Tempo},
        {QLatin1String("energy"), Field::Energy}, {QLatin1String("book"), Field::Book},
        {QLatin1String("key"), Field::Key},
    };
    directives::SongFields fields;
    for (const auto& [name, value] : song.metadata.entries) {
        for (const auto& f : kFields) {
            if (name == f.name) directives::apply({f.field, value, f.name}, fields);
        }
    }
    return fields;
}

}  // namespace chart
