#pragma once

#include "model/fileerror.h"

#include <QString>

#include <exception>

namespace nettarin {

// An error that ends the running handler and is shown to the user in the
// application's error box.
class NettarinError : public std::exception
{
public:
    explicit NettarinError(QString message);
    // `shown` is the message as a person is shown it, where it differs.
    NettarinError(QString message, QString shown);
    const QString &message() const noexcept { return m_message; }
    // The message with any outside text it quotes (a card's colour line)
    // readable on one line: control characters written as \xNN and a long
    // text cut. The error box and the tools show this one.
    const QString &shownMessage() const noexcept { return m_shown.isNull() ? m_message : m_shown; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QString m_shown;
    QByteArray m_utf8;
};

// A text that is not a colour.
class ConvertError : public NettarinError
{
public:
    using NettarinError::NettarinError;
};

// A failed file operation: the program's code and, for a system error that
// has none, the system's error number.
class InOutError : public NettarinError
{
public:
    explicit InOutError(FileError error, int systemError = 0);
    // The error of a failed call, from its errno.
    static InOutError fromErrno(int err, const QString &path);
    FileError error() const noexcept { return m_error; }
    int systemError() const noexcept { return m_systemError; }

private:
    FileError m_error;
    int m_systemError;
};

// The message as the error box shows it: a full stop is added when the last
// character sorts after ".".
QString messageForErrorBox(const QString &message);

} // namespace nettarin
