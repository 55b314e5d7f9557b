#pragma once

#include "model/characteristics.h"
#include "tools/toolmain.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>

namespace nettarin::tools {

// What `nettarin-class --collect` was asked for.
struct CollectRequest {
    QString folder;
    std::optional<QString> reference;
    std::optional<ProfileKind> kind;
    std::optional<QString> title;
    QHostAddress bind = QHostAddress(QHostAddress::AnyIPv4);
    quint16 port = 8080;
};

using ParsedCollectArguments = ParsedToolArguments<CollectRequest>;

// Whether the command line asks for the collection (--collect among its
// options), decided before any application is made.
bool runCollects(const QStringList &arguments);

// `arguments` starts with the program's name.
ParsedCollectArguments parseCollectArguments(const QStringList &arguments);
QString collectUsageLine();

// nettarin-class --collect's main(): serves the class's page, takes the
// students' cards into the folder and prints a line for each, until SIGINT
// or SIGTERM (exit 0); 1 when the folder or the address cannot be used, 2
// for a usage error.
int runCollectMain(int &argc, char *argv[]);

} // namespace nettarin::tools
