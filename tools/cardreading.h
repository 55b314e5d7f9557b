#pragma once

#include "model/profile.h"
#include "model/result.h"

#include <QString>

#include <cstdio>
#include <functional>

namespace nettarin::tools {

// Reads a wine or food card for a command-line tool. On failure the error's
// message is the line in the program's words, naming the card as given
// ("wine.vvv: File not found."). A card whose extension is the
// other kind's (".aaa" read as a wine, ".vvv" as a dish, in any letter case)
// is refused unread ("brasato.aaa: not a wine card (.vvv)."); a color line
// that is not a color is quoted as visibleText() shows it.
Result<Profile> readCard(const QString &path, ProfileKind kind);

// Whether a file name holds U+0000, which the system's calls would take
// for its end and so open another file.
inline bool holdsNul(const QString &path)
{
    return path.contains(QChar(0));
}

// Output made a piece at a time: the function hands each piece to the sink
// as it makes it.
using OutputWriter = std::function<void(const std::function<void(const QString &piece)> &sink)>;

// What a tool prints and its exit status (0 done, 1 a card or the output
// failed, 2 a usage error).
struct ToolResult {
    int exitStatus = 0;
    QString standardOutput;
    // In place of standardOutput, for output too long to hold whole: each
    // piece is written out as soon as it is made.
    OutputWriter streamedOutput;
    QString standardError;
    // What standard output holds ("help", "version", "verdict"), for the
    // message when it cannot be written.
    QString standardOutputName;
};

// Where a tool's messages go one line at a time, as they happen; the
// programs write each to standard error at once.
using MessageSink = std::function<void(const QString &line)>;

// "nettarin-chart 1.03\n": the program's name and the project's version.
QString versionText(const QString &program);

// Writes the text's bytes (file names as they were given), all of them,
// and flushes the stream; false when the stream refused them.
bool writeText(std::FILE *stream, const QString &text);

// What the result prints on standard output: standardOutput, or the
// streamed output's pieces put together.
QString wholeOutput(const ToolResult &result);

// The end of a tool's run: writes standard output, then standard error, and
// returns the exit status. When standard output cannot be written (a full
// disk, a closed pipe) the message "PROGRAM: the help could not be
// written." goes to standard error and the status is 1.
int finishRun(const QString &program, const ToolResult &result);

} // namespace nettarin::tools
