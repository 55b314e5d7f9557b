#pragma once

#include "app/dialogs/handlererrors.h"
#include "model/characteristics.h"
#include "model/result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace nettarin::app {

// Where cards opened together go: named on the command line, dropped on the
// window or sent by a second start. The side given more than once is a
// class (the wines when both are), a single card with a reference of its
// kind is one student's correction, and the other side loads its last card
// as the card buttons load it. A name that is no card fails, and a
// reference that is no card opens no class.
struct CardRouting {
    QList<CardFailure> failures;                  // the names that are no card
    QList<std::pair<ProfileKind, QString>> loads; // the card each side loads, the wine's first
    std::optional<ProfileKind> classKind;         // none: no class opens
    QStringList classCards;                       // in the order given
};
// `reference` empty: none.
CardRouting routeCards(const QStringList &paths, const QString &reference);

// Reads a card enough to say whether it opens; the error box's message when
// it does not.
using CardCheck = std::function<Result<void>(const QString &path)>;

// A class opened without a reference needs two cards that can be read
// (`read` says which): with fewer it opens no class, the card read loads
// into its side as a card opened alone does, and each other one fails with
// its message. Cards are read only until two are good.
void keepClassOfReadableCards(CardRouting &routing, const QString &reference, const CardCheck &read);

// The kind of the cards chosen with "Apri classe…", all of one kind; the
// error box's message when they are not.
Result<ProfileKind> chosenClassKind(const QStringList &cards);

// Sorts the failures into the order their cards were named in.
void sortFailures(QList<CardFailure> &failures, const QStringList &paths);

} // namespace nettarin::app
