#include "chart/keptpixels.h"

#include <algorithm>
#include <cstring>

namespace nettarin::chart {

namespace {

constexpr quint32 White = 0xFFFFFFFFu;
constexpr qsizetype ShortGap = 16;

} // namespace

void KeptPixels::keep(const QImage &image)
{
    m_runs.clear();
    m_pixels.clear();
    m_whole = QImage();
    m_size = image.size();
    m_format = image.format();
    m_bytesPerLine = image.bytesPerLine();
    m_words = 0;
    if (image.isNull())
        return;
    if (image.depth() != 32) {
        m_whole = image.copy();
        return;
    }
    // A 32-bit image's lines hold whole words, so its memory is one array of
    // pixels (and of any padding past a line's end, kept like a pixel).
    m_words = image.sizeInBytes() / qsizetype(sizeof(quint32));
    const auto *words = reinterpret_cast<const quint32 *>(image.constBits());
    // Two passes, the first counting, so that the copy takes only the memory
    // it keeps.
    const auto forEachRun = [&](auto &&use) {
        const quint32 *end = words + m_words;
        const quint32 *from = words;
        while ((from = std::find_if(from, end, [](quint32 w) { return w != White; })) != end) {
            const quint32 *to = std::find(from, end, White);
            // A short white gap goes into the run: one call fewer to put
            // back costs more than the few pixels kept.
            for (const quint32 *next = to; next != end;) {
                const quint32 *gapEnd = std::find_if(next, std::min(end, next + ShortGap + 1),
                                                     [](quint32 w) { return w != White; });
                if (gapEnd == end || gapEnd - next > ShortGap)
                    break;
                to = std::find(gapEnd, end, White);
                next = to;
            }
            use(from, to);
            from = to;
        }
    };
    std::size_t runs = 0;
    std::size_t pixels = 0;
    forEachRun([&](const quint32 *from, const quint32 *to) {
        ++runs;
        pixels += std::size_t(to - from);
    });
    m_runs.reserve(runs);
    m_pixels.reserve(pixels);
    forEachRun([&](const quint32 *from, const quint32 *to) {
        m_runs.push_back(Run{qsizetype(from - words), qsizetype(to - from)});
        m_pixels.insert(m_pixels.end(), from, to);
    });
}

bool KeptPixels::restore(QImage &image) const
{
    if (isEmpty() || image.size() != m_size || image.format() != m_format || image.bytesPerLine() != m_bytesPerLine)
        return false;
    if (!m_whole.isNull()) {
        std::memcpy(image.bits(), m_whole.constBits(), std::size_t(m_whole.sizeInBytes()));
        return true;
    }
    auto *words = reinterpret_cast<quint32 *>(image.bits());
    const quint32 *kept = m_pixels.data();
    qsizetype at = 0;
    for (const Run &run : m_runs) {
        // White is every byte 0xFF, so the gaps are set a byte at a time.
        std::memset(words + at, 0xFF, std::size_t(run.start - at) * sizeof(quint32));
        std::memcpy(words + run.start, kept, std::size_t(run.length) * sizeof(quint32));
        kept += run.length;
        at = run.start + run.length;
    }
    std::memset(words + at, 0xFF, std::size_t(m_words - at) * sizeof(quint32));
    return true;
}

qsizetype KeptPixels::storedBytes() const
{
    if (!m_whole.isNull())
        return m_whole.sizeInBytes();
    return qsizetype(m_runs.size() * sizeof(Run) + m_pixels.size() * sizeof(quint32));
}

} // namespace nettarin::chart
