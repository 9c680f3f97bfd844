/*
 * Builds the page where the user changes display settings and manages the list of sources, with
 * program information and links beside it. The constructor builds the widgets once, then calls
 * redraw, which copies session_.settings into them. From there control runs in a circle: the
 * slider, the time field or a switch writes its one setting and calls redraw again, which blocks
 * the widgets' signals so that the circle ends. Source rows are thrown away and rebuilt on each
 * redraw, also after the add, edit and delete handlers have changed the sources. The back button
 * and Escape both emit closed.
 */
#include "settings_page/settings_page.h"

#include "help/help_dialog.h"
#include "style/palette.h"
#include "style/style.h"
#include "widgets/widgets.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimeEdit>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

// Addresses the build was given; a link without one is not shown.
#ifndef CORVELLE_SITE_URL
#define CORVELLE_SITE_URL ""
#endif
#ifndef CORVELLE_HELP_HOST
// A value from the build has to be a quoted string literal, because QStringLiteral in helpUrl()
// puts a prefix on the token.
#define CORVELLE_HELP_HOST ""
#endif
#ifndef CORVELLE_DONATE_URL
#define CORVELLE_DONATE_URL ""
#endif

namespace {

using style::kAccent;
using style::kIconGrey;
using style::kSubtleText;

const int kLeftColumnWidth = 400;
const int kSourceBoxHeight = 240;
const int kLogoSize = 192;

QLabel* iconLabel(const QIcon& icon, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(icon.pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}

QLabel* groupHeading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = style::titleFont(11);
    font.setBold(true);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, kAccent);
    label->setPalette(pal);
    return label;
}

// A push button dressed as a link: it opens nothing itself, so each caller connects clicked to its
// own action.
QPushButton* linkButton(const QString& text, const QString& objectName, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(style::bodyFont(12));
    button->setStyleSheet(palette::sheet(
        QStringLiteral("QPushButton { color: $blue700; border: none; padding: 2px 6px; "
                       "text-decoration: underline; }"
                       "QPushButton:hover { color: $blue900; }")));
    return button;
}

// Takes off every slash at the end, so that helpUrl(), whose path begins with one, joins the two
// with a single slash. A host made only of slashes ends up empty and counts as not given.
QString trimmedHost(QString host) {
    while (host.endsWith(QLatin1Char('/'))) host.chop(1);
    return host;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// SwitchButton

SwitchButton::SwitchButton(QWidget* parent) : QAbstractButton(parent) {
    // Being checkable makes QAbstractButton keep the on/off state and emit toggled, which
    // SettingsPage listens to; this class adds the size and the drawing.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the switch, while a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The fixed size policy makes this the real size in a layout, and the offsets in paintEvent are
// fitted to it.
QSize SwitchButton::sizeHint() const {
    return QSize(44, 26);
}

void SwitchButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // At 44 by 26 the track is 40 by 18 with a radius of 9, which rounds its ends into half
    // circles. The knob below is 26 - 6 = 20 across and starts at x = 3 when off and at 44 - 20 -
    // 3 = 21 when on, so it keeps 3 pixels from either edge.
    const QRectF track = QRectF(rect()).adjusted(2, 4, -2, -4);
    const double radius = track.height() / 2;
    QColor trackColor = isChecked() ? kAccent : palette::kGrey400;
    if (!isEnabled()) trackColor.setAlphaF(0.4);
    p.setPen(Qt::NoPen);
    p.setBrush(trackColor);
    p.drawRoundedRect(track, radius, radius);

    const double knob = height() - 6;
    const double x = isChecked() ? width() - knob - 3 : 3;
    // The shadow is drawn first and one pixel lower, so the white knob covers all of it but a thin
    // rim below.
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QRectF(x, 4, knob, knob));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, 3, knob, knob));
}

// ---------------------------------------------------------------------------------------------
// SettingsPage

SettingsPage::SettingsPage(Session& session, FolderChooser& folderChooser, UrlLauncher& urlLauncher,
                           QWidget* parent)
    : QWidget(parent), session_(session), folderChooser_(folderChooser), urlLauncher_(urlLauncher) {
    setObjectName(QStringLiteral("settingsPage"));
    setAutoFillBackground(true);
    // The page itself can hold the focus, so that keyPressEvent gets Escape when no field inside
    // has it.
    setFocusPolicy(Qt::StrongFocus);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(buildTopBar());

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(buildLeftSide());
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    body->addWidget(line);
    body->addWidget(buildRightSide(), 1);
    page->addLayout(body, 1);

    // Has to come last: redraw uses the slider, the time field, the switches and rowsLayout_,
    // which buildLeftSide creates.
    redraw();
}

