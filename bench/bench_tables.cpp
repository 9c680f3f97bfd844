// Times the table work behind the main window's most frequent actions on a large library:
// a header sort, switching the song table to a book and back, adding 100 songs to the
// setlist, and each keystroke of a search. Each should fit into one frame (16 ms).
//
//   corvelle-bench-tables [DIR]
//
// With DIR, the songs of that folder are used (its books too); without, a library of 10,000
// songs is generated in memory. Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "bench_support.h"
#include "session/session.h"
#include "startup/qt_platform.h"
#include "style/style.h"
#include "tables/song_tables.h"
#include "workspace/workspace.h"
#include "workspace/workspace_set_up.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

constexpr int kRuns = 15;
constexpr int kGeneratedSongs = 10000;

// Titles and artists of realistic length and variety; artists repeat as they do in real
// libraries. Every tenth song also goes into the book "X".
void generateLibrary(Source& source) {
    static const char* const words[] = {
        "Love", "Night",   "Blue",    "River", "Heart",    "Moon",    "Road",  "Summer",
        "Rain", "Fire",    "Dancing", "Home",  "Midnight", "Golden",  "Train", "Whisky",
        "Girl", "Morning", "Lonely",  "Angel", "Highway",  "Thunder", "Sweet", "Wild"};
    QRandomGenerator random(42);
    const auto word = [&] { return QString::fromLatin1(words[random.bounded(24)]); };
    QStringList artists;
    for (int i = 0; i < 800; ++i) {
        artists << QStringLiteral("The %1 %2s").arg(word(), word());
    }
    const QStringList colors{"", "", "", "r", "g", "b", "y", "c", "p"};

    auto book = std::make_shared<Setlist>();
    book->name = QStringLiteral("X");
    QList<SetlistItemPtr>& all = source.allSongs->items;
    for (int i = 0; i < kGeneratedSongs; ++i) {
        QString title = word();
        for (int w = random.bounded(1, 6); w > 0; --w) title += QLatin1Char(' ') + word();
        title += QStringLiteral(" %1").arg(i);
        auto song = SetlistItem::song(
            QStringLiteral("song%1.cho").arg(i), title, artists[random.bounded(artists.size())],
            colors[random.bounded(colors.size())], random.bounded(120, 420), random.bounded(0, 10),
            random.bounded(0, 180));
        all.append(song);
        if (i % 10 == 0) book->items.append(song);
    }
    const auto byTitle = [](const SetlistItemPtr& a, const SetlistItemPtr& b) {
        return a->title < b->title;
    };
    std::stable_sort(all.begin(), all.end(), byTitle);
    std::stable_sort(book->items.begin(), book->items.end(), byTitle);
    source.books.append(book);
}

