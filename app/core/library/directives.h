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
};

// The metadata directive a trimmed line states, or nothing. The time it takes grows with the
// length of the line and no faster, so a file of one endless line cannot stall a load.
std::optional<Directive> parseLine(QStringView line);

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

// Reads every line of the text into the fields; a later directive overrides an earlier one,
// except that every book directive adds a book.
void scanText(QStringView text, SongFields& fields);

// scanText of the text these UTF-8 bytes decode to (malformed sequences replaced), with the same
// result; only the lines that can hold a directive are decoded.
void scanUtf8(QByteArrayView bytes, SongFields& fields);

}  // namespace directives
