#include "app/widgets/linklabel.h"

#include <QDesktopServices>
#include <QMouseEvent>

namespace nettarin::app {

LinkLabel::LinkLabel(const QString &caption, JumpMode mode, QWidget *parent)
    : QLabel(caption, parent)
    , m_mode(mode)
    , m_opener([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    setContentsMargins(0, 0, 0, 0);
    setIndent(0);
    setMargin(0);
    if (m_mode != JumpMode::None)
        setCursor(Qt::PointingHandCursor);
}

QUrl LinkLabel::addressFor(const QString &caption)
{
    if (caption.contains(u'@'))
        return QUrl(QStringLiteral("mailto:") + caption);
    QUrl asGiven(caption);
    if (!asGiven.scheme().isEmpty())
        return asGiven;
    return QUrl::fromUserInput(caption);
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_mode != JumpMode::None) {
        m_pressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    event->accept();
    if (rect().contains(event->position().toPoint()))
        jump();
}

void LinkLabel::jump()
{
    switch (m_mode) {
    case JumpMode::None:
        return;
    case JumpMode::Custom:
        emit clicked();
        return;
    case JumpMode::Internet:
        if (!m_opener(addressFor(text()))) {
            // A failed open turns the label into plain grey text for good.
            m_mode = JumpMode::None;
            unsetCursor();
            setEnabled(false);
        }
        return;
    }
}

} // namespace nettarin::app
