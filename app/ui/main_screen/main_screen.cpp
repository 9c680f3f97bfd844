#include "main_screen/main_screen.h"

#include "main_screen/command_row.h"
#include "main_screen/drawer.h"
#include "main_screen/empty_source_panel.h"
#include "main_screen/live_reload.h"
#include "main_screen/popup_item.h"
#include "main_screen/print_feedback.h"
#include "main_screen/search_field.h"
#include "main_screen/set_shape_strip.h"
#include "main_screen/setlist_add_menu.h"
#include "main_screen/setlist_keeping.h"
#include "main_screen/setlist_undo.h"
#include "main_screen/standard_keys.h"
#include "main_screen/status_line.h"
#include "setlists/curfew_plan.h"
#include "style/palette.h"
#include "style/style.h"
#include "tables/song_tables.h"
#include "tables/table_keys.h"
#include "widgets/start_time_dialog.h"
#include "widgets/widgets.h"
#include "workspace/summary_text.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kSideMargin = 8;
constexpr int kHeadRowHeight = 56;  // list selector
constexpr int kSearchRowHeight = 30;
constexpr int kHeadSpacing = 4;
// The command row is as tall as the list selector and the search field, so both headers line up.
constexpr int kCommandRowHeight = kHeadRowHeight + kHeadSpacing + kSearchRowHeight;
constexpr int kFootRowHeight = 22;  // summary line and status line, so both row areas end level

const QColor& kHintGrey = palette::kGrey500;

// A line of text that does something when clicked.
class HintLine : public QLabel {
public:
    HintLine(const QString& text, std::function<void()> onClick, QWidget* parent)
        : QLabel(text, parent), onClick_(std::move(onClick)) {
        setAlignment(Qt::AlignCenter);
        setCursor(Qt::PointingHandCursor);
        QFont font = style::bodyFont();
        font.setItalic(true);
        setFont(font);
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, kHintGrey);
        setPalette(pal);
        setFixedHeight(kFootRowHeight);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && onClick_) onClick_();
        event->accept();
    }

private:
    std::function<void()> onClick_;
};

QString selectorIcon(ListKind kind) {
    switch (kind) {
        case ListKind::allSongs:
            return QStringLiteral("inventory");
        case ListKind::book:
            return QStringLiteral("menu_book");
        case ListKind::setlist:
            break;
    }
    return QStringLiteral("list");
}

summary_text::Figures summaryFigures(const Workspace& workspace, const Session& session) {
    return {workspace.songCount(),
            workspace.runningTime(),
            workspace.songTime(),
            session.settings.timeBetween,
            workspace.setlistStart(),
            workspace.setlistEnd(),
            workspace.undatedSongs(),
            session.settings.undatedSongLength,
            workspace.curfewPlan() ? curfew_plan::endText(*workspace.curfewPlan()) : QString()};
}

QString selectorLabel(const SongList& list) {
    return list.kind == ListKind::allSongs ? QStringLiteral("All Songs") : list.name;
}

}  // namespace

