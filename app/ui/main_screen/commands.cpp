// The command row above the setlist, its commands and their dialogs.

#include "main_screen/commands.h"

#include "style/style.h"
#include "widgets/widgets.h"
#include "main_screen/main_screen.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

QToolButton* commandButton(const QString& objectName, const QString& label, const QIcon& icon,
                           QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(label);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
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

std::optional<QString> askSetlistName(QWidget* parent, const QString& initialName) {
    FormDialog dialog(parent, QStringLiteral("saveSetlistDialog"),
                      QStringLiteral("Save Setlist As"), 360);
    auto* field = new QLineEdit(initialName, &dialog);
    field->setObjectName(QStringLiteral("setlistNameField"));
    dialog.addField(QStringLiteral("Setlist Name"), field);
    dialog.addButtons(true);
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
    if (auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("okButton"))) {
        ok->setText(QStringLiteral("Replace"));
    }
    constexpr int kSaveAs = 2;
    dialog.addAnswer(QStringLiteral("saveAsButton"), QStringLiteral("Save As\u2026"), kSaveAs);
    switch (dialog.exec()) {
        case QDialog::Accepted:
            return ChangedFileAnswer::replace;
        case kSaveAs:
            return ChangedFileAnswer::saveAs;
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
    commentsField->setTabChangesFocus(true);
    commentsField->setFixedHeight(commentsField->fontMetrics().lineSpacing() * 5 + 14);
    dialog.addField(QStringLiteral("Comments"), commentsField);
    dialog.addButtons(true);
    titleField->setFocus();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return NonSongContent{titleField->text(), commentsField->toPlainText()};
}

QWidget* MainScreen::buildButtons() {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("commandRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    // The folder icon is drawn open and hollow already; the two floppies are outlined to match.
    QToolButton* clear = commandButton(QStringLiteral("clearButton"), QStringLiteral("Clear"),
                                       style::materialIcon(QStringLiteral("delete")), row);
    loadButtonKey_ = commandButton(QStringLiteral("loadButton"), QStringLiteral("Load"),
                                   style::materialIcon(QStringLiteral("folder_open")), row);
    QToolButton* save = commandButton(QStringLiteral("saveButton"), QStringLiteral("Save"),
                                      style::outlinedMaterialIcon(QStringLiteral("save")), row);
    QToolButton* saveAs =
        commandButton(QStringLiteral("saveAsButton"), QStringLiteral("Save as"),
                      style::outlinedMaterialIcon(QStringLiteral("save_as")), row);
    QToolButton* print = commandButton(QStringLiteral("printButton"), QStringLiteral("Print"),
                                       style::materialIcon(QStringLiteral("print")), row);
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

void MainScreen::clearWorkingSetlist() {
    workspace_.clearSetlist();
    measureSetlistColumns();
}

void MainScreen::onClearButtonClick() {
    clearWorkingSetlist();
    // clearSetlist leaves the song table's marks alone.
    workspace_.checkUsed();
    redraw();
}

void MainScreen::onLoadButtonClick() {
    const QStringList names = workspace_.getSetlistNames();
    if (names.isEmpty()) return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("loadMenu"));
    for (const QString& name : names) {
        buildPopupItem(menu, QStringLiteral("list"), name, [this, name] { loadSetlist(name); });
    }
    menu.exec(loadButtonKey_->mapToGlobal(QPoint(0, loadButtonKey_->height())));
    takeFocus();
}

void MainScreen::loadSetlist(const QString& name) {
    workspace_.loadSetlist(name);
    measureSetlistColumns();
    redraw();
}

void MainScreen::onSaveButtonClick() {
    if (workspace_.setlistName().isEmpty()) {
        onSaveAsButtonClick();
        return;
    }
    // Another window, computer or editor wrote the file after this window last read it.
    if (workspace_.saveWouldReplaceUnseen()) {
        const ChangedFileAnswer answer = askReplaceChangedFile(this, workspace_.setlistName());
        takeFocus();
        if (answer == ChangedFileAnswer::cancel) return;
        if (answer == ChangedFileAnswer::saveAs) {
            onSaveAsButtonClick();
            return;
        }
    }
    QString reason;
    if (workspace_.saveSetlist(QString(), &reason) != 0) {
        reportFailure(QStringLiteral("Could not save the setlist"), reason);
        return;
    }
    redraw();
}

void MainScreen::onSaveAsButtonClick() {
    const std::optional<QString> name = askSetlistName(this, workspace_.setlistName());
    takeFocus();
    if (!name) return;
    if (workspace_.saveWouldReplace(*name)) {
        const bool overwrite = getOKCancel(this);
        takeFocus();
        if (!overwrite) return;
    }
    QString reason;
    if (workspace_.saveSetlist(*name, &reason) != 0) {
        reportFailure(QStringLiteral("Could not save the setlist"), reason);
        return;
    }
    redraw();
}

void MainScreen::onPrintButtonClick() {
    QString reason;
    if (workspace_.createHTML(&reason) != 0) {
        reportFailure(QStringLiteral("Could not print the setlist"), reason);
        return;
    }
    workspace_.openHTMLFile();
}

void MainScreen::addNonSong(int index, bool isDivider) {
    const std::optional<NonSongContent> content = getNonSongContent(
        this, isDivider ? QStringLiteral("Add Divider") : QStringLiteral("Add Instruction"),
        QString(), QString());
    if (!content) {
        takeFocus();
        return;
    }
    workspace_.addNonSong(index, content->title, content->details, isDivider);
    workspace_.unselectAllSetlistRows();
    measureSetlistColumns();
    redraw();
}

void MainScreen::editNonSong(int index) {
    if (index < 0 || index >= workspace_.setlistRows().size()) return;
    const SetlistItemPtr item = workspace_.setlistRows()[index].item;
    const std::optional<NonSongContent> content = getNonSongContent(
        this,
        QStringLiteral("Edit ") +
            (item->isDivider ? QStringLiteral("Divider") : QStringLiteral("Instruction")),
        item->title, item->comment);
    if (!content) {
        workspace_.unselectAllSetlistRows();
        redraw();
        return;
    }
    workspace_.updateEntry(index, content->title, content->details);
    workspace_.unselectAllSetlistRows();
    measureSetlistColumns();
    redraw();
}
