/*
 * Turns the program's arguments into a CommandLine that says what to do and carries any text to
 * print. Nothing here prints or exits; that is left to the caller. Parse errors are handled first,
 * then help, then version, and only then the folder, so --help works even beside a folder that
 * does not exist.
 */
#include "session/command_line.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace {

QString helpText() {
    return QStringLiteral(
        "Usage: corvelle [OPTION]... [FOLDER]\n"
        "Build setlists from a folder of ChordPro song files.\n"
        "\n"
        "FOLDER is opened as a source named after the folder (or as the source that already\n"
        "points there) and becomes the current source.\n"
        "\n"
        "Options:\n"
        "  -h, --help     show this help and exit\n"
        "  -v, --version  show the version and exit\n");
}

CommandLine failure(const QString& text) {
    return CommandLine{CommandLine::Action::error, QString(),
                       QStringLiteral("corvelle: %1\nTry 'corvelle --help' for more "
                                      "information.\n")
                           .arg(text)};
}

}  // namespace

QString versionText(const QString& version, const QString& buildNumber) {
    // One call fills both places, so a %2 inside the version text would not be taken for the
    // second placeholder. The result has no line break; parseCommandLine adds it for printing.
    return QStringLiteral("Corvelle %1 (build %2)").arg(version, buildNumber);
}

CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("folder"), QString(), QStringLiteral("[FOLDER]"));
    // parse() reports a failure to the caller, where process() would print the message and end the
    // program itself.
    if (!parser.parse(arguments)) return failure(parser.errorText());
    if (parser.isSet(help)) return CommandLine{CommandLine::Action::help, QString(), helpText()};
    if (parser.isSet(version)) {
        return CommandLine{
            CommandLine::Action::version, QString(),
            versionText(QStringLiteral(CORVELLE_VERSION), QStringLiteral(CORVELLE_BUILD_NUMBER)) +
                QLatin1Char('\n')};
    }
    const QStringList folders = parser.positionalArguments();
    if (folders.size() > 1) return failure(QStringLiteral("give at most one folder"));
    // The default value already means a normal run with no folder given.
    if (folders.isEmpty()) return CommandLine{};

    const QFileInfo info(folders.first());
    if (!info.exists()) {
        return failure(QStringLiteral("%1: no such folder").arg(folders.first()));
    }
    if (!info.isDir()) return failure(QStringLiteral("%1: not a folder").arg(folders.first()));
    // Made absolute so that a later change of working folder cannot alter its meaning. With /music
    // as the working folder, ./rock/../jazz becomes /music/jazz.
    return CommandLine{CommandLine::Action::run, QDir::cleanPath(info.absoluteFilePath()),
                       QString()};
}
