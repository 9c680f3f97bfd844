// The stage view's door in the main window: F11, the Stage button and the drawer open it on the
// screen the performer picks; leaving it puts the selection on the song it showed last.

#include "main_screen/main_screen.h"
#include "stage/stage_run.h"
#include "stage/stage_view.h"
#include "tables/song_tables.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QScreen>
#include <QShortcut>
#include <QTableView>

void MainScreen::buildStageSide() {
    auto* open = new QShortcut(QKeySequence(Qt::Key_F11), this);
    open->setContext(Qt::WidgetWithChildrenShortcut);
    connect(open, &QShortcut::activated, this, [this] { openStageView(); });
}

StageView* MainScreen::stageView() const {
    return stageView_;
}

void MainScreen::openStageView() {
    if (stageView_) {
        stageView_->raise();
        stageView_->activateWindow();
        return;
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    QStringList names;
    for (const QScreen* screen : screens) names << screen->name();
    Settings& settings = session_.settings;
    int chosen = stage::chosenScreen(names, settings.stageScreen, int(screens.indexOf(screen())));
    if (chosen < 0) return;
    // A stand with several screens: the performer says which, the last choice offered first.
    if (screens.size() > 1) {
        bool ok = false;
        const QString name = QInputDialog::getItem(this, QStringLiteral("Stage View"),
                                                   QStringLiteral("Show the stage view on:"), names,
                                                   chosen, false, &ok);
        if (!ok) return;
        chosen = int(names.indexOf(name));
        settings.stageScreen = name;
        session_.saveSettings();
    }
    auto* view = new StageView(workspace_, session_, platform_.screenKeeper, this);
    view->setWindowFlag(Qt::Window);
    view->setAttribute(Qt::WA_DeleteOnClose);
    connect(view, &StageView::leaving, this, &MainScreen::leaveStage);
    stageView_ = view;
    QScreen* target = screens[chosen];
    view->setScreen(target);
    view->setGeometry(target->geometry());
    view->showFullScreen();
    view->activateWindow();
    view->setFocus();
}

void MainScreen::leaveStage(int row) {
    window()->activateWindow();
    if (row < 0 || row >= workspace_.setlistRows().size()) return;
    {
        Workspace::ChangeBatch batch(workspace_);
        workspace_.unselectAllSetlistRows();
        workspace_.selectSetlistRow(row);
    }
    setlistTable_->showRows(row, row);
    setlistTable_->view()->setFocus();
}
