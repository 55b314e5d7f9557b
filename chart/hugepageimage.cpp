#include "chart/hugepageimage.h"

#include <climits>
#include <cstdint>
#include <optional>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace nettarin::chart {

namespace {

// The bytes of one line of an image of the width and format, padded to
// 32 bits as QImage pads them.
qsizetype imageBytesPerLine(int width, QImage::Format format)
{
    const QImage probe(1, 1, format);
    return (qsizetype(width) * probe.depth() + 31) / 32 * 4;
}

#if defined(__linux__) && defined(MADV_HUGEPAGE)

// An image's own mapping, given back whole when the last copy of the image
// goes. Mapped apart from the allocator's heap, so that the advice never
// outlives the image on memory the heap hands out again.
struct Mapping {
    void *start;
    std::size_t length;
};

void unmap(void *info)
{
    const auto *mapping = static_cast<Mapping *>(info);
    ::munmap(mapping->start, mapping->length);
    delete mapping;
}

// `bytes` of fresh memory starting on a huge page, its huge pages advised:
// the mapping, or nothing when there is no memory.
std::optional<Mapping> mapOnHugePages(std::size_t bytes)
{
    const auto smallPage = std::size_t(::sysconf(_SC_PAGESIZE));
    const std::size_t length = (bytes + smallPage - 1) / smallPage * smallPage;
    // Mapped one huge page longer, then cut to start on one.
    void *wide = ::mmap(nullptr, length + HugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (wide == MAP_FAILED)
        return std::nullopt;
    const std::size_t pastHugePage = reinterpret_cast<std::uintptr_t>(wide) % HugePageBytes;
    const std::size_t head = pastHugePage == 0 ? 0 : HugePageBytes - pastHugePage;
    char *const buffer = static_cast<char *>(wide) + head;
    if (head > 0)
        ::munmap(wide, head);
    if (const std::size_t tail = HugePageBytes - head; tail > 0)
        ::munmap(buffer + length, tail);
    // Only the huge pages the image fills whole: its last part stays in
    // small pages, so that no image holds memory past its end. Only advice:
    // without huge pages the memory is still good.
    ::madvise(buffer, bytes / HugePageBytes * HugePageBytes, MADV_HUGEPAGE);
    return Mapping{buffer, length};
}

#endif

} // namespace

QImage hugePageImage(QSize size, QImage::Format format)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const qsizetype bytesPerLine = imageBytesPerLine(size.width(), format);
    const qsizetype bytes = bytesPerLine * size.height();
    if (size.width() > 0 && size.height() > 0 && bytesPerLine <= INT_MAX && std::size_t(bytes) >= HugePageBytes) {
        if (const std::optional<Mapping> mapping = mapOnHugePages(std::size_t(bytes))) {
            return QImage(static_cast<uchar *>(mapping->start), size.width(), size.height(), bytesPerLine, format,
                          unmap, new Mapping(*mapping));
        }
    }
#endif
    return QImage(size, format);
}

} // namespace nettarin::chart
