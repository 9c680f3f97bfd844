/*
 * Turns the working setlist into a PDF, printed pages or plain text, and runs the dialog that
 * offers them. The running order is taken once, when the GigPack is built; paper, chart
 * instrument, name and folder are read from the workspace as each command runs. A paper picked in
 * the dialog therefore applies to the next PDF or print without rebuilding the pack. A save
 * reports failure as an empty path with a reason, and the dialog then stays open; on success the
 * dialog closes and a notice over the parent's window names the file.
 */
#include "widgets/gig_pack_dialog.h"

#include "gig_pack/gig_pack_document.h"
#include "setlists/setlist_store.h"
#include "widgets/passing_notice.h"
#include "widgets/widgets.h"
#include "workspace/workspace.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString packName(const Workspace& workspace) {
    return workspace.setlistName().isEmpty() ? QStringLiteral("New Setlist")
                                             : workspace.setlistName();
}

// Charts are read again on each call, with the instrument set at that moment, so nothing has to be
// refreshed when the setting changes. Paper is not part of the document: the PDF gets it as an
// argument and the printer carries its own.
gig_pack_render::GigPackDocument documentOf(const gig_pack::RunningOrder& order,
                                            const Session& session) {
    chart::ParseOptions options;
    options.instrument = session.settings.chartInstrument;
    return gig_pack_render::GigPackDocument(
        order, gig_pack_render::readCharts(order, session.currentSourcePath, options));
}

// The passing note over the main window that says where a file went.
void tellWhere(QWidget* parent, const QString& what, const QString& path) {
    QWidget* host = parent ? parent->window() : nullptr;
    // Without a parent there is no window to float over, so the message is dropped.
    if (!host) return;
    // Looked up by name so that a second save reuses the same notice instead of laying another one
    // over it. The name set below replaces the one the constructor gives, and this lookup depends
    // on it.
    auto* notice = host->findChild<PassingNotice*>(QStringLiteral("gigPackNotice"));
    if (!notice) {
        notice = new PassingNotice(host);
        notice->setObjectName(QStringLiteral("gigPackNotice"));
    }
    notice->showMessage(what + QStringLiteral(" saved to ") + QDir::toNativeSeparators(path));
}

}  // namespace

GigPack::GigPack(Workspace& workspace)
    : workspace_(workspace), order_(gig_pack::runningOrder(workspace)) {}

// Only the exact texts "A4" and "Letter" are recognised. An empty setting, or any other text,
// falls back to the region's paper.
QPageSize GigPack::pageSize() const {
    const QString& paper = workspace_.session().settings.gigPackPaper;
    if (paper == u"A4") return QPageSize(QPageSize::A4);
    if (paper == u"Letter") return QPageSize(QPageSize::Letter);
    return gig_pack_render::defaultPageSize();
}

QByteArray GigPack::pdfBytes() const {
    return documentOf(order_, workspace_.session()).pdf(pageSize());
}

QString GigPack::savePdf(QString* errorText) {
    const QString folder = workspace_.session().currentSourcePath;
    const QString name = packName(workspace_);
    // The pages are made before anything is written, so a failed rendering, seen as empty bytes,
    // never reaches the file.
    const QByteArray bytes = pdfBytes();
    if (bytes.isEmpty()) {
        if (errorText) *errorText = QStringLiteral("The gig pack could not be made");
        return {};
    }
    // Zero means written. The path is then built from the same folder, name and extension, which
    // must stay in step with this call.
    if (setlist_store::saveGigPackFile(folder, name, QStringLiteral("pdf"), bytes, errorText) !=
        0) {
        return {};
    }
    return setlist_store::gigPackFilePath(folder, name, QStringLiteral("pdf"));
}

bool GigPack::print(QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    // Set before the print dialog opens, so that it starts from the chosen paper. The same printer
    // object is painted on afterwards, with whatever was picked there.
    printer.setPageSize(pageSize());
    printer.setDocName(packName(workspace_));
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("gigPackPrintDialog"));
    if (dialog.exec() != QDialog::Accepted) return false;
    return documentOf(order_, workspace_.session()).paint(printer);
}

QString GigPack::copyText() {
    const QString text = gig_pack::plainText(order_);
    QGuiApplication::clipboard()->setText(text);
    return text;
}

QString GigPack::saveText(QString* errorText) {
    const QString folder = workspace_.session().currentSourcePath;
    const QString name = packName(workspace_);
    // Not ".txt": every such file beside the setlists is read as a setlist, and <name>.txt is
    // this setlist's own file.
    if (setlist_store::saveGigPackFile(folder, name, QStringLiteral("text"),
                                       gig_pack::plainText(order_).toUtf8(), errorText) != 0) {
        return {};
    }
    return setlist_store::gigPackFilePath(folder, name, QStringLiteral("text"));
}