QString SettingsPage::siteUrl() {
    return QStringLiteral(CORVELLE_SITE_URL);
}

QString SettingsPage::helpUrl() {
    const QString host = trimmedHost(QStringLiteral(CORVELLE_HELP_HOST));
    return host.isEmpty() ? QString()
                          : host + QStringLiteral("/help/tools-2/support-tools/corvelle/");
}

QString SettingsPage::donateUrl() {
    return QStringLiteral(CORVELLE_DONATE_URL);
}

// Maps the stored seconds to the nearest of seven slider steps, 20 seconds apart. 50 gives 2.5,
// which std::round takes to 3; 130 gives 6.5, rounds to 7 and is held at 6; a negative time ends
// at 0.
int SettingsPage::sliderPosition(qint64 timeBetween) {
    const double steps = std::round(double(timeBetween) / 20.0);
    return int(std::clamp(steps, 0.0, 6.0));
}

QWidget* SettingsPage::buildTopBar() {
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("settingsTopBar"));
    bar->setFixedHeight(56);
    // The same band as the main window's top bar, so the page reads as part of the window.
    bar->setStyleSheet(palette::sheet(QStringLiteral(
        "#settingsTopBar { background: $topBar; border-bottom: 1px solid $topBarEdge; }")));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 16, 0);
    row->setSpacing(12);

    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setIcon(style::materialIcon(QStringLiteral("arrow_back")));
    back->setIconSize(QSize(24, 24));
    back->setAutoRaise(true);
    back->setToolTip(tr("Back"));
    connect(back, &QToolButton::clicked, this, &SettingsPage::closed);
    row->addWidget(back);

    auto* title = new QLabel(QStringLiteral("Settings"), bar);
    title->setObjectName(QStringLiteral("settingsTitle"));
    QFont titleFont = style::titleFont();
    titleFont.setPixelSize(20);
    title->setFont(titleFont);
    row->addWidget(title);
    row->addStretch(1);
    return bar;
}

