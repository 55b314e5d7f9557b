#include "model/fileerror.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace nettarin {

QString fileErrorMessage(FileError error, int systemError)
{
    switch (error) {
    case FileError::FileNotFound:
        return QStringLiteral("File not found");
    case FileError::InvalidFilename:
        return QStringLiteral("Invalid filename");
    case FileError::TooManyOpenFiles:
        return QStringLiteral("Too many open files");
    case FileError::AccessDenied:
        return QStringLiteral("File access denied");
    case FileError::FileTooLarge:
        return QStringLiteral("File too large");
    case FileError::ReadBeyondEndOfFile:
        return QStringLiteral("Read beyond end of file");
    case FileError::DiskFull:
        return QStringLiteral("Disk full");
    case FileError::InvalidNumericInput:
        return QStringLiteral("Invalid numeric input");
    case FileError::DeviceFailure:
        return QStringLiteral("I/O error %1").arg(DeviceFailureCode);
    case FileError::SystemError:
        break;
    }
    return QStringLiteral("I/O error %1").arg(systemError);
}

FileError fileErrorForErrno(int err, const QString &path)
{
    switch (err) {
    case ENOENT:
        // A missing folder on the way is a bad path; a missing file in an
        // existing folder is just not there.
        return QFileInfo(path).absoluteDir().exists() ? FileError::FileNotFound : FileError::InvalidFilename;
    case ENOTDIR:
    case ENAMETOOLONG:
        return FileError::InvalidFilename;
    case EMFILE:
    case ENFILE:
        return FileError::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: // a folder named as a card cannot be opened as one
    case ELOOP:  // neither can a link that leads back to itself
    case ETXTBSY:
        return FileError::AccessDenied;
    case ENOSPC:
    case EDQUOT:
        return FileError::DiskFull;
    case EIO:
        return FileError::DeviceFailure;
    default:
        return FileError::SystemError;
    }
}

} // namespace nettarin
