#pragma once

#include <QLabel>
#include <QString>

namespace nettarin::app {

// A static text label that takes the size of its text whenever its caption or
// its font changes. Which edge stays put depends on the sizing mode:
// - KeepLeftEdge: width and height follow a single-line text; the left edge stays.
// - KeepRightEdge: width and height follow the text; the right edge stays.
// - WrapKeepWidth: the text wraps at words within the current width; only the
//   height follows, the left edge and the width stay.
// The alignment of the text inside the label is set apart with setAlignment().
class AutoSizeLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AutoSizeLabel)
public:
    enum class Sizing { KeepLeftEdge, KeepRightEdge, WrapKeepWidth };

    AutoSizeLabel(Sizing sizing, QWidget *parent = nullptr);

    // Places the label at its design rectangle and sizes it to its caption from
    // there. Call once the font is set; later caption or font changes size it again.
    void place(const QRect &designRect, const QString &caption);

    // Sets the text and sizes the label to it.
    void setCaption(const QString &caption);

    Sizing sizing() const { return m_sizing; }

private:
    void changeEvent(QEvent *event) override;

    void adjustToText();

    Sizing m_sizing;
    bool m_placed = false;
};

} // namespace nettarin::app