QWidget* SettingsPage::buildLeftSide() {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settingsLeftColumn"));
    scroll->setFixedWidth(kLeftColumnWidth);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* column = new QWidget(scroll);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);

    layout->addWidget(groupHeading(QStringLiteral("Display"), column));

    // Time around songs
    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(14);
    timeRow->addWidget(
        iconLabel(style::materialIcon(QStringLiteral("schedule"), kIconGrey), 24, column));
    auto* timeColumn = new QVBoxLayout;
    timeColumn->setSpacing(2);
    auto* timeLabel = new QLabel(QStringLiteral("Time around songs (seconds)"), column);
    timeLabel->setFont(style::bodyFont(12));
    timeColumn->addWidget(timeLabel);
    // What the figure does, so the two times of the summary line make sense.
    auto* timeHint = new QLabel(QStringLiteral("Added to every song in the running time, for "
                                               "talking, tuning and applause"),
                                column);
    timeHint->setObjectName(QStringLiteral("timeBetweenHint"));
    timeHint->setFont(style::bodyFont(10));
    timeHint->setWordWrap(true);
    QPalette hintPalette = timeHint->palette();
    hintPalette.setColor(QPalette::WindowText, style::kSubtleText);
    timeHint->setPalette(hintPalette);
    timeColumn->addWidget(timeHint);
    timeSlider_ = new QSlider(Qt::Horizontal, column);
    timeSlider_->setObjectName(QStringLiteral("timeBetweenSlider"));
    // The positions stand for 0 to 120 seconds. The two handlers below and sliderPosition() use
    // the same step of 20, and sliderPosition() the same limit of 6, so a change to one has to be
    // made in all of them.
    timeSlider_->setRange(0, 6);
    timeSlider_->setSingleStep(1);
    timeSlider_->setPageStep(1);
    timeSlider_->setTickPosition(QSlider::TicksBelow);
    timeSlider_->setTickInterval(1);
    timeColumn->addWidget(timeSlider_);
    timeRow->addLayout(timeColumn, 1);
    timeValue_ = new QLabel(column);
    timeValue_->setObjectName(QStringLiteral("timeBetweenValue"));
    timeValue_->setFont(style::titleFont(22));
    // Room for three digits, since 120 is the highest value the slider gives; without it the
    // slider would change width as the figure goes from 80 to 100.
    timeValue_->setMinimumWidth(QFontMetrics(timeValue_->font()).horizontalAdvance("000") + 4);
    timeValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    timeRow->addWidget(timeValue_);
    layout->addLayout(timeRow);

    // Position 3 stores 60 seconds. The redraw then refreshes the figure beside the slider; it
    // sets the slider too, but with signals blocked, so this handler isn't entered again.
    connect(timeSlider_, &QSlider::valueChanged, this, [this](int position) {
        session_.settings.timeBetween = qint64(position) * 20;
        redraw();
    });
    // The value indicator while dragging: the seconds the position stands for.
    connect(timeSlider_, &QSlider::sliderMoved, this, [this](int position) {
        // The style knows where the handle is drawn, so it is asked with an option filled in by
        // hand. The new position goes in explicitly because sliderMoved is emitted before the
        // slider's own value follows.
        QStyleOptionSlider option;
        option.initFrom(timeSlider_);
        option.orientation = Qt::Horizontal;
        option.minimum = timeSlider_->minimum();
        option.maximum = timeSlider_->maximum();
        option.sliderPosition = position;
        option.sliderValue = position;
        const QRect handle = timeSlider_->style()->subControlRect(
            QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, timeSlider_);
        QToolTip::showText(timeSlider_->mapToGlobal(handle.topLeft() - QPoint(0, 36)),
                           QString::number(qint64(position) * 20), timeSlider_);
    });

    // How long a song without a duration is planned to last
    auto* undatedRow = new QHBoxLayout;
    undatedRow->setSpacing(14);
    undatedRow->addWidget(
        iconLabel(style::materialIcon(QStringLiteral("hourglass_empty"), kIconGrey), 24, column));
    auto* undatedLabel = new QLabel(QStringLiteral("Length of a song without a duration"), column);
    undatedLabel->setFont(style::bodyFont(12));
    undatedLabel->setWordWrap(true);
    undatedRow->addWidget(undatedLabel, 1);
    undatedEdit_ = new SectionTimeEdit(column);
    undatedEdit_->setObjectName(QStringLiteral("undatedSongLengthEdit"));
    undatedEdit_->setAccessibleName(undatedLabel->text());
    undatedEdit_->setDisplayFormat(QStringLiteral("m:ss"));
    // The display format has no hours, so the range stops at 59:59, the longest time it can show
    // in full.
    undatedEdit_->setTimeRange(QTime(0, 0), QTime(0, 59, 59));
    undatedEdit_->setFont(style::bodyFont(12));
    undatedEdit_->setToolTip(
        QStringLiteral("Clock times and the end of a set count each song without a duration as "
                       "this long; the running time counts only the durations songs give"));
    undatedRow->addWidget(undatedEdit_);
    layout->addLayout(undatedRow);
    connect(undatedEdit_, &QTimeEdit::timeChanged, this, [this](const QTime& time) {
        // Stored as a number of seconds: 3:30 becomes 210, and redraw turns 210 back into 3:30
        // with addSecs.
        session_.settings.undatedSongLength = QTime(0, 0).secsTo(time);
        redraw();
    });

    // The switches, each bound to one setting
    auto addSwitchRow = [&](const QIcon& icon, const QString& text, const QString& name,
                            bool Settings::*field) {
        auto* row = new QHBoxLayout;
        row->setSpacing(14);
        row->addWidget(iconLabel(icon, 24, column));
        auto* label = new QLabel(text, column);
        label->setFont(style::bodyFont(12));
        row->addWidget(label, 1);
        auto* toggle = new SwitchButton(column);
        toggle->setObjectName(name);
        toggle->setAccessibleName(text);
        row->addWidget(toggle);
        layout->addLayout(row);
        // The member pointer is captured by value, because the connection outlives this function
        // and the parameters of addSwitchRow.
        connect(toggle, &SwitchButton::toggled, this, [this, field](bool on) {
            session_.settings.*field = on;
            redraw();
        });
        // redraw goes through this list to set the switches from their settings; a switch left out
        // of it would start as off whatever its setting says.
        switches_.append({toggle, field});
    };
    addSwitchRow(style::outlinedMaterialIcon(QStringLiteral("palette"), kIconGrey),
                 QStringLiteral("Show colors on startup"), QStringLiteral("startWithColorsSwitch"),
                 &Settings::startWithColors);
    addSwitchRow(style::materialIcon(QStringLiteral("format_list_numbered"), kIconGrey),
                 QStringLiteral("Reset numbering on dividers"),
                 QStringLiteral("resetNumbersSwitch"), &Settings::resetNumbersPerSection);
    addSwitchRow(style::materialIcon(QStringLiteral("sync"), kIconGrey),
                 QStringLiteral("Follow changes in the folder"),
                 QStringLiteral("followFolderSwitch"), &Settings::followFolder);
    addSwitchRow(style::materialIcon(QStringLiteral("music_note"), kIconGrey),
                 QStringLiteral("Show key column"), QStringLiteral("showKeyColumnSwitch"),
                 &Settings::showKeyColumn);
    addSwitchRow(style::materialIcon(QStringLiteral("print"), kIconGrey),
                 QStringLiteral("Print clock times"), QStringLiteral("printClockTimesSwitch"),
                 &Settings::printClockTimes);
    addSwitchRow(style::materialIcon(QStringLiteral("queue_music"), kIconGrey),
                 QStringLiteral("Charts with a capo show the sounding chords"),
                 QStringLiteral("soundingChordsSwitch"), &Settings::chartSoundingWithCapo);

    auto* divider = new QFrame(column);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addSpacing(4);
    layout->addWidget(divider);
    layout->addSpacing(4);

    // Sources
    auto* heading = new QHBoxLayout;
    heading->addWidget(groupHeading(QStringLiteral("Sources"), column));
    heading->addStretch(1);
    auto* add = new QPushButton(QStringLiteral("Add new..."), column);
    add->setObjectName(QStringLiteral("addSourceButton"));
    add->setFlat(true);
    add->setCursor(Qt::PointingHandCursor);
    add->setAutoDefault(false);
    add->setStyleSheet(palette::sheet(QStringLiteral(
        "QPushButton { color: $blue700; border: none; padding: 4px 8px; font-weight: 600; }"
        "QPushButton:hover { background: $blue50; border-radius: 4px; }")));
    connect(add, &QPushButton::clicked, this, &SettingsPage::createSource);
    heading->addWidget(add);
    layout->addLayout(heading);

    auto* box = new QScrollArea(column);
    box->setObjectName(QStringLiteral("sourceList"));
    box->setFixedHeight(kSourceBoxHeight);
    box->setWidgetResizable(true);
    box->setFrameShape(QFrame::StyledPanel);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(box);
    list->setObjectName(QStringLiteral("sourceListContent"));
    list->setAttribute(Qt::WA_StyledBackground);
    list->setStyleSheet(QStringLiteral("#sourceListContent { background: white; }"));
    rowsLayout_ = new QVBoxLayout(list);
    rowsLayout_->setContentsMargins(0, 4, 0, 4);
    rowsLayout_->setSpacing(0);
    // This stretch has to stay the last item: redraw inserts the rows before it, and it takes up
    // the free height so that a short list sits at the top.
    rowsLayout_->addStretch(1);
    box->setWidget(list);
    layout->addWidget(box);

    layout->addStretch(1);
    scroll->setWidget(column);
    return scroll;
}

