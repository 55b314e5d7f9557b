#pragma once

#include <QString>

namespace nettarin {

// Pieces of the tools' JSON, which is always UTF-8.

// A JSON string: quotes, backslashes, control characters and lone
// surrogates escaped, the rest as it is.
QString jsonString(const QString &text);

// A name as JSON fields at the indent given: `"key": "name"`, and for a name
// whose bytes are not all UTF-8 (a file name's bytes, see localtext.h) the
// name with U+FFFD for each byte that is not, followed by
// `"key_bytes": "..."`, its bytes in base64.
QString jsonName(const QString &key, const QString &name, const QString &indent);

// A number as JSON writes it: the shortest text that reads back as the same
// double (5.25, 7, -0.1111111111111111).
QString jsonNumber(double value);

} // namespace nettarin
