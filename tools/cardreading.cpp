#include "tools/cardreading.h"

#include "model/card.h"
#include "model/colornames.h"
#include "model/errors.h"
#include "model/localtext.h"

#include <QFileInfo>

namespace nettarin::tools {

namespace {

// The colour line quoted in the message of a card whose colour is not one,
// shown as a person can read it on one line.
QString withVisibleColourLine(const QString &message)
{
    const QString empty = invalidIntegerMessage(QStringView()); // "'' is not ..."
    const QStringView before = QStringView(empty).first(1);
    const QStringView after = QStringView(empty).sliced(1);
    if (message.size() < empty.size() || !message.startsWith(before) || !message.endsWith(after))
        return message;
    return invalidIntegerMessage(visibleText(QStringView(message).sliced(1, message.size() - empty.size())));
}

// The error for a card named with the other kind's extension, or nothing.
QString wrongKind(const QString &path, ProfileKind kind)
{
    const bool wine = kind == ProfileKind::Wine;
    const QString other = wine ? QStringLiteral(".aaa") : QStringLiteral(".vvv");
    if (!QFileInfo(path).fileName().endsWith(other, Qt::CaseInsensitive))
        return QString();
    return path + (wine ? QStringLiteral(": not a wine card (.vvv).") : QStringLiteral(": not a food card (.aaa)."));
}

} // namespace

std::optional<Profile> readCard(const QString &path, ProfileKind kind, QString &error)
{
    if (holdsNul(path)) {
        error = QStringLiteral("a file name holds a NUL byte.");
        return std::nullopt;
    }
    error = wrongKind(path, kind);
    if (!error.isEmpty())
        return std::nullopt;
    try {
        return card::load(path, kind);
    } catch (const ConvertError &failure) {
        error = path + QStringLiteral(": ") + messageForErrorBox(withVisibleColourLine(failure.message()));
    } catch (const NettarinError &failure) {
        error = path + QStringLiteral(": ") + messageForErrorBox(failure.message());
    }
    return std::nullopt;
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

int finishRun(const QString &program, const ToolResult &result)
{
    if (!writeText(stdout, result.standardOutput)) {
        const QString what = result.standardOutputName.isEmpty() ? QStringLiteral("output") : result.standardOutputName;
        writeText(stderr, program + QStringLiteral(": the ") + what + QStringLiteral(" could not be written.\n"));
        return 1;
    }
    writeText(stderr, result.standardError);
    return result.exitStatus;
}

} // namespace nettarin::tools
