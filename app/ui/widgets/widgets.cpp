/*
 * Builds the shared dialog form and the small widgets that cut, click or take typing in their own
 * way. A FormDialog stacks its parts in one vertical layout: the constructor puts in the heading
 * and each add call appends below, so the order of calls is the order on screen. A check needs its
 * field already added to find the place for its note, and an extra answer needs the button row. OK
 * then runs through the overridden accept, which closes only once the checks pass. The eliding
 * widgets work out the cut text at paint time and leave text() alone, so a resize needs no
 * bookkeeping.
 */
#include "widgets/widgets.h"

#include "style/palette.h"
#include "style/style.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
namespace {

// Room the window manager takes in a title bar beside the title: the close button, the icon
// and its margins.
constexpr int kTitleBarExtras = 140;

}  // namespace

FormDialog::FormDialog(QWidget* parent, const QString& objectName, const QString& title,
                       int minimumWidth)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(title);
    // CustomizeWindowHint switches off the default decorations, so just the title and the close
    // button named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Title bars are often set in a larger or bolder face than the application's text.
    QFont barFont = QApplication::font("QMdiSubWindowTitleBar");
    barFont.setBold(true);
    // A fifth is added for wider title bar faces. Multiplying first matters in integers, as 6 / 5
    // alone would be 1. A title measuring 300 px counts as 360, and with the extras the dialog is
    // at least 500 px wide, above the default 420.
    const int titleWidth = QFontMetrics(barFont).horizontalAdvance(title) * 6 / 5;
    setMinimumWidth(qMax(minimumWidth, titleWidth + kTitleBarExtras));
    // The focused border is 1 px thicker and the padding 1 px smaller, 6 px together in both
    // states, so the text does not jump when the focus arrives.
    setStyleSheet(palette::sheet(QStringLiteral(
        "QLineEdit, QPlainTextEdit { border: 1px solid $grey500; border-radius: 4px; padding: 5px;"
        " background: white; }"
        "QLineEdit:focus, QPlainTextEdit:focus { border: 2px solid $blue700; padding: 4px; }")));

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(24, 20, 24, 16);
    layout_->setSpacing(6);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("dialogHeading"));
    heading->setFont(style::titleFont(15));
    layout_->addWidget(heading);
    layout_->addSpacing(8);
}

void FormDialog::addField(const QString& label, QWidget* field, QWidget* beside) {
    auto* caption = new QLabel(label, this);
    caption->setFont(style::bodyFont(10));
    QPalette pal = caption->palette();
    pal.setColor(QPalette::WindowText, style::kSubtleText);
    caption->setPalette(pal);
    caption->setBuddy(field);
    layout_->addWidget(caption);
    if (beside) {
        auto* row = new QHBoxLayout;
        // The field takes the spare width and `beside` keeps its own. The field now sits one
        // layout deeper, which refuseAcceptWhile allows for.
        row->addWidget(field, 1);
        row->addWidget(beside);
        layout_->addLayout(row);
    } else {
        layout_->addWidget(field);
    }
    layout_->addSpacing(6);
}

void FormDialog::addText(const QString& objectName, const QString& text) {
    auto* line = new QLabel(text, this);
    line->setObjectName(objectName);
    line->setWordWrap(true);
    layout_->addWidget(line);
    layout_->addSpacing(6);
}

void FormDialog::addButtons(bool okOnReturn) {
    auto* row = new QHBoxLayout;
    // The stretch is item 0 of the row and pushes the buttons right; addAnswer counts on Cancel
    // following it at index 1.
    row->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    for (QPushButton* button : {cancel, ok}) {
        // A button that takes the focus would otherwise become the one RETURN presses.
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    ok->setDefault(okOnReturn);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // accept is virtual, so this reaches FormDialog::accept and its checks although it names
    // QDialog.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout_->addSpacing(8);
    layout_->addLayout(row);
    buttonRow_ = row;
}

QPushButton* FormDialog::addAnswer(const QString& objectName, const QString& label, int result) {
    auto* button = new QPushButton(label, this);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    // done() closes without passing through accept(), so the field checks do not run for this
    // answer. A `result` of 0 or 1 would look like Cancel or OK to the caller of exec().
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    // Each new answer goes in right after the stretch, so later ones stand further left: adding A,
    // then B gives B, A, Cancel, OK.
    if (buttonRow_) buttonRow_->insertWidget(1, button);
    return button;
}

void FormDialog::addOkButton() {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    ok->setMinimumWidth(88);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(ok);
    layout_->addSpacing(8);
    layout_->addLayout(row);
    ok->setFocus();
}

void FormDialog::showMessage(QWidget* parent, const QString& objectName, const QString& title,
                             const QString& text) {
    FormDialog box(parent, objectName, title);
    box.addText(QStringLiteral("messageText"), text);
    box.addOkButton();
    box.exec();
}

void FormDialog::refuseAcceptWhile(QWidget* field, std::function<QString()> reason) {
    auto* note = new QLabel(this);
    note->setObjectName(QStringLiteral("fieldError"));
    note->setWordWrap(true);
    note->setFont(style::bodyFont(10));
    QPalette pal = note->palette();
    pal.setColor(QPalette::WindowText, palette::kErrorText);
    note->setPalette(pal);
    // A hidden widget takes no room in the layout, so the form grows only when there is a reason
    // to show.
    note->hide();
    // Right under the field, or under the row that holds it.
    int index = layout_->count();
    for (int i = 0; i < layout_->count(); ++i) {
        QLayoutItem* item = layout_->itemAt(i);
        if (item->widget() == field || (item->layout() && item->layout()->indexOf(field) >= 0)) {
            index = i + 1;
            break;
        }
    }
    layout_->insertWidget(index, note);
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        // textEdited comes from the user's typing, not from setText. Fields of other kinds keep
        // their note until the next accept.
        connect(line, &QLineEdit::textEdited, note, &QLabel::hide);
    }
    checks_.append(Check{field, note, std::move(reason)});
}