QString format(const char* operation, bench::Timing t) {
    return QStringLiteral("%1: %2 ms (CPU %3 ms)")
        .arg(QLatin1String(operation), QString::number(t.wall, 'f', 2),
             QString::number(t.cpu, 'f', 2));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    style::loadFonts();
    QTextStream out(stdout);

    Session session{PlatformServices()};
    DesktopUrlLauncher launcher;  // never asked: nothing is printed
    Workspace workspace(session, launcher);

    // Loaded the way the window loads a source, on the load's thread, so that what is made of a
    // library there is made here too.
    // The generated library is given a folder of its own, empty, for the folder watch.
    QTemporaryDir empty;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : empty.path();
    if (argc <= 1) {
        session.setScanner([](const QString& path) {
            LoadedLibrary loaded;
            loaded.status = 0;
            loaded.folder = FolderState::listed;
            loaded.path = path;
            generateLibrary(loaded.source);
            return loaded;
        });
    }
    session.settings.sources = {SourceEntry{QStringLiteral("Bench"), folder}};
    QEventLoop loading;
    int status = -1;
    QObject::connect(&session, &Session::sourceLoaded, &loading, [&](const QString&, int loaded) {
        status = loaded;
        loading.quit();
    });
    QElapsedTimer loadTimer;
    loadTimer.start();
    session.startLoadSource(QStringLiteral("Bench"), LoadReading::everyFile);
    loading.exec();
    const double loadMs = bench::msSince(loadTimer);
    if (status != 0) {
        out << "Cannot read the folder " << folder << Qt::endl;
        return 1;
    }
    const QStringList books = session.library.getBookNames();
    const QString book = books.isEmpty() ? QString() : books.first();
    workspace.showAllSongs();

    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* songs = new SongTable(TableKind::songs, workspace, session);
    auto* setlist = new SongTable(TableKind::setlist, workspace, session);
    layout->addWidget(songs);
    layout->addWidget(setlist);
    window.resize(1280, 800);
    window.show();
    songs->calcWidths();
    songs->refresh();
    app.processEvents();

    out << "songs: " << workspace.songRows().size() << ", book \"" << book
        << "\": " << session.getBook(book)->items.size() << "; median of " << kRuns << " runs"
        << Qt::endl;
    out << QStringLiteral("load on the load's thread, until installed: %1 ms")
               .arg(QString::number(loadMs, 'f', 1))
        << Qt::endl;

    const Sort sorts[] = {Sort::title, Sort::artist, Sort::tempo, Sort::energy};
    const bench::Timing sort = bench::measure(
        kRuns, [](int) {},
        [&](int run) {
            workspace.sortSongs(sorts[run % 4]);
            songs->refresh();
            bench::nextFrame();
        });
    out << format("header sort", sort) << Qt::endl;

    const bench::Timing toBook = bench::measure(
        kRuns,
        [&](int) {
            workspace.showList(SongList::allSongs());
            songs->refresh();
        },
        [&](int) {
            workspace.showList(SongList::book(book));
            songs->refresh();
            songs->calcWidths();
            bench::nextFrame();
        });
    out << format("switch to a book", toBook) << Qt::endl;

    const bench::Timing toAll = bench::measure(
        kRuns,
        [&](int) {
            workspace.showList(SongList::book(book));
            songs->refresh();
        },
        [&](int) {
            workspace.showList(SongList::allSongs());
            songs->refresh();
            songs->calcWidths();
            bench::nextFrame();
        });
    out << format("switch back to all songs", toAll) << Qt::endl;

    const int step = std::max<qsizetype>(1, workspace.songRows().size() / 100);
    const bench::Timing add = bench::measure(
        kRuns,
        [&](int) {
            WorkspaceSetUp::setlistRows(workspace).clear();
            workspace.unselectAllSongs();
            workspace.checkUsed();
            setlist->refresh();
        },
        [&](int) {
            for (int i = 0, n = 0; i < workspace.songRows().size() && n < 100; i += step, ++n) {
                workspace.selectSong(i);
            }
            workspace.addSelectedToList();  // marks the used songs itself
            songs->refresh();
            setlist->refresh();
            setlist->calcWidths();
            bench::nextFrame();
        });
    out << format("add 100 selected songs", add) << Qt::endl;

    const bench::Timing measureAll = bench::measure(
        kRuns, [](int) {}, [&](int) { songs->calcWidths(); });
    out << format("measure the song table's columns", measureAll) << Qt::endl;

    // Every keystroke of a few real searches, typed and then taken back letter by letter: the
    // rows filtered again and the table redrawn. The first keystroke of a library also folds
    // every text once; the median is of all keystrokes together.
    workspace.showList(SongList::allSongs());
    songs->refresh();
    bench::nextFrame();
    const QStringList queries{QStringLiteral("midnight train"), QStringLiteral("golden"),
                              QStringLiteral("wild heart 12"), QStringLiteral("the love")};
    std::vector<double> wall;
    std::vector<double> cpu;
    const auto keystroke = [&](const QString& query) {
        QElapsedTimer timer;
        const double cpuStart = bench::threadCpuMs();
        timer.start();
        workspace.setSongQuery(query);
        songs->refresh();
        bench::nextFrame();
        wall.push_back(bench::msSince(timer));
        cpu.push_back(bench::threadCpuMs() - cpuStart);
    };
    for (const QString& query : queries) {
        for (qsizetype length = 1; length <= query.size(); ++length) keystroke(query.left(length));
        for (qsizetype length = query.size() - 1; length >= 0; --length) {
            keystroke(query.left(length));
        }
    }
    out << QStringLiteral("filter %1 ms (CPU %2 ms; median of %3 keystrokes)")
               .arg(QString::number(bench::median(wall), 'f', 2),
                    QString::number(bench::median(cpu), 'f', 2))
               .arg(wall.size())
        << Qt::endl;
    return 0;
}
