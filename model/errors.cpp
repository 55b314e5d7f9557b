#include "model/errors.h"

#include "model/result.h"

#include <utility>

namespace nettarin {

Error::Error(QString message, QString shown)
    : message(std::move(message))
    , shown(std::move(shown))
{
}

Error Error::file(FileError error, int systemError)
{
    Error failure(fileErrorMessage(error, systemError));
    failure.fileError = error;
    failure.systemError = error == FileError::SystemError ? systemError : 0;
    return failure;
}

Error Error::fromErrno(int err, const QString &path)
{
    return file(fileErrorForErrno(err, path), err);
}

namespace detail {

void failedResultAccess(const char *what, const Error *error)
{
    if (error)
        qFatal("%s: %s", what, qUtf8Printable(error->message));
    qFatal("%s", what);
}

} // namespace detail

QString messageForErrorBox(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

} // namespace nettarin
