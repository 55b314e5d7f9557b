#pragma once

#include "model/cardnames.h"
#include "model/characteristics.h"
#include "model/classsummary.h"
#include "model/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace nettarin::collect {

// The longest name a student may give, in characters, once trimmed.
using nettarin::MaxNameLength;

// How a card's request body is written: the page's script posts JSON, the
// page without scripts posts its form.
enum class BodyFormat { Json, Form };

// The format a Content-Type names ("application/json",
// "application/x-www-form-urlencoded", parameters such as a charset
// allowed); nothing for any other.
std::optional<BodyFormat> bodyFormatOf(const QByteArray &contentType);

// A student's card as a request carries it. When the request is wrong,
// `error` holds the Italian sentence saying what to fix; the texts as the
// student typed them are kept either way, so that the form can be shown
// again filled in.
struct CardRequest {
    QString name;             // trimmed
    classroom::Values values; // one per field, each 0..10
    QString key;              // the card's key, empty for a first post
    QString typedName;        // as sent
    QStringList typedValues;  // as sent, one per field
    QString error;            // empty when the request is good
};

// Reads a card's request body: JSON {"name": "...", "values": [...],
// "key": "..."} or the form's fields name, v1..vN and key.
CardRequest readCardRequest(const QByteArray &body, BodyFormat format, ProfileKind kind);

// The name as a student may give it: 1 to 60 characters once trimmed, no
// control character; or the Italian sentence saying what to fix.
Result<void> checkName(const QString &trimmedName);

} // namespace nettarin::collect
