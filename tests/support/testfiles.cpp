#include "tests/support/testfiles.h"

#include "model/card.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace nettarin::testing {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<unreadable>");
    return file.readAll();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool writeSparseFile(const QString &path, const QByteArray &head, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(head) == head.size()
        && file.resize(size);
}

QString withNul(const char *before, const char *after)
{
    return QString::fromLatin1(before) + QChar(u'\0') + QString::fromLatin1(after);
}

QStringList diskState(const QString &root)
{
    QStringList state;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        struct stat st { };
        ::lstat(QFile::encodeName(path).constData(), &st);
        QString entry = QDir(root).relativeFilePath(path);
        if (S_ISDIR(st.st_mode)) {
            entry += QStringLiteral(" folder");
        } else if (S_ISFIFO(st.st_mode)) {
            entry += QStringLiteral(" pipe");
        } else {
            entry += QStringLiteral(" %1 bytes").arg(info.size());
            QFile file(path);
            if (info.size() <= 16 * card::MaxCardContent && file.open(QIODevice::ReadOnly))
                entry += QLatin1Char(' ')
                    + QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
        }
        state.append(entry);
    }
    state.sort();
    return state;
}

} // namespace nettarin::testing
