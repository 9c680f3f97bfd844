#pragma once

// A song's chart as its ChordPro text describes it: the metadata, then sections of lines, each
// line a row of chord/lyric segments. The parser fills it, transposition rewrites its chords,
// and the layout below the screens (screen, paper and stage alike) draws it. Nothing here knows
// about fonts or pixels.

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace chart {

// How a run of text is set, from the simple markup (<b>, <i>, <span …>) of a lyric or comment.
enum TextStyle : unsigned char { Plain = 0, Bold = 1, Italic = 2 };

// One chord (or annotation) and the lyric it stands over. A line "[G]Hello [D]world" is two
// segments; text before the first chord is a segment without a chord.
struct Segment {
    QString chord;            // as it is to be shown; empty: none
    bool annotation = false;  // [*text]: shown where a chord goes, never transposed
    QString lyrics;           // may be empty (a chord with nothing under it)
    unsigned char style = Plain;

    bool operator==(const Segment&) const = default;
};

enum class LineKind {
    Lyrics,         // segments
    Empty,          // a blank line: space between paragraphs
    Comment,        // {comment}, {c}, {highlight}: text
    CommentItalic,  // {comment_italic}, {ci}: text
    CommentBox,     // {comment_box}, {cb}: text
    Verbatim,       // a line of a tab or grid section: text, in a monospace font
};

struct Line {
    LineKind kind = LineKind::Lyrics;
    QList<Segment> segments;  // Lyrics
    QString text;             // every other kind
    // The {transpose: n} in force where the line stands, in semitones; a transposed song has
    // applied it and says 0.
    int transpose = 0;

    bool operator==(const Line&) const = default;
};

enum class SectionKind {
    None,  // lines outside any section
    Verse,
    Chorus,
    Bridge,
    Tab,    // kept verbatim
    Grid,   // kept as text
    Other,  // any other start_of_X, shown as lyrics; name holds X
};

struct Section {
    SectionKind kind = SectionKind::None;
    QString name;           // X of start_of_X for Other
    QString label;          // label="…" or the legacy bare text; may be empty
    bool recalled = false;  // a {chorus} that repeats the last chorus
    QList<Line> lines;

    bool operator==(const Section&) const = default;
};

// The metadata a file states, in file order; names are the standard ones in lower case
// ("title", "subtitle", "artist", "key", "capo", …), whichever spelling the file used.
struct Metadata {
    QList<std::pair<QString, QString>> entries;

    QStringList values(QStringView name) const;
    QString first(QStringView name) const;  // empty when absent

    bool operator==(const Metadata&) const = default;
};

struct Song {
    Metadata metadata;
    QList<Section> sections;

    // True when the file has lines to show beyond its metadata.
    bool hasChart() const;

    bool operator==(const Song&) const = default;
};

}  // namespace chart
