#pragma once

// The navigation drawer: a panel that slides in from the left over the main window's body, with a
// translucent scrim over the rest that closes it when clicked. Its entries are rebuilt every
// time it opens (MainScreen::toggleDrawer), so labels always follow the current state.

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;
class QPropertyAnimation;
class QVBoxLayout;

class NavigationDrawer : public QWidget {
    Q_OBJECT
public:
    // Covers `area` completely and follows its size.
    explicit NavigationDrawer(QWidget* area);

    // Removes every entry and heading below the header band.
    void clear();
    // A section heading: the label in capitals, small, not clickable.
    QLabel* createDDivider(const QString& label);
    // An entry: icon and label. A tap closes the drawer, then starts the action without waiting
    // for it.
    QAbstractButton* createDItem(const QString& label, const QIcon& icon,
                                 std::function<void()> action);

    void openDrawer();
    void closeDrawer();
    bool isOpen() const { return open_; }

    // Entries in the order shown (objectName "drawerEntry").
    const QList<QAbstractButton*>& entries() const { return entries_; }
    // The entry with exactly this label, or nullptr.
    QAbstractButton* entry(const QString& label) const;

    static int panelWidth();

Q_SIGNALS:
    // The drawer has started to close, by a tap, a click on the scrim or ESC.
    void drawerClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* area_;
    QWidget* panel_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    QPropertyAnimation* slide_ = nullptr;
    QList<QAbstractButton*> entries_;
    QList<QWidget*> items_;
    bool open_ = false;
};
