#include "tests/tools/toolfolder.h"

#include <QDir>
#include <QFile>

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

QByteArray ToolFolder::contentOf(const QString &name) const
{
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace tooltest
