/*
 * Asks in a modal dialog for tonight's settings of a song or of the break before a section, and
 * writes the answer to the setlist. Each form starts from a copy of the present settings and
 * overwrites just the fields it shows, so the others survive. Only editGigSettings touches the
 * workspace: it holds the item, runs the dialog, checks that the row still has that item, then
 * applies the answer.
 */
#include "widgets/gig_settings_dialog.h"

#include "chart/transposition.h"
#include "widgets/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace {

std::optional<GigSettings> askSongSettings(QWidget* parent, const SetlistItem& song) {
    const GigSettings& now = gig_settings::of(song);
    FormDialog dialog(parent, QStringLiteral("gigSettingsDialog"),
                      QStringLiteral("Tonight: %1").arg(song.title), 360);

    auto* key = new QComboBox(&dialog);
    key->setObjectName(QStringLiteral("gigKeyField"));
    key->setEditable(true);
    key->setInsertPolicy(QComboBox::NoInsert);
    // Completing would turn a typed "A" into "As written".
    key->setCompleter(nullptr);
    // The first choice plays the song as its file writes it.
    key->addItem(song.key.isEmpty() ? QStringLiteral("As written")
                                    : QStringLiteral("As written (%1)").arg(song.key),
                 QString());
    for (const QString& name : chart::keyNames()) key->addItem(name, name);
    if (now.key.isEmpty()) {
        key->setCurrentIndex(0);
    } else {
        const int found = key->findData(now.key);
        if (found >= 0) {
            key->setCurrentIndex(found);
        } else {
            // A key outside the list is shown as plain text while the current index stays at 0.
            // That is why the answer below compares the text as well as the index before reading
            // it as "as written".
            key->setEditText(now.key);
        }
    }
    dialog.addField(QStringLiteral("Key tonight"), key);

    auto* capo = new QSpinBox(&dialog);
    capo->setObjectName(QStringLiteral("gigCapoField"));
    capo->setRange(0, 12);
    capo->setSpecialValueText(QStringLiteral("No capo"));
    // A missing capo and a capo of 0 both show as "No capo", and the answer stores either as
    // missing.
    capo->setValue(now.capo.value_or(0));
    dialog.addField(QStringLiteral("Capo"), capo);

    auto* note = new QLineEdit(now.note, &dialog);
    note->setObjectName(QStringLiteral("gigNoteField"));
    note->setPlaceholderText(QStringLiteral("e.g. cut the last chorus"));
    note->setClearButtonEnabled(true);
    dialog.addField(QStringLiteral("Note"), note);

    auto* optional =
        new QCheckBox(QStringLiteral("Optional: may be dropped to finish on time"), &dialog);
    optional->setObjectName(QStringLiteral("gigOptionalField"));
    optional->setChecked(now.optional);
    dialog.addField(QString(), optional);
    dialog.addButtons(true);
    key->setFocus();

    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    GigSettings settings = now;
    // A typed key is taken as typed; the first choice, or the song's own key, means none.
    const QString typed = key->currentIndex() == 0 && key->currentText() == key->itemText(0)
                              ? QString()
                              : key->currentText().trimmed();
    // For a song written in G, choosing or typing "G" stores an empty key, while "A" is stored as
    // "A". An emptied field also ends up as no key.
    settings.key = typed == song.key ? QString() : typed;
    settings.capo = capo->value() > 0 ? std::optional<int>(capo->value()) : std::nullopt;
    settings.note = gig_settings::noteText(note->text());
    settings.optional = optional->isChecked();
    return settings;
}

std::optional<GigSettings> askBreak(QWidget* parent, const SetlistItem& divider) {
    const GigSettings& now = gig_settings::of(divider);
    FormDialog dialog(parent, QStringLiteral("gigSettingsDialog"),
                      QStringLiteral("Before %1").arg(divider.title), 360);
    // No break is shown as an empty field rather than as a zero time, which lets the placeholder
    // show the expected form.
    auto* length = new QLineEdit(
        now.breakLength > 0 ? gig_settings::breakText(now.breakLength) : QString(), &dialog);
    length->setObjectName(QStringLiteral("gigBreakField"));
    length->setPlaceholderText(QStringLiteral("15:00"));
    length->setClearButtonEnabled(true);
    dialog.addField(QStringLiteral("Break before this section (minutes:seconds, empty for none)"),
                    length);
    // An empty result lets the dialog be accepted; any other text is the reason for refusing.
    dialog.refuseAcceptWhile(length, [length] {
        const QString text = length->text().trimmed();
        return text.isEmpty() || gig_settings::parseBreak(text)
                   ? QString()
                   : QStringLiteral("Type the break as 15:00, or 15 for minutes.");
    });
    dialog.addButtons(true);
    length->selectAll();
    length->setFocus();

    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    GigSettings settings = now;
    // A missing value becomes 0, which stands for no break, so clearing the field removes the one
    // that was set.
    settings.breakLength = gig_settings::parseBreak(length->text()).value_or(0);
    return settings;
}

}  // namespace

bool hasGigSettings(const SetlistItem& item) {
    return item.isSong() || item.isDivider;
}

// The song test comes first and decides which form opens. An item that is neither song nor divider
// gets no dialog and the same empty answer as a cancel, in line with hasGigSettings.
std::optional<GigSettings> getGigSettings(QWidget* parent, const SetlistItem& item) {
    if (item.isSong()) return askSongSettings(parent, item);
    if (item.isDivider) return askBreak(parent, item);
    return std::nullopt;
}

bool editGigSettings(QWidget* parent, Workspace& workspace, int index) {
    if (index < 0 || index >= workspace.setlistRows().size()) return false;
    // The row's record is held here: the dialog's event loop may see the rows change.
    const SetlistItemPtr item = workspace.setlistRows()[index].item;
    const std::optional<GigSettings> answer = getGigSettings(parent, *item);
    // The row may have gone, or hold another item, by the time the dialog closes. The item is not
    // searched for elsewhere: if it moved from row 3 to row 2, the answer is dropped rather than
    // given to whatever is now in row 3.
    if (!answer || index >= workspace.setlistRows().size() ||
        workspace.setlistRows()[index].item != item) {
        return false;
    }
    // The result tells whether the workspace's step count moved, not whether OK was pressed.
    const quint64 steps = workspace.setlistSteps();
    workspace.setGigSettings(index, *answer);
    return workspace.setlistSteps() != steps;
}
