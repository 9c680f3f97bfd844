#pragma once

// The main window's one screen: the song table on the left, the working setlist on the right,
// the commands above the setlist and the navigation drawer. The screen keeps only presentation
// state; after every action it is refreshed as a whole from Workspace and
// Session.

#include "platform/platform.h"
#include "session/session.h"
#include "workspace/workspace.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ChartPane;
class CommandRow;
class LiveReload;
class NavigationDrawer;
class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QShowEvent;
class QStackedWidget;
class QToolButton;
class SetlistKeeping;
class SetlistUndoActions;
class SearchField;
class SetShapeStrip;
class StageView;
class StatusLine;
class SongTable;
class TableKeys;

class MainScreen : public QWidget {
    Q_OBJECT
public:
    MainScreen(Workspace& workspace, Session& session, const PlatformServices& platform,
               QWidget* parent = nullptr);
    ~MainScreen() override;

    // The workspace the screen shows, the session it belongs to and the platform it runs on.
    Workspace& workspace() const { return workspace_; }
    Session& session() const { return session_; }
    const PlatformServices& platform() const { return platform_; }

    // Pieces of the screen, for the drawer, the settings page and tests.
    SongTable* songTable() const { return songTable_; }
    SongTable* setlistTable() const { return setlistTable_; }
    QToolButton* loadButton() const;
    QToolButton* listSelector() const { return listSelector_; }
    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* summaryLabel() const { return summaryLabel_; }
    // Shown under the title while the setlist's file holds a version this window has not seen.
    QLabel* fileChangedLabel() const { return fileChanged_; }
    // Index 0 is the home screen; full pages (settings) are pushed on top of it.
    QStackedWidget* pageStack() const { return stack_; }
    QWidget* homeScreen() const { return homeScreen_; }
    // Everything under the top bar; the drawer slides in over it.
    QWidget* body() const { return body_; }
    // The chart of the selected song: a third column on a wide window; on a narrow one it takes
    // the setlist's place while it is shown (chart_side.cpp).
    ChartPane* chartPane() const { return chartPane_; }
    void toggleChart();
    // The working setlist full screen for the gig (stage_side.cpp); the view while it is open.
    void openStageView();
    StageView* stageView() const;
    // In a window narrower than this the chart pane and the setlist take turns.
    static constexpr int kChartBesideWidth = 1100;

    // Drawer and settings page, created and kept by the drawer code (drawer.cpp); none until
    // first opened.
    NavigationDrawer* drawer() const { return drawer_; }
    QWidget* settingsPage() const { return settingsPage_; }
    // Undo and Redo of the setlist (setlist_undo.cpp), the working setlist kept on disk
    // (setlist_keeping.cpp) and the live reload (live_reload.cpp); made by the constructor, they
    // live as long as the screen.
    SetlistUndoActions* undoActions() const { return undoActions_; }
    SetlistKeeping* keeping() const { return keeping_; }
    LiveReload* liveReload() const { return liveReload_; }

    // A note in the status line under the song table, beside a note about the load that may be
    // up; returns the text shown. withdrawStatusNote hides it while it still shows `shown`.
    QString showStatusNote(const QString& text);
    void withdrawStatusNote(const QString& shown);

    // Refreshes every part of the screen from the model and takes the keyboard focus back. The
    // screen does so by itself after every change of the workspace (onWorkspaceChanged); called
    // directly for what lies outside it (colours, the set shape's setting).
    void redraw();

    // --- Lifecycle and layout (main_screen.cpp)
    void doPostInit();
    void loadStartupSource();
    // Loads the named source off the user-interface thread. Progress shows only when the load
    // takes a noticeable time. Only the newest request is installed; then the afterInstall steps
    // of the requests for that same source made since the last installed one run in request
    // order (a request for another source drops the steps before it), the screen is redrawn and
    // loadFinished() is emitted.
    void loadInBackground(const QString& name, std::function<void()> afterInstall,
                          LoadReading reading = LoadReading::changedFiles);
    void onWindowClose();
    void onListSelected(const SongList& list);
    void showListMenu();
    void buildSourceSelector(QMenu& menu);
    // The form of every pop-up menu entry: icon and label; the entry's data() is `value`, or the
    // label when no value is given.
    QAction* buildPopupItem(QMenu& menu, const QString& icon, const QString& text,
                            std::function<void()> onTap = {},
                            const std::optional<QString>& value = std::nullopt);
    void measureSongColumns();
    void measureSetlistColumns();
    QString summaryText() const;
    void onSongHintClicked();
    void onSetlistHintClicked();

