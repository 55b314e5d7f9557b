#include "tools/importtool.h"

#include "model/formanswers.h"
#include "tools/classtool.h"

#include <QHash>

namespace nettarin::tools {

namespace {

Result<void> checkImportRequest(const QHash<QString, QString> &values, ImportRequest &request)
{
    request.file = values.value(QStringLiteral("--import"));
    request.folder = values.value(QStringLiteral("--into"));
    if (request.folder.isEmpty())
        return Error{QStringLiteral("--import needs --into FOLDER, the class's folder")};
    const Result<std::optional<ProfileKind>> kind = kindOption(values);
    if (!kind)
        return kind.error();
    request.kind = *kind;
    return {};
}

} // namespace

bool runImports(const QStringList &arguments)
{
    return hasOption(arguments, QLatin1StringView("--import"));
}

QString importUsageLine()
{
    return QStringLiteral("usage: nettarin-class --import FILE.csv --into FOLDER [--kind wine|food]");
}

ParsedImportArguments parseImportArguments(const QStringList &arguments)
{
    ParsedImportArguments parsed;
    QHash<QString, QString> values;
    static const QStringList Options{QStringLiteral("--import"), QStringLiteral("--into"), QStringLiteral("--kind")};
    const auto takeOption = [&arguments, &values](const QString &arg, qsizetype &i) -> Result<OptionStatus> {
        if (!Options.contains(arg))
            return OptionStatus::Unknown;
        QString value = values.value(arg);
        const Result<void> taken = takeOptionValue(arguments, i, arg, value);
        values.insert(arg, value);
        return optionTaken(taken);
    };
    const auto takeFile = [](const QString &arg) -> Result<void> {
        return Error{QStringLiteral("--import takes one file; '%1' is one more argument").arg(arg)};
    };
    if (readCardArguments(arguments, parsed, takeFile, takeOption))
        parsed.usage = checkImportRequest(values, parsed.request);
    return parsed;
}

ToolResult runImportTool(const QStringList &arguments)
{
    const ToolTexts tool{QStringLiteral("nettarin-class"), importUsageLine(), classHelpText()};
    const ParsedImportArguments parsed = parseImportArguments(arguments);
    if (std::optional<ToolResult> early = commandLineResult(parsed, tool))
        return *early;
    const ImportRequest &request = parsed.request;

    const Result<formanswers::SavedCards> saved = formanswers::saveCards(request.file, request.file, request.folder,
                                                                         request.kind);
    ToolResult result;
    if (!saved) {
        // Nothing is written: the export cannot be read or lacks columns.
        result.exitStatus = 2;
        result.standardError = tool.program + QStringLiteral(": ") + saved.error().message + QLatin1Char('\n');
        return result;
    }
    for (const QString &card : saved->cards)
        result.standardOutput += card + QLatin1Char('\n');
    for (const QString &line : saved->refused)
        result.standardError += line + QLatin1Char('\n');
    result.exitStatus = saved->refused.isEmpty() ? 0 : 1;
    result.standardOutputName = QStringLiteral("list of cards");
    return result;
}

} // namespace nettarin::tools