MainScreen::MainScreen(Workspace& workspace, Session& session, const PlatformServices& platform,
                       QWidget* parent)
    : QWidget(parent), workspace_(workspace), session_(session), platform_(platform) {
    setObjectName(QStringLiteral("homePage"));
    // The window takes the keys when neither table nor the search field has them; Tab goes
    // round those three only.
    setFocusPolicy(Qt::ClickFocus);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    stack_ = new QStackedWidget(this);
    outer->addWidget(stack_);

    homeScreen_ = new QWidget(stack_);
    homeScreen_->setObjectName(QStringLiteral("homeScreen"));
    auto* screen = new QVBoxLayout(homeScreen_);
    screen->setContentsMargins(0, 0, 0, 0);
    screen->setSpacing(0);
    screen->addWidget(buildTopBar());

    body_ = new QWidget(homeScreen_);
    body_->setObjectName(QStringLiteral("body"));
    auto* halves = new QHBoxLayout(body_);
    halves->setContentsMargins(kSideMargin, 0, kSideMargin, kSideMargin);
    halves->setSpacing(kSideMargin);
    QWidget* left = buildLeftSide();
    QWidget* right = buildRightSide();
    // Both halves ignore what their contents would like, so the stretch alone decides: equal.
    left->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    right->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* divider = new QFrame(body_);
    divider->setObjectName(QStringLiteral("bodyDivider"));
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    halves->addWidget(left, 1);
    halves->addWidget(divider);
    halves->addWidget(right, 1);
    rightSide_ = right;
    buildChartSide();
    buildStageSide();
    screen->addWidget(body_, 1);
    stack_->addWidget(homeScreen_);

    connectTables();
    setlist_add_menu::connectTo(*this, *commandRow_);
    addStandardKeys(*this, *commandRow_);
    print_feedback::connectTo(*this, *commandRow_);
    tableKeys_ = new TableKeys(*this, *searchField_);
    setTabOrder(searchField_->edit(), songTable_->view());
    setTabOrder(songTable_->view(), setlistTable_->view());
    connect(&session_, &Session::sourceLoaded, this, &MainScreen::onLibraryLoaded);
    connect(&workspace_, &Workspace::changed, this, &MainScreen::onWorkspaceChanged);
    undoActions_ = new SetlistUndoActions(*this);
    keeping_ = new SetlistKeeping(*this);
    liveReload_ = new LiveReload(*this);

    if (platform_.window) {
        platform_.window->setCloseRequestHandler([this] { onWindowClose(); });
        platform_.window->setPreventClose(true);
    }

    redraw();
}

MainScreen::~MainScreen() {
    if (platform_.window) platform_.window->setCloseRequestHandler({});
}

QWidget* MainScreen::buildTopBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("topBar"));
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, palette::kTopBar);
    bar->setPalette(pal);
    bar->setFixedHeight(kHeadRowHeight);

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    auto* drawerButton = new QToolButton(bar);
    drawerButton->setObjectName(QStringLiteral("drawerButton"));
    drawerButton->setIcon(style::materialIcon(QStringLiteral("menu")));
    drawerButton->setIconSize(QSize(24, 24));
    drawerButton->setAutoRaise(true);
    drawerButton->setFocusPolicy(Qt::NoFocus);
    drawerButton->setToolTip(QStringLiteral("Menu"));
    drawerButton->setFixedSize(40, 40);
    connect(drawerButton, &QToolButton::clicked, this, [this] { toggleDrawer(); });

    auto* title = new ElidedLabel(QString(), Qt::ElideRight, bar);
    // However long the name, the unsaved-changes mark stays in sight.
    title->setKeptEnding(QStringLiteral(" \u2022"));
    titleLabel_ = title;
    titleLabel_->setObjectName(QStringLiteral("setlistTitle"));
    titleLabel_->setAlignment(Qt::AlignCenter);
    QFont titleFont = style::titleFont();
    titleFont.setPixelSize(20);
    titleLabel_->setFont(titleFont);

    // A blank the drawer button's size on the right keeps the title centred on the window.
    auto* balance = new QWidget(bar);
    balance->setFixedSize(drawerButton->size());

    row->addWidget(drawerButton);
    row->addWidget(titleLabel_, 1);
    row->addWidget(balance);

    auto* framed = new QWidget(this);
    auto* column = new QVBoxLayout(framed);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    // Stays until the user takes the version on disk in or saves: a passing notice alone is
    // missed, and the next Save would ask without the user knowing why.
    fileChanged_ = new ClickableLabel(
        [this] {
            if (liveReload_) liveReload_->takeDiskVersion();
        },
        framed);
    fileChanged_->setObjectName(QStringLiteral("setlistFileChanged"));
    fileChanged_->setAlignment(Qt::AlignCenter);
    fileChanged_->setAutoFillBackground(true);
    QPalette warn = fileChanged_->palette();
    warn.setColor(QPalette::Window, palette::kWarningStrip);
    fileChanged_->setPalette(warn);
    fileChanged_->setContentsMargins(0, 3, 0, 3);
    fileChanged_->hide();
    column->addWidget(fileChanged_);
    auto* line = new QFrame(framed);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    return framed;
}

