#pragma once

// "Gig Pack…": the working setlist as one document for the gig — a PDF beside the setlists,
// opened in the desktop's viewer; the same pages on the printer; the running order as text for
// the band's chat, on the clipboard or in a file beside the PDF.

#include "setlists/gig_pack.h"

#include <QPageSize>
#include <QString>

class QWidget;
class Workspace;

class GigPack {
public:
    explicit GigPack(Workspace& workspace);

    // The paper the settings ask for, or the region's.
    QPageSize pageSize() const;
    // Writes Setlists/<name>.pdf; its path, or "" with the reason.
    QString savePdf(QString* errorText);
    // The print dialog, then the pages; false when cancelled or not printed.
    bool print(QWidget* parent);
    // The running order as text, put on the clipboard.
    QString copyText();
    // Writes Setlists/<name>.text; its path, or "" with the reason.
    QString saveText(QString* errorText);

private:
    QByteArray pdfBytes() const;
    Workspace& workspace_;
    gig_pack::RunningOrder order_;
};

// The dialog with the gig pack's commands; returns once it is closed.
void showGigPackDialog(QWidget* parent, Workspace& workspace);
