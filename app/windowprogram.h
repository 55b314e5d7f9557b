#pragma once

#include <functional>

namespace nettarin::app {

class MainWindow;
class UserDialogs;

// Called after the cards named at start-up are opened (also when none
// were) and after each hand-over from a later launch.
using CardsOpened = std::function<void(MainWindow &window)>;

// The whole program `nettarin [CARD ...]`: the command line (its names kept
// byte for byte), the display check, the hand-over to a window already
// running for this user and display, else the window with `dialogs`.
// Returns the exit status.
int runWindowProgram(int argc, char *argv[], UserDialogs &dialogs, const CardsOpened &cardsOpened = {});

} // namespace nettarin::app