QWidget* MainScreen::buildLeftSide() {
    auto* side = new QWidget(body_);
    side->setObjectName(QStringLiteral("leftSide"));
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* selectorRow = new QWidget(side);
    selectorRow->setFixedHeight(kHeadRowHeight);
    auto* selectorLayout = new QHBoxLayout(selectorRow);
    selectorLayout->setContentsMargins(0, 0, 0, 0);
    listSelector_ = new QToolButton(selectorRow);
    listSelector_->setObjectName(QStringLiteral("listSelector"));
    listSelector_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    listSelector_->setIconSize(QSize(24, 24));
    listSelector_->setAutoRaise(true);
    listSelector_->setFocusPolicy(Qt::NoFocus);
    listSelector_->setCursor(Qt::PointingHandCursor);
    QFont selectorFont = style::titleFont();
    selectorFont.setPixelSize(16);
    listSelector_->setFont(selectorFont);
    listSelector_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    listSelector_->setMinimumHeight(40);
    connect(listSelector_, &QToolButton::clicked, this, &MainScreen::showListMenu);
    selectorLayout->addWidget(listSelector_, 0, Qt::AlignCenter);
    column->addWidget(selectorRow);

    searchField_ = new SearchField(workspace_, homeScreen_, side);
    searchField_->setFixedHeight(kSearchRowHeight);
    column->addWidget(searchField_);

    songTable_ = new SongTable(TableKind::songs, workspace_, session_, side);
    songTable_->setObjectName(QStringLiteral("sourceTable"));
    column->addWidget(songTable_, 1);

    auto* sourceHint = new HintLine(
        QStringLiteral("--- add songs by dragging, RETURN, doubleclick or right-click ---"),
        [this] { onSongHintClicked(); }, side);
    column->addWidget(sourceHint);

    // An empty library says why in the table's empty area, with the way out.
    auto* emptyPanel =
        new EmptySourcePanel(*songTable_, *sourceHint, workspace_, session_, platform_);
    connect(emptyPanel, &EmptySourcePanel::sourceFolderChanged, this, [this] { refreshSource(); });
    connect(emptyPanel, &EmptySourcePanel::switchSourceRequested, this,
            [this](const QString& name) { switchSource(name); });
    connect(emptyPanel, &EmptySourcePanel::settingsRequested, this, [this] { openSettings(); });

    statusLine_ = new StatusLine(session_, kFootRowHeight, side);
    connect(statusLine_, &StatusLine::dialogClosed, this, &MainScreen::takeFocus);
    column->addWidget(statusLine_);
    return side;
}

QWidget* MainScreen::buildRightSide() {
    auto* side = new QWidget(body_);
    side->setObjectName(QStringLiteral("rightSide"));
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    commandRow_ = new CommandRow(workspace_, side);
    commandRow_->setFixedHeight(kCommandRowHeight);
    connect(commandRow_, &CommandRow::dialogClosed, this, &MainScreen::takeFocus);
    connect(commandRow_, &CommandRow::stageRequested, this, &MainScreen::openStageView);
    column->addWidget(commandRow_);

    setlistTable_ = new SongTable(TableKind::setlist, workspace_, session_, side);
    setlistTable_->setObjectName(QStringLiteral("setlistTable"));
    column->addWidget(setlistTable_, 1);
    setShape_ = new SetShapeStrip(workspace_, session_, side);
    column->addWidget(setShape_);

    auto* hint = new HintLine(
        QStringLiteral(
            "--- Add: divider, instruction, start time \u00b7 drag to move, DEL removes ---"),
        [this] { onSetlistHintClicked(); }, side);
    column->addWidget(hint);

    summaryLabel_ = new ClickableLabel(
        [this] {
            editStartTime(this, workspace_);
            takeFocus();
        },
        side);
    summaryLabel_->setObjectName(QStringLiteral("summaryLine"));
    summaryLabel_->setFont(style::bodyFont());
    // A click sets the start time: it looks like something to click.
    summaryLabel_->setStyleSheet(palette::sheet(
        QStringLiteral("#summaryLine { border-radius: 3px; }"
                       "#summaryLine:hover { background: $grey100; color: $blue500; }")));
    // One row, level with the status line, while the summary fits; in a narrow window a long
    // one (start, end, songs without a duration) takes a second row rather than losing its end.
    summaryLabel_->setWordWrap(true);
    summaryLabel_->setMinimumHeight(kFootRowHeight);
    summaryLabel_->setContentsMargins(4, 0, 4, 0);
    column->addWidget(summaryLabel_);
    return side;
}

