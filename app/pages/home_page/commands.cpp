// The command row above the setlist, its commands and their dialogs.

#include "pages/home_page/commands.h"

#include "main/style.h"
#include "pages/home_page/home_page.h"
#include "pages/home_page/song_tables.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// "Cancel" then "OK" at the bottom right; OK is the default button, so RETURN in a single-line
// field accepts.
void addDialogButtons(QDialog& dialog, QVBoxLayout& layout) {
    // The row is created without a parent; addLayout() below hands it to the dialog's layout. The
    // stretch comes first, so it takes the spare width and pushes both buttons to the right.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Push buttons in a dialog are auto-default, so Cancel would become the default button
    // whenever it has the focus. Switched off, OK stays the default throughout.
    cancel->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    // reject() and accept() end the dialog's exec(), and its result is what the callers compare
    // with QDialog::Accepted.
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    row->addWidget(cancel);
    row->addWidget(ok);
    layout.addSpacing(8);
    layout.addLayout(row);
}

// The buddy ties the label to its field, so the field has to exist before its label. That is why
// the dialogs create each field first, although the label is laid out above it.
QLabel* fieldLabel(const QString& text, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

QToolButton* commandButton(const QString& objectName, const QString& label, const QString& icon,
                           QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(label);
    button->setIcon(style::materialIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was instead of moving it to the button.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = style::bodyFont();
    font.setPixelSize(11);
    button->setFont(font);
    // Ignored: the row's equal stretch alone sets the widths, so all five are equally wide.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    return button;
}

}  // namespace

// Runs modally and returns nullopt only when the dialog is dismissed. An accepted name comes back
// exactly as typed, so it may be empty, which callers must tell apart from a cancel.
std::optional<QString> getFileName(QWidget* parent, const QString& initialName) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("saveSetlistDialog"));
    dialog.setWindowTitle(QStringLiteral("Save Setlist As"));
    dialog.setMinimumWidth(360);
    auto* layout = new QVBoxLayout(&dialog);
    auto* field = new QLineEdit(initialName, &dialog);
    field->setObjectName(QStringLiteral("setlistNameField"));
    layout->addWidget(fieldLabel(QStringLiteral("Setlist Name"), field, &dialog));
    layout->addWidget(field);
    addDialogButtons(dialog, *layout);
    field->setFocus();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return field->text();
}

// True only for OK; Escape and closing the window reject the dialog and so count as Cancel.
bool getOKCancel(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("overwriteDialog"));
    dialog.setWindowTitle(QStringLiteral("Overwrite file"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text =
        new QLabel(QStringLiteral("File exists and will be overwritten. Are you sure?"), &dialog);
    text->setObjectName(QStringLiteral("overwriteText"));
    layout->addWidget(text);
    addDialogButtons(dialog, *layout);
    return dialog.exec() == QDialog::Accepted;
}

// Serves both adding, with empty texts, and editing, with the present ones. It checks nothing
// itself: an accepted title may be empty.
std::optional<NonSongContent> getNonSongContent(QWidget* parent, const QString& dialogTitle,
                                                const QString& title, const QString& details) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("nonSongDialog"));
    dialog.setWindowTitle(dialogTitle);
    dialog.setMinimumWidth(420);
    auto* layout = new QVBoxLayout(&dialog);
    auto* titleField = new QLineEdit(title, &dialog);
    titleField->setObjectName(QStringLiteral("titleField"));
    layout->addWidget(fieldLabel(QStringLiteral("Title"), titleField, &dialog));
    layout->addWidget(titleField);
    // RETURN in the comments starts a new line; the text edit keeps the key from the dialog.
    auto* commentsField = new QPlainTextEdit(details, &dialog);
    commentsField->setObjectName(QStringLiteral("commentsField"));
    // Tab moves on to the buttons instead of being typed, so the dialog can be worked from the
    // keyboard alone.
    commentsField->setTabChangesFocus(true);
    // Room for about five lines plus 12 pixels for the frame and margins: a line spacing of 16
    // gives 16 * 5 + 12 = 92.
    commentsField->setFixedHeight(commentsField->fontMetrics().lineSpacing() * 5 + 12);
    layout->addSpacing(4);
    layout->addWidget(fieldLabel(QStringLiteral("Comments"), commentsField, &dialog));
    layout->addWidget(commentsField);
    addDialogButtons(dialog, *layout);
    titleField->setFocus();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The texts are copied out here because the fields are children of the local dialog and are
    // destroyed with it on return.
    return NonSongContent{titleField->text(), commentsField->toPlainText()};
}

QWidget* MyHomePage::buildButtons() {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("commandRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    QToolButton* clear = commandButton(QStringLiteral("clearButton"), QStringLiteral("Clear"),
                                       QStringLiteral("delete"), row);
    // Kept in a member, unlike the other buttons, because onLoadButtonClick() places its menu by
    // it.
    loadButtonKey_ = commandButton(QStringLiteral("loadButton"), QStringLiteral("Load"),
                                   QStringLiteral("folder_open"), row);
    QToolButton* save = commandButton(QStringLiteral("saveButton"), QStringLiteral("Save"),
                                      QStringLiteral("save"), row);
    QToolButton* saveAs = commandButton(QStringLiteral("saveAsButton"), QStringLiteral("Save as"),
                                        QStringLiteral("save_as"), row);
    QToolButton* print = commandButton(QStringLiteral("printButton"), QStringLiteral("Print"),
                                       QStringLiteral("print"), row);
    // With the page as context object, the connections end when the page is destroyed.
    connect(clear, &QToolButton::clicked, this, [this] { onClearButtonClick(); });
    connect(loadButtonKey_, &QToolButton::clicked, this, [this] { onLoadButtonClick(); });
    connect(save, &QToolButton::clicked, this, [this] { onSaveButtonClick(); });
    connect(saveAs, &QToolButton::clicked, this, [this] { onSaveAsButtonClick(); });
    connect(print, &QToolButton::clicked, this, [this] { onPrintButtonClick(); });
    for (QToolButton* button : {clear, loadButtonKey_, save, saveAs, print}) {
        layout->addWidget(button, 1);
    }
    return row;
}

