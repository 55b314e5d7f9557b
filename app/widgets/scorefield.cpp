#include "app/widgets/scorefield.h"

#include "app/widgets/diagonalspinbutton.h"
#include "app/widgets/singlelinevalidator.h"
#include "model/linebreaks.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <limits>

namespace nettarin::app {

namespace {

// The shortcuts the line edit acts on before it would insert a key's text:
// they edit, move or use the clipboard and insert nothing of their own.
bool isEditingShortcut(const QKeyEvent *event)
{
    static constexpr QKeySequence::StandardKey shortcuts[] = {
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::SelectAll,
        QKeySequence::Copy,
        QKeySequence::Paste,
        QKeySequence::Cut,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::MoveToStartOfLine,
        QKeySequence::MoveToStartOfBlock,
        QKeySequence::MoveToEndOfLine,
        QKeySequence::MoveToEndOfBlock,
        QKeySequence::SelectStartOfLine,
        QKeySequence::SelectStartOfBlock,
        QKeySequence::SelectEndOfLine,
        QKeySequence::SelectEndOfBlock,
        QKeySequence::MoveToNextChar,
        QKeySequence::SelectNextChar,
        QKeySequence::MoveToPreviousChar,
        QKeySequence::SelectPreviousChar,
        QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord,
        QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord,
        QKeySequence::Delete,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteCompleteLine,
        QKeySequence::Backspace,
    };
    return std::any_of(std::begin(shortcuts), std::end(shortcuts),
                       [event](QKeySequence::StandardKey key) { return event->matches(key); });
}

// Whether the line edit would insert the key's text: the same test it makes
// itself. Ctrl and Ctrl+Shift alone make a shortcut; Ctrl+Alt (AltGr on many
// layouts), Meta and the keypad still type.
bool insertsText(const QKeyEvent *event)
{
    const QString typed = event->text();
    if (typed.isEmpty() || isEditingShortcut(event))
        return false;
    const QChar first = typed.front();
    if (first.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return first.isPrint() || first.category() == QChar::Other_PrivateUse
        || (first.isHighSurrogate() && typed.size() > 1 && typed[1].isLowSurrogate());
}

} // namespace

ScoreField::ScoreField(QWidget *parent)
    : QLineEdit(parent)
    , m_spinButton(new DiagonalSpinButton(this))
    , m_decimalSeparator(score::systemDecimalSeparator())
{
    // A card may carry a text of any length: the field keeps all of it, so a
    // save writes back what was loaded.
    setMaxLength(std::numeric_limits<int>::max());
    setText(QStringLiteral("0"));
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setValidator(new SingleLineValidator(this));
    m_notifiedText = text();
    // The line edit also reports an edit that leaves the text as it was (a
    // digit typed over the same digit selected); only a real change counts.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &now) {
        if (now == m_notifiedText)
            return;
        m_notifiedText = now;
        emit changed();
    });
    connect(m_spinButton, &DiagonalSpinButton::pressed, this, &ScoreField::spinButtonPressed);
    connect(m_spinButton, &DiagonalSpinButton::stepRequested, this, &ScoreField::stepBy);
    placeSpinButton();
}

void ScoreField::setScoreText(const QString &given)
{
    // The line edit's setText() would clear the selection and move the
    // cursor even for the text it already has.
    const QString line = text::firstLine(given);
    if (line == text())
        return;
    setText(line);
}

score::Real ScoreField::value() const
{
    return score::value(text(), m_decimalSeparator);
}

void ScoreField::setValue(score::Real value)
{
    setScoreText(score::formatValue(value));
}

qint32 ScoreField::integerValue() const
{
    return score::integerValue(text(), m_decimalSeparator);
}

void ScoreField::stepBy(int direction)
{
    const score::StepResult result = score::step(text(), direction, m_decimalSeparator);
    if (!result.changed)
        return;
    // A field whose whole text was selected keeps it selected, so that the
    // next digit typed replaces the stepped value.
    const bool wholeTextSelected = hasSelectedText() && selectedText() == text();
    setScoreText(result.text);
    if (wholeTextSelected)
        selectAll();
}

bool ScoreField::mayType(QChar character) const
{
    return score::mayType(text(), character, m_decimalSeparator);
}

void ScoreField::refuse(QChar character)
{
    QApplication::beep();
    emit characterRefused(character);
}

void ScoreField::typeCharacters(QStringView characters)
{
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const QChar c = characters[i];
        if (c.isSurrogate()) {
            // A character outside the Basic Multilingual Plane (both halves)
            // is refused once.
            if (c.isHighSurrogate() && i + 1 < characters.size() && characters[i + 1].isLowSurrogate())
                ++i;
            refuse(c);
        } else if (!mayType(c)) {
            refuse(c);
        } else if (c.unicode() >= 32) {
            // Control characters pass the filter as editing keys do, but
            // they are no text to insert.
            insert(QString(c));
        }
    }
}

void ScoreField::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        stepBy(+1);
        event->accept();
        return;
    case Qt::Key_Down:
        stepBy(-1);
        event->accept();
        return;
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Left to the window; the field itself ignores them.
        event->ignore();
        return;
    default:
        break;
    }

    // Every key that would insert text goes through the typing filter,
    // whatever its modifiers; shortcuts and editing keys insert nothing and
    // keep their meaning.
    if (!insertsText(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed.front().isPrint() && mayType(typed.front())) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    typeCharacters(typed);
    event->accept();
}

void ScoreField::inputMethodEvent(QInputMethodEvent *event)
{
    const QString committed = event->commitString();
    if (committed.isEmpty() || event->replacementLength() != 0) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    typeCharacters(committed);
    event->accept();
}

void ScoreField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Entered other than by a click into the text (Tab, the spin button, the
    // window's own choice): the whole text is selected. Coming back to a
    // reactivated window or from a popup leaves the selection as it was.
    m_enteredByMouse = event->reason() == Qt::MouseFocusReason;
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
        break;
    default:
        selectAll();
        break;
    }
}

void ScoreField::focusOutEvent(QFocusEvent *event)
{
    m_enteredByMouse = false;
    QLineEdit::focusOutEvent(event);
    // Only a move of the focus to another control of the window is leaving
    // the field; a popup or another window taking over is not.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    if (const auto bounded = score::textOnLeave(text(), m_decimalSeparator))
        setScoreText(*bounded);
}

void ScoreField::mousePressEvent(QMouseEvent *event)
{
    // A click into the text: the field was entered by clicking, not by its
    // spin button.
    m_enteredByMouse = false;
    QLineEdit::mousePressEvent(event);
}

void ScoreField::spinButtonPressed()
{
    // The click on the spin button may already have given the field the
    // focus on its way to the button; either way the field is entered by its
    // spin button and selects its whole text.
    if (!hasFocus() || m_enteredByMouse) {
        m_enteredByMouse = false;
        setFocus(Qt::OtherFocusReason);
        selectAll();
    }
}

void ScoreField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    placeSpinButton();
}

void ScoreField::placeSpinButton()
{
    // A square button inside the frame, against the right edge.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    const int side = qMax(0, height() - 2 * frame);
    m_spinButton->setGeometry(width() - frame - side, frame, side, side);
    setTextMargins(0, 0, side, 0);
}

} // namespace nettarin::app
