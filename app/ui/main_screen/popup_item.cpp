/*
 * Adds an entry to the caller's menu, which owns it, and ties the callback's connection to that
 * menu's lifetime.
 */
#include "main_screen/popup_item.h"

#include "style/style.h"

#include <QAction>
#include <QMenu>

#include <utility>

QAction* addPopupItem(QMenu& menu, const QString& icon, const QString& text,
                      std::function<void()> onTap, const std::optional<QString>& value) {
    QAction* action = menu.addAction(style::materialIcon(icon), text);
    action->setFont(style::bodyFont());
    // An empty string passed as value is kept; only an absent one falls back to the label.
    action->setData(value ? *value : text);
    if (onTap) {
        QObject::connect(action, &QAction::triggered, &menu,
                         [onTap = std::move(onTap)] { onTap(); });
    }
    return action;
}
