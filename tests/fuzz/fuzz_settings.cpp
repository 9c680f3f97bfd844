// Fuzz target: the stored preferences. The first byte picks how the rest is stored: as the text
// of the INI file the real store reads, as typed values of any kind under the nine keys, or as
// the JSON texts of the sources list. Whatever is stored, the loaded settings must be usable
// (a window of at least 800 x 600 at finite coordinates, sources with names) and must save and
// load back unchanged.

#include "session/settings.h"

#include <QHash>
#include <QTemporaryDir>
#include <QVariant>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

// Keeps each QVariant in memory with its exact type, so load can meet types that an INI file would
// have turned into text. The map is public so that the target can fill it without going through
// setValue.
class MapStore : public PreferenceStore {
public:
    std::optional<QVariant> value(const QString& key) const override {
        const auto it = values.constFind(key);
        // A missing key gives nullopt, while a key stored with an invalid QVariant gives an
        // optional that holds it. Load therefore meets both cases.
        if (it == values.cend()) return std::nullopt;
        return *it;
    }
    void setValue(const QString& key, const QVariant& value) override { values.insert(key, value); }

    QHash<QString, QVariant> values;
};

// The typed mode reads the input in this order, so moving or adding a key changes what an existing
// input means.
const QStringList kKeys = {QStringLiteral("timeBetween"),
                           QStringLiteral("startWithColors"),
                           QStringLiteral("resetNumbersPerSection"),
                           QStringLiteral("currentSource"),
                           QStringLiteral("sources"),
                           QStringLiteral("winX"),
                           QStringLiteral("winY"),
                           QStringLiteral("winWidth"),
                           QStringLiteral("winHeight")};

// Reads the input front to back; past its end every read gives zeros.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }

    // Copies the bytes in the machine's own order, so a double can take any bit pattern, NaN and
    // infinity included. The memcpy also avoids reading a T from an unaligned address.
    template <typename T>
    T raw() {
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& b : bytes) b = byte();
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    QString text() {
        const std::size_t length = std::min<std::size_t>(byte(), size_ - std::min(pos_, size_));
        const QString s =
            QString::fromUtf8(reinterpret_cast<const char*>(data_ + pos_), qsizetype(length));
        pos_ += length;
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// One byte picks the kind and the following bytes fill it: 27 % 12 is 3, so the next eight bytes
// become a quint64. Once the input has run out the pick is 0, an invalid QVariant.
QVariant typedValue(Reader& in, int depth = 0) {
    switch (in.byte() % 12) {
        case 0:
            return QVariant();
        case 1:
            return QVariant::fromValue(in.raw<qint64>());
        case 2:
            return QVariant::fromValue(in.raw<int>());
        case 3:
            return QVariant::fromValue(in.raw<quint64>());
        case 4:
            return QVariant::fromValue(in.raw<double>());
        case 5:
            return QVariant::fromValue(in.raw<float>());
        case 6:
            return QVariant(bool(in.byte() & 1));
        case 7:
            return QVariant(in.text());
        case 8: {
            QStringList list;
            for (int n = in.byte() % 8; n > 0; --n) list << in.text();
            return list;
        }
        case 9: {
            QVariantList list;
            // Lists at depth 0 and 1 may hold up to five values, and a list at depth 2 stays
            // empty. This bounds the recursion whatever the input says.
            if (depth < 2) {
                for (int n = in.byte() % 6; n > 0; --n) list << typedValue(in, depth + 1);
            }
            return list;
        }
        case 10:
            return QVariant(in.text().toUtf8());
        default:
            // Stores a number as text. Seventeen significant digits are enough for a finite double
            // to read back exactly.
            return QVariant(QStringLiteral("%1").arg(in.raw<double>(), 0, 'g', 17));
    }
}

void checkUsable(const Settings& s) {
    check(std::isfinite(s.winX) && std::isfinite(s.winY), "window position not finite");
    // The minimum below would let positive infinity through, so finiteness needs its own check.
    check(std::isfinite(s.winWidth) && std::isfinite(s.winHeight), "window size not finite");
    check(s.winWidth >= 800 && s.winHeight >= 600, "window below 800 x 600");
    for (const SourceEntry& entry : s.sources) check(!entry.name.isEmpty(), "nameless source");
}

// Saves a copy and loads it into fresh Settings, so a value that save leaves out comes back as the
// default and shows up unless it was the default already. The comparisons are exact, with no
// tolerance for rounding.
void checkRoundTrip(const Settings& loaded) {
    MapStore store;
    Settings saved = loaded;
    saved.save(store);
    Settings again;
    again.load(store);
    check(again.timeBetween == loaded.timeBetween, "timeBetween changed on save and load");
    check(again.startWithColors == loaded.startWithColors, "startWithColors changed");
    check(again.resetNumbersPerSection == loaded.resetNumbersPerSection,
          "resetNumbersPerSection changed");
    check(again.currentSource == loaded.currentSource, "currentSource changed");
    check(again.sources == loaded.sources, "sources changed on save and load");
    check(again.winX == loaded.winX && again.winY == loaded.winY, "window position changed");
    check(again.winWidth == loaded.winWidth && again.winHeight == loaded.winHeight,
          "window size changed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Settings settings;
    // The first byte is spent on the mode and not stored: 4 % 3 is 1, which gives typed values. An
    // input of one byte leaves an empty store text, not an error.
    const std::uint8_t mode = data[0] % 3;
    ++data;
    --size;
    if (mode == 0) {
        static QTemporaryDir folder;
        const QString path = folder.path() + QStringLiteral("/prefs.ini");
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the store");
        file.write(reinterpret_cast<const char*>(data), qint64(size));
        // Closing flushes the buffered bytes; the store opens the file by its path and would
        // otherwise miss them.
        file.close();
        const QSettingsPreferenceStore store(path);
        settings.load(store);
    } else if (mode == 1) {
        Reader in(data, size);
        MapStore store;
        for (const QString& key : kKeys) {
            // Each key takes one byte even when it is left out, and an odd byte stores it. The
            // bytes 1, 6, 1 store true under the first key; at the end of the input the zeros
            // leave the remaining keys missing.
            if (in.byte() & 1) store.values.insert(key, typedValue(in));
        }
        settings.load(store);
    } else {
        QStringList texts;
        // Splitting an empty input still gives one empty text, so the list under "sources" has at
        // least one element.
        for (const QByteArray& line :
             QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n')) {
            texts << QString::fromUtf8(line);
        }
        MapStore store;
        store.values.insert(QStringLiteral("sources"), texts);
        settings.load(store);
    }
    // Runs before the round trip because NaN never equals itself: a NaN coordinate would otherwise
    // be reported as a change on save and load.
    checkUsable(settings);
    checkRoundTrip(settings);
    return 0;
}
