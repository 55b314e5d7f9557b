#pragma once

#include "model/fileerror.h"

#include <QString>

#include <optional>

namespace nettarin {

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