// The row is made without a parent; redraw puts it into rowsLayout_, whose widget then owns it.
// `active` is true for the source whose name equals currentSource, and decides the icon, the bold
// title and whether Delete works.
QWidget* SettingsPage::buildSourceRow(const SourceEntry& entry, bool active) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("sourceRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 6, 4, 6);
    layout->setSpacing(12);

    auto* icon = iconLabel(style::sourceIcon(active), 24, row);
    icon->setObjectName(QStringLiteral("sourceIcon"));
    icon->setProperty("active", active);
    layout->addWidget(icon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* title = new ElidedLabel(active ? entry.name + QStringLiteral(" (active)") : entry.name,
                                  Qt::ElideRight, row);
    title->setObjectName(QStringLiteral("sourceTitle"));
    QFont titleFont = style::bodyFont(12);
    titleFont.setBold(active);
    title->setFont(titleFont);
    texts->addWidget(title);
    // Eliding in the middle keeps both the start of the path and its last folder readable; the
    // tooltip has the whole path.
    auto* subtitle = new ElidedLabel(
        entry.path.isEmpty() ? QStringLiteral("<path not set>") : entry.path, Qt::ElideMiddle, row);
    subtitle->setObjectName(QStringLiteral("sourceSubtitle"));
    subtitle->setFont(style::bodyFont(10));
    QPalette pal = subtitle->palette();
    pal.setColor(QPalette::WindowText, kSubtleText);
    subtitle->setPalette(pal);
    subtitle->setToolTip(entry.path);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);

    auto* edit = new QToolButton(row);
    edit->setObjectName(QStringLiteral("editSourceButton"));
    edit->setIcon(style::materialIcon(QStringLiteral("edit"), kIconGrey));
    edit->setIconSize(QSize(20, 20));
    edit->setAutoRaise(true);
    edit->setToolTip(tr("Edit"));
    // Name and path are copied into the handler, since `entry` belongs to a local list in redraw
    // and is gone by the time of a click.
    connect(edit, &QToolButton::clicked, this,
            [this, name = entry.name, path = entry.path] { editSource(name, path); });
    layout->addWidget(edit);

    auto* remove = new QToolButton(row);
    remove->setObjectName(QStringLiteral("deleteSourceButton"));
    remove->setIcon(style::materialIcon(QStringLiteral("delete"), kIconGrey));
    remove->setIconSize(QSize(20, 20));
    remove->setAutoRaise(true);
    remove->setToolTip(tr("Delete"));
    remove->setEnabled(!active);
    connect(remove, &QToolButton::clicked, this, [this, name = entry.name] { deleteSource(name); });
    layout->addWidget(remove);
    return row;
}

