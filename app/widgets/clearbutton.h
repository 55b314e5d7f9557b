#pragma once

#include <QPushButton>

namespace nettarin::app {

// A push button with the red-cross picture left of its caption. Enter and
// Space click it while it has the focus; Escape and the arrow keys go on to
// the window, which gives them their meaning.
class ClearButton final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClearButton)
public:
    explicit ClearButton(const QString &caption, QWidget *parent = nullptr);

private:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace nettarin::app
