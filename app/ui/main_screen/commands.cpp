// The dialogs of the main screen's commands, and the commands on the setlist's lines.

#include "main_screen/commands.h"

#include "main_screen/main_screen.h"
#include "setlists/setlist_store.h"
#include "style/style.h"
#include "widgets/widgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// The result has three cases: no value when the dialog was cancelled, an empty string when the
// field was accepted empty, and otherwise the typed name. Callers have to test the optional
// itself, not the text, to recognise a cancel.
std::optional<QString> askSetlistName(QWidget* parent, const QString& initialName) {
    FormDialog dialog(parent, QStringLiteral("saveSetlistDialog"),
                      QStringLiteral("Save Setlist As"), 360);
    auto* field = new QLineEdit(initialName, &dialog);
    field->setObjectName(QStringLiteral("setlistNameField"));
    dialog.addField(QStringLiteral("Setlist Name"), field);
    dialog.addButtons(true);
    // A name that cannot be a file name stays in the field with the reason under it, so the
    // user corrects the one character instead of typing it all again.
    dialog.refuseAcceptWhile(field, [field] {
        // An empty field gives no problem text, so no error shows before anything is typed and OK
        // stays possible.
        return field->text().isEmpty() ? QString()
                                       : setlist_store::setlistNameProblem(field->text());
    });
    field->setFocus();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return field->text();
}

bool getOKCancel(QWidget* parent) {
    FormDialog dialog(parent, QStringLiteral("overwriteDialog"), QStringLiteral("Overwrite file"),
                      360);
    dialog.addText(QStringLiteral("overwriteText"),
                   QStringLiteral("File exists and will be overwritten. Are you sure?"));
    dialog.addButtons(true);
    // Any result other than Accepted counts as a no, so Escape or closing the window keeps the
    // existing file.
    return dialog.exec() == QDialog::Accepted;
}

ChangedFileAnswer askReplaceChangedFile(QWidget* parent, const QString& name) {
    FormDialog dialog(parent, QStringLiteral("changedFileDialog"),
                      QStringLiteral("Setlist changed on disk"), 420);
    dialog.addText(QStringLiteral("changedFileText"),
                   QStringLiteral("\u201C%1\u201D was changed on disk since you opened it. "
                                  "Replace that version with yours?")
                       .arg(name));
    dialog.addButtons(false);
    // The standard OK button is found by its object name and relabelled to say what it does. It
    // still ends the dialog with Accepted, which the switch below reads as replace.
    if (auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("okButton"))) {
        ok->setText(QStringLiteral("Replace"));
    }
    // Must differ from QDialog's own results, Rejected (0) and Accepted (1), or the switch could
    // not tell this answer from them.
    constexpr int kSaveAs = 2;
    dialog.addAnswer(QStringLiteral("saveAsButton"), QStringLiteral("Save As\u2026"), kSaveAs);
    switch (dialog.exec()) {
        case QDialog::Accepted:
            return ChangedFileAnswer::replace;
        case kSaveAs:
            return ChangedFileAnswer::saveAs;
        // Rejected lands here, so dismissing the dialog never replaces the file.
        default:
            return ChangedFileAnswer::cancel;
    }
}

std::optional<NonSongContent> getNonSongContent(QWidget* parent, const QString& dialogTitle,
                                                const QString& title, const QString& details) {
    FormDialog dialog(parent, QStringLiteral("nonSongDialog"), dialogTitle);
    auto* titleField = new QLineEdit(title, &dialog);
    titleField->setObjectName(QStringLiteral("titleField"));
    dialog.addField(QStringLiteral("Title"), titleField);
    // RETURN in the comments starts a new line; the text edit keeps the key from the dialog.
    auto* commentsField = new QPlainTextEdit(details, &dialog);
    commentsField->setObjectName(QStringLiteral("commentsField"));
    // Tab moves on to the next field instead of putting a tab character into the comments.
    commentsField->setTabChangesFocus(true);
    // Room for five lines of text plus 14 pixels for the frame and margins: a line spacing of 16
    // gives 94.
    commentsField->setFixedHeight(commentsField->fontMetrics().lineSpacing() * 5 + 14);
    dialog.addField(QStringLiteral("Comments"), commentsField);
    dialog.addButtons(true);
    titleField->setFocus();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return NonSongContent{titleField->text(), commentsField->toPlainText()};
}

void MainScreen::loadSetlist(const QString& name) {
    workspace_.loadSetlist(name);
}

// The dialog runs before the batch is opened, so no batch is held while the user types. On cancel
// the workspace is not touched at all, and the screen just takes the keyboard back.
void MainScreen::addNonSong(int index, bool isDivider) {
    const std::optional<NonSongContent> content = getNonSongContent(
        this, isDivider ? QStringLiteral("Add Divider") : QStringLiteral("Add Instruction"),
        QString(), QString());
    if (!content) {
        takeFocus();
        return;
    }
    Workspace::ChangeBatch batch(workspace_);
    workspace_.addNonSong(index, content->title, content->details, isDivider);
    workspace_.unselectAllSetlistRows();
}

void MainScreen::editNonSong(int index) {
    // With three rows, 0 to 2 pass, while -1 and 3 return before a row is looked up.
    if (index < 0 || index >= workspace_.setlistRows().size()) return;
    const SetlistItemPtr item = workspace_.setlistRows()[index].item;
    const std::optional<NonSongContent> content = getNonSongContent(
        this,
        QStringLiteral("Edit ") +
            (item->isDivider ? QStringLiteral("Divider") : QStringLiteral("Instruction")),
        item->title, item->comment);
    // Opened even after a cancel, because the rows are unselected either way; only updateEntry
    // depends on the user having accepted. This differs from addNonSong, where a cancel leaves the
    // selection alone.
    Workspace::ChangeBatch batch(workspace_);
    if (content) workspace_.updateEntry(index, content->title, content->details);
    workspace_.unselectAllSetlistRows();
}
