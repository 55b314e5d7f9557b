#include "tools/toolmain.h"

#include "model/errors.h"
#include "model/localtext.h"
#include "model/safefile.h"

#include <QByteArray>
#include <QFileInfo>
#include <QtGlobal>

#include <cstdio>

namespace nettarin::tools {

namespace {

// The name the running tool gives its messages.
const char *toolName = "";

void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s: %s\n", toolName, message.toLocal8Bit().constData());
}

} // namespace

ToolResult helpResult(const ToolTexts &tool)
{
    ToolResult help;
    help.standardOutput = tool.helpText;
    help.standardOutputName = QStringLiteral("help");
    return help;
}

ToolResult versionResult(const ToolTexts &tool)
{
    ToolResult version;
    version.standardOutput = versionText(tool.program);
    version.standardOutputName = QStringLiteral("version");
    return version;
}

ToolResult usageFailure(const ToolTexts &tool, const QString &why)
{
    ToolResult result;
    result.exitStatus = 2;
    result.standardError = tool.program + QStringLiteral(": ") + why + QLatin1Char('\n') + tool.usageLine
        + QLatin1Char('\n');
    return result;
}

QString nulInName()
{
    return QStringLiteral("a file name holds a NUL byte");
}

QString takePdfFile(const QStringList &arguments, qsizetype &i, QString &pdf)
{
    if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
        return QStringLiteral("--pdf needs a file name");
    if (!pdf.isEmpty())
        return QStringLiteral("--pdf given twice");
    if (holdsNul(arguments[i + 1]))
        return nulInName();
    pdf = arguments[++i];
    if (QFileInfo(pdf).suffix().toLower() != QLatin1String("pdf"))
        return QStringLiteral("the --pdf file must end in .pdf");
    return QString();
}

bool runWritesPdf(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--"))
            return false;
        if (arguments[i] == QLatin1String("--pdf"))
            return true;
    }
    return false;
}

QString outputIsACard(const QString &output, const QStringList &cards)
{
    for (const QString &card : cards) {
        if (safefile::isSameFile(card, output))
            return QStringLiteral("'%1' is both a card and the output").arg(card);
    }
    return QString();
}

QString writePdfFile(const QString &path, const Result<QByteArray> &pdf)
{
    if (!pdf)
        return path + QStringLiteral(": ") + pdf.error().message + QLatin1Char('.');
    if (const Result<void> written = safefile::writeFile(path, *pdf); !written)
        return path + QStringLiteral(": ") + messageForErrorBox(written.error().message);
    return QString();
}

ToolResult runFailure(const QString &program, const QString &error)
{
    ToolResult result;
    result.exitStatus = 1;
    result.standardError = program + QStringLiteral(": ") + error + QLatin1Char('\n');
    return result;
}

std::optional<ToolResult> commandLineResult(const ParsedCommandLine &parsed, const ToolTexts &tool)
{
    if (parsed.helpRequested)
        return helpResult(tool);
    if (parsed.versionRequested)
        return versionResult(tool);
    if (!parsed.usageError.isEmpty())
        return usageFailure(tool, parsed.usageError);
    return std::nullopt;
}

bool readCardArguments(const QStringList &arguments, ParsedCommandLine &parsed,
                       const std::function<QString(const QString &card)> &takeCard, const OptionTaker &takeOption)
{
    bool onlyCards = false;
    for (qsizetype i = 1; i < arguments.size() && parsed.usageError.isEmpty(); ++i) {
        const QString &arg = arguments[i];
        const bool isOption = !onlyCards && arg.size() > 1 && arg.startsWith(QLatin1Char('-'));
        if (!isOption) {
            parsed.usageError = takeCard(arg);
        } else if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            parsed.helpRequested = true;
            return false;
        } else if (arg == QLatin1String("--version")) {
            parsed.versionRequested = true;
            return false;
        } else if (arg == QLatin1String("--")) {
            onlyCards = true;
        } else {
            parsed.usageError = takeOption(arg, i).value_or(QStringLiteral("unknown argument '%1'").arg(arg));
        }
    }
    return parsed.usageError.isEmpty();
}

void installToolMessages(const char *program)
{
    toolName = program;
    qInstallMessageHandler(quietMessages);
}

void useOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace nettarin::tools
