/*
 * Encodes a text into QR modules with libqrencode and draws them either as half-block characters
 * for a terminal or as an SVG document. Both drawings take the QrMatrix that encodeQr fills, which
 * holds no margin, and add QrQuietZone on each side themselves.
 */
#include "collect/qrcode.h"

#include <qrencode.h>

#include <memory>

namespace nettarin::collect {

namespace {

// The library allocates the code, so it must go back through QRcode_free, not delete.
struct QrCodeDeleter {
    void operator()(QRcode *code) const { QRcode_free(code); }
};

// Whether the module at x, y of the drawing (quiet zone included) is dark.
bool darkAt(const QrMatrix &matrix, int x, int y)
{
    // The range test must run before isDark, which does not check its index: with a margin of 4,
    // drawing column 3 becomes -1 and counts as light.
    x -= QrQuietZone;
    y -= QrQuietZone;
    return x >= 0 && y >= 0 && x < matrix.size && y < matrix.size && matrix.isDark(x, y);
}

} // namespace

Result<QrMatrix> encodeQr(const QByteArray &text)
{
    const QByteArray terminated = text + '\0';
    // Version 0 lets the library pick the smallest code that fits; the size leaves out the added
    // zero byte.
    const std::unique_ptr<QRcode, QrCodeDeleter> code(QRcode_encodeData(
        int(text.size()), reinterpret_cast<const unsigned char *>(terminated.constData()), 0, QR_ECLEVEL_M));
    if (!code)
        return Error(QStringLiteral("The address is too long for a QR code"));
    QrMatrix matrix;
    matrix.size = code->width;
    matrix.dark.reserve(qsizetype(code->width) * code->width);
    // Each byte carries several flags of the library's own; the lowest bit is the color.
    for (int i = 0; i < code->width * code->width; ++i)
        matrix.dark.append((code->data[i] & 1) != 0);
    return matrix;
}

QString qrTerminalText(const QrMatrix &matrix, bool colored)
{
    // Black on white when colored: the upper half block is a dark upper
    // module over a light lower one. Without color a dark module is drawn.
    static constexpr char16_t Upper = u'\u2580';
    static constexpr char16_t Lower = u'\u2584';
    static constexpr char16_t Full = u'\u2588';
    const int side = matrix.size + 2 * QrQuietZone;
    QString text;
    for (int y = 0; y < side; y += 2) {
        if (colored)
            text += QStringLiteral("\x1b[30;107m");
        for (int x = 0; x < side; ++x) {
            const bool top = darkAt(matrix, x, y);
            // The side can be odd: 21 modules make 29 rows, so the fifteenth line has no lower row
            // and reads it as light.
            const bool bottom = y + 1 < side && darkAt(matrix, x, y + 1);
            if (top && bottom)
                text += QChar(Full);
            else if (top)
                text += QChar(Upper);
            else if (bottom)
                text += QChar(Lower);
            else
                text += QLatin1Char(' ');
        }
        if (colored)
            text += QStringLiteral("\x1b[0m");
        text += QLatin1Char('\n');
    }
    return text;
}

QByteArray qrSvg(const QrMatrix &matrix)
{
    const int side = matrix.size + 2 * QrQuietZone;
    QByteArray path;
    for (int y = 0; y < matrix.size; ++y) {
        for (int x = 0; x < matrix.size; ++x) {
            if (!matrix.isDark(x, y))
                continue;
            // A run of dark modules on the row is one rectangle.
            int end = x;
            while (end + 1 < matrix.size && matrix.isDark(end + 1, y))
                ++end;
            // Dark modules 2 to 4 of row 0 become "M6 4h3v1h-3z".
            path += 'M' + QByteArray::number(x + QrQuietZone) + ' ' + QByteArray::number(y + QrQuietZone) + 'h'
                + QByteArray::number(end - x + 1) + "v1h-" + QByteArray::number(end - x + 1) + 'z';
            // The loop's own step then moves past the run.
            x = end;
        }
    }
    const QByteArray s = QByteArray::number(side);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + s
        + ' ' + s + "\" width=\"" + QByteArray::number(side * 8) + "\" height=\"" + QByteArray::number(side * 8)
        + "\" shape-rendering=\"crispEdges\">\n<rect width=\"" + s + "\" height=\"" + s
        + "\" fill=\"#ffffff\"/>\n<path fill=\"#000000\" d=\"" + path + "\"/>\n</svg>\n";
}

} // namespace nettarin::collect
