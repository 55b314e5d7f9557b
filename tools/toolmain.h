#pragma once

#include "model/characteristics.h"
#include "model/localtext.h"
#include "model/result.h"
#include "tools/cardreading.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace nettarin::tools {

// What a tool's command line asked of the tool itself: its help, its
// version, or nothing because the command line is wrong.
struct ParsedCommandLine {
    bool helpRequested = false;
    bool versionRequested = false;
    // The usage error, its message as the tool prints it, when the command
    // line is wrong.
    Result<void> usage;
};

// The outcome of parsing a tool's command line: a request, a request for
// help or the version, or a usage error.
template<typename Request>
struct ParsedToolArguments : ParsedCommandLine {
    Request request;
};

// Whether an option taker knew the option it was given.
enum class OptionStatus {
    Taken,   // the tool's own, read (with its value)
    Unknown, // not one of the tool's
};

// Takes an option of the tool's own at `i`, moving `i` past a value it
// takes: whether it knew the option, or the usage error.
using OptionTaker = std::function<Result<OptionStatus>(const QString &option, qsizetype &i)>;

// An option taker's answer for an option it knows, from the work of taking
// it: taken, or its usage error.
Result<OptionStatus> optionTaken(const Result<void> &taking);

// Reads a command line whose plain arguments are cards, in any order with
// the options: "-h" or "--help" and "--version" end the reading, "--" makes
// every later argument a card, `takeCard` takes each card (or gives its
// usage error) and `takeOption` every other option. An option neither knows
// is the usage error "unknown argument 'X'". True when the whole command
// line was read without help, version or usage error.
bool readCardArguments(const QStringList &arguments, ParsedCommandLine &parsed,
                       const std::function<Result<void>(const QString &card)> &takeCard, const OptionTaker &takeOption);

// "a file name holds a NUL byte"
QString nulInName();

// Takes the value that follows the option at `i` into `value`; the usage
// error when it is missing or empty, given twice or holds a NUL byte.
Result<void> takeOptionValue(const QStringList &arguments, qsizetype &i, const QString &option, QString &value);

// The kind --kind names in `values` (by option), when given: "wine" or
// "food", else the usage error.
Result<std::optional<ProfileKind>> kindOption(const QHash<QString, QString> &values);

// Takes the file that follows --pdf at `i` into `pdf`; the usage error when
// it is missing, given twice or not named *.pdf.
Result<void> takePdfFile(const QStringList &arguments, qsizetype &i, QString &pdf);

// Whether `option` stands among the options of a command line as main()
// gets it (the program's name first), before any "--".
bool hasOption(const QStringList &arguments, QLatin1StringView option);

// Whether the command line asks for a PDF (--pdf among its options), the
// only output that needs a QGuiApplication; decided before any application
// is made, from the arguments as main() gets them.
bool runWritesPdf(const QStringList &arguments);

// The usage error "'CARD' is both a card and the output" for the first card
// that is the output file itself (by another name too).
Result<void> checkOutputIsNoCard(const QString &output, const QStringList &cards);

// Writes the PDF (or other bytes made whole, a workbook) into the file by
// the same rules as a card: the old file whole or replaced whole; the error
// line when it is not written.
Result<void> writePdfFile(const QString &path, const Result<QByteArray> &pdf);

// How a tool names itself and its usage in what it prints.
struct ToolTexts {
    QString program; // "nettarin-chart"
    QString usageLine;
    QString helpText;
};

// The help or the version as the tool prints them.
ToolResult helpResult(const ToolTexts &tool);
ToolResult versionResult(const ToolTexts &tool);

// A wrong command line: "PROGRAM: why", then the usage; status 2.
ToolResult usageFailure(const ToolTexts &tool, const QString &why);

// A card or the output failed: "PROGRAM: error"; status 1.
ToolResult runFailure(const QString &program, const QString &error);

// What the command line itself gets: the help, the version or the usage
// error; nothing when it asks for the tool's work.
std::optional<ToolResult> commandLineResult(const ParsedCommandLine &parsed, const ToolTexts &tool);

// Keeps the toolkit's messages out of a tool's output, but a fatal one,
// printed as "PROGRAM: message". `program` must outlive the run.
void installToolMessages(const char *program);

// Makes the application that a tool draws with use the toolkit's offscreen
// platform, which needs no display, unless QT_QPA_PLATFORM names another.
// Called before the application is made.
void useOffscreenPlatform();

// A tool's main(): keeps the toolkit's messages out but a fatal one
// ("PROGRAM: message"), makes the application, takes the arguments by
// their bytes (after the toolkit has taken its own options out of argv), so
// that a file name that is not valid text still opens and is printed back
// as it was given, runs the tool and writes what it printed.
template<typename Application>
int runToolMain(int &argc, char *argv[], const char *program,
                const std::function<ToolResult(const QStringList &arguments)> &run)
{
    installToolMessages(program);
    Application application(argc, argv);
    return finishRun(QString::fromLatin1(program), run(argumentsFromLocalBytes(argc, argv)));
}

// The main() of a tool that writes PDF pages with --pdf: their text is laid
// out with the system's fonts, which takes a QGuiApplication (on the
// offscreen platform: it needs no screen). Its other outputs need only
// QtCore and no platform plugin.
template<typename GuiApplication>
int runPdfToolMain(int &argc, char *argv[], const char *program,
                   const std::function<ToolResult(const QStringList &arguments)> &run)
{
    if (!runWritesPdf(argumentsFromLocalBytes(argc, argv)))
        return runToolMain<QCoreApplication>(argc, argv, program, run);
    useOffscreenPlatform();
    return runToolMain<GuiApplication>(argc, argv, program, run);
}

} // namespace nettarin::tools
