#pragma once

#include <QString>

namespace nettarin {

// The program's own file-error codes. The numbers are the ones the messages
// have always carried; a system error number is never read as one of them.
enum class FileError {
    FileNotFound = 2,
    InvalidFilename = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    FileTooLarge = 27,
    ReadBeyondEndOfFile = 100,
    DiskFull = 101,
    InvalidNumericInput = 106,
    // The device failed to read or write (EIO): "I/O error 162", the
    // classic run-time code of a hardware failure. No system error number
    // and none of the codes above is 162.
    DeviceFailure = 162,
    // Any other system error: "I/O error N" with the system's own number.
    SystemError = -1,
};

inline constexpr int DeviceFailureCode = int(FileError::DeviceFailure);

// The message the error box shows, without its full stop. `systemError` is
// used by FileError::SystemError only.
QString fileErrorMessage(FileError error, int systemError = 0);

// The program's code for a failed call's errno. ENOENT is a missing file when
// the path's folder exists and a bad path otherwise.
FileError fileErrorForErrno(int err, const QString &path);

} // namespace nettarin
