// Writes a synthetic source folder for load measurements:
//   corvelle-bench-generate DIR N [SETLISTS]
// N song files with the usual directives and chorded lyrics, a few non-song files, and a
// "Setlists" folder with SETLISTS (default 100) setlists. The content depends only on the
// arguments, so two runs give the same folder.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <random>
#include <vector>

namespace {

const char* const kWords[] = {
    "love",  "night",  "road",   "heart", "river", "fire",   "rain",  "morning", "city",
    "dream", "summer", "train",  "light", "home",  "window", "ocean", "shadow",  "wind",
    "dance", "stone",  "silver", "wine",  "song",  "blue",   "gold",  "highway", "moon",
};
const char* const kChords[] = {"G", "C", "D", "Em", "Am", "F", "Bm7", "A", "E7", "Dsus4"};
const char* const kArtists[] = {"The Lanterns", "Mara Quill", "Northbound", "Odd Harbour",
                                "Sally Renn",   "Trio Vela",  "Copper Fox", "Winter Kids"};
const char* const kBooks[] = {"Rock", "Ballads", "Wedding", "Pub", "Jazz", "Encores"};
const char* const kColors[] = {"r", "g", "b", "y", "c", "p", "R", "orange"};
// ".cho" stands twice so that it is drawn two times in five, the others once in five.
const char* const kExtensions[] = {".cho", ".cho", ".pro", ".chopro", ".txt"};

// Every draw comes from one engine, so the order of the calls is part of the result: adding,
// removing or moving a single draw changes all the content that follows it.
class Generator {
public:
    explicit Generator(quint32 seed) : random_(seed) {}

    // Gives 0 to n - 1, so n must be at least 1. The engine's sequence is fixed by the C++
    // standard but the distribution's mapping is not, so another standard library may write a
    // different folder for the same arguments.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    // The size is deduced from the array, so a table above can grow without a change here, though
    // that shifts what is drawn.
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[below(int(N))];
    }

    QByteArray words(int count) {
        QByteArray out;
        for (int i = 0; i < count; ++i) {
            if (i) out += ' ';
            out += pick(kWords);
        }
        return out;
    }

    // Four to nine words, about one in three with a chord in brackets directly before it, as in
    // "[Am]river".
    QByteArray lyricLine() {
        QByteArray out;
        const int words = 4 + below(6);
        for (int i = 0; i < words; ++i) {
            if (i) out += ' ';
            if (below(3) == 0) out += '[' + QByteArray(pick(kChords)) + ']';
            out += pick(kWords);
        }
        return out;
    }

