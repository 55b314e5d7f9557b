#pragma once

#include "model/profile.h"

#include <QString>

#include <optional>

namespace nettarin::tools {

// Reads a wine or food card for a command-line tool. On failure returns
// nothing and sets `error` to the line in the program's words, naming the
// card as given ("wine.vvv: File not found.").
std::optional<Profile> readCard(const QString &path, ProfileKind kind, QString &error);

// What a tool prints and its exit status (0 done, 1 a card or the output
// failed, 2 a usage error).
struct ToolResult {
    int exitStatus = 0;
    QString standardOutput;
    QString standardError;
};

} // namespace nettarin::tools
