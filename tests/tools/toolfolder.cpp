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
