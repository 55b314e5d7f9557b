#include "app/widgets/clearbutton.h"

#include "app/look/pictures.h"

#include <QKeyEvent>

namespace nettarin::app {

ClearButton::ClearButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    setDefault(false);
    const QPixmap cross = redCrossPicture();
    setIcon(QIcon(cross));
    setIconSize(cross.deviceIndependentSize().toSize());
}

void ClearButton::keyPressEvent(QKeyEvent *event)
{
    const auto modifiers = event->modifiers();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            click();
            event->accept();
        } else {
            event->ignore();
        }
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        event->ignore();
        return;
    default:
        QPushButton::keyPressEvent(event);
        return;
    }
}

} // namespace nettarin::app
