/*
 * Picks the selected song, parses its file and hands an arranged copy to the canvas. A change in
 * the workspace or a focus move between the tables enters at refresh, which goes on to
 * readSelected and showChart only when the file differs from the one held. Transposing changes the
 * session's chart views and enters at showChart, so the file is not read again; a new text size
 * only restyles the canvas. The parsed song stays as it was read, and the shift is kept apart from
 * it under the file name.
 */
#include "chart_pane/chart_pane.h"

#include "chart/transposition.h"
#include "chart_pane/chart_canvas.h"
#include "library/chart_file.h"
#include "library/library_files.h"
#include "session/session.h"
#include "style/style.h"
#include "workspace/workspace.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The first selected song of the rows; null when none is selected.
SetlistItemPtr selectedSong(const QList<TableRow>& rows) {
    // With several rows selected, the topmost song counts; rows without an item and items that are
    // not songs are passed over.
    for (const TableRow& row : rows) {
        if (row.selected && row.item && row.item->isSong()) return row.item;
    }
    return nullptr;
}

QToolButton* stepButton(const QString& text, const QString& name, const QString& tip,
                        QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumWidth(32);
    return button;
}

}  // namespace

ChartPane::ChartPane(Workspace& workspace, Session& session, QWidget* parent)
    : QWidget(parent), workspace_(workspace), session_(session) {
    setObjectName(QStringLiteral("chartPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* controls = new QHBoxLayout();
    controls->setContentsMargins(0, 4, 0, 0);
    down_ = stepButton(QStringLiteral("\u22121"), QStringLiteral("transposeDown"),
                       QStringLiteral("A semitone down"), this);
    up_ = stepButton(QStringLiteral("+1"), QStringLiteral("transposeUp"),
                     QStringLiteral("A semitone up"), this);
    connect(down_, &QToolButton::clicked, this, [this] { transposeBy(-1); });
    connect(up_, &QToolButton::clicked, this, [this] { transposeBy(1); });
    keyPicker_ = new QComboBox(this);
    keyPicker_->setObjectName(QStringLiteral("chartKeyPicker"));
    keyPicker_->setFocusPolicy(Qt::NoFocus);
    keyPicker_->setToolTip(QStringLiteral("Play the song in this key"));
    keyPicker_->addItems(chart::keyNames());
    keyPicker_->setPlaceholderText(QStringLiteral("Key"));
    // activated comes only from a choice by the user. The setCurrentIndex call in showChart does
    // not raise it, so updating the picker cannot transpose the song again.
    connect(keyPicker_, &QComboBox::activated, this,
            [this](int index) { transposeTo(keyPicker_->itemText(index)); });
    keyLabel_ = new QLabel(this);
    keyLabel_->setObjectName(QStringLiteral("chartKey"));
    keyLabel_->setFont(style::bodyFont());
    controls->addWidget(down_);
    controls->addWidget(up_);
    controls->addWidget(keyPicker_);
    controls->addWidget(keyLabel_, 1);
    column->addLayout(controls);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("chartScroll"));
    // The content takes the width of the viewport, and the canvas lays the chart out to fit it, so
    // no horizontal scroll bar is needed.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget(scroll_);
    content->setAutoFillBackground(true);
    content->setBackgroundRole(QPalette::Base);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    canvas_ = new ChartCanvas(content);
    message_ = new QLabel(content);
    message_->setObjectName(QStringLiteral("chartMessage"));
    message_->setWordWrap(true);
    message_->setContentsMargins(12, 0, 12, 12);
    QFont messageFont = style::bodyFont();
    messageFont.setItalic(true);
    message_->setFont(messageFont);
    contentColumn->addWidget(canvas_);
    contentColumn->addWidget(message_);
    // Takes up the spare height, so that a short chart and its message stay at the top.
    contentColumn->addStretch(1);
    scroll_->setWidget(content);
    column->addWidget(scroll_, 1);

    // Inside the pane only: elsewhere these keys belong to whoever has the focus.
    const auto sizeKey = [this](const QKeySequence& keys, int delta) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, delta] { changeTextSize(delta); });
    };
    sizeKey(QKeySequence::ZoomIn, 1);
    // On many keyboards plus is Shift and the equals key; this lets the shortcut work without
    // Shift.
    sizeKey(QKeySequence(Qt::CTRL | Qt::Key_Equal), 1);
    sizeKey(QKeySequence::ZoomOut, -1);
    // The controls and the scroll area take no focus themselves. A click has to give it to the
    // pane, or the shortcuts above would not be active.
    setFocusPolicy(Qt::ClickFocus);

    // Gives the canvas its style before a song is laid out in it.
    applyTextSize();
    connect(&workspace_, &Workspace::changed, this, [this] { refresh(); });
    refresh();
}

// The views are not owned and must outlive their use here. Each call adds another connection, so
// call it once; the connection ends with the pane.
void ChartPane::followTables(QWidget* songView, QWidget* setlistView) {
    songView_ = songView;
    setlistView_ = setlistView;
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Null when the focus leaves the application; the last table used keeps its say.
        if (!now) return;
        const bool toSetlist =
            now == setlistView_ || (setlistView_ && setlistView_->isAncestorOf(now));
        const bool toSongs = now == songView_ || (songView_ && songView_->isAncestorOf(now));
        // Focus on anything else, this pane included, leaves the choice of table as it was.
        if (!toSetlist && !toSongs) return;
        if (toSetlist == setlistFocused_) return;
        setlistFocused_ = toSetlist;
        refresh();
    });
}

