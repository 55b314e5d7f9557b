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

Result<void> takePdfFile(const QStringList &arguments, qsizetype &i, QString &pdf)
{
    if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
        return Error{QStringLiteral("--pdf needs a file name")};
    if (!pdf.isEmpty())
        return Error{QStringLiteral("--pdf given twice")};
    if (holdsNul(arguments[i + 1]))
        return Error{nulInName()};
    pdf = arguments[++i];
    if (QFileInfo(pdf).suffix().toLower() != QLatin1String("pdf"))
        return Error{QStringLiteral("the --pdf file must end in .pdf")};
    return {};
}

bool hasOption(const QStringList &arguments, QLatin1StringView option)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--"))
            return false;
        if (arguments[i] == option)
            return true;
    }
    return false;
}

bool runWritesPdf(const QStringList &arguments)
{
    return hasOption(arguments, QLatin1StringView("--pdf"));
}

Result<void> checkOutputIsNoCard(const QString &output, const QStringList &cards)
{
    for (const QString &card : cards) {
        if (safefile::isSameFile(card, output))
            return Error{QStringLiteral("'%1' is both a card and the output").arg(shownName(card))};
    }
    return {};
}

Result<void> writePdfFile(const QString &path, const Result<QByteArray> &pdf)
{
    if (!pdf)
        return Error{shownName(path) + QStringLiteral(": ") + pdf.error().message + QLatin1Char('.')};
    if (const Result<void> written = safefile::writeFile(path, *pdf); !written)
        return Error{shownName(path) + QStringLiteral(": ") + messageForErrorBox(written.error().message)};
    return {};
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
    if (!parsed.usage)
        return usageFailure(tool, parsed.usage.error().message);
    return std::nullopt;
}

Result<OptionStatus> optionTaken(const Result<void> &taking)
{
    if (!taking)
        return taking.error();
    return OptionStatus::Taken;
}

bool readCardArguments(const QStringList &arguments, ParsedCommandLine &parsed,
                       const std::function<Result<void>(const QString &card)> &takeCard, const OptionTaker &takeOption)
{
    bool onlyCards = false;
    for (qsizetype i = 1; i < arguments.size() && parsed.usage.has_value(); ++i) {
        const QString &arg = arguments[i];
        const bool isOption = !onlyCards && arg.size() > 1 && arg.startsWith(QLatin1Char('-'));
        if (!isOption) {
            parsed.usage = takeCard(arg);
        } else if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            parsed.helpRequested = true;
            return false;
        } else if (arg == QLatin1String("--version")) {
            parsed.versionRequested = true;
            return false;
        } else if (arg == QLatin1String("--")) {
            onlyCards = true;
        } else if (const Result<OptionStatus> taken = takeOption(arg, i); !taken) {
            parsed.usage = taken.error();
        } else if (*taken == OptionStatus::Unknown) {
            parsed.usage = Error{QStringLiteral("unknown argument '%1'").arg(shownName(arg))};
        }
    }
    return parsed.usage.has_value();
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

Result<void> takeOptionValue(const QStringList &arguments, qsizetype &i, const QString &option, QString &value)
{
    if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
        return Error{QStringLiteral("%1 needs a value").arg(option)};
    if (!value.isNull())
        return Error{QStringLiteral("%1 given twice").arg(option)};
    if (holdsNul(arguments[i + 1]))
        return Error{nulInName()};
    value = arguments[++i];
    return {};
}

Result<std::optional<ProfileKind>> kindOption(const QHash<QString, QString> &values)
{
    if (!values.contains(QStringLiteral("--kind")))
        return std::optional<ProfileKind>();
    const QString kind = values.value(QStringLiteral("--kind"));
    if (kind == QLatin1String("wine"))
        return std::optional(ProfileKind::Wine);
    if (kind == QLatin1String("food"))
        return std::optional(ProfileKind::Food);
    return Error{QStringLiteral("--kind is wine or food, not '%1'").arg(kind)};
}

} // namespace nettarin::tools
