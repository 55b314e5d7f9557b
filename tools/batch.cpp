#include "tools/batch.h"

#include "model/card.h"
#include "model/errors.h"
#include "model/localtext.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace nettarin::tools {

namespace {

constexpr QLatin1StringView BatchOption("--batch");
constexpr QLatin1StringView StandardInput("-");
// A longer line is not a chart's options; it is reported and skipped.
constexpr qint64 LongestLine = qint64{64} * 1024;
// An overlong line that has not ended this far in never will (an endless
// device, a file of another kind): the batch stops there.
constexpr qint64 LongestSkip = qint64{1024} * 1024;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isHelp(const QString &word)
{
    return word == QLatin1String("-h") || word == QLatin1String("--help");
}

bool isVersion(const QString &word)
{
    return word == QLatin1String("--version");
}

// Ends a message with a full stop unless it has one.
QString sentence(const QString &message)
{
    return message.endsWith(QLatin1Char('.')) ? message : message + QLatin1Char('.');
}

ToolResult usageFailure(const QString &why)
{
    return tools::usageFailure(chartToolTexts(), why);
}

ToolResult unreadable(const QString &name, int err)
{
    ToolResult result;
    result.exitStatus = 2;
    // The same words as a card that cannot be read.
    const Error failure = Error::fromErrno(err == 0 ? EIO : err, name);
    result.standardError = QStringLiteral("nettarin-chart: ") + shownName(name) + QStringLiteral(": ")
        + messageForErrorBox(failure.message) + QLatin1Char('\n');
    return result;
}

// The file a batch is read from, by device and inode; nothing for a
// device that is no file.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const FileIdentity &) const = default;
};