    // --- Pointer and keyboard (interaction.cpp)
    void onSongClick(int index, const QPoint& position, Qt::KeyboardModifiers modifiers);
    void onSetlistClick(int index, const QPoint& position, Qt::KeyboardModifiers modifiers);
    void onSongRightClick(int index, const QPoint& position, Qt::KeyboardModifiers modifiers);
    void onSetlistRightClick(int index, const QPoint& position, Qt::KeyboardModifiers modifiers);
    void showSongContextMenu(const QPoint& position);
    void showSetlistContextMenu(int index, const QPoint& position);
    void addSelectedToList();
    void removeSelected();
    void onSetlistDoubleClick(int index, Qt::KeyboardModifiers modifiers);
    // A song's Key cell opens its settings for tonight; elsewhere it is any double click.
    void onKeyCellDoubleClick(int index, Qt::KeyboardModifiers modifiers);
    void onColumnClicked(Sort request);
    void onKeyPressed(QKeyEvent* event);
    void onDragAndDrop(int from, int to);

    // --- Commands on the setlist's lines (commands.cpp; the command row runs the others)
    void loadSetlist(const QString& name);
    void addNonSong(int index, bool isDivider);
    void editNonSong(int index);

    // --- Drawer (drawer.cpp)
    // Fills the drawer from the current state; it is rebuilt whenever it opens or the window
    // redraws while it is open.
    void buildDrawer();
    void toggleDrawer();
    void openSettings();
    void refreshSource();
    void switchSource(const QString& name);
    void toggleColors();

Q_SIGNALS:
    // A load started with loadInBackground has been installed and shown.
    void loadFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildTopBar();
    QWidget* buildLeftSide();
    QWidget* buildRightSide();
    void buildChartSide();
    void buildStageSide();
    void leaveStage(int row);
    // Shows or hides the chart pane and the setlist's side as the setting and the width say.
    void placeChart();
    void connectTables();
    void onLibraryLoaded();
    void takeFocus();
    // The screen's one reaction to the workspace: measures again the table whose texts changed,
    // then shows everything again.
    void onWorkspaceChanged(WorkspaceChanges what);

    Workspace& workspace_;
    Session& session_;
    const PlatformServices platform_;
    NavigationDrawer* drawer_ = nullptr;
    QWidget* settingsPage_ = nullptr;
    SetlistUndoActions* undoActions_ = nullptr;
    SetlistKeeping* keeping_ = nullptr;
    LiveReload* liveReload_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QWidget* homeScreen_ = nullptr;
    QWidget* body_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QLabel* fileChanged_ = nullptr;
    QToolButton* listSelector_ = nullptr;
    SongTable* songTable_ = nullptr;
    SongTable* setlistTable_ = nullptr;
    SearchField* searchField_ = nullptr;
    TableKeys* tableKeys_ = nullptr;
    SetShapeStrip* setShape_ = nullptr;
    CommandRow* commandRow_ = nullptr;
    QLabel* summaryLabel_ = nullptr;
    StatusLine* statusLine_ = nullptr;
    QWidget* rightSide_ = nullptr;
    QWidget* chartDivider_ = nullptr;
    ChartPane* chartPane_ = nullptr;
    QPointer<StageView> stageView_;

    bool reacting_ = false;
    WorkspaceChanges changedWhileReacting_;
    bool postInitScheduled_ = false;
    bool loadPending_ = false;
    QString loadingName_;
    QList<std::function<void()>> afterInstall_;
};
