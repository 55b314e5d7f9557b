#pragma once

#include "model/result.h"
#include "tools/chartrender.h"

#include <QString>
#include <QStringList>
#include <QStringView>

class QIODevice;

namespace nettarin::tools {

// A line of a batch file split into words as a command line would be:
// blanks (spaces and tabs) separate words, and a stretch in double quotes
// keeps its blanks ("" is an empty word). There is no escape; a quote left
// open is an error.
Result<QStringList> splitBatchLine(QStringView line);

// Whether the command line asks for a batch (it names --batch).
bool isBatchCommand(const QStringList &arguments);

// `nettarin-chart --batch FILE`: every line of FILE ("-" for standard
// input) holds the options of one chart. Blank lines and lines starting with
// "#" are skipped; words are file names by their bytes, as on the command
// line. A bad line is reported as "nettarin-chart: FILE:LINE: message." the
// moment it fails, to `messages` (into the result's standard error when it
// is not given), and the other charts are still written; a chart written
// over FILE itself is a bad line. Exit status 0, 1 when any line failed, 2
// when the command line is wrong or FILE cannot be read. A line holding a
// NUL byte, or one that does not end within a megabyte, is no text: the
// batch stops there with status 2.
// `inputClosed`: standard input was closed when the program started (a file
// it opens since may have taken its number).
ToolResult runBatchCommand(const QStringList &arguments, const MessageSink &messages = {}, bool inputClosed = false);

// The batch read from an open device; `name` is how errors name it.
ToolResult runBatch(QIODevice &input, const QString &name, const MessageSink &messages = {});

} // namespace nettarin::tools
