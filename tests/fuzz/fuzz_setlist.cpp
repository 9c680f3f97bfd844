// Fuzz target: the setlist reader, through a real load. The input is written as a setlist file
// (and as one more song file) beside a small library whose file names share prefixes; the load
// must give well-formed entries, and the text the writer makes of the setlist must read back to
// the same entries.

#include "library/library.h"
#include "setlists/setlist_file.h"
#include "setlists/setlist_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Aborts rather than returning a result, because a fuzz target reports a failure by crashing.
// Unlike assert, it still works when NDEBUG is defined.
void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

// Truncating keeps the tail of a longer earlier input out of the file. The QFile closes on return,
// so the bytes are written out before a scan reads them.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the fixture");
    file.write(bytes);
}

// The function statics are set up once, folder before filled, so the songs written here stay the
// same from input to input.
QString libraryFolder() {
    static QTemporaryDir folder;
    static const bool filled = [] {
        check(folder.isValid(), "no temporary folder");
        const QDir dir(folder.path());
        dir.mkdir(QStringLiteral("Setlists"));
        // Angie and Brown each begin a longer file name, the Twin files differ only in extension,
        // and two names start with dashes.
        const struct {
            const char* name;
            const char* text;
        } songs[] = {
            {"Angie.pro", "{title: Angie}\n"},       {"Angie (live).cho", "{title: Acoustic}\n"},
            {"Brown Sugar.cho", "{title: Sugar}\n"}, {"Brown.txt", "{title: Zebra}\n"},
            {"Twin.cho", "{title: Twin B}\n"},       {"Twin.pro", "{title: Twin A}\n"},
            {"- Dash -.cho", "{title: Dash}\n"},     {"--- Set ---.cho", "{title: Set}\n"},
        };
        for (const auto& song : songs) {
            write(dir.filePath(QString::fromUtf8(song.name)), song.text);
        }
        return true;
    }();
    (void)filled;
    return folder.path();
}

// For a song only the pointer is set; for other items it is null. It owns nothing, so an Entry
// with a song may be used only while the LoadedLibrary it came from is alive.
struct Entry {
    bool isDivider;
    bool isInstruction;
    QString title;
    QString comment;
    const SetlistItem* song;
    bool operator==(const Entry&) const = default;
};

// The entries of the setlist "Gig", songs by identity, after checking their shape.
QList<Entry> entriesOf(const LoadedLibrary& library) {
    QList<Entry> entries;
    for (const SetlistPtr& setlist : library.source.setlists) {
        if (setlist->name != QLatin1String("Gig")) continue;
        for (const SetlistItemPtr& item : setlist->items) {
            check(!(item->isDivider && item->isInstruction), "divider and instruction at once");
            if (item->isSong()) {
                check(library.source.allSongs->items.contains(item), "song not in the library");
                entries.append({false, false, {}, {}, item.get()});
                continue;
            }
            check(!item->title.contains(u'\n') && !item->title.contains(u'\r'),
                  "line break in a title");
            // An empty comment and "a\n" pass, but "a\nb" fails: the last line needs its line feed
            // too.
            check(item->comment.isEmpty() || item->comment.endsWith(u'\n'),
                  "comment line without its line feed");
            entries.append(
                {item->isDivider, item->isInstruction, item->title, item->comment, nullptr});
        }
    }
    return entries;
}

// Songs are compared by file name across two loads (each load makes new records).
QStringList describe(const QList<Entry>& entries) {
    QStringList out;
    for (const Entry& e : entries) {
        // Title and comment go in through one arg call, which fills both places at once, so a
        // title holding "%4" stays as it is; chained calls would put the comment into it. A
        // divider titled Break without a comment gives "D- [Break] {}".
        out << (e.song ? QStringLiteral("song ") + e.song->fileName
                       : QStringLiteral("%1%2 [%3] {%4}")
                             .arg(e.isDivider ? u'D' : u'-')
                             .arg(e.isInstruction ? u'I' : u'-')
                             .arg(e.title, e.comment));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString folder = libraryFolder();
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString setlistPath = folder + QStringLiteral("/Setlists/Gig.txt");
    write(setlistPath, input);
    // This song stays unchanged for the second scan, so only the setlist text differs between the
    // two loads.
    write(folder + QStringLiteral("/Fuzz.cho"), input);

    const LoadedLibrary first = Library::scanSource(folder);
    check(first.status == 0, "load failed");
    const QList<Entry> entries = entriesOf(first);
    if (entries.isEmpty()) return 0;

    Setlist gig;
    gig.name = QStringLiteral("Gig");
    for (const SetlistPtr& setlist : first.source.setlists) {
        if (setlist->name == gig.name) gig.items = setlist->items;
    }
    // Overwrites the fuzzed setlist, so the second scan reads the writer's text. The first library
    // must stay alive until its entries are described below, since they point into it.
    write(setlistPath, setlist_file::text(gig).toUtf8());
    const LoadedLibrary second = Library::scanSource(folder);
    const QStringList before = describe(entries);
    const QStringList after = describe(entriesOf(second));
    if (before != after) {
        std::fprintf(stderr, "read back differently:\n%s\n---- became ----\n%s\n",
                     qPrintable(before.join(u'\n')), qPrintable(after.join(u'\n')));
        std::abort();
    }
    return 0;
}
