#pragma once

// Chord names as musicians write them: a root A–G with an accidental (#, b, ♯ or ♭), the rest of
// the chord (quality and extensions) and an optional bass after a slash. Anything else ("N.C.",
// "X", a word) is not a chord and is never moved.

#include <QString>
#include <QStringView>

#include <optional>

namespace chart {

// How sharps and flats are written: the ASCII "#"/"b" most files use, or the ♯/♭ signs.
enum class Accidentals { Ascii, Signs };

// Which accidental a key is spelled with: sharp keys (G, D, …, F♯ and their relative minors)
// with sharps, flat keys (F, B♭, …, D♭ and theirs) and C / Am with flats.
enum class Spelling { Sharps, Flats };

struct Chord {
    int root = 0;             // pitch class, C = 0
    QString quality;          // as written: "m7", "sus4", "maj7(#11)", ""
    std::optional<int> bass;  // pitch class of a slash bass
};

// The chord a text names, or nothing: "Bbm7/F", "C♯dim", "G6/9"; "N.C.", "X", "Bridge" are not.
std::optional<Chord> parseChord(QStringView text);

// The chord written out with the given spelling and accidentals.
QString chordName(const Chord& chord, Spelling spelling, Accidentals accidentals);

// A note name for a pitch class: 1 is "C#" or "Db" (or "C♯", "D♭").
QString noteName(int pitchClass, Spelling spelling, Accidentals accidentals);

struct Key {
    int tonic = 0;  // pitch class
    bool minor = false;
};

// The key a text names: "G", "Em", "F#m", "B♭ minor", "c#"; nothing for anything else.
std::optional<Key> parseKey(QStringView text);

// The conventional name of a key (the one a key picker shows): "D♭", "F♯", "C♯m", "E♭m".
QString keyName(const Key& key, Accidentals accidentals);

// The spelling that suits a key: the one its conventional name uses, that of its relative
// major for a minor key.
Spelling spellingOf(const Key& key);

// The pitch class n semitones from p, in 0 … 11 for any n.
int movedBy(int pitchClass, int semitones);

}  // namespace chart
