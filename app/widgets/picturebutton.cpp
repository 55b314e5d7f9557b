#include "app/widgets/picturebutton.h"

#include <QIcon>

namespace nettarin::app {

PictureButton::PictureButton(const QPixmap &picture, QWidget *parent)
    : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIcon(QIcon(picture));
    setIconSize(picture.deviceIndependentSize().toSize());
}

} // namespace nettarin::app
