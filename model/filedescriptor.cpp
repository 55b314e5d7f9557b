#include "model/filedescriptor.h"

#include "model/systemcalls.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace nettarin {

FileDescriptor::FileDescriptor(int fd) noexcept
    : m_fd(fd)
{
}

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FileDescriptor::FileDescriptor(FileDescriptor &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

int FileDescriptor::close()
{
    const int fd = std::exchange(m_fd, -1);
    if (fd < 0)
        return 0;
    return sys::close(fd) == 0 ? 0 : errno;
}

} // namespace nettarin