void ChartPane::refresh() {
    // A hidden pane reads nothing; showing it refreshes it.
    if (isHidden()) return;
    const QList<TableRow>& focused =
        setlistFocused_ ? workspace_.setlistRows() : workspace_.songRows();
    const QList<TableRow>& other =
        setlistFocused_ ? workspace_.songRows() : workspace_.setlistRows();
    SetlistItemPtr song = selectedSong(focused);
    // With no song selected in the table last used, a selection in the other one still shows.
    if (!song) song = selectedSong(other);
    const QString fileName = song ? song->fileName : QString();
    const QString path =
        fileName.isEmpty() ? QString() : session_.currentSourcePath + u'/' + fileName;
    const library_files::FileStamp stamp =
        path.isEmpty() ? library_files::FileStamp{}
                       : library_files::fileStamp(path, QDateTime::currentMSecsSinceEpoch());
    // Workspace changes that leave the selected file alone stop here. The path is compared as well
    // as the name, because another source folder may hold a file of the same name.
    if (fileName == fileName_ && path == path_ && stamp.size == size_ &&
        stamp.modified == modified_) {
        return;
    }
    // Stored before the two calls below, which work from these fields and take no arguments.
    fileName_ = fileName;
    path_ = path;
    size_ = stamp.size;
    modified_ = stamp.modified;
    readSelected();
    showChart();
}

void ChartPane::readSelected() {
    // Cleared first, so that with no file selected nothing of the previous song is left.
    song_ = {};
    problem_.clear();
    cut_ = false;
    if (path_.isEmpty()) return;
    chart::ParseOptions options;
    options.instrument = session_.settings.chartInstrument;
    chart_file::ReadChart read = chart_file::read(path_, options);
    song_ = std::move(read.song);
    problem_ = read.problem;
    cut_ = read.cut;
}

void ChartPane::showChart() {
    const chart::View view =
        session_.chartViews.view(fileName_, session_.settings.chartSoundingWithCapo);
    const QString key = shownKey();
    // Arranges afresh from the song as read, so shifts do not pile up: three steps up and three
    // down end at the original chords.
    canvas_->showSong(chart::arranged(song_, view), key);

    const bool any = !fileName_.isEmpty() && problem_.isEmpty();
    down_->setEnabled(any);
    up_->setEnabled(any);
    // Picking a target key needs a key in the file to count from. The step buttons work without
    // one.
    keyPicker_->setEnabled(any && !song_.metadata.first(u"key").isEmpty());
    // A key that is not in the list, or no key, gives index -1, and the picker shows its
    // placeholder.
    keyPicker_->setCurrentIndex(keyPicker_->findText(key));
    QString keyText;
    if (any) {
        keyText = QStringLiteral("Key: ") + (key.isEmpty() ? QStringLiteral("\u2014") : key);
        if (view.semitones != 0) {
            // A negative number brings its own sign, so only the plus is added: "(+2)" but "(-3)".
            keyText += QStringLiteral(" (%1%2)")
                           .arg(view.semitones > 0 ? QStringLiteral("+") : QString())
                           .arg(view.semitones);
        }
    }
    keyLabel_->setText(keyText);
    message_->setText(message());
    // A hidden label takes no room in the column, its margins included.
    message_->setVisible(!message_->text().isEmpty());
}

int ChartPane::semitones() const {
    return session_.chartViews.semitones(fileName_);
}

QString ChartPane::shownKey() const {
    return chart::shownKey(
        song_, session_.chartViews.view(fileName_, session_.settings.chartSoundingWithCapo));
}

// The first case that applies wins, so a read problem hides the remark about missing chords. An
// empty result means there is nothing to say, and showChart then hides the label.
QString ChartPane::message() const {
    if (fileName_.isEmpty()) return QStringLiteral("Select a song to see its chart.");
    if (!problem_.isEmpty()) return problem_;
    if (!song_.hasChart()) return QStringLiteral("This song has no chords or lyrics.");
    if (cut_) {
        return QStringLiteral("The file is too long to show whole: only its first %1 KB are shown.")
            .arg(chart_file::kLargestChartRead / 1024);
    }
    return {};
}

const chart_render::ChartLayout& ChartPane::chartLayout() const {
    return canvas_->chartLayout();
}

void ChartPane::transposeBy(int semitones) {
    if (fileName_.isEmpty()) return;
    // Adds to the present shift. showChart is called directly because refresh would return early,
    // the file being unchanged.
    session_.chartViews.moveBy(fileName_, semitones);
    showChart();
}

void ChartPane::transposeTo(const QString& key) {
    if (fileName_.isEmpty()) return;
    // Replaces the shift instead of adding to it: the distance is worked out from the song as
    // read, whatever it was moved by before.
    session_.chartViews.setSemitones(fileName_, chart::semitonesTo(song_, key));
    showChart();
}

void ChartPane::changeTextSize(int delta) {
    Settings& settings = session_.settings;
    const int size = std::clamp(settings.chartTextSize + delta, Settings::kSmallestChartTextSize,
                                Settings::kLargestChartTextSize);
    // At either limit the clamp gives back the present size, and nothing is saved or laid out
    // again.
    if (size == settings.chartTextSize) return;
    // Set before applyTextSize, which reads the size from the settings.
    settings.chartTextSize = size;
    session_.saveSettings();
    applyTextSize();
}

void ChartPane::applyTextSize() {
    chart_render::ChartStyle look =
        chart_render::ChartStyle::standard(session_.settings.chartTextSize);
    const QString family = style::bodyFont().family();
    // Goes through pointers because a braced list of the fonts themselves would hold copies, and
    // the change would be lost.
    for (QFont* font : {&look.lyrics, &look.chords, &look.heading}) font->setFamily(family);
    look.title.setFamily(style::titleFont().family());
    look.chord = style::kAccent;
    look.muted = style::kSubtleText;
    // Lays the current song out again at once, without reading its file.
    canvas_->setChartStyle(look);
}