// Checks run in the order they were added and stop at the first that gives a reason, so one field
// at a time is reported and focused. A check without a function counts as passed.
void FormDialog::accept() {
    for (const Check& check : std::as_const(checks_)) {
        const QString reason = check.reason ? check.reason() : QString();
        if (reason.isEmpty()) {
            check.note->hide();
            continue;
        }
        check.note->setText(reason);
        check.note->show();
        check.field->setFocus();
        return;
    }
    QDialog::accept();
}

ElidedLabel::ElidedLabel(const QString& text, Qt::TextElideMode mode, QWidget* parent)
    : QLabel(text, parent), mode_(mode) {}

QSize ElidedLabel::minimumSizeHint() const {
    // A minimum width of 0 lets the layout squeeze the label below its text; the height stays that
    // of the QLabel.
    return QSize(0, QLabel::minimumSizeHint().height());
}

// Paints the text itself instead of calling QLabel, so it comes out as one plain line, in the
// palette's current colour.
void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    painter.drawText(area, int(alignment()) | Qt::TextSingleLine, shownText(area.width()));
}

QString ElidedLabel::shownText(int width) const {
    const QFontMetrics metrics = fontMetrics();
    const QString whole = text();
    // The plain cut serves when there is no ending to keep, when the text does not end in it, or
    // when everything fits anyway.
    if (keptEnding_.isEmpty() || !whole.endsWith(keptEnding_) ||
        metrics.horizontalAdvance(whole) <= width) {
        return metrics.elidedText(whole, mode_, width);
    }
    const QString head = whole.left(whole.size() - keptEnding_.size());
    // With 100 px to fill and an ending 40 px wide, the head is cut to 60 px. An ending wider than
    // the label leaves the head no room but is itself never shortened.
    const int room = std::max(0, width - metrics.horizontalAdvance(keptEnding_));
    return metrics.elidedText(head, mode_, room) + keptEnding_;
}

SectionTimeEdit::SectionTimeEdit(QWidget* parent) : QTimeEdit(parent) {
    // Clicks go to the text field inside, not through this widget's own handler.
    lineEdit()->installEventFilter(this);
}

bool SectionTimeEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) sectionFresh_ = true;
    return QTimeEdit::eventFilter(watched, event);
}

void SectionTimeEdit::keyPressEvent(QKeyEvent* event) {
    const bool digit = !event->text().isEmpty() && event->text().front().isDigit();
    // The whole section selected, the digit takes its place instead of joining the old digits.
    if (digit && sectionFresh_) setSelectedSection(currentSection());
    // Read before the base class handles the key, because a digit that fills the section can move
    // on to the next one.
    const Section before = currentSection();
    QTimeEdit::keyPressEvent(event);
    // After a digit the section is no longer fresh, so the next digit joins it, unless the cursor
    // has moved to another section. Any other key, such as an arrow or Backspace, makes the next
    // digit replace the whole section.
    sectionFresh_ = !digit || currentSection() != before;
}

void SectionTimeEdit::focusInEvent(QFocusEvent* event) {
    QTimeEdit::focusInEvent(event);
    sectionFresh_ = true;
}

ElidedButton::ElidedButton(const QIcon& icon, const QString& text, QWidget* parent)
    : QPushButton(icon, text, parent) {
    // A push button's usual horizontal policy treats its full label as the least width; Preferred
    // lets it shrink to minimumSizeHint.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

QSize ElidedButton::minimumSizeHint() const {
    return QSize(iconSize().width() + 8, QPushButton::minimumSizeHint().height());
}

// Both the tooltip and the painting use this width, so the tooltip appears exactly when the label
// is cut. With 120 px of contents and a 16 px icon, 100 px remain after the 4 px gap.
int ElidedButton::labelWidth() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    int width = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
    if (!option.icon.isNull()) width -= option.iconSize.width() + 4;
    return qMax(0, width);
}

bool ElidedButton::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const bool cut = fontMetrics().horizontalAdvance(text()) > labelWidth();
        if (cut) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        } else {
            QToolTip::hideText();
        }
        // Tooltip events end here, so a text set with setToolTip is not shown.
        return true;
    }
    return QPushButton::event(event);
}

void ElidedButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the style option's copy of the label is shortened; the style still draws the frame,
    // icon and pressed state.
    option.text = fontMetrics().elidedText(text(), Qt::ElideRight, labelWidth());
    painter.drawControl(QStyle::CE_PushButton, option);
}

ClickableLabel::ClickableLabel(std::function<void()> onClick, QWidget* parent)
    : QLabel(parent), onClick_(std::move(onClick)) {
    setCursor(Qt::PointingHandCursor);
}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    // Acts on the press, not the release. Other buttons, or an empty function, get QLabel's usual
    // handling.
    if (event->button() == Qt::LeftButton && onClick_) {
        event->accept();
        onClick_();
        return;
    }
    QLabel::mousePressEvent(event);
}
