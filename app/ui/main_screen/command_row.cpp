/*
 * Builds a row of flat tool buttons and turns their clicks into calls on the workspace or into
 * signals for the row's owner. Load, Save, Save As and Gig Pack put a menu or dialog between click
 * and call, while Add and Stage just pass the click on. When a menu or dialog returns,
 * dialogClosed goes out before the next question is asked, so one command can emit it several
 * times. saveSetlist and createHTML answer zero for success; anything else sends the reason they
 * filled in to reportFailure.
 */
#include "main_screen/command_row.h"

#include "main_screen/commands.h"
#include "main_screen/popup_item.h"
#include "style/style.h"
#include "widgets/gig_pack_dialog.h"
#include "widgets/setlist_picker.h"
#include "widgets/widgets.h"
#include "workspace/workspace.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace {

// The most stored setlists Load offers in a menu.
constexpr int kLoadMenuLimit = 12;

// The parent owns the button, and the caller still has to connect it and place it in the layout.
// With NoFocus a click leaves the keyboard focus where it was.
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
    // Ignored: the row's equal stretch alone sets the widths, so all of them are equally wide.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    return button;
}

}  // namespace

CommandRow::CommandRow(Workspace& workspace, QWidget* parent)
    : QWidget(parent), workspace_(workspace) {
    setObjectName(QStringLiteral("commandRow"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    // The folder icon is drawn open and hollow already; the two floppies are outlined to match.
    QToolButton* clearButton = commandButton(QStringLiteral("clearButton"), QStringLiteral("Clear"),
                                             style::materialIcon(QStringLiteral("delete")), this);
    load_ = commandButton(QStringLiteral("loadButton"), QStringLiteral("Load"),
                          style::materialIcon(QStringLiteral("folder_open")), this);
    QToolButton* saveButton =
        commandButton(QStringLiteral("saveButton"), QStringLiteral("Save"),
                      style::outlinedMaterialIcon(QStringLiteral("save")), this);
    QToolButton* saveAsButton =
        commandButton(QStringLiteral("saveAsButton"), QStringLiteral("Save as"),
                      style::outlinedMaterialIcon(QStringLiteral("save_as")), this);
    QToolButton* printButton = commandButton(QStringLiteral("printButton"), QStringLiteral("Print"),
                                             style::materialIcon(QStringLiteral("print")), this);
    add_ = commandButton(QStringLiteral("addButton"), QStringLiteral("Add"),
                         style::materialIcon(QStringLiteral("add")), this);
    add_->setToolTip(QStringLiteral("Add a divider, an instruction or the start time"));
    connect(add_, &QToolButton::clicked, this, &CommandRow::addMenuRequested);
    QToolButton* stageButton =
        commandButton(QStringLiteral("stageButton"), QStringLiteral("Stage"),
                      style::materialIcon(QStringLiteral("fullscreen")), this);
    stageButton->setToolTip(QStringLiteral("Stage View (F11)"));
    QToolButton* gigPackButton =
        commandButton(QStringLiteral("gigPackButton"), QStringLiteral("Gig Pack"),
                      style::materialIcon(QStringLiteral("picture_as_pdf")), this);
    connect(clearButton, &QToolButton::clicked, this, [this] { clear(); });
    connect(load_, &QToolButton::clicked, this, [this] { showLoadMenu(); });
    connect(saveButton, &QToolButton::clicked, this, [this] { save(); });
    connect(saveAsButton, &QToolButton::clicked, this, [this] { saveAs(); });
    connect(printButton, &QToolButton::clicked, this, [this] { print(); });
    connect(gigPackButton, &QToolButton::clicked, this, [this] { gigPack(); });
    connect(stageButton, &QToolButton::clicked, this, &CommandRow::stageRequested);
    // This list, not the order of creation, sets the order on screen: add_ is built sixth but
    // stands first. With equal stretch, a row 828 pixels wide loses 28 to its seven gaps and gives
    // each of the eight buttons 100.
    for (QToolButton* button : {add_, clearButton, load_, saveButton, saveAsButton, printButton,
                                gigPackButton, stageButton}) {
        layout->addWidget(button, 1);
    }
}

void CommandRow::clear() {
    // The batch lives until the function returns, so the clearing and the new marking both fall
    // inside it.
    Workspace::ChangeBatch batch(workspace_);
    workspace_.clearSetlist();
    // clearSetlist leaves the song table's marks alone.
    workspace_.checkUsed();
}

// With nothing stored there is no menu and no dialogClosed. Twelve names still make a menu; the
// thirteenth switches to the picker.
void CommandRow::showLoadMenu() {
    const QStringList names = workspace_.getSetlistNames();
    if (names.isEmpty()) return;
    // A long list is searched rather than read down a menu that may not fit the screen.
    if (names.size() > kLoadMenuLimit) {
        const std::optional<QString> name = pickSetlist(this, names);
        // Emitted before the load and also when the picker was cancelled, since the picker held
        // the keyboard in both cases.
        Q_EMIT dialogClosed();
        if (name) workspace_.loadSetlist(*name);
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("loadMenu"));
    for (const QString& name : names) {
        addPopupItem(menu, QStringLiteral("list"), name,
                     [this, name] { workspace_.loadSetlist(name); });
    }
    // The point (0, height) is the button's lower left corner, so the menu hangs right below it.
    // exec() blocks until the menu closes, which is why the menu can live on the stack.
    menu.exec(load_->mapToGlobal(QPoint(0, load_->height())));
    Q_EMIT dialogClosed();
}

// An unnamed setlist has no file to write to yet, so it takes the Save As path. Otherwise the file
// is written under its present name, after a question if the disk holds a version this window has
// not read.
void CommandRow::save() {
    if (workspace_.setlistName().isEmpty()) {
        saveAs();
        return;
    }
    // Another window, computer or editor wrote the file after this window last read it.
    if (workspace_.saveWouldReplaceUnseen()) {
        const ChangedFileAnswer answer = askReplaceChangedFile(this, workspace_.setlistName());
        Q_EMIT dialogClosed();
        if (answer == ChangedFileAnswer::cancel) return;
        if (answer == ChangedFileAnswer::saveAs) {
            // saveAs() runs its own overwrite check on the name entered there, so nothing is
            // written on the strength of this answer alone.
            saveAs();
            return;
        }
    }
    QString reason;
    if (workspace_.saveSetlist(QString(), &reason) != 0) {
        reportFailure(QStringLiteral("Could not save the setlist"), reason);
    }
}

// Cancelling either question returns before saveSetlist, leaving the stored files untouched. A run
// that confirms an overwrite and then fails emits dialogClosed three times: after the name, after
// the question and after the message.
void CommandRow::saveAs() {
    const std::optional<QString> name = askSetlistName(this, workspace_.setlistName());
    Q_EMIT dialogClosed();
    if (!name) return;
    if (workspace_.saveWouldReplace(*name)) {
        const bool overwrite = getOKCancel(this);
        Q_EMIT dialogClosed();
        if (!overwrite) return;
    }
    QString reason;
    if (workspace_.saveSetlist(*name, &reason) != 0) {
        reportFailure(QStringLiteral("Could not save the setlist"), reason);
    }
}

void CommandRow::print() {
    QString reason;
    if (workspace_.createHTML(&reason) != 0) {
        // Returning here keeps openHTMLFile from running, and printed from being emitted, for a
        // page that was not written.
        reportFailure(QStringLiteral("Could not print the setlist"), reason);
        return;
    }
    // A page that was written but could not be opened is not a failure here; it is reported as
    // printed(false).
    Q_EMIT printed(workspace_.openHTMLFile());
}

void CommandRow::gigPack() {
    showGigPackDialog(this, workspace_);
    Q_EMIT dialogClosed();
}

void CommandRow::reportFailure(const QString& title, const QString& reason) {
    FormDialog::showMessage(this, QStringLiteral("failureMessage"), title, reason);
    Q_EMIT dialogClosed();
}
