#pragma once

#include "model/fileerror.h"

#include <QString>

#include <exception>
#include <optional>

namespace nettarin {

// What color parsing throws (TextToColor); the rest of the program reports
// errors as a Result (model/result.h).
class NettarinError : public std::exception
{
public:
    explicit NettarinError(QString message);
    // `shown` is the message as a person is shown it, where it differs.
    NettarinError(QString message, QString shown);
    const QString &message() const noexcept { return m_message; }
    // The message with any outside text it quotes (a card's color line)
    // readable on one line: control characters written as \xNN and a long
    // text cut. The error box and the tools show this one.
    const QString &shownMessage() const noexcept { return m_shown.isNull() ? m_message : m_shown; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QString m_shown;
    QByteArray m_utf8;
};

// A text that is not a color.
class ConvertError : public NettarinError
{
public:
    using NettarinError::NettarinError;
};

// Why a piece of work failed (see model/result.h), with what the error box
// and the tools say about it.
struct Error {
    // `shown` as below, where it differs from the message.
    explicit Error(QString message, QString shown = QString());

    QString message;
    // The message as a person is shown it, where it differs: any outside
    // text it quotes (a card's color line) readable on one line, control
    // characters written as \xNN and a long text cut. Null otherwise.
    QString shown;
    // For a failed file operation, the program's code and, for a system
    // error that has none (FileError::SystemError), the system's error
    // number; otherwise nothing and 0.
    std::optional<FileError> fileError = std::nullopt;
    int systemError = 0;

    // The message the error box and the tools show.
    const QString &shownMessage() const noexcept { return shown.isNull() ? message : shown; }

    bool operator==(const Error &) const = default;

    // A failed file operation by the program's code.
    static Error file(FileError error, int systemError = 0);
    // The error of a failed call, from its errno.
    static Error fromErrno(int err, const QString &path);
};

// The message as the error box shows it: a full stop is added when the last
// character sorts after ".".
QString messageForErrorBox(const QString &message);

} // namespace nettarin
