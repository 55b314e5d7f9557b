#include "tests/app/support/samplecards.h"

#include "tests/support/testfiles.h"

#include <QDir>

#include <algorithm>

namespace nettarin::testing {

QByteArray cardLines(const QStringList &texts)
{
    QByteArray bytes;
    for (const QString &text : texts)
        bytes += text.toLatin1() + "\r\n";
    return bytes;
}

QString firstScores(const Profile &profile)
{
    return profile.texts.mid(0, 3).join(QLatin1Char(' '));
}

bool writeFiles(const QString &folder, const QList<std::pair<QString, QByteArray>> &files)
{
    const QDir dir(folder);
    return std::all_of(files.begin(), files.end(),
                       [&dir](const auto &file) { return writeFile(dir.filePath(file.first), file.second); });
}

} // namespace nettarin::testing
