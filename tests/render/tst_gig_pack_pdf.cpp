// The gig pack as a PDF file, read back with poppler's tools the way a viewer and a search
// would: the list first, then every chart in the set's order and tonight's key, page numbers,
// and fonts embedded as text.

#include "gig_pack/gig_pack_document.h"
#include "setlists/clock_times.h"
#include "support/workspace_fixture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

// The output of one of poppler's tools on the file; the test fails when the tool is missing.
QString popplerOutput(const QString& tool, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        qWarning("%s is missing (package poppler-utils)", qPrintable(tool));
        return {};
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

class TestGigPackPdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pagesInOrder();
    void fontsEmbedded();
    void paperFromLocale_data();
    void paperFromLocale();

private:
    QByteArray packPdf();
    TempFolder out_;
    QString path_;
};

void TestGigPackPdf::initTestCase() {
    clock_times::setClockLocale(QLocale::c());
    path_ = out_.path() + QStringLiteral("/pack.pdf");
    QFile file(path_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(packPdf());
}

// Three songs: one moved to tonight's key, one as written, one under tonight's capo; a second
// set after a break with a comment; a note.
QByteArray TestGigPackPdf::packPdf() {
    WorkspaceFixture ws;
    ws.folder.write(QStringLiteral("alpha.cho"),
                    "{title: Alpha Song}\n{key: G}\n{duration: 3:00}\n[G]Hello [Em]world\n");
    ws.folder.write(QStringLiteral("bravo.cho"),
                    "{title: Bravo Song}\n{key: D}\n{duration: 3:00}\n[D]Sing [Bm]along\n");
    ws.folder.write(QStringLiteral("charlie.cho"),
                    "{title: Charlie Song}\n{key: C}\n{duration: 3:00}\n[C]Last [Am]one\n");
    ws.folder.write(QStringLiteral("Setlists/Gig.txt"),
                    "/start 20:00\n--- Set One ---\nalpha\n/key A\n/note cut last chorus\n"
                    "bravo\n--- Set Two ---\n/after the quiz\n\n/break 15:00\ncharlie\n/capo 3\n");
    ws.reload();
    ws.manager.loadSetlist(QStringLiteral("Gig"));
    const gig_pack::RunningOrder order = gig_pack::runningOrder(ws.manager, QDate(2026, 12, 16));
    const gig_pack_render::GigPackDocument document(
        order, gig_pack_render::readCharts(order, ws.folder.path()));
    return document.pdf(QPageSize(QPageSize::A4));
}

void TestGigPackPdf::pagesInOrder() {
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {path_});
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n"))));
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595"))));

    // -layout: the rows of the list read across, time, number, title and key on one line.
    const QString text = popplerOutput(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-layout"), path_, QStringLiteral("-")});
    QStringList pages = text.split(u'\f');
    QVERIFY2(pages.size() >= 4, qPrintable(text));

    // The list: title, times, sections, keys as played, notes, the break.
    const QString list = pages[0];
    QStringList inOrder{QStringLiteral("Gig"),
                        QStringLiteral("starts 20:00"),
                        QStringLiteral("Set One"),
                        QStringLiteral("Alpha Song"),
                        QStringLiteral("cut last chorus"),
                        QStringLiteral("Bravo Song"),
                        QStringLiteral("15:00 break"),
                        QStringLiteral("Set Two"),
                        QStringLiteral("after the quiz"),
                        QStringLiteral("Charlie Song")};
    qsizetype at = -1;
    for (const QString& piece : inOrder) {
        const qsizetype next = list.indexOf(piece, at + 1);
        QVERIFY2(next > at, qPrintable(piece + QStringLiteral(" out of order in:\n") + list));
        at = next;
    }
    QVERIFY(list.contains(QRegularExpression(QStringLiteral("20:00 +1\\. Alpha Song +A\n"))));
    QVERIFY(list.contains(QRegularExpression(QStringLiteral("Charlie Song +C, capo 3\n"))));
    QVERIFY(list.contains(QStringLiteral("Page 1 of 4")));

    // Each chart on its own page, in the key of the night: G→A moves Em to F#m; the capo shows
    // C as A shapes.
    QVERIFY(pages[1].contains(QStringLiteral("1. Alpha Song")));
    QVERIFY(pages[1].contains(QStringLiteral("F#m")));
    QVERIFY(!pages[1].contains(QStringLiteral("Em")));
    QVERIFY(pages[1].contains(QStringLiteral("Note: cut last chorus")));
    QVERIFY(pages[1].contains(QStringLiteral("Set One")));
    QVERIFY(pages[2].contains(QStringLiteral("2. Bravo Song")));
    QVERIFY(pages[2].contains(QStringLiteral("Bm")));
    QVERIFY(pages[3].contains(QStringLiteral("1. Charlie Song")));
    QVERIFY(pages[3].contains(QStringLiteral("after a 15:00 break")));
    QVERIFY(pages[3].contains(QStringLiteral("F#m")));
    QVERIFY(!pages[3].contains(QStringLiteral("Am")));
    QVERIFY(pages[3].contains(QStringLiteral("Page 4 of 4")));
}

void TestGigPackPdf::fontsEmbedded() {
    const QString fonts = popplerOutput(QStringLiteral("pdffonts"), {path_});
    const QStringList lines = fonts.split(u'\n', Qt::SkipEmptyParts);
    // A header, a rule, then one line per font: name, type, encoding, emb, sub, uni, object.
    QVERIFY2(lines.size() > 2, qPrintable(fonts));
    for (const QString& line : lines.mid(2)) {
        const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
        QVERIFY2(columns.size() >= 6, qPrintable(line));
        QCOMPARE(columns[columns.size() - 5], QStringLiteral("yes"));
    }
}

void TestGigPackPdf::paperFromLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << QPageSize::Letter;
    QTest::newRow("fr_CA") << QLocale(QLocale::French, QLocale::Canada) << QPageSize::Letter;
    QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << QPageSize::A4;
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << QPageSize::A4;
}

void TestGigPackPdf::paperFromLocale() {
    QFETCH(QLocale, locale);
    QFETCH(QPageSize::PageSizeId, paper);
    QCOMPARE(gig_pack_render::defaultPageSize(locale).id(), paper);
}

QTEST_MAIN(TestGigPackPdf)
#include "tst_gig_pack_pdf.moc"
