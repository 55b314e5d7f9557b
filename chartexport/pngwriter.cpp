#include "chartexport/pngwriter.h"

#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include <array>
#include <vector>

namespace nettarin::chartexport {

namespace {

constexpr std::array<char, 8> Signature{'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
// zlib's level 3 (fast matching) beats the toolkit's filtered level 6 in
// both time and size on charts up to scale 5; larger ones need level 4 (lazy
// matching) to stay smaller, and it is still the faster.
constexpr int SmallImageLevel = 3;
constexpr int LargeImageLevel = 4;
constexpr qint64 LargestSmallImage = qint64(3300) * 3300;
// Deflated data goes out in IDAT chunks of this size.
constexpr uInt ChunkData = 64 * 1024;

void appendUint32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendChunk(QByteArray &out, const char (&type)[5], const unsigned char *data, quint32 size)
{
    appendUint32(out, size);
    const qsizetype typeAt = out.size();
    out.append(type, 4);
    out.append(reinterpret_cast<const char *>(data), size);
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(out.constData() + typeAt), size + 4);
    appendUint32(out, quint32(crc));
}

class Deflater
{
public:
    Deflater(QByteArray &out, int level)
        : m_out(out)
        , m_buffer(ChunkData)
    {
        m_ok = deflateInit2(&m_stream, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        m_stream.next_out = m_buffer.data();
        m_stream.avail_out = ChunkData;
    }
    ~Deflater()
    {
        if (m_ok)
            deflateEnd(&m_stream);
    }
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    bool ok() const { return m_ok; }

    // Deflates the bytes; with `last` the stream is finished.
    bool add(const unsigned char *data, uInt size, bool last)
    {
        m_stream.next_in = const_cast<Bytef *>(data);
        m_stream.avail_in = size;
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        for (;;) {
            const int status = deflate(&m_stream, flush);
            if (status == Z_STREAM_ERROR)
                return false;
            if (m_stream.avail_out == 0)
                emitChunk();
            if (last ? status == Z_STREAM_END : m_stream.avail_in == 0 && m_stream.avail_out != 0)
                break;
        }
        if (last && m_stream.avail_out != ChunkData)
            emitChunk();
        return true;
    }

private:
    void emitChunk()
    {
        appendChunk(m_out, "IDAT", m_buffer.data(), ChunkData - m_stream.avail_out);
        m_stream.next_out = m_buffer.data();
        m_stream.avail_out = ChunkData;
    }

    QByteArray &m_out;
    std::vector<unsigned char> m_buffer;
    z_stream m_stream{};
    bool m_ok = false;
};

} // namespace

QByteArray encodePngRgb(const QImage &source)
{
    if (source.isNull() || source.width() == 0 || source.height() == 0)
        return QByteArray();
    const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
        ? source
        : source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();

    QByteArray out;
    out.reserve(qsizetype(width) * height / 8 + 1024);
    out.append(Signature.data(), qsizetype(Signature.size()));

    std::array<unsigned char, 13> header{};
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // RGB
    appendChunk(out, "IHDR", header.data(), quint32(header.size()));

    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        std::array<unsigned char, 9> physical{};
        qToBigEndian(quint32(image.dotsPerMeterX()), physical.data());
        qToBigEndian(quint32(image.dotsPerMeterY()), physical.data() + 4);
        physical[8] = 1; // per metre
        appendChunk(out, "pHYs", physical.data(), quint32(physical.size()));
    }

    Deflater deflater(out, qint64(width) * height <= LargestSmallImage ? SmallImageLevel : LargeImageLevel);
    if (!deflater.ok())
        return QByteArray();
    // Each row: filter type 0 (none), then red, green and blue.
    std::vector<unsigned char> row(1 + std::size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        const QRgb *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        unsigned char *to = row.data() + 1;
        for (int x = 0; x < width; ++x) {
            const QRgb p = pixels[x];
            *to++ = static_cast<unsigned char>(qRed(p));
            *to++ = static_cast<unsigned char>(qGreen(p));
            *to++ = static_cast<unsigned char>(qBlue(p));
        }
        if (!deflater.add(row.data(), uInt(row.size()), y == height - 1))
            return QByteArray();
    }
    appendChunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace nettarin::chartexport