void showGigPackDialog(QWidget* parent, Workspace& workspace) {
    FormDialog dialog(parent, QStringLiteral("gigPackDialog"), QStringLiteral("Gig Pack"));
    GigPack pack(workspace);

    auto* paper = new QComboBox(&dialog);
    paper->setObjectName(QStringLiteral("paperBox"));
    const QString regional = gig_pack_render::defaultPageSize().id() == QPageSize::Letter
                                 ? QStringLiteral("Letter")
                                 : QStringLiteral("A4");
    // The item's data, not its label, is what the settings store: empty means follow the region,
    // so the choice is not tied to the paper named in brackets.
    paper->addItem(QStringLiteral("As the region uses (%1)").arg(regional), QString());
    paper->addItem(QStringLiteral("A4"), QStringLiteral("A4"));
    paper->addItem(QStringLiteral("Letter"), QStringLiteral("Letter"));
    Session& session = workspace.session();
    // findData gives -1 for a stored paper that is not in the list, and qMax turns that into row
    // 0, the region's. The change handler is connected after this, so merely opening the dialog
    // saves nothing.
    paper->setCurrentIndex(qMax(0, paper->findData(session.settings.gigPackPaper)));
    QObject::connect(paper, &QComboBox::currentIndexChanged, &dialog, [paper, &session] {
        session.settings.gigPackPaper = paper->currentData().toString();
        session.saveSettings();
    });
    dialog.addField(QStringLiteral("Paper"), paper);

    const auto fail = [&dialog](const QString& title, const QString& reason) {
        FormDialog::showMessage(&dialog, QStringLiteral("failureMessage"), title, reason);
    };
    const auto button = [&dialog](const QString& objectName, const QString& label) {
        auto* push = new QPushButton(label, &dialog);
        push->setObjectName(objectName);
        // Push buttons in a dialog are auto-default unless told otherwise, and the focused one
        // would then take RETURN from the default button.
        push->setAutoDefault(false);
        dialog.layout()->addWidget(push);
        return push;
    };
    QPushButton* savePdf =
        button(QStringLiteral("savePdfButton"), QStringLiteral("Save PDF and Open"));
    QPushButton* print = button(QStringLiteral("printGigPackButton"), QStringLiteral("Print..."));
    QPushButton* copy = button(QStringLiteral("copyTextButton"), QStringLiteral("Copy as Text"));
    QPushButton* saveText = button(QStringLiteral("saveTextButton"), QStringLiteral("Save Text"));
    savePdf->setDefault(true);

    // Capturing by reference works because exec() below keeps this function's locals alive for as
    // long as the buttons can be clicked.
    QObject::connect(savePdf, &QPushButton::clicked, &dialog, [&] {
        QString reason;
        const QString path = pack.savePdf(&reason);
        if (path.isEmpty()) {
            fail(QStringLiteral("Could not save the gig pack"), reason);
            return;
        }
        // The launcher's answer is of no use: the note below says where the file is.
        if (UrlLauncher* launcher = session.platform().urlLauncher) {
            launcher->launch(QUrl::fromLocalFile(path));
        }
        dialog.accept();
        // The notice goes over the parent's window, since this dialog is closing and would take a
        // notice of its own with it.
        tellWhere(parent, QStringLiteral("Gig pack"), path);
    });
    QObject::connect(print, &QPushButton::clicked, &dialog, [&] {
        // A cancelled or failed print leaves the dialog open for another try.
        if (pack.print(&dialog)) dialog.accept();
    });
    QObject::connect(copy, &QPushButton::clicked, &dialog, [&] {
        pack.copyText();
        // Copying does not close the dialog, so the new label is the only sign that it happened.
        copy->setText(QStringLiteral("Copied"));
    });
    QObject::connect(saveText, &QPushButton::clicked, &dialog, [&] {
        QString reason;
        const QString path = pack.saveText(&reason);
        if (path.isEmpty()) {
            fail(QStringLiteral("Could not save the running order"), reason);
            return;
        }
        dialog.accept();
        tellWhere(parent, QStringLiteral("Running order"), path);
    });
    dialog.addOkButton();
    if (auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("okButton"))) {
        ok->setText(QStringLiteral("Close"));
        ok->setDefault(false);
    }
    // Repeated now that the Close button exists and has given up its default flag, so that RETURN
    // still means saving the PDF.
    savePdf->setDefault(true);
    dialog.exec();
}
