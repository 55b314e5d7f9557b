#pragma once

#include <QToolButton>

namespace nettarin::app {

// A raised button that shows only its picture and never takes the focus.
class PictureButton final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureButton)
public:
    explicit PictureButton(const QPixmap &picture, QWidget *parent = nullptr);
};

} // namespace nettarin::app
