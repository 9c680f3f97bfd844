// Runs a fuzz target without libFuzzer, for the sanitizer build of the test command:
//   <replay> [SEEDS_DIR DICTIONARY COUNT]   (the build gives the defaults)
// The target reads every file of SEEDS_DIR, then COUNT inputs built from the dictionary's
// tokens, pieces of the seeds and random bytes, then a few very long lines. The inputs depend
// only on the arguments, so a failure repeats: run it again with CORVELLE_FUZZ_KEEP=1 in the
// environment and each input is written to fuzz-replay-input.bin before the target runs it, so
// the failing one is left there.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cstdint>
#include <cstdio>
#include <random>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The tokens of a libFuzzer dictionary: one quoted text a line, with \\, \" and \xNN escapes.
QList<QByteArray> tokens(const QString& path) {
    QList<QByteArray> found;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return found;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype first = line.indexOf('"');
        const qsizetype last = line.lastIndexOf('"');
        if (line.startsWith('#') || first < 0 || last <= first) continue;
        QByteArray token;
        for (qsizetype i = first + 1; i < last; ++i) {
            if (line[i] == '\\' && i + 1 < last && line[i + 1] == 'x' && i + 3 < last) {
                token += char(line.mid(i + 2, 2).toInt(nullptr, 16));
                i += 3;
            } else if (line[i] == '\\' && i + 1 < last) {
                token += line[++i];
            } else {
                token += line[i];
            }
        }
        found << token;
    }
    return found;
}

const bool kKeepInputs = qEnvironmentVariableIsSet("CORVELLE_FUZZ_KEEP");

void run(const QByteArray& input) {
    if (kKeepInputs) {
        QFile kept(QStringLiteral("fuzz-replay-input.bin"));
        if (kept.open(QIODevice::WriteOnly | QIODevice::Truncate)) kept.write(input);
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.constData()),
                           std::size_t(input.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 1 && argc != 4) {
        std::fprintf(stderr, "usage: %s [SEEDS_DIR DICTIONARY COUNT]\n", argv[0]);
        return 2;
    }
    const char* const seedsDir = argc > 1 ? argv[1] : CORVELLE_FUZZ_SEEDS;
    const char* const dictionaryPath = argc > 1 ? argv[2] : CORVELLE_FUZZ_DICTIONARY;
    const char* const countText = argc > 1 ? argv[3] : CORVELLE_FUZZ_COUNT;
    QList<QByteArray> seeds;
    const QDir dir(QString::fromLocal8Bit(seedsDir));
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly)) seeds << file.readAll();
    }
    const QList<QByteArray> dictionary = tokens(QString::fromLocal8Bit(dictionaryPath));
    const int count = QByteArray(countText).toInt();
    if (seeds.isEmpty() || dictionary.isEmpty() || count < 1) {
        std::fprintf(stderr, "no seeds, no dictionary or no count\n");
        return 2;
    }
    for (const QByteArray& seed : seeds) run(seed);

    std::mt19937 random(20261216);
    const auto below = [&random](qsizetype n) {
        return qsizetype(std::uniform_int_distribution<qint64>(0, n - 1)(random));
    };
    for (int i = 0; i < count; ++i) {
        QByteArray input;
        for (qsizetype pieces = 1 + below(48); pieces > 0; --pieces) {
            switch (below(4)) {
                case 0: {
                    const QByteArray& seed = seeds[below(seeds.size())];
                    const qsizetype from = below(seed.size() + 1);
                    input += seed.mid(from, below(80));
                    break;
                }
                case 1:
                    for (qsizetype b = 1 + below(6); b > 0; --b) input += char(below(256));
                    break;
                default:
                    input += dictionary[below(dictionary.size())];
            }
        }
        run(input);
    }
    for (const QByteArray& token : dictionary) run(token.repeated(20000 / (token.size() + 1)));
    std::printf("%lld inputs\n", static_cast<long long>(seeds.size() + count + dictionary.size()));
    return 0;
}