    QByteArray songText(const QByteArray& title, bool crlf, bool bom) {
        QList<QByteArray> lines;
        lines << "{title: " + title + "}";
        lines << "{artist: " + QByteArray(pick(kArtists)) + "}";
        lines << "{key: " + QByteArray(pick(kChords)) + "}";
        // below(k) is 0 once in k draws, so this directive is left out of about one song in ten,
        // and those below out of a quarter, a third and a half. Seconds run from 10 to 59 and so
        // need no padding.
        if (below(10)) {
            lines << "{duration: " + QByteArray::number(2 + below(5)) + ":" +
                         QByteArray::number(10 + below(50)) + "}";
        }
        if (below(4)) lines << "{tempo: " + QByteArray::number(60 + below(120)) + "}";
        if (below(3)) lines << "{energy: " + QByteArray::number(1 + below(5)) + "}";
        if (below(2)) lines << "{color: " + QByteArray(pick(kColors)) + "}";
        // No, one or two books; the same one can come up twice in a song.
        for (int b = below(3); b > 0; --b) lines << "{book: " + QByteArray(pick(kBooks)) + "}";
        lines << "";
        const int verses = 2 + below(3);
        for (int v = 0; v < verses; ++v) {
            lines << "{comment: Verse " + QByteArray::number(v + 1) + "}";
            for (int l = 0; l < 4; ++l) lines << lyricLine();
            lines << "";
            // The first verse always gets a chorus, and without a draw, since the second condition
            // is then not evaluated. Later verses get one about half the time.
            if (v == 0 || below(2)) {
                lines << "{start_of_chorus}";
                for (int l = 0; l < 4; ++l) lines << lyricLine();
                lines << "{end_of_chorus}"
                      << "";
            }
        }
        QByteArray text = bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        text += lines.join(crlf ? "\r\n" : "\n");
        // join() puts line ends only between the lines, so the last one is added here in the same
        // style.
        text += crlf ? "\r\n" : "\n";
        return text;
    }

private:
    std::mt19937 random_;
};

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as a failure like a failed open. Truncating lets a second run into the
    // same folder replace longer files completely.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DIR N [SETLISTS]\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const int songs = QByteArray(argv[2]).toInt();
    const int setlists = argc > 3 ? QByteArray(argv[3]).toInt() : 100;
    // Text that is not a number reads as 0: refused for N, but taken as no setlists for SETLISTS.
    // Making the subfolder also makes DIR itself, and succeeds when both exist.
    if (songs < 1 || setlists < 0 || !QDir().mkpath(dir + QStringLiteral("/Setlists"))) {
        std::fprintf(stderr, "usage: %s DIR N [SETLISTS]\n", argv[0]);
        return 2;
    }

    // The song count is part of the seed, so folders of different sizes differ from the first draw
    // on. SETLISTS is not, so changing it leaves the songs as they were.
    Generator gen(20240611u + quint32(songs));
    std::vector<QString> baseNames;
    baseNames.reserve(songs);
    for (int i = 0; i < songs; ++i) {
        const QByteArray title = gen.words(1 + gen.below(3));
        // The padded index keeps file names apart when the same words are drawn again: song 42
        // ends in "00042". The title inside the file carries the plain "42" and keeps its small
        // first letter.
        QString base = QString::fromUtf8(title) + QStringLiteral(" %1").arg(i, 5, 10, QChar(u'0'));
        base[0] = base[0].toUpper();
        // Some names arrive decomposed, the way some file systems hand them out.
        if (i % 50 == 7) base.prepend(QStringLiteral("Cafe\u0301 "));
        const QString file = base + QLatin1String(gen.pick(kExtensions));
        // Songs 3, 23, 43 and so on get CRLF line ends, songs 5, 30, 55 and so on a byte order
        // mark. No song gets both, as the first indexes leave 3 when divided by 5 and the second
        // leave 0.
        if (!writeFile(dir + u'/' + file, gen.songText(title + " " + QByteArray::number(i),
                                                       i % 20 == 3, i % 25 == 5))) {
            return 1;
        }
        // Setlists name songs without extension and in composed form. For song 7 the name on file
        // was written with a separate accent, so the two match only after normalization.
        baseNames.push_back(base.normalized(QString::NormalizationForm_C));
    }
    // Files a real song folder collects besides songs.
    for (int i = 0; i < songs / 50 + 1; ++i) {
        // One of each for every 50 songs and one more, so even the smallest folder has both: 2000
        // songs give 41 notes and 41 covers.
        if (!writeFile(dir + QStringLiteral("/notes-%1.md").arg(i), "# notes\n" + gen.words(30)) ||
            !writeFile(dir + QStringLiteral("/cover-%1.jpg").arg(i), QByteArray(2048, '\xFF'))) {
            return 1;
        }
    }

    for (int s = 0; s < setlists; ++s) {
        QByteArray text;
        const int sets = 1 + gen.below(3);
        for (int set = 0; set < sets; ++set) {
            text += "--- Set " + QByteArray::number(set + 1) + " ---\n";
            if (gen.below(2)) text += "/" + gen.words(5) + "\n/" + gen.words(3) + "\n";
            const int count = 6 + gen.below(8);
            for (int k = 0; k < count; ++k) {
                // Drawn from all songs each time, so a song may appear more than once in a
                // setlist. A set has 6 to 13 of them.
                text += baseNames[gen.below(songs)].toUtf8() + "\n";
                if (gen.below(8) == 0) text += "- Tune to drop D -\n/slowly\n";
            }
        }
        text += "- Thank the crew -\n";
        if (!writeFile(dir + QStringLiteral("/Setlists/Gig %1.txt").arg(s, 3, 10, QChar(u'0')),
                       text)) {
            return 1;
        }
    }
    if (!writeFile(dir + QStringLiteral("/Setlists/output.html"), "<html><p>old page")) return 1;
    return 0;
}
