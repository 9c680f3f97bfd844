#pragma once

// The metadata directives of a song file: which line says what, and what a whole file says.

#include "library/library.h"

#include <QByteArrayView>
#include <QHash>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace directives {

enum class Field { Title, Artist, Duration, Color, Tempo, Energy, Book, Key };

struct Directive {
    Field field;
    QStringView value;  // part of the line it was read from
    // The standard name of what it states, in lower case, whichever spelling the line used:
    // "title", "subtitle", "artist", "duration", "color", "tempo", "energy", "book" or "key".
    QLatin1String name;
};

// The metadata directive a trimmed line states, or nothing. The time it takes grows with the
// length of the line and no faster, so a file of one endless line cannot stall a load.
std::optional<Directive> parseLine(QStringView line);

// Whether a trimmed line is {new_song} or {ns}, which ends the song before it.
bool isNewSong(QStringView line);

// Whether a line is a remark: it starts with "#" (after any byte-order marks).
bool isRemark(QStringView line);

// Whether a line is part of a song's text: anything but blank lines and remarks. A
// {new_song} ends the song only after such a line; before any, it only starts the first song.
bool startsSong(QStringView line);

// Values that many songs of a library repeat (artists, keys, colours, books), kept once: a song
// given a value equal to one kept here shares its text instead of holding a copy. Not for
// several threads at once.
class SharedTexts {
public:
    QString text(QStringView value);
    QStringList books(const QStringList& names);

private:
    QHash<QStringView, QString> texts_;  // keys view the values
    QHash<QStringList, QStringList> books_;
};

// Everything the directives of one song file say: the song's fields and the books it is in.
struct SongFields {
    SetlistItem song;
    QStringList books;
    // Where the repeated values of a whole library are kept; none: every value is a copy.
    SharedTexts* shared = nullptr;
};

// Takes one directive into the fields: a later one overrides an earlier one, except that the
// first key is the song's key (a later one is a change of key within it) and every book
// directive adds a book.
void apply(const Directive& directive, SongFields& fields);

// Reads every line of the first song of the text into the fields ({new_song} ends it).
void scanText(QStringView text, SongFields& fields);

// scanText of the text these UTF-8 bytes decode to (malformed sequences replaced), with the same
// result; only the lines that can hold a directive are decoded.
void scanUtf8(QByteArrayView bytes, SongFields& fields);

}  // namespace directives
