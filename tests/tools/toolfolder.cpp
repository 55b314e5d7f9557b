#include "tests/tools/toolfolder.h"

#include "model/localtext.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <utility>

namespace tooltest {

ToolFolder::ToolFolder(QString program)
    : m_program(std::move(program))
    , m_startFolder(QDir::currentPath())
{
}

void ToolFolder::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
}

void ToolFolder::TearDown()
{
    QDir::setCurrent(m_startFolder);
}

QString ToolFolder::path(const QString &name) const
{
    return m_dir.filePath(name);
}

QStringList ToolFolder::arguments(const QStringList &args) const
{
    QStringList result{m_program};
    for (const QString &a : args)
        result.append(a.startsWith(QLatin1Char('@')) ? path(a.mid(1)) : a);
    return result;
}

void ToolFolder::writeLines(const QString &name, const QStringList &lines) const
{
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
}

QByteArray ToolFolder::contentOf(const QString &name) const
{
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void ToolFolder::expectUsageError(const nettarin::tools::ToolResult &result, const QString &why,
                                  const QString &usageLine) const
{
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.standardError.toStdString(),
              QString(m_program + ": " + why + "\n" + usageLine + "\n").toStdString());
    EXPECT_EQ(result.standardOutput.toStdString(), "");
}

void PrintTo(const UsageCase &c, std::ostream *os)
{
    *os << c.name;
}

std::string usageCaseName(const ::testing::TestParamInfo<UsageCase> &info)
{
    return info.param.name;
}

PairFolder::PairFolder()
    : ToolFolder(QStringLiteral("nettarin-pair"))
{
}

void PairFolder::SetUp()
{
    ToolFolder::SetUp();
    writeLines("rosso.vvv", {"6", "7", "5", "3", "4", "8", "2", "6", "9", "clMaroon"});
    writeLines("bianco.vvv", {"7", "8", "2", "6", "0", "5", "1", "4", "7", "clTeal"});
    writeLines("brasato.aaa", {"3", "6", "2", "0", "5", "1", "0", "4", "10", "7", "0", "clNavy"});
    writeLines("viola.vvv", {"6", "7", "5", "3", "4", "8", "2", "6", "9", "viola"});
    writeLines("corto.aaa", {"3", "6", "2", "0", "5", "clNavy"});
    // Ties with rosso.vvv at every step of the ranking.
    writeLines("gemello.vvv", {"6", "7", "5", "3", "4", "8", "2", "6", "9", "clGreen"});
    // A harmonious wine for the dish, with commas for decimals, and the
    // same with a dot.
    writeLines("armonico.vvv", {"6,9", "4", "0", "0", "9", "10", "1", "5", "0", "clBlue"});
    writeLines("armonico-punto.vvv", {"6.9", "4", "0", "0", "9", "10", "1", "5", "0", "clBlue"});
    writeLines("scarno.vvv", {"9", "0", "0", "0", "0", "0", "0", "0", "0", "clGray"});
    writeLines("-strano.vvv", {"1", "0", "0", "0", "0", "0", "0", "0", "0", "clRed"});
    // The second worked example: a dry white on a cake.
    writeLines("secco.vvv", {"7", "8", "0", "5", "0", "6", "1", "3", "6", "clOlive"});
    writeLines("torta.aaa", {"6", "0", "0", "0", "2", "9", "3", "8", "0", "0", "6", "clNavy"});
    // A wine card whose name ends in .pdf.
    writeLines("carta.pdf", {"6", "7", "5", "3", "4", "8", "2", "6", "9", "clMaroon"});
    QDir().mkpath(path("cartella.vvv"));
}

namespace {

QStringList cardLines(const nettarin::classroom::Values &values, const char *color)
{
    QStringList lines;
    for (int value : values)
        lines.append(QString::number(value));
    lines.append(QString::fromLatin1(color));
    return lines;
}

} // namespace

ClassFolder::ClassFolder()
    : ToolFolder(QStringLiteral("nettarin-class"))
{
}

void ClassFolder::SetUp()
{
    ToolFolder::SetUp();
    writeLines("docente.vvv", cardLines(workedclass::Reference, "clBlack"));
    writeLines("anna.vvv", cardLines(workedclass::Anna, "clPurple"));
    writeLines("bruno.vvv", cardLines(workedclass::Bruno, "clGreen"));
    writeLines("carla.vvv", cardLines(workedclass::Carla, "clBlue"));
    writeLines("dario.vvv", cardLines(workedclass::Dario, "clRed"));
    writeLines("viola.vvv", {"6", "7", "5", "3", "4", "8", "2", "6", "9", "viola"});
    writeLines("brasato.aaa", {"3", "6", "2", "0", "5", "1", "0", "4", "10", "7", "0", "clNavy"});
    writeLines("tonno.aaa", {"5", "6", "2", "1", "5", "1", "0", "4", "8", "7", "2", "clTeal"});
    writeLines("corto.vvv", {"6", "7"});
    writeLines("ZUPPA.AAA", {"4", "6", "3", "0", "5", "2", "0", "4", "9", "7", "1", "clGreen"});
    QDir().mkpath(path("cartella.vvv"));
}

QStringList ClassFolder::workedExample(const QStringList &first)
{
    return first + QStringList{"--reference", "@docente.vvv", "@anna.vvv", "@bruno.vvv", "@carla.vvv", "@dario.vvv"};
}

nettarin::classroom::NamedClass ClassFolder::namedClass(const QList<nettarin::classroom::Values> &students,
                                                        const QStringList &cards,
                                                        const std::optional<nettarin::classroom::Values> &reference,
                                                        nettarin::ProfileKind kind) const
{
    const nettarin::Result<nettarin::classroom::ClassSummary> summary = nettarin::classroom::summarize(kind, students,
                                                                                                       reference);
    if (!summary) {
        ADD_FAILURE() << summary.error().message.toStdString();
        return {};
    }
    QStringList paths;
    for (const QString &card : cards)
        paths.append(path(card));
    return {*summary, paths, reference ? std::optional<QString>(path("docente.vvv")) : std::nullopt};
}

QByteArray bytesOf(const QString &path)
{
    std::FILE *file = std::fopen(nettarin::localBytes(path).constData(), "rb");
    if (!file)
        return QByteArray("(missing)");
    QByteArray bytes;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, qsizetype(got));
    std::fclose(file);
    return bytes;
}

bool renameByBytes(const QString &from, const QString &to)
{
    return std::rename(nettarin::localBytes(from).constData(), nettarin::localBytes(to).constData()) == 0;
}

} // namespace tooltest
