#pragma once

#include <QLabel>
#include <QUrl>

#include <functional>

namespace nettarin::app {

// A transparent text label that acts as a link: the hand cursor over it,
// and a click (the left button released over the label it was pressed on)
// either opens the label's own text as an address or reports the click.
class LinkLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkLabel)
public:
    enum class JumpMode {
        None,     // a plain label
        Internet, // the caption is a web or mail address to open
        Custom,   // a click is reported through clicked()
    };
    // Opens an address with the desktop's default handler; false on failure.
    using Opener = std::function<bool(const QUrl &)>;

    LinkLabel(const QString &caption, JumpMode mode, QWidget *parent = nullptr);

    JumpMode jumpMode() const { return m_mode; }
    void setOpener(Opener opener) { m_opener = std::move(opener); }

    // The address a caption stands for: "mailto:" and the caption when it
    // holds an at sign; otherwise the caption, as a web address when it
    // names no scheme.
    static QUrl addressFor(const QString &caption);

    // What a click does: opens the address or reports the click; nothing
    // for a plain label.
    void jump();

signals:
    void clicked();

private:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    JumpMode m_mode;
    Opener m_opener;
    bool m_pressed = false;
};

} // namespace nettarin::app
