/*
 * Lets a test drive real windows while the code under test is blocked inside a menu's or dialog's
 * own event loop. A repeating timer looks for the active popup or modal widget and hands it to the
 * next queued step, or closes it when no step fits. The free helpers act through the widgets
 * themselves, with clicks aimed at positions the widgets report. The fixture builds in layers,
 * platform and folder, then session and workspace, then the window, and takes them down from the
 * window inwards because each layer is constructed from the ones before it.
 */
#include "support/gui_support.h"

#include "tables/song_tables.h"
#include "workspace/workspace.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

UiScript::UiScript() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &UiScript::poll);
    timer_.start();
}

UiScript::~UiScript() {
    timer_.stop();
}

UiScript& UiScript::expect(const QString& objectName, std::function<void(QWidget*)> act) {
    steps_.append(Step{objectName, std::move(act)});
    return *this;
}

namespace {

void closeWidget(QWidget* widget) {
    // reject() ends a dialog's exec() with the Rejected result, as Escape would; a menu has no
    // such result and is just closed.
    if (auto* dialog = qobject_cast<QDialog*>(widget)) {
        dialog->reject();
    } else {
        widget->close();
    }
}

}  // namespace

void UiScript::poll() {
    // A menu opened from a dialog lies on top of it and blocks it, so the popup is looked for
    // first.
    QWidget* widget = QApplication::activePopupWidget();
    if (!widget) widget = QApplication::activeModalWidget();
    // busy_ keeps a widget whose step is already scheduled from being counted and matched again on
    // the next tick.
    if (!widget || !widget->isVisible() || widget == busy_) return;
    const QString name =
        widget->objectName().isEmpty() ? widget->windowTitle() : widget->objectName();
    seen << name;
    // An unexpected widget does not use up a step: with "a" queued and "b" opening, "b" is closed
    // and "a" goes on waiting. Leaving "b" open would block the test in its event loop.
    if (steps_.isEmpty() || steps_.first().objectName != name) {
        closeWidget(widget);
        return;
    }
    // The step runs from its own timer: if it opens another dialog, that dialog's event loop
    // must be able to run this poll again, and a timer does not fire inside its own handler.
    busy_ = widget;
    // takeFirst() runs while the lambda is being built, so finished() can already be true before
    // the last step has acted. Passing this as context drops the call if the script is destroyed
    // first.
    QTimer::singleShot(0, this,
                       [this, widget = QPointer<QWidget>(widget), act = steps_.takeFirst().act] {
                           busy_ = nullptr;
                           // The widget may have been destroyed between scheduling and now; the
                           // QPointer is null then and the step is dropped.
                           if (!widget) return;
                           act(widget);
                           // The pointer is tested again because act may have deleted the widget.
                           // One that act left open is closed so that its event loop can return.
                           if (widget && widget->isVisible()) closeWidget(widget);
                       });
}

void chooseMenuEntry(QMenu* menu, const QString& label) {
    for (QAction* action : menu->actions()) {
        // The whole action text is compared, including a mnemonic ampersand if it has one, and the
        // first match wins.
        if (action->text() == label) {
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(action).center());
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no menu entry \"%1\"").arg(label)));
}

QStringList menuLabels(const QMenu* menu) {
    QStringList labels;
    for (const QAction* action : menu->actions()) {
        labels << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return labels;
}

void clickButton(QWidget* dialog, const QString& objectName) {
    auto* button = dialog->findChild<QPushButton*>(objectName);
    // A failed check returns from this helper alone; the calling test carries on unless it looks
    // for the failure itself.
    QVERIFY2(button, qPrintable(QStringLiteral("no button %1").arg(objectName)));
    button->click();
}

QPoint rowCentre(SongTable* table, int row) {
    // visualRect() answers in viewport coordinates, so the mouse events below go to the viewport
    // and not to the view.
    return table->view()->visualRect(table->model()->index(row, 1)).center();
}

void pressRow(SongTable* table, int row, Qt::KeyboardModifiers modifiers, Qt::MouseButton button) {
    QWidget* viewport = table->view()->viewport();
    // Taken once, before the press, so the release lands on the same point even if the press
    // changes the table.
    const QPoint pos = rowCentre(table, row);
    QTest::mousePress(viewport, button, modifiers, pos);
    QTest::mouseRelease(viewport, button, modifiers, pos);
}

void doubleClickRow(SongTable* table, int row, Qt::KeyboardModifiers modifiers) {
    QTest::mouseDClick(table->view()->viewport(), Qt::LeftButton, modifiers, rowCentre(table, row));
}

QStringList titles(const QList<TableRow>& rows) {
    QStringList result;
    for (const TableRow& row : rows) result << row.item->title;
    return result;
}

// ---- MainWindowFixture --------------------------------------------------------------------------

void MainWindowFixture::prepare() {
    platform = std::make_unique<FakePlatform>();
    folder = std::make_unique<TempFolder>();
}

void MainWindowFixture::makeManagers(const QList<SourceEntry>& sources, const QString& current) {
    // The old workspace was built on the old session, and the window on both, so they go before
    // the assignment below destroys that session.
    page.reset();
    workspace.reset();
    session = std::make_unique<Session>(platform->services());
    // The sources are in place before the workspace is constructed, so its constructor already
    // finds them in the session.
    session->settings.sources = sources;
    session->settings.currentSource = current;
    workspace = std::make_unique<Workspace>(*session, platform->urlLauncher);
}

void MainWindowFixture::makeManagersOverFolder() {
    makeManagers({SourceEntry{QStringLiteral("Test"), folder->path()}}, QStringLiteral("Test"));
}

bool MainWindowFixture::openWindow(QSize size, bool active) {
    page = std::make_unique<MainScreen>(*workspace, *session, platform->services());
    QSignalSpy loaded(page.get(), &MainScreen::loadFinished);
    page->resize(size);
    page->show();
    // An exposed window is merely showing; a test that depends on keyboard focus needs the active
    // one.
    if (active) {
        page->activateWindow();
        if (!QTest::qWaitForWindowActive(page.get())) return false;
    } else if (!QTest::qWaitForWindowExposed(page.get())) {
        return false;
    }
    return loaded.wait(20000);
}

void MainWindowFixture::reset() {
    page.reset();
    workspace.reset();
    // The session was made from services() pointers into the platform, so the platform has to
    // outlive it. Resetting an empty pointer does nothing, so a partly prepared fixture can be
    // reset too.
    session.reset();
    platform.reset();
    folder.reset();
}
