#include "main_screen/drawer.h"

#include "help/help_dialog.h"
#include "main_screen/main_screen.h"
#include "settings_page/settings_page.h"
#include "style/palette.h"
#include "style/style.h"
#include "tables/song_tables.h"
#include "widgets/widgets.h"
#include "workspace/workspace_refresh.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace {

using style::kIconGrey;

const int kSlideMs = 180;

// Stand-ins for services the platform did not provide: nothing to choose, nothing to open.
class NoFolderChooser : public FolderChooser {
public:
    std::optional<QString> chooseFolder(const QString&) override { return std::nullopt; }
};

class NoUrlLauncher : public UrlLauncher {
public:
    bool canLaunch(const QUrl&) const override { return false; }
    bool launch(const QUrl&) override { return false; }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// NavigationDrawer

NavigationDrawer::NavigationDrawer(QWidget* area) : QWidget(area), area_(area) {
    setObjectName(QStringLiteral("navigationDrawer"));
    setFocusPolicy(Qt::StrongFocus);
    hide();

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("drawerPanel"));
    panel_->setAutoFillBackground(true);
    panel_->setAttribute(Qt::WA_StyledBackground);
    panel_->setStyleSheet(palette::sheet(QStringLiteral(
        "#drawerPanel { background: white; border-right: 1px solid $drawerEdge; }")));
    auto* column = new QVBoxLayout(panel_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QLabel(QStringLiteral("Corvelle"), panel_);
    header->setObjectName(QStringLiteral("drawerHeader"));
    QFont headerFont = style::titleFont(20);
    headerFont.setBold(true);
    header->setFont(headerFont);
    header->setFixedHeight(88);
    header->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    header->setContentsMargins(20, 0, 20, 14);
    header->setStyleSheet(
        palette::sheet(QStringLiteral("#drawerHeader { background: $blue700; color: white; }")));
    column->addWidget(header);

    auto* scroll = new QScrollArea(panel_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    list->setObjectName(QStringLiteral("drawerList"));
    list->setStyleSheet(QStringLiteral("#drawerList { background: white; }"));
    listLayout_ = new QVBoxLayout(list);
    listLayout_->setContentsMargins(0, 8, 0, 8);
    listLayout_->setSpacing(0);
    listLayout_->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    slide_ = new QPropertyAnimation(panel_, "geometry", this);
    slide_->setDuration(kSlideMs);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    // The scrim darkens in step with the panel's travel.
    connect(slide_, &QPropertyAnimation::valueChanged, this, [this] { update(); });
    connect(slide_, &QPropertyAnimation::finished, this, [this] {
        if (!open_) hide();
    });

    // Keys go to whichever of these holds the focus; while the drawer is open none of them may
    // act on a key (a redraw underneath can take the focus back from the drawer).
    for (QWidget* widget = area_; widget; widget = widget->parentWidget()) {
        widget->installEventFilter(this);
    }
}

int NavigationDrawer::panelWidth() {
    return 280;
}

void NavigationDrawer::clear() {
    // A tap on an entry rebuilds nothing, but the drawer may be cleared while one of these is
    // still handling its click; let them go once control is back in the event loop.
    for (QWidget* item : std::as_const(items_)) {
        listLayout_->removeWidget(item);
        item->hide();
        item->deleteLater();
    }
    items_.clear();
    entries_.clear();
}

QLabel* NavigationDrawer::createDDivider(const QString& label) {
    auto* heading = new QLabel(label.toUpper());
    heading->setObjectName(QStringLiteral("drawerHeading"));
    QFont font = style::bodyFont(9);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    heading->setFont(font);
    heading->setContentsMargins(20, 14, 20, 6);
    heading->setStyleSheet(palette::sheet(QStringLiteral("color: $grey600;")));
    listLayout_->insertWidget(items_.size(), heading);
    items_ << heading;
    return heading;
}

QAbstractButton* NavigationDrawer::createDItem(const QString& label, const QIcon& icon,
                                               std::function<void()> action) {
    // A long source name ends in "…" instead of widening the panel past the window.
    auto* button = new ElidedButton(icon, label);
    button->setObjectName(QStringLiteral("drawerEntry"));
    button->setIconSize(QSize(22, 22));
    button->setFont(style::bodyFont(12));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(40);
    button->setStyleSheet(palette::sheet(QStringLiteral(
        "QPushButton { text-align: left; padding: 8px 20px; border: none; color: $grey900; }"
        "QPushButton:hover { background: $grey200; }"
        "QPushButton:pressed { background: $grey300; }")));
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
        closeDrawer();
        if (action) action();
    });
    listLayout_->insertWidget(items_.size(), button);
    items_ << button;
    entries_ << button;
    return button;
}

