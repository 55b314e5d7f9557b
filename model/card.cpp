#include "model/card.h"

#include "model/colornames.h"
#include "model/filedescriptor.h"
#include "model/linebreaks.h"
#include "model/localtext.h"
#include "model/safefile.h"
#include "model/systemcalls.h"

#include <QFileInfo>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace nettarin::card {

namespace {

constexpr char CarriageReturn = '\x0D';
constexpr char LineFeed = '\x0A';
constexpr char EndOfText = '\x1A';

// Bytes 0x80..0x9F of Windows-1252. The five bytes the code page leaves
// undefined map to the C1 control of the same value.
constexpr std::array<char16_t, 32> HighControlRange{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t decodeByte(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return HighControlRange[byte - 0x80];
    return char16_t(byte);
}

char encodeChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (std::size_t i = 0; i < HighControlRange.size(); ++i) {
        if (HighControlRange[i] == c)
            return char(0x80 + i);
    }
    return '?';
}

// Reads until the card's first `lines` lines are complete, Ctrl+Z or the end
// of the file, whichever comes first.
Result<QByteArray> readCardContent(int fd, int lines, const QString &path)
{
    QByteArray content;
    int lineEnds = 0;
    char buffer[16384];
    for (;;) {
        const ssize_t got = sys::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Error::fromErrno(errno, path);
        }
        if (got == 0)
            return content;
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] == EndOfText) {
                content.append(buffer, i);
                return content;
            }
            if (buffer[i] == CarriageReturn && ++lineEnds >= lines) {
                content.append(buffer, i + 1);
                return content;
            }
        }
        content.append(buffer, got);
        if (content.size() > MaxCardContent)
            return Error::file(FileError::FileTooLarge);
    }
}

QString unwritableTextMessage(ProfileKind kind, int row)
{
    const Characteristic *rows = kind == ProfileKind::Wine ? WineCharacteristics.data() : FoodCharacteristics.data();
    const QString caption = row < fieldCount(kind) ? QString::fromUtf8(rows[row].caption) : QString::number(row + 1);
    return QStringLiteral("Il valore di \"%1\" contiene un a capo: la scheda non è stata salvata").arg(caption);
}

} // namespace

QString decode(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = decodeByte(static_cast<unsigned char>(bytes[i]));
    return text;
}

QByteArray encode(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = encodeChar(text[i].unicode());
    return bytes;
}

Result<QByteArray> toBytes(const Profile &profile)
{
    // A line break inside a text would make extra lines that shift every
    // later field on the next load: such a card is not written at all.
    for (qsizetype i = 0; i < profile.texts.size(); ++i) {
        if (text::indexOfLineBreak(profile.texts[i]) >= 0)
            return Error{unwritableTextMessage(profile.kind, int(i))};
    }
    QByteArray bytes;
    for (const QString &text : profile.texts)
        bytes += encode(text) + "\r\n";
    bytes += encode(profile.color.toText()) + "\r\n";
    return bytes;
}

QStringList splitLines(const QByteArray &content, int count)
{
    QStringList lines;
    lines.reserve(count);
    qsizetype end = content.indexOf(EndOfText);
    if (end < 0)
        end = content.size();
    qsizetype pos = 0;
    while (lines.size() < count) {
        if (pos >= end) {
            lines.append(QString());
            continue;
        }
        qsizetype lineEnd = content.indexOf(CarriageReturn, pos);
        if (lineEnd < 0 || lineEnd > end)
            lineEnd = end;
        lines.append(decode(content.sliced(pos, lineEnd - pos)));
        pos = lineEnd + 1;
        if (lineEnd < end && pos < end && content[pos] == LineFeed)
            ++pos;
    }
    return lines;
}

Result<Profile> fromBytes(const QByteArray &content, ProfileKind kind)
{
    const int fields = fieldCount(kind);
    QStringList lines = splitLines(content, fields + 1);
    const QString colorLine = lines.takeLast();
    const Result<CardColor> color = CardColor::fromText(colorLine);
    if (!color)
        return color.error();
    return Profile{kind, lines, *color};
}

Result<Profile> load(const QString &path, ProfileKind kind)
{
    const QByteArray native = localBytes(path);
    if (native.isEmpty())
        return Error::fromErrno(ENOENT, path);
    // Non-blocking, so that a named pipe chosen as a card cannot keep the
    // open waiting for a writer; it has no effect on files.
    FileDescriptor fd(sys::openAt(AT_FDCWD, native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0)
        return Error::fromErrno(errno, path);
    struct stat info { };
    if (::fstat(fd.get(), &info) != 0)
        return Error::fromErrno(errno, path);
    if (S_ISDIR(info.st_mode))
        return Error::fromErrno(EISDIR, path);
    if (S_ISFIFO(info.st_mode)) // a pipe is no more a card than a folder is
        return Error::fromErrno(EACCES, path);
    const Result<QByteArray> content = readCardContent(fd.get(), fieldCount(kind) + 1, path);
    if (!content)
        return content.error();
    if (const int err = fd.close())
        return Error::fromErrno(err, path);
    return fromBytes(*content, kind);
}

Result<void> save(const QString &path, const Profile &profile)
{
    const Result<QByteArray> bytes = toBytes(profile);
    if (!bytes)
        return bytes.error();
    return safefile::writeFile(path, *bytes);
}

Result<void> create(const QString &path, const Profile &profile)
{
    const Result<QByteArray> bytes = toBytes(profile);
    if (!bytes)
        return bytes.error();
    return safefile::createFile(path, *bytes);
}

bool fileExists(const QString &path)
{
    return safefile::replacesFile(path);
}

std::optional<ProfileKind> kindForFileName(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("vvv"))
        return ProfileKind::Wine;
    if (suffix == QLatin1String("aaa"))
        return ProfileKind::Food;
    return std::nullopt;
}

} // namespace nettarin::card
