#pragma once

#include "model/result.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace nettarin::app {

class UserDialogs;

// Runs an event handler; the error it gives back, or running out of memory,
// ends it and is shown in the application's error box (with the full stop
// rule), and the program goes on.
void runHandler(QWidget *owner, UserDialogs &dialogs, const std::function<Result<void>()> &handler);

// Runs an event handler as runHandler does, but gives back what the error
// box would show (its message, with the full stop rule) instead of showing
// it.
Result<void> runHandlerQuietly(const std::function<Result<void>()> &handler);

// A card that could not be opened.
struct CardFailure {
    QString path;
    // The message as an error box of its own shows it.
    QString message;
    // Why, as a line of a list that names the card first.
    QString reason;
};

// At most this many failed cards are listed in one error box.
constexpr int MaxListedCardFailures = 20;

// The line after a list cut at MaxListedCardFailures, for `more` cards not
// listed ("… e altre 3 schede."); empty when none are left out.
QString moreCardsLine(qsizetype more);

// The one error box's message for the cards that failed together: a single
// card's own message; for more, a line "path: reason" each, and after the
// first MaxListedCardFailures a line that says how many more there are.
QString failedCardsMessage(const QList<CardFailure> &failures);

} // namespace nettarin::app
