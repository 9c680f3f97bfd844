#include "startup/startup.h"

#include "library/source_folder.h"
#include "main_screen/main_screen.h"
#include "platform/service_locator.h"
#include "session/command_line.h"
#include "session/session.h"
#include "session/window_placement.h"
#include "setlists/clock_times.h"
#include "startup/qt_platform.h"
#include "style/style.h"
#include "workspace/song_order.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QMainWindow>
#include <QPalette>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kMinWidth = 800;
constexpr int kMinHeight = 600;

// The platform services live as long as the process: the singletons keep pointers to them and
// are themselves only released at exit, after this holder's construction order says so.
struct PlatformHolder {
    std::unique_ptr<QSettingsPreferenceStore> preferences;
    std::unique_ptr<BuildAppInfo> appInfo;
    std::unique_ptr<QtWindowService> window;
    std::unique_ptr<DesktopUrlLauncher> urlLauncher;
    std::unique_ptr<DialogFolderChooser> folderChooser;
    std::unique_ptr<StandardKnownFolders> folders;

    PlatformServices services() const {
        return PlatformServices{preferences.get(), appInfo.get(),       window.get(),
                                urlLauncher.get(), folderChooser.get(), folders.get()};
    }
};

PlatformHolder& platformHolder() {
    static PlatformHolder holder;
    return holder;
}

// A light palette built around Material blue, the seed colour of the application's theme.
QPalette seededPalette() {
    const QColor seed(0x21, 0x96, 0xF3);  // blue 500
    const QColor surface(0xFD, 0xFC, 0xFF);
    const QColor onSurface(0x1A, 0x1C, 0x1E);
    QPalette palette;
    palette.setColor(QPalette::Window, surface);
    palette.setColor(QPalette::WindowText, onSurface);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xF0, 0xF4, 0xFA));
    palette.setColor(QPalette::Text, onSurface);
    palette.setColor(QPalette::PlaceholderText, QColor(0x74, 0x77, 0x7F));
    palette.setColor(QPalette::Button, QColor(0xEE, 0xF2, 0xF9));
    palette.setColor(QPalette::ButtonText, onSurface);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, seed);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x00, 0x5F, 0xAF));
    palette.setColor(QPalette::LinkVisited, QColor(0x00, 0x5F, 0xAF));
    palette.setColor(QPalette::ToolTipBase, QColor(0x2E, 0x31, 0x35));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor(0xE3, 0xE8, 0xF0));
    palette.setColor(QPalette::Mid, QColor(0xC4, 0xC6, 0xCF));
    palette.setColor(QPalette::Dark, QColor(0x8E, 0x90, 0x99));
    palette.setColor(QPalette::Shadow, QColor(0x00, 0x00, 0x00, 0x60));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x1A, 0x1C, 0x1E, 0x61));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x1A, 0x1C, 0x1E, 0x61));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x1A, 0x1C, 0x1E, 0x61));
    return palette;
}

// Moves the stored geometry onto the screens attached now (the settings have already brought
// every value into the integer range).
void placeOnScreens(Settings& settings) {
    QList<QRect> available;
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        available << primary->availableGeometry();
    }
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen()) available << screen->availableGeometry();
    }
    const QRect stored(QPoint(int(settings.winX), int(settings.winY)),
                       QSize(int(settings.winWidth), int(settings.winHeight)));
    // A first start fills most of the screen: the smallest size shows few titles whole.
    const QRect placed =
        !settings.winStored && !available.isEmpty()
            ? window_placement::firstFrame(available.first(), QSize(kMinWidth, kMinHeight))
            : window_placement::placeOnScreens(stored, available, QSize(kMinWidth, kMinHeight));
    if (placed == stored) return;
    settings.winX = placed.x();
    settings.winY = placed.y();
    settings.winWidth = placed.width();
    settings.winHeight = placed.height();
}

}  // namespace

void Application::build(QMainWindow& window) {
    window.setWindowTitle(QStringLiteral("Corvelle"));
    // Title bars, task bars and window switchers show the logo; every dialog inherits it.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/pictures/brantor_256.png")));
    QApplication::setPalette(seededPalette());
    style::loadFonts();
    QApplication::setFont(style::bodyFont());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    clock_times::setClockLocale(QLocale::system());
    song_order::setTextLocale(QLocale::system());

    ServiceLocator& registry = ServiceLocator::instance();
    auto& session = registry.get<Session>();
    auto& workspace = registry.get<Workspace>();
    window.setCentralWidget(new MainScreen(workspace, session, session.platform(), &window));
}

namespace corvelle {

void main(QMainWindow& window, const QString& folder) {
    QCoreApplication::setOrganizationName(QStringLiteral("Corvelle"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvelle"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVELLE_VERSION));

    PlatformHolder& holder = platformHolder();
    if (!holder.preferences) {
        holder.preferences = std::make_unique<QSettingsPreferenceStore>();
        holder.appInfo = std::make_unique<BuildAppInfo>();
        holder.window = std::make_unique<QtWindowService>(window);
        holder.urlLauncher = std::make_unique<DesktopUrlLauncher>();
        holder.folderChooser = std::make_unique<DialogFolderChooser>();
        holder.folders = std::make_unique<StandardKnownFolders>();
    }
    const PlatformServices platform = holder.services();

    setupServices(platform);
    auto& session = ServiceLocator::instance().get<Session>();
    session.initGlobals();
    if (!folder.isEmpty()) {
        // Loaded by the home screen like any current source, and saved once it is in.
        session.settings.currentSource = session.addFolderSource(folder, folderSourceName(folder));
    }

    WindowService& windowService = *platform.window;
    windowService.ensureInitialized();
    placeOnScreens(session.settings);
    windowService.setPosition(QPointF(session.settings.winX, session.settings.winY));
    windowService.setSize(QSizeF(session.settings.winWidth, session.settings.winHeight));
    windowService.setMinimumSize(QSizeF(kMinWidth, kMinHeight));
    windowService.waitUntilReadyToShow([&windowService, maximized = session.settings.winMaximized] {
        maximized ? windowService.showMaximized() : windowService.show();
        windowService.focus();
    });

    Application::build(window);
}

void openHandedOver(QMainWindow& window, const QStringList& arguments) {
    const CommandLine commandLine = parseCommandLine(arguments);
    auto* page = window.findChild<MainScreen*>();
    if (page && commandLine.action == CommandLine::Action::run && !commandLine.folder.isEmpty()) {
        Session& session = page->session();
        const QString name =
            session.addFolderSource(commandLine.folder, folderSourceName(commandLine.folder));
        session.saveSettings();
        page->switchSource(name);
    }
    if (window.isMinimized()) window.showNormal();
    window.raise();
    window.activateWindow();
}

int exec(const QMainWindow& window) {
    const int status = QApplication::exec();
    if (!window.isVisible()) {
        // Tearing down the rest one piece at a time (the watches on every song file, a scan of
        // a slow folder still running, thread pools) would only keep the program alive for a
        // second or two after its window has gone; the system takes it all back at once.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

}  // namespace corvelle
