/*
 * Answers with one minimal HTML document, declared as Italian and UTF-8, which studentPage holds
 * and the other two functions return by passing their context on to it.
 */
#include "collect/pages.h"

namespace nettarin::collect {

QByteArray studentPage(const PageContext &context)
{
    Q_UNUSED(context);
    return QByteArrayLiteral("<!DOCTYPE html>\n<html lang=\"it\"><head><meta charset=\"utf-8\"></head></html>\n");
}

QByteArray formAnswerPage(const PageContext &context, const FormOutcome &outcome)
{
    Q_UNUSED(outcome);
    return studentPage(context);
}

QByteArray teacherPage(const PageContext &context, const QString &teacherAddress, const QByteArray &qrSvg)
{
    Q_UNUSED(teacherAddress);
    Q_UNUSED(qrSvg);
    return studentPage(context);
}

} // namespace nettarin::collect
