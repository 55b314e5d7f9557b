#pragma once

#include "model/characteristics.h"
#include "tools/toolmain.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace nettarin::tools {

// What `nettarin-class --import` was asked for.
struct ImportRequest {
    QString file;   // the form's CSV export
    QString folder; // --into: the class's folder
    std::optional<ProfileKind> kind;
};

using ParsedImportArguments = ParsedToolArguments<ImportRequest>;

// Whether the command line asks for an import (--import among its options).
bool runImports(const QStringList &arguments);

// `arguments` starts with the program's name.
ParsedImportArguments parseImportArguments(const QStringList &arguments);
QString importUsageLine();

// The whole import: one card in the folder for each good row of the export,
// its file name printed on a line of its own; each refused row on standard
// error as "FILE:LINE: why". Exit status 0 when every row made a card, 1
// when some did not, 2 for a usage error, a file that cannot be read or a
// header without the columns the cards need.
ToolResult runImportTool(const QStringList &arguments);

} // namespace nettarin::tools
