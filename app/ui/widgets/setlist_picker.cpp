/*
 * Lets the user pick a setlist name from a list that narrows while typing. Rows are hidden rather
 * than removed, and the list's current item is the choice: each edit moves it to the first match,
 * or to none, and accepting is refused when there is none. Row keys pressed in the search field
 * are passed on to the list.
 */
#include "widgets/setlist_picker.h"

#include "widgets/widgets.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Up and Down in the search field move through the list, so that the hands stay on the keys.
class ListKeys : public QObject {
public:
    // The field is the parent and so owns this filter, which is why pickSetlist can create one
    // without keeping the pointer.
    ListKeys(QLineEdit* field, QListWidget* list) : QObject(field), list_(list) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp &&
            key != Qt::Key_PageDown) {
            return QObject::eventFilter(watched, event);
        }
        // A fresh event without modifiers, so that Shift or Ctrl held down does not alter the
        // move. Returning true keeps the key from the field as well.
        QKeyEvent copy(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(list_, &copy);
        return true;
    }

private:
    QListWidget* list_;
};

}  // namespace

std::optional<QString> pickSetlist(QWidget* parent, const QStringList& names) {
    FormDialog dialog(parent, QStringLiteral("loadSetlistDialog"), QStringLiteral("Load Setlist"),
                      380);
    auto* search = new QLineEdit(&dialog);
    search->setObjectName(QStringLiteral("setlistSearch"));
    search->setPlaceholderText(QStringLiteral("Search %1 setlists").arg(names.size()));
    search->setClearButtonEnabled(true);
    dialog.addField(QStringLiteral("Find"), search);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("setlistList"));
    list->addItems(names);
    // Lets RETURN load the first name without any typing. With no names there is no current item,
    // and accepting is refused.
    list->setCurrentRow(0);
    list->setMinimumHeight(300);
    dialog.addField(QStringLiteral("Setlists"), list);
    dialog.addButtons(true);
    new ListKeys(search, list);

    QObject::connect(search, &QLineEdit::textChanged, &dialog, [list](const QString& text) {
        QListWidgetItem* first = nullptr;
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            // Every name contains the empty text, so clearing the field brings all rows back.
            const bool shown = item->text().contains(text, Qt::CaseInsensitive);
            item->setHidden(!shown);
            if (shown && !first) first = item;
        }
        // Moves to the first match even if the former choice is still shown. A null item clears
        // the choice, so a hidden row is not left as the answer.
        list->setCurrentItem(first);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    dialog.refuseAcceptWhile(search, [list] {
        return list->currentItem() && !list->currentItem()->isHidden()
                   ? QString()
                   : QStringLiteral("No setlist matches");
    });
    search->setFocus();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Accepting needs a visible current item, so there is one to read here.
    return list->currentItem()->text();
}
