#pragma once

#include "model/profile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nettarin::collect {

// What every page of the tasting room shows about the session.
struct PageContext {
    ProfileKind kind = ProfileKind::Wine; // model/profile.h
    QString title;                        // the tasting's title, may be empty
    QString code;                         // the class code, 6 characters
    QString studentAddress;               // "http://HOST:PORT/CODE/"
};

// GET of the student address: the whole page, UTF-8, lang="it", nothing external.
QByteArray studentPage(const PageContext &context);

// The answer to the page's form posted without scripts (Content-Type application/x-www-form-urlencoded).
struct FormOutcome {
    bool sent = false;  // true: the card is saved
    QString message;    // the Italian error sentence when !sent
    QString cardName;   // the file name when sent
    QString key;        // the key to send corrections with (hidden input)
    QString name;       // what the student typed, to fill the form again
    QStringList values; // the texts typed, one per field, to fill the form again
};
QByteArray formAnswerPage(const PageContext &context, const FormOutcome &outcome);

// GET of the teacher address: qrSvg is the student address's QR code as an SVG document (collect/qrcode.h).
QByteArray teacherPage(const PageContext &context, const QString &teacherAddress, const QByteArray &qrSvg);

} // namespace nettarin::collect