QAbstractButton* NavigationDrawer::entry(const QString& label) const {
    for (QAbstractButton* button : entries_) {
        if (button->text() == label) return button;
    }
    return nullptr;
}

void NavigationDrawer::openDrawer() {
    open_ = true;
    setGeometry(area_->rect());
    const int width = qMin(panelWidth(), qMax(1, area_->width() - 56));
    const QRect shown(0, 0, width, height());
    slide_->stop();
    if (!isVisible()) panel_->setGeometry(shown.translated(-width, 0));
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
    slide_->setStartValue(panel_->geometry());
    slide_->setEndValue(shown);
    slide_->start();
}

void NavigationDrawer::closeDrawer() {
    if (!open_) return;
    open_ = false;
    slide_->stop();
    slide_->setStartValue(panel_->geometry());
    slide_->setEndValue(panel_->geometry().translated(-panel_->geometry().right() - 1, 0));
    slide_->start();
    Q_EMIT drawerClosed();
}

bool NavigationDrawer::eventFilter(QObject* watched, QEvent* event) {
    if (open_ && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) closeDrawer();
        return true;
    }
    if (watched == area_ && event->type() == QEvent::Resize && isVisible()) {
        setGeometry(area_->rect());
        QRect panel = panel_->geometry();
        panel.setHeight(height());
        if (open_ && slide_->state() != QAbstractAnimation::Running) panel.moveLeft(0);
        panel_->setGeometry(panel);
    }
    return QWidget::eventFilter(watched, event);
}

void NavigationDrawer::keyPressEvent(QKeyEvent* event) {
    // While the drawer is open no key reaches the tables underneath.
    if (event->key() == Qt::Key_Escape) closeDrawer();
    event->accept();
}

void NavigationDrawer::mousePressEvent(QMouseEvent* event) {
    // Only the scrim reaches here; presses on the panel stay with its children.
    if (!panel_->geometry().contains(event->position().toPoint())) closeDrawer();
    event->accept();
}

void NavigationDrawer::paintEvent(QPaintEvent*) {
    const double travel =
        panel_->width() > 0 ? double(panel_->geometry().right() + 1) / panel_->width() : 0.0;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, int(82 * qBound(0.0, travel, 1.0))));
}

// ---------------------------------------------------------------------------------------------
// The main window's drawer actions

