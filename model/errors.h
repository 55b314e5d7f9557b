#pragma once

#include <QString>

#include <exception>

namespace nettarin {

// An error that ends the running handler and is shown to the user in the
// application's error box.
class NettarinError : public std::exception
{
public:
    explicit NettarinError(QString message);
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A text that is not a colour.
class ConvertError : public NettarinError
{
public:
    using NettarinError::NettarinError;
};

// A failed file operation, with the code it reports.
class InOutError : public NettarinError
{
public:
    explicit InOutError(int code);
    InOutError(int code, QString message);
    int code() const noexcept { return m_code; }

private:
    int m_code;
};

// "File not found", "Invalid filename", ... or "I/O error <code>".
QString inOutErrorMessage(int code);

// The message as the error box shows it: a full stop is added when the last
// character sorts after ".".
QString messageForErrorBox(const QString &message);

} // namespace nettarin
