#pragma once

#include <QImage>
#include <QSize>

#include <vector>

namespace nettarin::chart {

// A copy of a 32-bit image's pixels that stores only those that are not
// white (all bits set), as runs along the image's memory: a chart's frame is
// mostly white, so its copy takes a fraction of the image's memory, and
// putting it back writes each byte of the target once. Images of other
// depths are kept whole.
class KeptPixels
{
public:
    // Replaces what was kept with the image's pixels.
    void keep(const QImage &image);
    // Writes the kept pixels into an image of the same size, format and
    // line length, in its own buffer; false, with the image untouched, if
    // nothing is kept or the image is of another shape.
    bool restore(QImage &image) const;
    bool isEmpty() const { return m_size.isEmpty(); }
    // The memory the kept pixels take, in bytes.
    qsizetype storedBytes() const;

private:
    // A stretch of pixels that are not white, in 32-bit words from the
    // start of the image's memory.
    struct Run {
        qsizetype start;
        qsizetype length;
    };

    QSize m_size;
    QImage::Format m_format = QImage::Format_Invalid;
    qsizetype m_bytesPerLine = 0;
    qsizetype m_words = 0;
    std::vector<Run> m_runs;
    std::vector<quint32> m_pixels;
    // The whole image, for depths other than 32 bits.
    QImage m_whole;
};

} // namespace nettarin::chart
