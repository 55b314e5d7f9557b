#include "model/errors.h"

#include <utility>

namespace nettarin {

NettarinError::NettarinError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

InOutError::InOutError(int code)
    : NettarinError(inOutErrorMessage(code))
    , m_code(code)
{
}

InOutError::InOutError(int code, QString message)
    : NettarinError(std::move(message))
    , m_code(code)
{
}

QString inOutErrorMessage(int code)
{
    switch (code) {
    case 2:
        return QStringLiteral("File not found");
    case 3:
        return QStringLiteral("Invalid filename");
    case 4:
        return QStringLiteral("Too many open files");
    case 5:
        return QStringLiteral("File access denied");
    case 100:
        return QStringLiteral("Read beyond end of file");
    case 101:
        return QStringLiteral("Disk full");
    case 106:
        return QStringLiteral("Invalid numeric input");
    default:
        return QStringLiteral("I/O error %1").arg(code);
    }
}

QString messageForErrorBox(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

} // namespace nettarin
