#include "tools/batch.h"

#include "model/card.h"
#include "model/errors.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace nettarin::tools {

namespace {

const QString BatchOption = QStringLiteral("--batch");
const QString StandardInput = QStringLiteral("-");
// A longer line is not a chart's options; it is reported and skipped.
constexpr qint64 LongestLine = 64 * 1024;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isHelp(const QString &word)
{
    return word == QLatin1String("-h") || word == QLatin1String("--help");
}

// Ends a message with a full stop unless it has one.
QString sentence(const QString &message)
{
    return message.endsWith(QLatin1Char('.')) ? message : message + QLatin1Char('.');
}

ToolResult usageFailure(const QString &why)
{
    ToolResult result;
    result.exitStatus = 2;
    result.standardError = QStringLiteral("nettarin-chart: ") + why + QLatin1Char('\n') + usageLine()
        + QLatin1Char('\n');
    return result;
}

ToolResult unreadable(const QString &name, int err)
{
    ToolResult result;
    result.exitStatus = 2;
    // The same words as a card that cannot be read.
    const InOutError failure = InOutError::fromErrno(err == 0 ? EIO : err, name);
    result.standardError = QStringLiteral("nettarin-chart: ") + name + QStringLiteral(": ")
        + messageForErrorBox(failure.message()) + QLatin1Char('\n');
    return result;
}

// The chart one line asks for, drawn and written; the error otherwise.
QString runLine(const QStringList &words)
{
    for (const QString &word : words) {
        if (word == BatchOption)
            return QStringLiteral("--batch cannot be used inside a batch file");
        if (isHelp(word))
            return QStringLiteral("%1 cannot be used inside a batch file").arg(word);
    }
    const ParsedArguments parsed = parseArguments(QStringList{QStringLiteral("nettarin-chart")} + words);
    if (!parsed.usageError.isEmpty())
        return parsed.usageError;
    return renderChart(parsed.request);
}

} // namespace

BatchLine splitBatchLine(QStringView line)
{
    BatchLine result;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && isBlank(c)) {
            if (inWord)
                result.words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        result.words.clear();
        result.error = QStringLiteral("a double quote is not closed");
        return result;
    }
    if (inWord)
        result.words.append(word);
    return result;
}

bool isBatchCommand(const QStringList &arguments)
{
    return arguments.indexOf(BatchOption, 1) > 0;
}

ToolResult runBatchCommand(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (isHelp(arguments[i])) {
            ToolResult help;
            help.standardOutput = helpText();
            return help;
        }
    }
    if (arguments.size() >= 2 && arguments[1] == BatchOption && (arguments.size() == 2 || arguments[2].isEmpty()))
        return usageFailure(QStringLiteral("--batch needs a file name, or - for standard input"));
    if (arguments.size() != 3 || arguments[1] != BatchOption)
        return usageFailure(QStringLiteral("--batch takes no other arguments"));

    const QString &name = arguments[2];
    QFile input;
    errno = 0;
    if (name == StandardInput) {
        if (!input.open(stdin, QIODevice::ReadOnly))
            return unreadable(name, errno);
    } else {
        if (QFileInfo(name).isDir())
            return unreadable(name, EISDIR);
        input.setFileName(name);
        if (!input.open(QIODevice::ReadOnly))
            return unreadable(name, errno);
    }
    return runBatch(input, name);
}

ToolResult runBatch(QIODevice &input, const QString &name)
{
    ToolResult result;
    const auto report = [&](int lineNumber, const QString &message) {
        result.exitStatus = std::max(result.exitStatus, 1);
        result.standardError += QStringLiteral("nettarin-chart: %1:%2: ").arg(name).arg(lineNumber) + sentence(message)
            + QLatin1Char('\n');
    };
    // An empty read is the end of the input, or a failure to read it.
    const auto readLine = [&](QByteArray &bytes) {
        errno = 0;
        bytes = input.readLine(LongestLine + 2);
        if (!bytes.isEmpty())
            return true;
        const auto *file = qobject_cast<const QFileDevice *>(&input);
        if (file && file->error() != QFileDevice::NoError) {
            const ToolResult failed = unreadable(name, errno);
            result.exitStatus = failed.exitStatus;
            result.standardError += failed.standardError;
        }
        return false;
    };
    int lineNumber = 0;
    QByteArray bytes;
    while (readLine(bytes)) {
        ++lineNumber;
        if (!bytes.endsWith('\n') && bytes.size() > LongestLine) {
            QByteArray rest;
            while (!bytes.endsWith('\n') && readLine(rest))
                bytes = rest;
            report(lineNumber, QStringLiteral("the line is longer than %1 characters").arg(LongestLine));
            if (result.exitStatus == 2)
                break;
            continue;
        }
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        const QString line = QString::fromUtf8(bytes);
        const QStringView trimmed = QStringView(line).trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const BatchLine split = splitBatchLine(line);
        const QString error = split.error.isEmpty() ? runLine(split.words) : split.error;
        if (!error.isEmpty())
            report(lineNumber, error);
    }
    return result;
}

} // namespace nettarin::tools
