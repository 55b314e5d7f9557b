#pragma once

#include <QString>
#include <QStringList>

namespace nettarin::app {

// What the program's command line asks for: `nettarin [--reference REF]
// [CARD ...]`, `nettarin --help` or `nettarin --version`.
struct CommandLine {
    enum class Action { OpenWindow, PrintHelp, PrintVersion, UsageError };
    Action action = Action::OpenWindow;
    QStringList cards; // in the order given
    QString reference; // --reference: the class's cards are marked against it
    QString usageError;
};

// `arguments` starts with the program's name. After "--" every word is a
// card, even one starting with "-".
CommandLine parseCommandLine(const QStringList &arguments);
QString helpText();
QString versionText();

} // namespace nettarin::app
