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

// The error box's text for a file that is not a card.
QString notACardMessage(const QString &path);

// The cards a drag carries: its local files, when every one of them is a
// card; empty when anything else is in it.
QStringList droppedCards(const QMimeData *data);

} // namespace nettarin::app
