// Any bytes as a card: read as a wine card and as a food card, from memory
// and from a file, and written back and read again (or refused by the
// writer, when a line holds a line break).

#include "fuzz/fuzzsupport.h"
#include "model/card.h"
#include "model/colornames.h"
#include "model/linebreaks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <unistd.h>

using namespace nettarin;

namespace {

QByteArray cardFolder;
QString cardPath;

void removeCardFolder()
{
    QDir(QString::fromLocal8Bit(cardFolder)).removeRecursively();
}

struct Reading {
    std::optional<Profile> profile;
    QString error;
};

Reading reading(const Result<Profile> &read)
{
    if (!read)
        return {std::nullopt, read.error().message};
    return {*read, {}};
}

Reading readFromMemory(const QByteArray &bytes, ProfileKind kind)
{
    return reading(card::fromBytes(bytes, kind));
}

Reading readFromFile(ProfileKind kind)
{
    return reading(card::load(cardPath, kind));
}

// A card's lines as bytes: the text ends at the first Ctrl+Z (or the end
// of the bytes), each line ends at a CR, one LF right after a CR belongs to
// the line end, and lines past the text are empty.
QList<QByteArray> cardLines(const QByteArray &bytes, int count)
{
    const qsizetype stop = bytes.contains('\x1A') ? bytes.indexOf('\x1A') : bytes.size();
    const QByteArray text = bytes.left(stop);
    QList<QByteArray> lines;
    QByteArray current;
    bool afterCr = false;
    for (const char byte : text) {
        if (afterCr && byte == '\n') {
            afterCr = false;
            continue;
        }
        afterCr = false;
        if (byte == '\r') {
            lines.append(current);
            current.clear();
            afterCr = true;
        } else {
            current.append(byte);
        }
    }
    if (!current.isEmpty())
        lines.append(current);
    while (lines.size() < count)
        lines.append(QByteArray());
    return lines.mid(0, count);
}

QString describe(const Reading &reading)
{
    if (!reading.profile)
        return QStringLiteral("error: ") + reading.error.left(80);
    return reading.profile->texts.join(QLatin1Char('|')).left(200) + QStringLiteral(" colour ")
        + reading.profile->color.toText();
}

void checkCard(const QByteArray &bytes, ProfileKind kind)
{
    const int fields = fieldCount(kind);

    // The lines a load sees: as many as asked for, with no line end and no
    // end-of-text mark left inside.
    const QStringList lines = card::splitLines(bytes, fields + 1);
    NETTARIN_FUZZ_CHECK(lines.size() == fields + 1, lines.size());
    const QList<QByteArray> expectedLines = cardLines(bytes, fields + 1);
    for (qsizetype i = 0; i < lines.size(); ++i)
        NETTARIN_FUZZ_CHECK(lines[i] == card::decode(expectedLines[i]),
                            "line" << i << lines[i].left(80) << "not" << expectedLines[i].left(80));

    const Reading fromMemory = readFromMemory(bytes, kind);
    if (fromMemory.profile) {
        const Profile &profile = *fromMemory.profile;
        NETTARIN_FUZZ_CHECK(profile.texts == lines.mid(0, fields), describe(fromMemory));
        NETTARIN_FUZZ_CHECK(CardColor::tryFromText(lines.constLast()) == profile.color, describe(fromMemory));
        // Saving what was loaded and loading it again gives the same profile;
        // a line holding a line break (a lone LF, VT or FF is read into it)
        // is refused by the writer, with its message.
        const bool breaks = std::any_of(profile.texts.begin(), profile.texts.end(),
                                        [](const QString &text) { return text::indexOfLineBreak(text) >= 0; });
        const Result<QByteArray> written = card::toBytes(profile);
        const QString refusal = written ? QString() : written.error().message;
        NETTARIN_FUZZ_CHECK(written.has_value() == !breaks, describe(fromMemory) << refusal);
        if (written) {
            const Reading again = readFromMemory(*written, kind);
            NETTARIN_FUZZ_CHECK(again.profile == fromMemory.profile, describe(fromMemory) << "then" << describe(again));
        } else {
            NETTARIN_FUZZ_CHECK(refusal.contains(QStringLiteral("a capo")), refusal.left(80));
        }
    } else {
        NETTARIN_FUZZ_CHECK(fromMemory.error == invalidIntegerMessage(lines.constLast()), fromMemory.error.left(80));
    }

    // Loading the same bytes from a file ends the same way.
    const Reading fromFile = readFromFile(kind);
    NETTARIN_FUZZ_CHECK(fromFile.profile == fromMemory.profile && fromFile.error == fromMemory.error,
                        describe(fromMemory) << "from a file" << describe(fromFile));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // A card is written for every input: in memory when the system offers a
    // memory file system, since truncating a file on disk is slow.
    const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                            : QDir::tempPath();
    cardFolder = base.toLocal8Bit() + "/nettarin-fuzz-XXXXXX";
    if (!::mkdtemp(cardFolder.data()))
        std::abort();
    cardPath = QString::fromLocal8Bit(cardFolder) + QStringLiteral("/card");
    std::atexit(removeCardFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(cardPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }
    checkCard(bytes, ProfileKind::Wine);
    checkCard(bytes, ProfileKind::Food);
    return 0;
}
