#pragma once

// How GoogleTest shows the Qt values the tasting room's tests compare: as
// text, not as arrays of 2-byte objects; and a tasting's context, as its
// six texts.

#include "model/tastingcontext.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"' << bytes.toStdString() << '"';
}

inline void PrintTo(const QJsonObject &object, std::ostream *os)
{
    *os << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

inline void PrintTo(const QJsonArray &array, std::ostream *os)
{
    *os << QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

inline void PrintTo(const QJsonValue &value, std::ostream *os)
{
    *os << QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

namespace nettarin {

inline void PrintTo(const TastingContext &context, std::ostream *os)
{
    *os << '{'
        << QStringList{context.title, context.wine, context.dish, context.date, context.course, context.teacher}
               .join(QStringLiteral(" | "))
               .toStdString()
        << '}';
}

} // namespace nettarin
