#pragma once

// Helpers for driving the real screens in GUI tests: the main window over a temporary folder,
// answering the menus and modal dialogs that the code under test opens and waits on, and pressing
// table rows.

#include "main_screen/main_screen.h"
#include "session/session.h"
#include "support/test_support.h"
#include "workspace/workspace.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <QSize>

#include <functional>
#include <memory>

class QMenu;
class QWidget;
class SongTable;
struct TableRow;

// Answers pop-up menus and modal dialogs from inside their event loops. Steps run in order, each
// on the next menu or dialog that opens with the expected objectName; whatever opens when no step
// expects it is closed and recorded. Stops with the object's lifetime.
class UiScript : public QObject {
public:
    UiScript();
    ~UiScript() override;

    // `act` must close the widget (choose an entry, click a button).
    UiScript& expect(const QString& objectName, std::function<void(QWidget*)> act);

    bool finished() const { return steps_.isEmpty(); }
    // objectName (or window title when it has none) of every menu and dialog that opened.
    QStringList seen;

private:
    struct Step {
        QString objectName;
        std::function<void(QWidget*)> act;
    };
    void poll();

    QList<Step> steps_;
    QTimer timer_;
    QPointer<QWidget> busy_;  // being answered by a step
};

// Chooses the entry of an open menu by its label, the way a user does: a click on it.
void chooseMenuEntry(QMenu* menu, const QString& label);
// Labels of the menu's entries; a separator shows as "-".
QStringList menuLabels(const QMenu* menu);
// Clicks the push button with this objectName inside `dialog`.
void clickButton(QWidget* dialog, const QString& objectName);

// A press (and release) of `button` on a row of the table, as the user makes it.
void pressRow(SongTable* table, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              Qt::MouseButton button = Qt::LeftButton);
void doubleClickRow(SongTable* table, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
QPoint rowCentre(SongTable* table, int row);

// The titles of the rows' records, in row order.
QStringList titles(const QList<TableRow>& rows);

// What a screen test starts from: fake platform services, a temporary folder for the songs, and
// the data managers and the main window over them. A test class derives from it, calls prepare()
// in init() and reset() in cleanup().
class MainWindowFixture {
protected:
    std::unique_ptr<FakePlatform> platform;
    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<Session> session;
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<MainScreen> page;

    // A new platform and an empty folder; no managers and no window yet.
    void prepare();
    // New data managers with these sources, as a start of the program makes them; the window
    // over the old ones goes first.
    void makeManagers(const QList<SourceEntry>& sources, const QString& current);
    // makeManagers with the folder itself as the only source, "Test".
    void makeManagersOverFolder();
    // Builds the window over the managers, shows it at `size` (made the active window when asked)
    // and waits for the start-up load. False when the window or the load does not come.
    [[nodiscard]] bool openWindow(QSize size = QSize(1100, 700), bool active = false);
    // The window first, then what it uses.
    void reset();
};
