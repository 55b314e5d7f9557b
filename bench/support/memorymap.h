#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace bench {

// Writes the process's memory map, mapping by mapping with its resident
// size (/proc/self/smaps), to the file; 0 on success, 1 otherwise. The
// start-up probes call it as they end, when their memory is at its peak.
inline int copyMemoryMap(const char *path)
{
    QFile map(QStringLiteral("/proc/self/smaps"));
    QFile copy(QString::fromLocal8Bit(path));
    if (!map.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly))
        return 1;
    // A proc file tells no size: it is read to its end.
    const QByteArray contents = map.readAll();
    return copy.write(contents) == contents.size() ? 0 : 1;
}

} // namespace bench
