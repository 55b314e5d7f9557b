#include "tools/cardreading.h"

#include "model/card.h"
#include "model/errors.h"
#include "model/localtext.h"

namespace nettarin::tools {

namespace {

// The error for a card named with the other kind's extension.
Result<void> checkKindOfName(const QString &path, ProfileKind kind)
{
    const std::optional<ProfileKind> named = card::kindForFileName(path);
    if (!named || *named == kind)
        return {};
    return Error{shownName(path)
                 + (kind == ProfileKind::Wine ? QStringLiteral(": not a wine card (.vvv).")
                                              : QStringLiteral(": not a food card (.aaa)."))};
}

} // namespace

Result<Profile> readCard(const QString &path, ProfileKind kind)
{
    if (holdsNul(path))
        return Error{QStringLiteral("a file name holds a NUL byte.")};
    if (const Result<void> named = checkKindOfName(path, kind); !named)
        return named.error();
    Result<Profile> loaded = card::load(path, kind);
    if (!loaded)
        return Error{shownName(path) + QStringLiteral(": ") + messageForErrorBox(loaded.error().shownMessage())};
    return loaded;
}

QString versionText(const QString &program)
{
    return program + QStringLiteral(" " NETTARIN_VERSION "\n");
}

bool writeText(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = localBytes(text);
    const size_t written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    return std::fflush(stream) == 0 && written == size_t(bytes.size()) && !std::ferror(stream);
}

QString wholeOutput(const ToolResult &result)
{
    if (!result.streamedOutput)
        return result.standardOutput;
    QString output;
    result.streamedOutput([&output](const QString &piece) { output += piece; });
    return output;
}

namespace {

// Writes the result's standard output; false when the stream refused it.
bool writeOutput(std::FILE *stream, const ToolResult &result)
{
    if (!result.streamedOutput)
        return writeText(stream, result.standardOutput);
    bool written = true;
    result.streamedOutput([stream, &written](const QString &piece) {
        if (!written)
            return;
        const QByteArray bytes = localBytes(piece);
        written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
    });
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

} // namespace

int finishRun(const QString &program, const ToolResult &result)
{
    if (!writeOutput(stdout, result)) {
        const QString what = result.standardOutputName.isEmpty() ? QStringLiteral("output") : result.standardOutputName;
        writeText(stderr, program + QStringLiteral(": the ") + what + QStringLiteral(" could not be written.\n"));
        return 1;
    }
    writeText(stderr, result.standardError);
    return result.exitStatus;
}

} // namespace nettarin::tools
