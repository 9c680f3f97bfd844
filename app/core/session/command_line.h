#pragma once

// The program's command line: `corvelle [FOLDER]`, `--help`, `--version`.

#include <QString>
#include <QStringList>

struct CommandLine {
    enum class Action { run, help, version, error };
    Action action = Action::run;
    QString folder;  // absolute and cleaned; empty when none was given
    QString text;    // what help and version print on standard output, an error on standard error
};

// "Corvelle 1.4.0 (build 12)": what --version prints and the About panel shows.
QString versionText(const QString& version, const QString& buildNumber);

// Reads the arguments (the program's name first). Unknown options and more than one folder are
// errors, and so is a folder that is not there: opening it would only add a source that shows
// nothing. Relative folders are taken from the working folder.
CommandLine parseCommandLine(const QStringList& arguments);
