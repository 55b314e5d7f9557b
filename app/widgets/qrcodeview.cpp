#include "app/widgets/qrcodeview.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nettarin::app {

namespace {

// The smallest module drawn, in logical pixels, which the widget asks room
// for: a phone reads it from a few metres.
constexpr int SmallestModule = 3;
// The module the widget would like, in logical pixels.
constexpr int PreferredModule = 12;
// An address's usual QR code (version 3) is 29 modules across.
constexpr int UsualModules = 29;

} // namespace

QrCodeView::QrCodeView(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void QrCodeView::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_matrix = collect::QrMatrix();
    if (!text.isEmpty()) {
        Result<collect::QrMatrix> encoded = collect::encodeQr(text.toUtf8());
        if (encoded)
            m_matrix = *std::move(encoded);
    }
    m_picture = QPixmap();
    setAccessibleDescription(text);
    updateGeometry();
    update();
}

int QrCodeView::sideModules() const
{
    return m_matrix.size > 0 ? m_matrix.size + 2 * collect::QrQuietZone : 0;
}

int QrCodeView::modulePixels() const
{
    const int modules = sideModules();
    if (modules == 0)
        return 0;
    const qreal ratio = devicePixelRatioF();
    const int side = std::min(int(std::floor(width() * ratio)), int(std::floor(height() * ratio)));
    return std::max(1, side / modules);
}

QRect QrCodeView::codeArea() const
{
    const int module = modulePixels();
    if (module == 0)
        return QRect();
    const qreal ratio = devicePixelRatioF();
    const int side = module * sideModules();
    const int left = (int(std::floor(width() * ratio)) - side) / 2;
    const int top = (int(std::floor(height() * ratio)) - side) / 2;
    return QRect(std::max(0, left), std::max(0, top), side, side);
}

QImage QrCodeView::modulesImage() const
{
    const int modules = sideModules();
    QImage image(modules, modules, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < m_matrix.size; ++y) {
        for (int x = 0; x < m_matrix.size; ++x) {
            if (m_matrix.isDark(x, y))
                image.setPixel(x + collect::QrQuietZone, y + collect::QrQuietZone, qRgb(0, 0, 0));
        }
    }
    return image;
}

QSize QrCodeView::sizeHint() const
{
    const int modules = sideModules() > 0 ? sideModules() : UsualModules + 2 * collect::QrQuietZone;
    return QSize(modules * PreferredModule, modules * PreferredModule);
}

QSize QrCodeView::minimumSizeHint() const
{
    const int modules = sideModules() > 0 ? sideModules() : UsualModules + 2 * collect::QrQuietZone;
    return QSize(modules * SmallestModule, modules * SmallestModule);
}

void QrCodeView::paintEvent(QPaintEvent *)
{
    const QRect area = codeArea();
    if (area.isEmpty())
        return;
    if (m_picture.size() != area.size()) {
        // Every module grows by the same whole number of pixels: scaling
        // without smoothing keeps each edge sharp.
        m_picture = QPixmap::fromImage(
            modulesImage().scaled(area.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
        ++m_pictureCount;
    }
    QPainter painter(this);
    // Drawn in device pixels, so that the modules meet the pixel grid at
    // any scale factor.
    const qreal ratio = devicePixelRatioF();
    painter.setTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    painter.drawPixmap(area.topLeft(), m_picture);
}

} // namespace nettarin::app
