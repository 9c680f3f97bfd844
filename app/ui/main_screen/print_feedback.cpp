/*
 * Answers the command row's printed signal in one of two ways: a message when the page could not
 * be opened, otherwise a passing notice with a button to its folder. The notice is made once, as a
 * child of the screen's body, and serves each later print. A second connectTo on the same pair
 * would answer each print twice.
 */
#include "main_screen/print_feedback.h"

#include "main_screen/command_row.h"
#include "main_screen/main_screen.h"
#include "widgets/passing_notice.h"
#include "widgets/widgets.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace print_feedback {

void connectTo(MainScreen& screen, CommandRow& commandRow) {
    auto* notice = new PassingNotice(screen.body());
    notice->setObjectName(QStringLiteral("printNotice"));
    notice->keepClearOf(screen.summaryLabel());
    QObject::connect(&commandRow, &CommandRow::printed, &screen, [&screen, notice](bool opened) {
        const QString path = QDir::toNativeSeparators(screen.workspace().htmlFilePath());
        if (!opened) {
            FormDialog::showMessage(
                &screen, QStringLiteral("printNotOpenedMessage"),
                QStringLiteral("Could not open the printed page"),
                QStringLiteral("The page is written to \u201C%1\u201D, but the desktop could not "
                               "open it. Open that file in a web browser to print it.")
                    .arg(path));
            return;
        }
        const QString folder = QFileInfo(screen.workspace().htmlFilePath()).absolutePath();
        // The folder is captured by value, so the button leads to the page this notice names even
        // if the workspace's path changes meanwhile.
        notice->showMessage(QStringLiteral("Printed page: %1").arg(path),
                            QStringLiteral("Open Folder"), [&screen, folder] {
                                if (UrlLauncher* launcher = screen.platform().urlLauncher) {
                                    launcher->launch(QUrl::fromLocalFile(folder));
                                }
                            });
    });
}

}  // namespace print_feedback
