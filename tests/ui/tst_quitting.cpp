// Closing the window ends the program: the working setlist and the settings are on disk first,
// and the process ends without taking down, piece by piece, what the system takes back anyway
// (the watches on every song file, scans still running, thread pools). The program runs in a
// child process, through the real entry point.

#include "main_screen/main_screen.h"
#include "startup/startup.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDirIterator>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const char* const kRunProgram = "--run-program";

// Writes its file when the process takes itself down the long way, running the destructors
// of objects that live as long as the process.
struct TeardownMark {
    QString path;
    ~TeardownMark() {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write("torn down\n");
    }
};

// The child: the program over `folder`. Once the library is in and the window is up, a song
// goes into the setlist and the window is closed the way the user closes it.
int runProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);
    static TeardownMark mark{QString::fromLocal8Bit(argv[3])};
    QMainWindow window;
    corvelle::main(window, QString::fromLocal8Bit(argv[2]));
    auto* page = qobject_cast<MainScreen*>(window.centralWidget());
    if (!page) return 3;
    auto* closer = new QTimer(&window);
    closer->setInterval(20);
    QObject::connect(closer, &QTimer::timeout, &window, [page, closer, &window] {
        if (!window.isVisible() || page->workspace().songRows().isEmpty()) return;
        closer->stop();
        page->workspace().selectSong(0);
        page->addSelectedToList();
        window.close();
    });
    closer->start();
    return corvelle::exec(window);
}

bool holdsAFile(const QString& folder) {
    return QDirIterator(folder, QDir::Files, QDirIterator::Subdirectories).hasNext();
}

}  // namespace

class TestQuitting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void closingEndsTheProgramWithTheWorkWritten() {
        TempFolder library;
        library.write(QStringLiteral("one.cho"), "{title: One}\n");
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        const QString mark = home.filePath(QStringLiteral("torn-down"));

        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QCoreApplication::applicationFilePath(),
                      {QString::fromLatin1(kRunProgram), library.path(), mark});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        const QString settings = home.filePath(QStringLiteral("config/Corvelle/Corvelle.conf"));
        QVERIFY(QFile::exists(settings));
        QVERIFY(QFile(settings).size() > 0);
        QVERIFY2(holdsAFile(home.filePath(QStringLiteral("data"))),
                 "the working setlist was not kept");
        QVERIFY2(!QFile::exists(mark), "the process took itself down piece by piece");
    }
};

int main(int argc, char** argv) {
    if (argc == 4 && qstrcmp(argv[1], kRunProgram) == 0) return runProgram(argc, argv);
    QCoreApplication app(argc, argv);
    TestQuitting test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quitting.moc"