std::optional<FileIdentity> identityOf(const QIODevice &input)
{
    const auto *file = qobject_cast<const QFileDevice *>(&input);
    struct stat info { };
    if (!file || file->handle() < 0 || ::fstat(file->handle(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

std::optional<FileIdentity> identityOf(const QString &path)
{
    struct stat info { };
    if (::stat(localBytes(path).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

// The chart one line asks for, drawn and written. A chart written over the
// batch file would be read back as its next lines.
Result<void> runLine(const QStringList &words, const QString &batchName, std::optional<FileIdentity> batchFile)
{
    for (const QString &word : words) {
        if (word == BatchOption)
            return Error{QStringLiteral("--batch cannot be used inside a batch file")};
        if (isHelp(word) || isVersion(word))
            return Error{word + QStringLiteral(" cannot be used inside a batch file")};
    }
    const ParsedArguments parsed = parseArguments(QStringList{QStringLiteral("nettarin-chart")} + words);
    if (!parsed.usage)
        return parsed.usage.error();
    if (batchFile && identityOf(parsed.request.output) == batchFile)
        return Error{QLatin1Char('\'') + batchName + QStringLiteral("' is both a card and the output")};
    return renderChart(parsed.request);
}

// One run of a batch: reads its lines one at a time, writes each line's
// chart and reports each line that fails as it fails.
class BatchRun
{
public:
    BatchRun(QIODevice &input, const QString &name, const MessageSink &messages)
        : m_input(input)
        , m_name(name)
        , m_messages(messages)
        , m_batchFile(identityOf(input))
    {
    }

    // Runs every line until the input ends or a line stops the batch.
    void readAll()
    {
        int lineNumber = 0;
        QByteArray bytes;
        while (readLine(bytes)) {
            ++lineNumber;
            if (!runLineBytes(lineNumber, bytes))
                break;
        }
    }

    const ToolResult &result() const { return m_result; }

private:
    // A message line, to the sink when there is one.
    void emitLine(const QString &line)
    {
        if (m_messages)
            m_messages(line);
        else
            m_result.standardError += line;
    }

    // The batch's name is joined, never substituted: it may hold "%1".
    void report(int lineNumber, const QString &message, int status = 1)
    {
        m_result.exitStatus = std::max(m_result.exitStatus, status);
        emitLine(QStringLiteral("nettarin-chart: ") + shownName(m_name) + QLatin1Char(':') + QString::number(lineNumber)
                 + QStringLiteral(": ") + sentence(message) + QLatin1Char('\n'));
    }

    // Reports what stops the batch at this line.
    void reportStop(int lineNumber, const QString &message)
    {
        report(lineNumber, message + QStringLiteral("; the rest of the batch is not read"), 2);
    }

    // An empty read is the end of the input, or a failure to read it.
    bool readLine(QByteArray &bytes)
    {
        errno = 0;
        bytes = m_input.readLine(LongestLine + 2);
        if (!bytes.isEmpty())
            return true;
        const auto *file = qobject_cast<const QFileDevice *>(&m_input);
        if (file && file->error() != QFileDevice::NoError) {
            const ToolResult failed = unreadable(m_name, errno);
            m_result.exitStatus = failed.exitStatus;
            emitLine(failed.standardError);
        }
        return false;
    }

    // Reads past the rest of an overlong line and reports it; false when the
    // batch stops there.
    bool skipLongLine(int lineNumber, QByteArray &bytes)
    {
        qint64 skipped = bytes.size();
        QByteArray rest;
        while (!bytes.endsWith('\n') && !bytes.contains('\0') && skipped <= LongestSkip && readLine(rest)) {
            bytes = rest;
            skipped += rest.size();
        }
        if (m_result.exitStatus == 2)
            return false;
        if (bytes.contains('\0')) {
            reportStop(lineNumber, QStringLiteral("the line holds a NUL byte"));
            return false;
        }
        if (skipped > LongestSkip && !bytes.endsWith('\n')) {
            reportStop(lineNumber,
                       QStringLiteral("the line goes on past %1 characters without ending").arg(LongestSkip));
            return false;
        }
        report(lineNumber, QStringLiteral("the line is longer than %1 characters").arg(LongestLine));
        return true;
    }

    // Runs one line as read; false when the batch stops there.
    bool runLineBytes(int lineNumber, QByteArray &bytes)
    {
        // Text holds no NUL: this is no batch file (or /dev/zero).
        if (bytes.contains('\0')) {
            reportStop(lineNumber, QStringLiteral("the line holds a NUL byte"));
            return false;
        }
        if (!bytes.endsWith('\n') && bytes.size() > LongestLine)
            return skipLongLine(lineNumber, bytes);
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        // A name's bytes are kept as the command line keeps them.
        const QString line = fromLocalBytes(bytes);
        const QStringView trimmed = QStringView(line).trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            return true;
        const Result<QStringList> words = splitBatchLine(line);
        if (!words)
            report(lineNumber, words.error().message);
        else if (const Result<void> done = runLine(*words, m_name, m_batchFile); !done)
            report(lineNumber, done.error().message);
        return true;
    }

    QIODevice &m_input;
    const QString &m_name;
    const MessageSink &m_messages;
    const std::optional<FileIdentity> m_batchFile;
    ToolResult m_result;
};

} // namespace

Result<QStringList> splitBatchLine(QStringView line)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && isBlank(c)) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        return Error{QStringLiteral("a double quote is not closed")};
    if (inWord)
        words.append(word);
    return words;
}

bool isBatchCommand(const QStringList &arguments)
{
    return arguments.indexOf(BatchOption, 1) > 0;
}

ToolResult runBatchCommand(const QStringList &arguments, const MessageSink &messages, bool inputClosed)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (isHelp(arguments[i]))
            return helpResult();
        if (isVersion(arguments[i]))
            return versionResult();
    }
    if (arguments.size() >= 2 && arguments[1] == BatchOption && (arguments.size() == 2 || arguments[2].isEmpty()))
        return usageFailure(QStringLiteral("--batch needs a file name, or - for standard input"));
    if (arguments.size() != 3 || arguments[1] != BatchOption)
        return usageFailure(QStringLiteral("--batch takes no other arguments"));

    const QString &name = arguments[2];
    if (holdsNul(name))
        return usageFailure(QStringLiteral("a file name holds a NUL byte"));
    QFile input;
    errno = 0;
    if (name == StandardInput) {
        // Standard input may be closed, or a folder.
        struct stat info { };
        if (inputClosed)
            return unreadable(name, EBADF);
        if (::fstat(STDIN_FILENO, &info) != 0)
            return unreadable(name, errno);
        if (S_ISDIR(info.st_mode))
            return unreadable(name, EISDIR);
        if (!input.open(STDIN_FILENO, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            return unreadable(name, errno);
    } else {
        if (QFileInfo(name).isDir())
            return unreadable(name, EISDIR);
        input.setFileName(name);
        if (!input.open(QIODevice::ReadOnly))
            return unreadable(name, errno);
    }
    return runBatch(input, name, messages);
}

ToolResult runBatch(QIODevice &input, const QString &name, const MessageSink &messages)
{
    BatchRun run(input, name, messages);
    run.readAll();
    return run.result();
}

} // namespace nettarin::tools
