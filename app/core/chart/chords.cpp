#include "chart/chords.h"

#include <QLatin1String>

namespace chart {
namespace {

constexpr int kNaturals[7] = {9, 11, 0, 2, 4, 5, 7};  // A … G

std::optional<int> natural(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'G') return kNaturals[u - u'A'];
    return std::nullopt;
}

// The accidental at the front of a text: +1, -1 or 0, and how many characters it took.
int accidental(QStringView text, qsizetype* length) {
    *length = 0;
    if (text.isEmpty()) return 0;
    const char16_t u = text.front().unicode();
    if (u == u'#' || u == u'\u266F') {
        *length = 1;
        return 1;
    }
    if (u == u'b' || u == u'\u266D') {
        *length = 1;
        return -1;
    }
    return 0;
}

// A note name at the front of the text: its pitch class and length.
std::optional<int> note(QStringView text, qsizetype* length) {
    if (text.isEmpty()) return std::nullopt;
    const std::optional<int> base = natural(text.front());
    if (!base) return std::nullopt;
    qsizetype taken = 0;
    const int shift = accidental(text.sliced(1), &taken);
    *length = 1 + taken;
    return movedBy(*base, shift);
}

// The words chord qualities are made of. Checked longest first where one begins another.
constexpr QLatin1String kQualityWords[] = {
    QLatin1String("maj"),  QLatin1String("Maj"), QLatin1String("min"), QLatin1String("dim"),
    QLatin1String("aug"),  QLatin1String("sus"), QLatin1String("add"), QLatin1String("alt"),
    QLatin1String("omit"), QLatin1String("no"),  QLatin1String("M"),   QLatin1String("m"),
};

// Whether a text is the rest of a chord after its root: a quality and extensions such as
// "m7b5", "maj7(#11)", "sus2/4", "6/9", "°7", "ø", "+". Words ("ridge" of "Bridge") are not.
bool isQuality(QStringView text) {
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t u = text[i].unicode();
        if ((u >= u'0' && u <= u'9') || u == u'#' || u == u'b' || u == u'+' || u == u'-' ||
            u == u'(' || u == u')' || u == u',' || u == u'/' || u == u'^' || u == u'*' ||
            u == u'\u266F' || u == u'\u266D' || u == u'\u00B0' || u == u'\u00F8' ||
            u == u'\u0394' || u == u'o' || u == u'h') {
            ++i;
            continue;
        }
        bool word = false;
        for (const QLatin1String w : kQualityWords) {
            if (text.sliced(i).startsWith(w)) {
                i += w.size();
                word = true;
                break;
            }
        }
        if (!word) return false;
    }
    return true;
}

// The conventional spelling of each major key, by pitch class: D♭, E♭, F♯, A♭, B♭.
constexpr bool kMajorFlat[12] = {true,  true,  false, true,  false, true,
                                 false, false, true,  false, true,  false};
// And of each minor key: C♯m, E♭m, F♯m, G♯m, B♭m.
constexpr bool kMinorFlat[12] = {true,  false, true,  true, false, true,
                                 false, true,  false, true, true,  false};

}  // namespace

int movedBy(int pitchClass, int semitones) {
    return ((pitchClass + semitones) % 12 + 12) % 12;
}

std::optional<Chord> parseChord(QStringView text) {
    qsizetype length = 0;
    const std::optional<int> root = note(text, &length);
    if (!root) return std::nullopt;
    QStringView rest = text.sliced(length);
    Chord chord;
    chord.root = *root;
    // The last slash names the bass when a note follows it alone ("6/9" is no bass).
    const qsizetype slash = rest.lastIndexOf(u'/');
    if (slash >= 0) {
        qsizetype bassLength = 0;
        const std::optional<int> bass = note(rest.sliced(slash + 1), &bassLength);
        if (bass && slash + 1 + bassLength == rest.size()) {
            chord.bass = *bass;
            rest = rest.first(slash);
        }
    }
    if (!isQuality(rest)) return std::nullopt;
    chord.quality = rest.toString();
    return chord;
}

QString noteName(int pitchClass, Spelling spelling, Accidentals accidentals) {
    static const char* const kSharps[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                            "F#", "G",  "G#", "A",  "A#", "B"};
    static const char* const kFlats[12] = {"C",  "Db", "D",  "Eb", "E",  "F",
                                           "Gb", "G",  "Ab", "A",  "Bb", "B"};
    QString name = QLatin1String(spelling == Spelling::Sharps ? kSharps[movedBy(pitchClass, 0)]
                                                              : kFlats[movedBy(pitchClass, 0)]);
    if (accidentals == Accidentals::Signs && name.size() == 2) {
        name[1] = name[1] == u'#' ? QChar(u'\u266F') : QChar(u'\u266D');
    }
    return name;
}

QString chordName(const Chord& chord, Spelling spelling, Accidentals accidentals) {
    QString name = noteName(chord.root, spelling, accidentals) + chord.quality;
    if (chord.bass) name += u'/' + noteName(*chord.bass, spelling, accidentals);
    return name;
}

std::optional<Key> parseKey(QStringView text) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    // A key may be written in lower case ("c#", "eb minor").
    QString upper = trimmed.toString();
    upper[0] = upper[0].toUpper();
    QStringView s(upper);
    qsizetype length = 0;
    const std::optional<int> tonic = note(s, &length);
    if (!tonic) return std::nullopt;
    const QStringView rest = s.sliced(length).trimmed();
    Key key{*tonic, false};
    if (rest.isEmpty() || rest.compare(u"major", Qt::CaseInsensitive) == 0 ||
        rest.compare(u"maj", Qt::CaseInsensitive) == 0) {
        return key;
    }
    if (rest == u"m" || rest.compare(u"min", Qt::CaseInsensitive) == 0 ||
        rest.compare(u"minor", Qt::CaseInsensitive) == 0 || rest == u"-") {
        key.minor = true;
        return key;
    }
    return std::nullopt;
}

Spelling spellingOf(const Key& key) {
    const bool flat = key.minor ? kMinorFlat[key.tonic] : kMajorFlat[key.tonic];
    return flat ? Spelling::Flats : Spelling::Sharps;
}

QString keyName(const Key& key, Accidentals accidentals) {
    return noteName(key.tonic, spellingOf(key), accidentals) +
           (key.minor ? QStringLiteral("m") : QString());
}

}  // namespace chart
