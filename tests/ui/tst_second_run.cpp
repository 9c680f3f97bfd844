// Two runs of Corvelle for one user, as separate processes: a later start hands its arguments to
// the running one and ends, also after the running one crashed and left its socket behind; and
// the working setlist of a source is written only by the run that keeps it.

#include "setlists/kept_setlist.h"
#include "support/test_support.h"

#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A run of the helper program that has told its first line.
struct Run {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QString firstLine;

    ~Run() {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    QString nextLine() {
        while (!process->canReadLine()) {
            if (!process->waitForReadyRead(10000)) return QStringLiteral("(nothing)");
        }
        return QString::fromUtf8(process->readLine()).trimmed();
    }
    // As a crash ends it: no clean-up of its own.
    void crash() {
        process->kill();
        process->waitForFinished(5000);
    }
};

std::unique_ptr<Run> startRun(const QStringList& arguments) {
    auto run = std::make_unique<Run>();
    run->process->start(QStringLiteral(CORVELLE_SECOND_RUN), arguments);
    run->firstLine = run->nextLine();
    return run;
}

}  // namespace

class TestSecondRun : public QObject {
    Q_OBJECT

    QStringList names_;

    // A name no other test run uses at the same time.
    QString instanceName() {
        names_ << QStringLiteral("corvelle-test-%1-%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(names_.size() + 1);
        return names_.last();
    }

private slots:
    // The runs are killed, as a crash ends them: their sockets are left behind.
    void cleanupTestCase() {
        for (const QString& name : std::as_const(names_)) QLocalServer::removeServer(name);
    }

    void secondStartHandsOver() {
        const QString name = instanceName();
        const auto first = startRun({QStringLiteral("instance"), name});
        QCOMPARE(first->firstLine, QStringLiteral("primary"));

        const auto second = startRun({QStringLiteral("instance"), name, QStringLiteral("corvelle"),
                                      QStringLiteral("/songs/Band")});
        QCOMPARE(second->firstLine, QStringLiteral("handed over"));
        QVERIFY(second->process->waitForFinished(10000));
        QCOMPARE(second->process->exitCode(), 0);
        QCOMPARE(first->nextLine(), QStringLiteral("received corvelle|/songs/Band"));
    }

    void socketOfCrashedRunCleanedUp() {
        const QString name = instanceName();
        startRun({QStringLiteral("instance"), name})->crash();
        const auto next = startRun({QStringLiteral("instance"), name});
        QCOMPARE(next->firstLine, QStringLiteral("primary"));
        // And it is found by the start after it.
        const auto third = startRun({QStringLiteral("instance"), name});
        QCOMPARE(third->firstLine, QStringLiteral("handed over"));
    }

    void keptSetlistWrittenOnlyByItsRun() {
        TempFolder folder;
        const auto other =
            startRun({QStringLiteral("keep"), folder.path(), QStringLiteral("Band")});
        QCOMPARE(other->firstLine, QStringLiteral("keeping"));

        KeptSetlistStore store(folder.path(), 0);
        QVERIFY(store.restore(QStringLiteral("Band"), {}).keptElsewhere);
        QSignalSpy failed(&store, &KeptSetlistStore::writeFailed);
        SetlistState state;
        state.name = QStringLiteral("Gig");
        store.keep(QStringLiteral("Band"), state);
        store.finish();
        QCOMPARE(failed.size(), 1);
        QVERIFY(!QFile::exists(store.filePath(QStringLiteral("Band"))));
        // Another source is this run's to keep.
        store.keep(QStringLiteral("Solo"), state);
        store.finish();
        QVERIFY(QFile::exists(store.filePath(QStringLiteral("Solo"))));

        // The run that kept it crashed: its lock is taken over.
        other->crash();
        store.keep(QStringLiteral("Band"), state);
        store.finish();
        QVERIFY(QFile::exists(store.filePath(QStringLiteral("Band"))));
    }
};

QTEST_GUILESS_MAIN(TestSecondRun)
#include "tst_second_run.moc"