void MainScreen::connectTables() {
    connect(songTable_, &SongTable::rowPressed, this,
            [this](int row, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
                if (button == Qt::LeftButton) {
                    onSongClick(row, pos, mods);
                } else if (button == Qt::RightButton) {
                    onSongRightClick(row, pos, mods);
                }
            });
    connect(songTable_, &SongTable::rowDoubleClicked, this,
            [this](int, Qt::KeyboardModifiers) { addSelectedToList(); });
    connect(songTable_, &SongTable::headerClicked, this, &MainScreen::onColumnClicked);

    connect(setlistTable_, &SongTable::rowPressed, this,
            [this](int row, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
                if (button == Qt::LeftButton) {
                    onSetlistClick(row, pos, mods);
                } else if (button == Qt::RightButton) {
                    onSetlistRightClick(row, pos, mods);
                }
            });
    connect(setlistTable_, &SongTable::rowDoubleClicked, this, &MainScreen::onSetlistDoubleClick);
    connect(setlistTable_, &SongTable::keyCellDoubleClicked, this,
            &MainScreen::onKeyCellDoubleClick);
    connect(setlistTable_, &SongTable::rowDropped, this, &MainScreen::onDragAndDrop);
    connect(setlistTable_, &SongTable::songsDropped, this, [this](int gap) {
        const int before = int(workspace_.setlistRows().size());
        workspace_.addSelectedToList(gap);
        const int added = int(workspace_.setlistRows().size()) - before;
        if (added > 0) setlistTable_->showRows(gap, gap + added - 1);
    });

    // A bar of the set's shape stands for its row: a press on it is a press on the row, which
    // is then brought into view.
    connect(setShape_, &SetShapeStrip::rowPressed, this,
            [this](int row, QPoint pos, Qt::KeyboardModifiers mods) {
                onSetlistClick(row, pos, mods);
                setlistTable_->view()->scrollTo(setlistTable_->model()->index(row, 0));
            });
}

void MainScreen::redraw() {
    const QString title = workspace_.getSetlistTitle();
    titleLabel_->setText(title);
    window()->setWindowTitle(QStringLiteral("Corvelle \u2014 ") + title);
#ifdef Q_OS_MACOS
    // The dot in the close button.
    window()->setWindowModified(workspace_.hasUnsavedChanges());
#else
    // The title's bullet is the mark here; Qt's own would want a "[*]" in the title.
    window()->setAttribute(Qt::WA_WindowModified, workspace_.hasUnsavedChanges());
#endif
    undoActions_->update();
    fileChanged_->setVisible(workspace_.setlistFileChanged());
    if (workspace_.setlistFileChanged()) {
        fileChanged_->setText(
            QStringLiteral("\u201C%1\u201D was changed on disk since you opened it \u00b7 "
                           "click to reload it")
                .arg(workspace_.setlistName()));
    } else if (liveReload_) {
        liveReload_->withdrawChangeNotice();
    }

    listSelector_->setIcon(style::materialIcon(selectorIcon(workspace_.songList().kind)));
    listSelector_->setText(selectorLabel(workspace_.songList()));

    searchField_->refresh();
    songTable_->refresh();
    setlistTable_->refresh();
    setShape_->refresh();
    summaryLabel_->setText(summaryText());
    placeChart();
    summaryLabel_->setToolTip(summary_text::toolTip(summaryFigures(workspace_, session_)));
    // A load that finishes while the drawer is open may change the active source.
    if (drawer_ && drawer_->isOpen()) buildDrawer();

    takeFocus();
}

void MainScreen::onWorkspaceChanged(WorkspaceChanges what) {
    // Showing the state may change it (a refreshed part giving something back): that change
    // is shown after this one, not inside it.
    if (reacting_) {
        changedWhileReacting_ |= what;
        return;
    }
    reacting_ = true;
    while (what) {
        if (what & WorkspaceChange::songTableList) measureSongColumns();
        if (what & WorkspaceChange::setlistLines) measureSetlistColumns();
        redraw();
        what = std::exchange(changedWhileReacting_, {});
    }
    reacting_ = false;
}

