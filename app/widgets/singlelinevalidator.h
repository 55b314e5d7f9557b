#pragma once

#include <QValidator>

namespace nettarin::app {

// Keeps a line edit on one line: whatever brings text in (a paste, a drop,
// the middle mouse button, an input method, setText), the incoming text is
// cut at its first line break, and the text that was already after the
// cursor stays. Any text on one line is acceptable.
class SingleLineValidator final : public QValidator
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleLineValidator)
public:
    explicit SingleLineValidator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
};

} // namespace nettarin::app
