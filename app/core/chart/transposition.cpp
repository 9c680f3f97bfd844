#include "chart/transposition.h"

#include "chart/chords.h"
#include "library/library.h"

#include <algorithm>
#include <optional>

namespace chart {
namespace {

bool hasSigns(QStringView text) {
    return text.contains(u'\u266F') || text.contains(u'\u266D');
}

// The song keeps the way it writes accidentals: ♯/♭ when its key or any chord uses them.
Accidentals accidentalsOf(const Song& song) {
    if (hasSigns(song.metadata.first(u"key"))) return Accidentals::Signs;
    for (const Section& section : song.sections) {
        for (const Line& line : section.lines) {
            for (const Segment& segment : line.segments) {
                if (!segment.annotation && hasSigns(segment.chord)) return Accidentals::Signs;
            }
        }
    }
    return Accidentals::Ascii;
}

int capoOf(const Song& song) {
    return int(std::clamp<qint64>(library_text::toInt(song.metadata.first(u"capo")), 0, 24));
}

// The chords as written are in this key: the one the song states, else the one its first
// chord names.
std::optional<Key> writtenKey(const Song& song) {
    const QString stated = song.metadata.first(u"key");
    if (!stated.isEmpty()) return parseKey(stated);
    for (const Section& section : song.sections) {
        for (const Line& line : section.lines) {
            for (const Segment& segment : line.segments) {
                if (segment.annotation) continue;
                if (const std::optional<Chord> chord = parseChord(segment.chord)) {
                    const bool minor = chord->quality.startsWith(u'm') &&
                                       !chord->quality.startsWith(QLatin1String("maj"));
                    return Key{chord->root, minor};
                }
            }
        }
    }
    return std::nullopt;
}

// The {transpose} in force where the song's first line stands: it moves the song's key too.
int leadingTranspose(const Song& song) {
    for (const Section& section : song.sections) {
        if (!section.lines.isEmpty()) return section.lines.first().transpose;
    }
    return 0;
}

int shiftOf(const Song& song, const View& view) {
    return view.semitones + (view.soundingWithCapo ? capoOf(song) : 0);
}

bool isSharp(QStringView chord) {
    return chord.contains(u'#') || chord.contains(u'\u266F');
}

// Moves every chord of a line, spelled for the key it lands in.
void moveLine(Line& line, int semitones, const std::optional<Key>& from, Accidentals accidentals) {
    if (movedBy(0, semitones) == 0) return;
    std::optional<Key> target;
    if (from) target = Key{movedBy(from->tonic, semitones), from->minor};
    // Without a key, the interval decides: the spelling of the major key it takes C to.
    const Spelling spelling = spellingOf(target.value_or(Key{movedBy(0, semitones), false}));
    // C and A minor have no accidentals of their own: a chord keeps the kind it was written
    // with (D/F♯ moved to C/E and back stays sharp), the rest take flats (B♭, E♭, A♭).
    const bool neutral = target && target->tonic == (target->minor ? 9 : 0);
    for (Segment& segment : line.segments) {
        if (segment.annotation) continue;
        std::optional<Chord> chord = parseChord(segment.chord);
        if (!chord) continue;
        chord->root = movedBy(chord->root, semitones);
        if (chord->bass) chord->bass = movedBy(*chord->bass, semitones);
        const Spelling own = neutral && isSharp(segment.chord) ? Spelling::Sharps : spelling;
        segment.chord = chordName(*chord, neutral ? own : spelling, accidentals);
    }
}

std::optional<Key> keyOfText(QStringView text) {
    return parseKey(text);
}

}  // namespace

Song arranged(const Song& song, const View& view) {
    Song shown = song;
    const Accidentals accidentals = accidentalsOf(song);
    const std::optional<Key> from = writtenKey(song);
    const int shift = shiftOf(song, view);
    for (Section& section : shown.sections) {
        for (Line& line : section.lines) {
            moveLine(line, line.transpose + shift, from, accidentals);
            line.transpose = 0;
        }
    }
    return shown;
}

QString shownKey(const Song& song, const View& view) {
    const QString stated = song.metadata.first(u"key");
    if (stated.isEmpty()) return {};
    const int semitones = leadingTranspose(song) + shiftOf(song, view);
    if (movedBy(0, semitones) == 0) return stated;
    const std::optional<Key> key = keyOfText(stated);
    if (!key) return {};
    return keyName(Key{movedBy(key->tonic, semitones), key->minor}, accidentalsOf(song));
}

int semitonesTo(const Song& song, QStringView targetKey) {
    return semitonesTo(song, targetKey, false);
}

int semitonesTo(const Song& song, QStringView targetKey, bool soundingWithCapo) {
    const std::optional<Key> from = writtenKey(song);
    std::optional<Key> to = keyOfText(targetKey);
    if (!from || !to) return 0;
    // A major target for a minor song means its relative minor, and the other way round.
    if (to->minor != from->minor) to->tonic = movedBy(to->tonic, from->minor ? -3 : 3);
    int semitones = to->tonic - from->tonic - leadingTranspose(song);
    if (soundingWithCapo) semitones -= capoOf(song);
    semitones = movedBy(semitones, 0);
    return semitones > 6 ? semitones - 12 : semitones;
}

QStringList keyNames() {
    return keyNames(Accidentals::Signs);
}

QStringList keyNames(const Song& song) {
    return keyNames(accidentalsOf(song));
}

QStringList keyNames(Accidentals accidentals) {
    QStringList names;
    for (int tonic = 0; tonic < 12; ++tonic) names.append(keyName(Key{tonic, false}, accidentals));
    for (int i = 0; i < 12; ++i) names.append(keyName(Key{movedBy(9, i), true}, accidentals));
    return names;
}

}  // namespace chart
