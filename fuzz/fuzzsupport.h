#pragma once

// Helpers shared by the fuzz targets: turning raw bytes into the texts the
// program meets, and a check that stops the run with a readable report.

#include <QByteArray>
#include <QDebug>
#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

namespace nettarin::fuzz {

// A property that must hold for every input; a failure is a finding.
#define NETTARIN_FUZZ_CHECK(condition, ...)                                                                            \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            qCritical().noquote() << "property failed:" << #condition << "\n" << __VA_ARGS__;                          \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

// Texts reach the program as 8-bit card lines (Windows-1252) or as typed and
// pasted Unicode; the first byte picks which.
QString textFromBytes(FuzzedDataProvider &input);

// The decimal separators of real regional settings: comma, point, and the
// Arabic decimal separator (a character outside Latin-1).
QChar decimalSeparatorFrom(FuzzedDataProvider &input);

// A text shown in a report with its UTF-16 code units, so invisible
// characters are seen.
QString describe(const QString &text);

} // namespace nettarin::fuzz
