#pragma once

#include "model/characteristics.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace nettarin::app {

// `nettarin --collect FOLDER`: the window opens collecting the class's
// cards into FOLDER from the students' phones.
struct CollectCommand {
    QString folder;
    std::optional<ProfileKind> kind; // --kind; else the folder's or the reference's
    std::optional<QString> title;    // --title
    QString bind;                    // --bind, checked as an address; empty: every IPv4 one
    std::optional<quint16> port;     // --port; else 8080, or any free one when taken

    bool operator==(const CollectCommand &) const = default;
};

// What the program's command line asks for: `nettarin [--reference REF]
// [CARD ...]`, `nettarin --collect FOLDER [--reference REF] [--kind
// wine|food] [--title TEXT] [--bind ADDRESS] [--port N]`, `nettarin --help`
// or `nettarin --version`.
struct CommandLine {
    enum class Action { OpenWindow, PrintHelp, PrintVersion, UsageError };
    Action action = Action::OpenWindow;
    QStringList cards;                     // in the order given
    QString reference;                     // --reference: the class's cards are marked against it
    std::optional<CollectCommand> collect; // --collect: no card then
    QString usageError;
};

// `arguments` starts with the program's name. After "--" every word is a
// card, even one starting with "-".
CommandLine parseCommandLine(const QStringList &arguments);
QString helpText();
QString versionText();

} // namespace nettarin::app
