#include "help/help_dialog.h"

#include "session/help_file.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The copy inside the program: help stays at hand in a build that was never installed.
const QString kBuiltInPage = QStringLiteral(":/corvelle/help/help.html");

}  // namespace

void showHelp(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("helpDialog"));
    dialog.setWindowTitle(QStringLiteral("Corvelle Help"));
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(&dialog);
    auto* browser = new QTextBrowser(&dialog);
    browser->setObjectName(QStringLiteral("helpText"));
    // Web addresses open in the browser; the page's own anchors scroll.
    browser->setOpenExternalLinks(true);
    const QString installed = installedHelpFile(QCoreApplication::applicationDirPath());
    browser->setSource(installed.isEmpty() ? QUrl(QStringLiteral("qrc") + kBuiltInPage)
                                           : QUrl::fromLocalFile(installed));
    layout->addWidget(browser);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(680, 600);
    dialog.exec();
}
