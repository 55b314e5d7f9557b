// The QR code of the students' address: drawn as SVG, rendered by
// rsvg-convert and read back by zbarimg, it gives the address; drawn in
// text, each line holds the quiet zone and the modules two rows at a time.

#include "collect/qrcode.h"

#include <QProcess>
#include <QTemporaryDir>

#include "tests/collect/qtprinters.h"

#include <gtest/gtest.h>

using namespace nettarin::collect;

namespace {

// Runs a program; its standard output, or the reason it failed.
QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return "failed: " + process.readAllStandardError();
    return process.readAllStandardOutput();
}

class QrAddresses : public ::testing::TestWithParam<const char *>
{ };

TEST_P(QrAddresses, ReadBackFromTheSvg)
{
    const QByteArray address = GetParam();
    const nettarin::Result<QrMatrix> matrix = encodeQr(address);
    ASSERT_TRUE(matrix.has_value());
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("qr.svg"));
    const QString png = dir.filePath(QStringLiteral("qr.png"));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(qrSvg(*matrix));
    file.close();
    EXPECT_EQ(run(QStringLiteral("rsvg-convert"), {QStringLiteral("-o"), png, svg}), QByteArray());
    EXPECT_EQ(run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png}).trimmed(), address);
}

INSTANTIATE_TEST_SUITE_P(Collect, QrAddresses,
                         ::testing::Values("http://127.0.0.1:8080/ABC234/", "http://127.0.0.1:65535/ZZZZZZ/",
                                           "http://[::1]:8080/HJKMNP/",
                                           "http://127.0.0.2:8080/ABC234/docente/AAAAAAAAAAAAAAAAAAAAAAAA"));

TEST(QrText, DrawsTwoRowsOfModulesALineWithTheQuietZone)
{
    const nettarin::Result<QrMatrix> matrix = encodeQr("http://127.0.0.1:8080/ABC234/");
    ASSERT_TRUE(matrix.has_value());
    const int side = matrix->size + 2 * QrQuietZone;
    const QStringList lines = qrTerminalText(*matrix, false).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), (side + 1) / 2);
    for (const QString &line : lines)
        EXPECT_EQ(line.size(), side);
    // The quiet zone's first two lines are blank; the finder pattern's top
    // edge starts after the zone's four columns.
    EXPECT_EQ(lines[0], QString(side, u' '));
    EXPECT_EQ(lines[2].left(5), QStringLiteral("    \u2588"));
    const QString colored = qrTerminalText(*matrix, true);
    EXPECT_EQ(colored.split(QLatin1Char('\n'), Qt::SkipEmptyParts).constFirst(),
              QStringLiteral("\x1b[30;107m") + lines[0] + QStringLiteral("\x1b[0m"));
}

} // namespace