// clearSetlist() empties the rows but leaves the used marks of the song table alone, so
// checkUsed() has to follow it; run earlier, it would still find the old songs.
void MyHomePage::onClearButtonClick() {
    hpm.clearSetlist();
    hpm.checkUsed();
    calcSetlistWidths();
    // No row has the index -1, so nothing points into the rows that were just replaced.
    setlistAnchor = -1;
    redraw();
}

void MyHomePage::onLoadButtonClick() {
    const QStringList names = hpm.getSetlistNames();
    if (names.isEmpty()) return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("loadMenu"));
    for (const QString& name : names) {
        // The name is captured by value, so each entry carries its own.
        buildPopupItem(menu, QStringLiteral("list"), name, [this, name] { loadSetlist(name); });
    }
    // The menu opens at the button's lower left corner, and exec() returns once it is closed.
    menu.exec(loadButtonKey_->mapToGlobal(QPoint(0, loadButtonKey_->height())));
    takeFocus();
}

void MyHomePage::loadSetlist(const QString& name) {
    // This call refreshes the used marks itself, so no checkUsed() is needed as in Clear. If the
    // stored setlist has an empty name, the rows stay as they were.
    hpm.loadSetlist(name);
    calcSetlistWidths();
    setlistAnchor = -1;
    redraw();
}

void MyHomePage::onSaveButtonClick() {
    // A setlist that was never named has no file to write to, so the user is asked for a name
    // first.
    if (hpm.setlistName.isEmpty()) {
        onSaveAsButtonClick();
        return;
    }
    QString reason;
    // An empty name stands for the current one. A result other than 0 means that the name and the
    // unsaved mark were left unchanged.
    if (hpm.saveSetlist(QString(), &reason) != 0) {
        reportFailure(QStringLiteral("Could not save the setlist"), reason);
        return;
    }
    redraw();
}

void MyHomePage::onSaveAsButtonClick() {
    const std::optional<QString> name = getFileName(this, hpm.setlistName);
    // Done before the result is looked at, so that cancelling gives the focus back too.
    takeFocus();
    if (!name) return;
    if (hpm.setlistExists(*name)) {
        const bool overwrite = getOKCancel(this);
        takeFocus();
        // Declining ends the whole command; the name dialog does not open again.
        if (!overwrite) return;
    }
    QString reason;
    // On success the new name becomes the setlist's own, and a later Save writes there without
    // asking.
    if (hpm.saveSetlist(*name, &reason) != 0) {
        reportFailure(QStringLiteral("Could not save the setlist"), reason);
        return;
    }
    redraw();
}

void MyHomePage::onPrintButtonClick() {
    QString reason;
    // The page is opened only after it was written, so a failure never brings up a page from an
    // earlier print.
    if (hpm.createHTML(&reason) != 0) {
        reportFailure(QStringLiteral("Could not print the setlist"), reason);
        return;
    }
    hpm.openHTMLFile();
}

void MyHomePage::addNonSong(int index, bool isDivider) {
    const std::optional<NonSongContent> content = getNonSongContent(
        this, isDivider ? QStringLiteral("Add Divider") : QStringLiteral("Add Instruction"),
        QString(), QString());
    if (!content) {
        takeFocus();
        return;
    }
    // The manager clamps the index: with three rows, 10 appends at 3 and -1 inserts at 0. An empty
    // title adds nothing.
    hpm.addNonSong(index, content->title, content->details, isDivider);
    hpm.songUnselectAll();
    calcSetlistWidths();
    setlistAnchor = -1;
    redraw();
}

void MyHomePage::editNonSong(int index) {
    if (index < 0 || index >= hpm.setlistRows.size()) return;
    // Holding the shared pointer keeps the record alive while the dialog runs its own event loop,
    // even if the rows change meanwhile.
    const SetlistItemPtr item = hpm.setlistRows[index].item;
    const std::optional<NonSongContent> content = getNonSongContent(
        this,
        QStringLiteral("Edit ") +
            (item->isDivider ? QStringLiteral("Divider") : QStringLiteral("Instruction")),
        item->title, item->comment);
    // Cancelling drops the selection as well, so the page looks the same after either answer.
    if (!content) {
        hpm.songUnselectAll();
        setlistAnchor = -1;
        redraw();
        return;
    }
    // updateEntry() checks the index again, ignores songs, and records no undo step when both
    // texts are unchanged. It puts a new record in the row, so `item` still holds the old texts
    // afterwards.
    hpm.updateEntry(index, content->title, content->details);
    hpm.songUnselectAll();
    calcSetlistWidths();
    setlistAnchor = -1;
    redraw();
}
