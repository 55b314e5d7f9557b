#pragma once

#include <functional>

class QWidget;

namespace nettarin::app {

class UserDialogs;

// Runs an event handler; an error it raises ends it and is shown in the
// application's error box (with the full stop rule), and the program goes on.
void runHandler(QWidget *owner, UserDialogs &dialogs, const std::function<void()> &handler);

} // namespace nettarin::app