QString MainScreen::summaryText() const {
    return summary_text::line(summaryFigures(workspace_, session_));
}

void MainScreen::takeFocus() {
    // Only while the home screen is in front: a page pushed over it keeps its own focus. The
    // search field and the tables keep the focus the user gave them.
    if (!isVisible() || stack_->currentWidget() != homeScreen_) return;
    QWidget* focused = window()->focusWidget();
    if (focused && focused != this && focused->isVisible() && homeScreen_->isAncestorOf(focused)) {
        return;
    }
    setFocus(Qt::OtherFocusReason);
}

void MainScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    takeFocus();
    if (!postInitScheduled_) {
        postInitScheduled_ = true;
        // After the first frame: the window shows the empty model at once, the library follows.
        QTimer::singleShot(0, this, &MainScreen::doPostInit);
    }
}

void MainScreen::doPostInit() {
    loadStartupSource();
}

void MainScreen::loadStartupSource() {
    loadInBackground(session_.settings.currentSource, [this] { workspace_.showAllSongs(); });
}

void MainScreen::loadInBackground(const QString& name, std::function<void()> afterInstall,
                                  LoadReading reading) {
    // A request for another source supersedes the pending one whole: its own steps (a switch's
    // clearing of the setlist) belong to a choice the user has moved away from.
    if (loadPending_ && name != loadingName_) afterInstall_.clear();
    loadPending_ = true;
    loadingName_ = name;
    if (afterInstall) afterInstall_.append(std::move(afterInstall));
    statusLine_->loadStarted(name);
    session_.startLoadSource(name, reading);
}

void MainScreen::onLibraryLoaded() {
    // Only the newest request is ever installed; anything else still running is newer still.
    if (session_.isLoading()) return;
    statusLine_->loadFinished();
    const QList<std::function<void()>> steps = std::exchange(afterInstall_, {});
    loadPending_ = false;
    {
        // The steps of every request are one change, shown once; without any the load is
        // shown all the same.
        Workspace::ChangeBatch batch(workspace_, WorkspaceChange::shown);
        for (const std::function<void()>& step : steps) step();
    }
    statusLine_->showSkippedFiles();
    Q_EMIT loadFinished();
}

QString MainScreen::showStatusNote(const QString& text) {
    return statusLine_->showNote(text);
}

void MainScreen::withdrawStatusNote(const QString& shown) {
    statusLine_->withdrawNote(shown);
}

void MainScreen::onWindowClose() {
    keeping_->finish();
    session_.storeScreenToSettings();
    session_.saveSettings();
    if (!platform_.window) return;
    platform_.window->setPreventClose(false);
    platform_.window->close();
}

void MainScreen::measureSongColumns() {
    songTable_->calcWidths();
}

void MainScreen::measureSetlistColumns() {
    setlistTable_->calcWidths();
}

void MainScreen::onSongHintClicked() {
    workspace_.unselectAllSongs();
}

void MainScreen::onSetlistHintClicked() {
    workspace_.unselectAllSetlistRows();
}

QAction* MainScreen::buildPopupItem(QMenu& menu, const QString& icon, const QString& text,
                                    std::function<void()> onTap,
                                    const std::optional<QString>& value) {
    return addPopupItem(menu, icon, text, std::move(onTap), value);
}

QToolButton* MainScreen::loadButton() const {
    return commandRow_->loadButton();
}

void MainScreen::buildSourceSelector(QMenu& menu) {
    for (const SongList& list : workspace_.getSelectorList()) {
        // The same icon and label as the selector button shows for the list.
        buildPopupItem(menu, selectorIcon(list.kind), selectorLabel(list),
                       [this, list] { onListSelected(list); });
    }
}

void MainScreen::showListMenu() {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("listMenu"));
    buildSourceSelector(menu);
    menu.exec(listSelector_->mapToGlobal(QPoint(0, listSelector_->height())));
    takeFocus();
}

void MainScreen::onListSelected(const SongList& list) {
    workspace_.showList(list);
    songTable_->view()->scrollToTop();
}

void MainScreen::keyPressEvent(QKeyEvent* event) {
    if (stack_->currentWidget() != homeScreen_) {
        QWidget::keyPressEvent(event);
        return;
    }
    onKeyPressed(event);
}
