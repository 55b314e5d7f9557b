#include "app/dialogs/handlererrors.h"

#include "app/dialogs/userdialogs.h"
#include "model/errors.h"

#include <QString>

#include <new>

namespace nettarin::app {

void runHandler(QWidget *owner, UserDialogs &dialogs, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const NettarinError &error) {
        dialogs.showError(owner, messageForErrorBox(error.message()));
    } catch (const std::bad_alloc &) {
        dialogs.showError(owner, messageForErrorBox(QStringLiteral("Out of memory")));
    }
}

} // namespace nettarin::app
