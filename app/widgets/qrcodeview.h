#pragma once

#include "collect/qrcode.h"

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

namespace nettarin::app {

// A text (an address) as a QR code, for a phone's camera across a room:
// black modules on white, the quiet zone around them, as large a square as
// the widget holds, centred, each module a whole number of device pixels so
// that no edge is blurred. The code is made again only when the text
// changes, and its picture only when the size does. Its accessible
// description is the text.
class QrCodeView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QrCodeView)
public:
    explicit QrCodeView(QWidget *parent = nullptr);

    // Shows `text` as a QR code; a text too long for one shows nothing.
    void setText(const QString &text);
    const QString &text() const { return m_text; }
    // The modules shown; none (size 0) without a text.
    const collect::QrMatrix &matrix() const { return m_matrix; }

    // Where the code lies, quiet zone included, in device pixels of the
    // widget (its logical size times the device pixel ratio): a square whose
    // side is a whole number of modules of modulePixels() each.
    QRect codeArea() const;
    // A module's side in device pixels; 0 without a code.
    int modulePixels() const;
    // How many times the code's picture has been drawn from its modules.
    int pictureCount() const { return m_pictureCount; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void paintEvent(QPaintEvent *event) override;

    // The modules, quiet zone included, one pixel each.
    QImage modulesImage() const;
    // The side of the drawing in modules, quiet zone included.
    int sideModules() const;

    QString m_text;
    collect::QrMatrix m_matrix;
    QPixmap m_picture; // the code at its drawn size, in device pixels
    int m_pictureCount = 0;
};

} // namespace nettarin::app