QWidget* SettingsPage::buildRightSide() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("settingsInfoPanel"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(6);
    // This stretch and another at the end centre the content vertically, so both ways out of this
    // function have to add the closing one.
    layout->addStretch(1);

    auto centred = [&](QWidget* widget) { layout->addWidget(widget, 0, Qt::AlignHCenter); };

    auto* logo = new QLabel(panel);
    logo->setObjectName(QStringLiteral("logo"));
    const QPixmap picture(QStringLiteral(":/assets/pictures/brantor_256.png"));
    const qreal ratio = devicePixelRatioF();
    // At a pixel ratio of 2 the picture is scaled to fit 384 by 384 device pixels, and the ratio
    // set on it afterwards brings it back to at most 192 by 192 on the page. Without that second
    // step the logo would appear twice as large.
    QPixmap scaled = picture.scaled(QSize(kLogoSize, kLogoSize) * ratio, Qt::KeepAspectRatio,
                                    Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    logo->setPixmap(scaled);
    centred(logo);
    layout->addSpacing(8);

    auto* name = new QLabel(QStringLiteral("Corvelle"), panel);
    name->setObjectName(QStringLiteral("programName"));
    QFont nameFont = style::titleFont(28);
    nameFont.setBold(true);
    name->setFont(nameFont);
    centred(name);

    auto* version = new QLabel(session_.version, panel);
    version->setObjectName(QStringLiteral("versionLabel"));
    version->setFont(style::bodyFont(12));
    centred(version);

    auto* companion = new QLabel(QStringLiteral("A companion program to Tevanto"), panel);
    companion->setFont(style::bodyFont(12));
    centred(companion);

    if (!siteUrl().isEmpty()) {
        auto* site = linkButton(siteUrl(), QStringLiteral("siteLink"), panel);
        connect(site, &QPushButton::clicked, this, [this] { launchLink(siteUrl()); });
        centred(site);
    }

    layout->addSpacing(10);
    auto* help = new QLabel(QStringLiteral("Instructions and Help:"), panel);
    help->setFont(style::bodyFont(12));
    centred(help);
    // The help page installed with the program is always there; the online one when the build
    // names it.
    auto* localHelp =
        linkButton(QStringLiteral("Corvelle Help (F1)"), QStringLiteral("localHelpLink"), panel);
    connect(localHelp, &QPushButton::clicked, this, [this] { showHelp(this); });
    centred(localHelp);
    if (!helpUrl().isEmpty()) {
        auto* helpLink =
            linkButton(QStringLiteral("Corvelle Help Page"), QStringLiteral("helpLink"), panel);
        connect(helpLink, &QPushButton::clicked, this, [this] { launchLink(helpUrl()); });
        centred(helpLink);
    }

    layout->addSpacing(14);
    if (donateUrl().isEmpty()) {
        layout->addStretch(1);
        return panel;
    }
    auto* donate = new QPushButton(QStringLiteral("Buy me a coffee"), panel);
    donate->setObjectName(QStringLiteral("donateButton"));
    donate->setIcon(style::materialIcon(QStringLiteral("coffee"), Qt::white));
    donate->setIconSize(QSize(20, 20));
    donate->setCursor(Qt::PointingHandCursor);
    donate->setAutoDefault(false);
    donate->setFont(style::bodyFont(12));
    donate->setStyleSheet(palette::sheet(QStringLiteral(
        "QPushButton { background: $blue700; color: white; border: none; border-radius: 18px;"
        " padding: 8px 20px; }"
        "QPushButton:hover { background: $blue800; }"
        "QPushButton:pressed { background: $blue900; }")));
    connect(donate, &QPushButton::clicked, this, [this] { launchLink(donateUrl()); });
    centred(donate);

    layout->addStretch(1);
    return panel;
}

void SettingsPage::redraw() {
    {
        // Without the blockers, setting a value here would run the change handlers, which write
        // the setting and call redraw again. That could also alter what is stored: a time of 50
        // puts the slider on position 3, and its handler would store 60.
        const QSignalBlocker blockSlider(timeSlider_);
        timeSlider_->setValue(sliderPosition(session_.settings.timeBetween));
        // The figure is the stored number, not the slider's step, so 50 reads as 50 although the
        // handle stands at 60.
        timeValue_->setText(QString::number(session_.settings.timeBetween));
        const QSignalBlocker blockUndated(undatedEdit_);
        undatedEdit_->setTime(QTime(0, 0).addSecs(int(session_.settings.undatedSongLength)));
        for (const auto& [toggle, field] : std::as_const(switches_)) {
            const QSignalBlocker blockToggle(toggle);
            toggle->setChecked(session_.settings.*field);
        }
    }

    // A redraw can come from a button inside one of these rows, so they go once control is back
    // in the event loop.
    for (QWidget* row : std::as_const(rows_)) {
        rowsLayout_->removeWidget(row);
        // Hidden at once, because deleteLater leaves the old row alive for now and it could show
        // among the new ones.
        row->hide();
        row->deleteLater();
    }
    rows_.clear();
    session_.getSources();  // sorts them
    // Has to be read after getSources(), or the rows would come out in the order from before the
    // sorting.
    const QList<SourceEntry> sources = session_.settings.listedSources();
    for (const SourceEntry& entry : sources) {
        QWidget* row = buildSourceRow(entry, entry.name == session_.settings.currentSource);
        // rows_.size() is the number of rows already placed, so the first goes in at 0 and the
        // second at 1, each ahead of the closing stretch.
        rowsLayout_->insertWidget(rows_.size(), row);
        rows_ << row;
    }
}

// Asks for a name and a folder in a modal dialog that starts from the given ones, and returns what
// the fields hold, or nothing when the user cancels. Both callers drop an entry whose name is
// empty. `refuseTakenName` picks the rule for a name already in use: refuse it outright, or accept
// it on a second OK.
std::optional<SourceEntry> SettingsPage::getSourceInfo(const QString& title, const QString& name,
                                                       const QString& path, bool refuseTakenName) {
    FormDialog dialog(this, QStringLiteral("sourceDialog"), title, 440);
    auto* nameField = new QLineEdit(name, &dialog);
    nameField->setObjectName(QStringLiteral("nameField"));
    dialog.addField(QStringLiteral("Name"), nameField);

    auto* pathField = new QLineEdit(path, &dialog);
    pathField->setObjectName(QStringLiteral("pathField"));
    auto* choose = new QPushButton(QStringLiteral("..."), &dialog);
    choose->setObjectName(QStringLiteral("chooseFolderButton"));
    choose->setAutoDefault(false);
    choose->setToolTip(QStringLiteral("Choose the folder"));
    choose->setStyleSheet(palette::sheet(QStringLiteral(
        "QPushButton { background: $blue700; color: white; border: none; border-radius: 4px;"
        " padding: 6px 14px; }"
        "QPushButton:hover { background: $blue800; }")));
    connect(choose, &QPushButton::clicked, &dialog, [this, pathField] {
        // With no path yet, the home folder is a better start than wherever the program was
        // started from ("/" from most launchers).
        const QString start = pathField->text().isEmpty() ? QDir::homePath() : pathField->text();
        const std::optional<QString> folder = folderChooser_.chooseFolder(start);
        if (folder) pathField->setText(*folder);
    });
    dialog.addField(QStringLiteral("Path"), pathField, choose);
    // RETURN in a field must not close the dialog.
    dialog.addButtons(false);
    if (refuseTakenName) {
        // Names are how sources are told apart: two of one name could not both be chosen.
        dialog.refuseAcceptWhile(nameField, [this, nameField, name] {
            return session_.sourceNameConflict(nameField->text(), name);
        });
    } else {
        // A new source under a name that is taken replaces that source's folder: only once the
        // user has been told and presses OK again with the same name.
        auto confirmed = std::make_shared<QString>();
        // `confirmed` holds the last taken name the user was warned about, in shared storage
        // because the lambda can't change its own captures. Suppose Band and Choir both exist: OK
        // on Band warns, and a second OK on Band is accepted. Changing to Choir after the first
        // warning warns anew, and going back to Band then warns once more, as only one name is
        // remembered.
        dialog.refuseAcceptWhile(nameField, [this, nameField, confirmed] {
            const QString typed = nameField->text();
            if (typed.isEmpty() || !session_.sourceExists(typed) || typed == *confirmed) {
                return QString();
            }
            *confirmed = typed;
            return QStringLiteral(
                       "\u201C%1\u201D exists already. Press OK again to give it "
                       "this folder.")
                .arg(typed);
        });
    }

    nameField->setFocus();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The fields are destroyed with the dialog on return, so their texts are copied into the
    // entry.
    return SourceEntry{nameField->text(), pathField->text()};
}

void SettingsPage::createSource() {
    const std::optional<SourceEntry> entry =
        getSourceInfo(QStringLiteral("Create new Source"), QString(), QString());
    if (!entry || entry->name.isEmpty()) return;
    // A taken name gets here once the user has confirmed it. The existing source is then changed
    // instead of a second one added, which keeps the names unique.
    if (session_.sourceExists(entry->name)) {
        session_.updateSource(entry->name, *entry);
    } else {
        // The end of the list will do, as redraw has the sources sorted.
        session_.settings.sources.append(*entry);
    }
    redraw();
}

void SettingsPage::editSource(const QString& name, const QString& path) {
    const std::optional<SourceEntry> entry =
        getSourceInfo(QStringLiteral("Edit Source properties"), name, path, true);
    if (!entry || entry->name.isEmpty()) return;
    // The old name says which source to change, since the entry may carry a new one.
    session_.updateSource(name, *entry);
    // The current source is known by its name alone, so a rename has to be carried over, or no row
    // would be marked active after the redraw.
    if (session_.settings.currentSource == name) session_.settings.currentSource = entry->name;
    redraw();
}

// Delete is disabled on the active source's row, so the name that comes from a click there is not
// the current one and currentSource needs no change.
void SettingsPage::deleteSource(const QString& name) {
    session_.deleteSource(name);
    redraw();
}

// Returns an empty string once the launcher has been asked to open the address, or a message
// naming the address when canLaunch says no; in that case nothing is launched.
QString SettingsPage::launchLink(const QString& address) {
    const QUrl url(address);
    if (!urlLauncher_.canLaunch(url)) return QStringLiteral("Could not launch ") + address;
    urlLauncher_.launch(url);
    return QString();
}

void SettingsPage::keyPressEvent(QKeyEvent* event) {
    // Escape goes back, as the arrow at the top does.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        event->accept();
        Q_EMIT closed();
        return;
    }
    // Other keys, and Escape repeating while it is held, stop here too, since an ignored key event
    // would go on to the parent widget. Leaving the repeats out of the branch above means that one
    // long press emits closed once.
    event->accept();
}