void MainScreen::buildDrawer() {
    drawer_->clear();
    drawer_->createDDivider(QStringLiteral("Manage"));
    drawer_->createDItem(QStringLiteral("Settings"),
                         style::materialIcon(QStringLiteral("settings"), kIconGrey),
                         [this] { openSettings(); });
    drawer_->createDItem(
        session_.showColors ? QStringLiteral("Hide Colors") : QStringLiteral("Show Colors"),
        session_.showColors ? style::materialIcon(QStringLiteral("palette"), kIconGrey)
                            : style::outlinedMaterialIcon(QStringLiteral("palette"), kIconGrey),
        [this] { toggleColors(); });
    // Remembered at once: it is a choice of layout, like the window's size.
    drawer_->createDItem(session_.settings.showSetShape ? QStringLiteral("Hide Set Shape")
                                                        : QStringLiteral("Show Set Shape"),
                         session_.settings.showSetShape
                             ? style::materialIcon(QStringLiteral("bar_chart"), kIconGrey)
                             : style::outlinedMaterialIcon(QStringLiteral("bar_chart"), kIconGrey),
                         [this] {
                             session_.settings.showSetShape = !session_.settings.showSetShape;
                             session_.saveSettings();
                             redraw();
                         });
    drawer_->createDItem(
        session_.settings.showChart ? QStringLiteral("Hide Chart") : QStringLiteral("Show Chart"),
        session_.settings.showChart
            ? style::materialIcon(QStringLiteral("queue_music"), kIconGrey)
            : style::outlinedMaterialIcon(QStringLiteral("queue_music"), kIconGrey),
        [this] { toggleChart(); });
    drawer_->createDItem(QStringLiteral("Stage View"),
                         style::materialIcon(QStringLiteral("fullscreen"), kIconGrey),
                         [this] { openStageView(); });
    drawer_->createDItem(QStringLiteral("Refresh Data"),
                         style::materialIcon(QStringLiteral("sync"), kIconGrey),
                         [this] { refreshSource(); });
    drawer_->createDItem(QStringLiteral("Help"),
                         style::materialIcon(QStringLiteral("help"), kIconGrey),
                         [this] { showHelp(this); });

    drawer_->createDDivider(QStringLiteral("Sources"));
    // The stored order: the settings page sorts this same list whenever it shows it. While a
    // switch is loading, the source being switched to is the one the user has chosen.
    const QString chosen = session_.loadTarget();
    const QString state =
        session_.isLoading() ? QStringLiteral(" (loading...)") : QStringLiteral(" (active)");
    for (const SourceEntry& source : session_.settings.listedSources()) {
        const bool active = source.name == chosen;
        QAbstractButton* item = drawer_->createDItem(
            active ? source.name + state : source.name, style::sourceIcon(active),
            [this, name = source.name] { switchSource(name); });
        if (active) {
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
        }
    }
}

void MainScreen::toggleDrawer() {
    if (!drawer_) {
        drawer_ = new NavigationDrawer(body());
        connect(drawer_, &NavigationDrawer::drawerClosed, this, [this] {
            if (pageStack()->currentWidget() == homeScreen()) setFocus(Qt::OtherFocusReason);
        });
    }
    if (drawer_->isOpen()) {
        drawer_->closeDrawer();
        return;
    }
    buildDrawer();
    drawer_->openDrawer();
}

void MainScreen::toggleColors() {
    session_.showColors = !session_.showColors;
    redraw();
}

void MainScreen::refreshSource() {
    // The user asked for the folder to be read: every file is, whatever the kept index says.
    loadInBackground(
        session_.loadTarget(),
        [this] {
            // The fresh rows start unselected; the setlist's songs are marked on them again,
            // and show what their files say now.
            workspace_.showAllSongs();
            workspace_refresh::relinkWorkingSetlist(workspace_);
            measureSetlistColumns();
        },
        LoadReading::everyFile);
}

void MainScreen::switchSource(const QString& name) {
    loadInBackground(name, [this] {
        workspace_.showAllSongs();
        songTable()->view()->scrollToTop();
        // Until SetlistKeeping brings the one kept for the new source (a step that Undo can take
        // back), the working setlist stays, and its songs are marked in the fresh rows.
        workspace_.checkUsed();
    });
}

void MainScreen::openSettings() {
    if (settingsPage_) return;
    static NoFolderChooser noChooser;
    static NoUrlLauncher noLauncher;
    FolderChooser& chooser = platform_.folderChooser ? *platform_.folderChooser : noChooser;
    UrlLauncher& launcher = platform_.urlLauncher ? *platform_.urlLauncher : noLauncher;

    auto* page = new SettingsPage(session_, chooser, launcher, pageStack());
    settingsPage_ = page;
    pageStack()->addWidget(page);
    pageStack()->setCurrentWidget(page);
    page->setFocus(Qt::OtherFocusReason);

    connect(page, &SettingsPage::closed, this, [this, page] {
        if (settingsPage_ != page) return;
        settingsPage_ = nullptr;
        pageStack()->setCurrentWidget(homeScreen());
        pageStack()->removeWidget(page);
        page->deleteLater();

        session_.saveSettings();
        // The page may have changed the current source's folder or name, the time around songs
        // and the numbering rule; the setlist itself stays as it is, and its songs stay marked
        // in the reloaded song table. They show what their files say now: with the folder not
        // followed, nothing else told them of changes.
        loadInBackground(session_.loadTarget(), [this] {
            workspace_.showAllSongs();
            workspace_.unselectAllSetlistRows();
            workspace_refresh::relinkWorkingSetlist(workspace_);
        });
    });
}
