#pragma once

// The main window as the program builds it, over one folder as its only source, for the
// benchmarks that measure the real window: preferences in memory, nothing ever printed.

#include "startup/qt_platform.h"
#include "style/style.h"
#include "main_screen/main_screen.h"
#include "session/session.h"
#include "support/test_support.h"

#include <memory>

struct BenchWindow {
    MemoryPreferenceStore store;
    BuildAppInfo appInfo;
    DesktopUrlLauncher launcher;  // never asked: nothing is printed
    const PlatformServices platform{&store, &appInfo, nullptr, &launcher, nullptr};
    std::unique_ptr<GlobalDataManager> gdm;
    std::unique_ptr<HomePageManager> hpm;
    std::unique_ptr<MyHomePage> page;

    explicit BenchWindow(const QString& folder) {
        style::loadFonts();
        gdm = std::make_unique<GlobalDataManager>(platform);
        gdm->initGlobals();
        gdm->settings.sources = {SourceEntry{QStringLiteral("Bench"), folder}};
        gdm->settings.currentSource = QStringLiteral("Bench");
        hpm = std::make_unique<HomePageManager>(*gdm, launcher);
        page = std::make_unique<MyHomePage>(*hpm, *gdm, platform);
        page->resize(1280, 800);
    }
    ~BenchWindow() {
        page.reset();
        hpm.reset();
    }
};
