#include "app/dialogs/handlererrors.h"

#include "app/dialogs/userdialogs.h"
#include "model/errors.h"
#include "model/localtext.h"

#include <QStringList>

#include <new>

namespace nettarin::app {

void runHandler(QWidget *owner, UserDialogs &dialogs, const std::function<Result<void>()> &handler)
{
    if (const Result<void> done = runHandlerQuietly(handler); !done)
        dialogs.showError(owner, done.error().message);
}

Result<void> runHandlerQuietly(const std::function<Result<void>()> &handler)
{
    try {
        if (const Result<void> done = handler(); !done)
            return Error{messageForErrorBox(done.error().shownMessage())};
    } catch (const std::bad_alloc &) { // the toolkit's and the standard library's
        return Error{messageForErrorBox(QStringLiteral("Out of memory"))};
    }
    return {};
}

QString failedCardsMessage(const QList<CardFailure> &failures)
{
    if (failures.size() == 1)
        return failures.constFirst().message;
    QStringList lines{QStringLiteral("%1 schede non sono state aperte:").arg(failures.size())};
    const qsizetype listed = qMin<qsizetype>(failures.size(), MaxListedCardFailures);
    for (qsizetype i = 0; i < listed; ++i)
        lines.append(QStringLiteral("%1: %2").arg(shownName(failures[i].path), failures[i].reason));
    if (const QString more = moreCardsLine(failures.size() - listed); !more.isEmpty())
        lines.append(more);
    return lines.join(QLatin1Char('\n'));
}

QString moreCardsLine(qsizetype more)
{
    if (more == 1)
        return QStringLiteral("… e un'altra scheda.");
    return more > 1 ? QStringLiteral("… e altre %1 schede.").arg(more) : QString();
}

} // namespace nettarin::app
