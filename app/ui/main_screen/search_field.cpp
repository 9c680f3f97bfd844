/*
 * Keeps a line edit and the workspace's song query in step in both directions: a changed text goes
 * to the workspace and out as queryChanged, while refresh writes the workspace's query back into
 * the field. Comparing the two texts before each write ends the loop between them. An event filter
 * turns Escape, Down and Return into signals and decides, from the setlist's step value remembered
 * at the last typing, whether Undo and Redo go to the field or to the window.
 */
#include "main_screen/search_field.h"

#include "style/style.h"
#include "workspace/workspace.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QShortcut>

SearchField::SearchField(Workspace& workspace, QWidget* shortcutScope, QWidget* parent)
    : QWidget(parent), workspace_(workspace) {
    setObjectName(QStringLiteral("searchField"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("searchEdit"));
    edit_->setPlaceholderText(QStringLiteral("Search songs"));
    edit_->setClearButtonEnabled(true);
    edit_->setFont(style::bodyFont());
    edit_->addAction(style::materialIcon(QStringLiteral("search"), style::kIconGrey),
                     QLineEdit::LeadingPosition);
    edit_->setToolTip(
        QStringLiteral("Words of a title, an artist or a file name (%1)")
            .arg(QKeySequence(QKeySequence::Find).toString(QKeySequence::NativeText)));
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textChanged, this, &SearchField::onTextChanged);
    // textEdited is emitted for the user's edits but not for setText, so a refresh from the
    // workspace leaves the remembered step value alone.
    connect(edit_, &QLineEdit::textEdited, this,
            [this] { stepsWhenTyped_ = workspace_.setlistSteps(); });

    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("searchCount"));
    count_->setFont(style::bodyFont());
    QPalette palette = count_->palette();
    palette.setColor(QPalette::WindowText, style::kSubtleText);
    count_->setPalette(palette);
    count_->hide();

    row->addWidget(edit_, 1);
    row->addWidget(count_);

    auto* find = new QShortcut(QKeySequence::Find, shortcutScope);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, &SearchField::focusAndSelect);

    refresh();
}

void SearchField::refresh() {
    // setText drops the field's undo history and moves the cursor to the end, so it is called only
    // when the texts differ.
    if (edit_->text() != workspace_.songQuery()) edit_->setText(workspace_.songQuery());
    if (!workspace_.isSongTableFiltered()) {
        count_->hide();
        return;
    }
    // The words around the figures are English, so are the digit groups.
    const QLocale english(QLocale::English);
    // With 12 rows left of a list of 1340, the label reads "12 of 1,340".
    count_->setText(QStringLiteral("%1 of %2")
                        .arg(english.toString(workspace_.songRows().size()),
                             english.toString(workspace_.songListSize())));
    count_->show();
}

void SearchField::focusAndSelect() {
    edit_->setFocus(Qt::ShortcutFocusReason);
    edit_->selectAll();
}

void SearchField::startWith(const QString& text) {
    edit_->setFocus(Qt::OtherFocusReason);
    edit_->setText(text);
    // setText emits no textEdited, so the step value is taken here; without it, Undo could still
    // go to the setlist after a search begun from the table.
    stepsWhenTyped_ = workspace_.setlistSteps();
}

bool SearchField::setlistChangedSinceTyping() const {
    return workspace_.setlistSteps() != stepsWhenTyped_;
}

void SearchField::onTextChanged(const QString& text) {
    if (text == workspace_.songQuery()) return;
    workspace_.setSongQuery(text);
    Q_EMIT queryChanged();
}

bool SearchField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::ShortcutOverride) {
        // The field claims Undo and Redo for its own text. After a setlist change (a song added
        // with RETURN) they are the window's, until the user types here again.
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Y and Ctrl+Shift+Z are tested by hand because a platform's standard keys need not
        // include both.
        const bool undoOrRedo =
            key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Y) ||
            key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        if (undoOrRedo && setlistChangedSinceTyping()) {
            // An accepted override would reach the field as a plain key press. Returning true
            // keeps the line edit from accepting it, and ignoring it leaves the key free for a
            // shortcut of the window.
            event->ignore();
            return true;
        }
    }
    if (watched != edit_ || event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Escape:
            // The first Escape clears the query; with none, Escape goes on to the window.
            if (edit_->text().isEmpty()) {
                // The event belongs to Qt and lasts only for this delivery, so receivers must use
                // it during the emit and not keep the pointer.
                Q_EMIT keyPassedOn(key);
            } else {
                edit_->clear();
            }
            return true;
        case Qt::Key_Down:
            Q_EMIT downPressed();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Like RETURN in the tables, a held key adds once.
            if (!key->isAutoRepeat()) Q_EMIT returnPressed();
            return true;
        default:
            return false;
    }
}
