#pragma once

#include "model/scorerules.h"

#include <QLineEdit>

namespace nettarin::app {

class DiagonalSpinButton;

// A score field: a numeric spin edit for one score from 0 to 10. Its text is
// its state; value() and integerValue() are read from the text. Typed characters
// are filtered one by one, whatever the modifiers held, pasted text is not
// (but a pasted block of lines keeps only its first line, as the field holds
// no line break); the Up and Down keys and the
// diagonal spin button step by 1; leaving the field brings a number outside
// 0..10 to the nearer bound. changed() is sent exactly when the text changes.
// text() and setText() are the line edit's own, so a call through a
// QLineEdit pointer is the same call; whatever brings the text in, the field's
// validator keeps it to its first line.
class ScoreField final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScoreField)
public:
    explicit ScoreField(QWidget *parent = nullptr);

    // Replaces the text as given up to its first line break: no check, no
    // bounds, no formatting. Unlike setText(), the text the field already
    // has changes nothing, not even the selection, so that a digit typed
    // next still replaces the whole text. The window shows scores with it.
    void setScoreText(const QString &given);

    score::Real value() const;
    // Bounds the value to 0..10 and writes it with no decimals.
    void setValue(score::Real value);
    qint32 integerValue() const;

    // One step up (+1) or down (-1), as the spin button and the arrow keys do.
    void stepBy(int direction);

    QChar decimalSeparator() const { return m_decimalSeparator; }
    void setDecimalSeparator(QChar separator) { m_decimalSeparator = separator; }

    DiagonalSpinButton *spinButton() const { return m_spinButton; }

signals:
    // The text has changed.
    void changed();
    // A typed character was refused (and the beep sounded).
    void characterRefused(QChar character);

private:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    bool mayType(QChar character) const;
    void refuse(QChar character);
    void typeCharacters(QStringView characters);
    void spinButtonPressed();
    void placeSpinButton();

    DiagonalSpinButton *m_spinButton = nullptr;
    QChar m_decimalSeparator;
    QString m_notifiedText; // the text as last notified
    // Focused by a mouse press that has not reached the text yet.
    bool m_enteredByMouse = false;
};

} // namespace nettarin::app
