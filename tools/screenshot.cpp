// Renders the main window over the sample library into the picture the README shows:
//   QT_QPA_PLATFORM=offscreen corvelle-screenshot [LIBRARY [PICTURE]]
// LIBRARY defaults to examples/library and PICTURE to docs/screenshot.png of the source tree.
// The window is the real one, started the way the program starts it, with the preferences in a
// temporary file; the library is copied to a temporary folder first, so the setlist saved for the
// picture never lands in the sample.

#include "main_screen/main_screen.h"
#include "platform/service_locator.h"
#include "session/session.h"
#include "setlists/clock_times.h"
#include "startup/qt_platform.h"
#include "startup/startup.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QLocale>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

const QString kSetlistName = QStringLiteral("Friday at the Anchor");

bool copyFolder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target)) return false;
    }
    return true;
}

// Selects the song-table rows with these titles and adds them, the way RETURN does.
void addSongs(MainScreen& page, const QStringList& titles) {
    Workspace& workspace = page.workspace();
    workspace.unselectAllSongs();
    for (const QString& title : titles) {
        for (int i = 0; i < workspace.songRows().size(); ++i) {
            if (workspace.songRows()[i].item->title == title) workspace.selectSong(i);
        }
    }
    page.addSelectedToList();
}

void addNonSong(MainScreen& page, const QString& title, bool isDivider) {
    page.workspace().addNonSong(int(page.workspace().setlistRows().size()), title, QString(),
                                isDivider);
    page.measureSetlistColumns();
    page.redraw();
}

int render(const QString& library, const QString& picture) {
    QTextStream err(stderr);
    QTemporaryDir work;
    const QString copy = work.filePath(QStringLiteral("Sample songs"));
    if (!work.isValid() || !copyFolder(library, copy)) {
        err << "Cannot copy the library " << library << Qt::endl;
        return 1;
    }

    QSettingsPreferenceStore preferences(work.filePath(QStringLiteral("Corvelle.ini")));
    BuildAppInfo appInfo;
    DesktopUrlLauncher launcher;  // the picture opens nothing
    const PlatformServices platform{&preferences, &appInfo, nullptr, &launcher, nullptr};
    setupServices(platform);
    auto& session = ServiceLocator::instance().get<Session>();
    session.initGlobals();
    session.settings.sources = {SourceEntry{QStringLiteral("Sample songs"), copy}};
    session.settings.currentSource = QStringLiteral("Sample songs");
    session.settings.showSetShape = true;
    session.settings.showKeyColumn = true;
    session.settings.showChart = true;

    QMainWindow window;
    Application::build(window);
    auto* page = qobject_cast<MainScreen*>(window.centralWidget());
    // The same picture on every machine: clock readings in one form, whatever the region here.
    clock_times::setClockLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    window.resize(1400, 820);
    // Away from the window, so no button is drawn as hovered.
    QCursor::setPos(window.geometry().bottomRight() + QPoint(400, 400));
    QEventLoop loading;
    QObject::connect(page, &MainScreen::loadFinished, &loading, &QEventLoop::quit);
    window.show();
    loading.exec();

    addNonSong(*page, QStringLiteral("Set 1"), true);
    addSongs(*page, {QStringLiteral("Drunken Sailor"), QStringLiteral("Leave Her, Johnny"),
                     QStringLiteral("Shenandoah")});
    addNonSong(*page, QStringLiteral("Tune guitar"), false);
    addSongs(*page, {QStringLiteral("Red River Valley"), QStringLiteral("Danny Boy")});
    addNonSong(*page, QStringLiteral("Set 2"), true);
    addSongs(*page, {QStringLiteral("Scarborough Fair"), QStringLiteral("Greensleeves"),
                     QStringLiteral("The Parting Glass")});
    page->workspace().setStartTime(20 * 60 + 30);
    if (page->workspace().saveSetlist(kSetlistName) != 0) {
        err << "Cannot save the setlist in " << copy << Qt::endl;
        return 1;
    }
    // One song picked in the table, as if about to be added.
    for (int i = 0; i < page->workspace().songRows().size(); ++i) {
        if (page->workspace().songRows()[i].item->title == QLatin1String("The Water Is Wide")) {
            page->onSongClick(i, QPoint(), Qt::NoModifier);
        }
    }
    QCoreApplication::processEvents();

    if (!QDir().mkpath(QFileInfo(picture).path()) || !window.grab().save(picture)) {
        err << "Cannot write " << picture << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "Wrote " << picture << Qt::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString library =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(CORVELLE_SAMPLE_LIBRARY);
    const QString picture =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(CORVELLE_SCREENSHOT_FILE);
    const int status = render(library, picture);
    // The data manager is a QObject that may still wait for its loader; it goes while the
    // application exists.
    ServiceLocator::instance().reset();
    return status;
}
