/*
 * Turns a setlist row and its settings for tonight into the text of its Title and Key cells and of
 * their tooltip. The title marks and the tooltip read the same settings in the same order, so each
 * mark has a longer tooltip line to explain it. No result is kept: the settings are read again on
 * each call.
 */
#include "tables/gig_cells.h"

#include "setlists/gig_settings.h"

#include <QStringList>

namespace gig_cells {

namespace {

const QString kNoteMark = QStringLiteral("\u270E");

// The text of a note or a comment, as one tooltip paragraph.
QString noteOf(const SetlistItem& item) {
    // A song's note is passed on as stored, while a divider's or instruction's comment is trimmed,
    // so a comment of blanks alone counts as none.
    if (item.isSong()) return gig_settings::of(item).note;
    return item.comment.trimmed();
}

}  // namespace

bool anyGigKey(const Workspace& workspace) {
    for (const TableRow& row : workspace.setlistRows()) {
        if (!gig_settings::of(*row.item).key.isEmpty()) return true;
    }
    return false;
}

QString titleWithMarks(const TableRow& row) {
    const SetlistItem& item = *row.item;
    const GigSettings& gig = gig_settings::of(item);
    QString text = item.title;
    if (!noteOf(item).isEmpty()) text += QStringLiteral("  ") + kNoteMark;
    if (gig.capo) text += QStringLiteral("  (capo %1)").arg(*gig.capo);
    // A suggested drop takes the place of "(optional)", so a title never carries both.
    if (row.dropSuggested) {
        text += QStringLiteral("  (drop)");
    } else if (gig.optional) {
        text += QStringLiteral("  (optional)");
    }
    if (gig.breakLength > 0) {
        text +=
            QStringLiteral("  (after a %1 break)").arg(gig_settings::breakText(gig.breakLength));
    }
    return text;
}

QString keyCell(const SetlistItem& item) {
    return gig_settings::shownKey(item);
}

QString toolTip(const TableRow& row) {
    const SetlistItem& item = *row.item;
    const GigSettings& gig = gig_settings::of(item);
    QStringList lines;
    const QString note = noteOf(item);
    if (!note.isEmpty()) lines << note;
    // A key equal to the written one adds no line; "A" for a song written in "G" gives "Tonight in
    // A (written in G)".
    if (!gig.key.isEmpty() && gig.key != item.key) {
        lines << (item.key.isEmpty()
                      ? QStringLiteral("Tonight in %1").arg(gig.key)
                      : QStringLiteral("Tonight in %1 (written in %2)").arg(gig.key, item.key));
    }
    if (gig.capo) lines << QStringLiteral("Capo %1").arg(*gig.capo);
    if (row.dropSuggested) {
        lines << QStringLiteral("Optional: drop it to finish by the end time");
    } else if (gig.optional) {
        lines << QStringLiteral("Optional: may be dropped to finish on time");
    }
    if (gig.breakLength > 0) {
        lines << QStringLiteral("A %1 break before this section")
                     .arg(gig_settings::breakText(gig.breakLength));
    }
    return lines.join(u'\n');
}

}  // namespace gig_cells
