#pragma once

// Moving a chart to another key: chords transposed and spelled for the key they land in, and
// a capo shown as the shapes to play or as the sounding chords.
//
// Conventions:
// - The chords a file writes are the shapes played (with the capo, when it states one), and its
//   {key} is the key of those chords. A view that does not sound the capo shows the shapes, in
//   that key (the caller says "capo N" beside it); one that does moves every chord and the key
//   up by the capo.
// - A moved chord is spelled for the key it lands in: sharps in sharp keys (G, D, A, E, B, F♯
//   and their relative minors), flats in flat keys (F, B♭, E♭, A♭, D♭ and theirs); in C and
//   A minor a chord written with a sharp keeps a sharp and the others take flats. A song that
//   states no key is taken to be in the key of its first chord.
// - Accidentals are written as the file writes them: ♯/♭ when its key or any chord uses the
//   signs, else the ASCII "#"/"b" musicians type. A shift of whole octaves leaves every chord
//   exactly as written.

#include "chart/chart.h"
#include "chart/chords.h"

#include <QStringList>
#include <QStringView>

namespace chart {

// What the reader asked for.
struct View {
    int semitones = 0;              // away from the chords as written
    bool soundingWithCapo = false;  // a song with a capo: show sounding chords, not the shapes
};

// The song as it is to be shown: {transpose} directives applied, every chord moved by the
// view's semitones and spelled for the key it lands in; what is not a chord stays as written.
Song arranged(const Song& song, const View& view);

// The key to show beside the arranged song ("A", "Em"); empty when the song states none.
QString shownKey(const Song& song, const View& view);

// The semitones (-5 … +6) that take the song's key to the target key; 0 when either is unknown.
// A song without a key goes by its first chord; a major target for a minor song means its
// relative minor (and the other way round).
int semitonesTo(const Song& song, QStringView targetKey);
// The same for a view that sounds the capo (or not): View{result, soundingWithCapo} shows the
// target key.
int semitonesTo(const Song& song, QStringView targetKey, bool soundingWithCapo);

// Every key a picker offers, majors then minors ("C", "D♭", …, "Am", "B♭m", …).
QStringList keyNames();
// The same, written with the accidentals the song uses (so "Eb" for a file that writes "Bb").
QStringList keyNames(const Song& song);
QStringList keyNames(Accidentals accidentals);

}  // namespace chart
