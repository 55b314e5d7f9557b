#pragma once

#include "app/dialogs/filedialogsettings.h"
#include "model/characteristics.h"

#include <QString>
#include <QStringList>

class QMimeData;

namespace nettarin::app {

// The file dialogs' filter for the cards of one kind: "Scheda VINO" (*.vvv)
// or "Scheda ALIMENTI" (*.aaa), with that extension for a name typed
// without one.
FileFilter cardFilter(ProfileKind kind);

// What a dialog for cards of both kinds asks for: one card of either kind
// ("Schede VINO e ALIMENTI"), or a class, all wines or all dishes ("Schede
// VINO o ALIMENTI").
enum class BothKinds { EitherCard, ClassOfOneKind };
// The filter for cards of both kinds (*.vvv *.aaa), with no extension added
// to a name typed without one.
FileFilter cardFilter(BothKinds asked);

// The error box's text for a file that is not a card.
QString notACardMessage(const QString &path);
// Why a file is not a card, as a line of a list that names it first: "non è
// una scheda vino (.vvv) né alimenti (.aaa)."
QString notACardReason();

// The cards a drag carries: its local files, when every one of them is a
// card; empty when anything else is in it.
QStringList droppedCards(const QMimeData *data);

} // namespace nettarin::app
