#include "model/errors.h"

#include <utility>

namespace nettarin {

NettarinError::NettarinError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

NettarinError::NettarinError(QString message, QString shown)
    : m_message(std::move(message))
    , m_shown(std::move(shown))
    , m_utf8(m_message.toUtf8())
{
}

InOutError::InOutError(FileError error, int systemError)
    : NettarinError(fileErrorMessage(error, systemError))
    , m_error(error)
    , m_systemError(error == FileError::SystemError ? systemError : 0)
{
}

InOutError InOutError::fromErrno(int err, const QString &path)
{
    return InOutError(fileErrorForErrno(err, path), err);
}

QString messageForErrorBox(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

} // namespace nettarin
