// The program `nettarin` as built from the app library, with one difference
// that the process tests can read: after the cards named at start-up are
// opened, and after each hand-over from a later launch, it prints what the
// panels hold, the class window's class when it is open, the collection
// when one runs and the error boxes it was asked to show, one line each.

#include "app/windowprogram.h"
#include "app/windows/classcollection.h"
#include "app/windows/classwindow.h"
#include "app/windows/mainwindow.h"
#include "app/windows/profilepanel.h"
#include "model/localtext.h"
#include "tests/app/support/scripteddialogs.h"

#include <QFileInfo>

#include <cstdio>

int main(int argc, char *argv[])
{
    ScriptedDialogs dialogs;
    return nettarin::app::runWindowProgram(argc, argv, dialogs, [&dialogs](nettarin::app::MainWindow &window) {
        for (const QString &error : dialogs.errors)
            std::printf("error %s\n", nettarin::localBytes(error).constData());
        dialogs.errors.clear();
        if (nettarin::app::ClassCollection *collection = window.collection(); collection->isRunning()) {
            const nettarin::collect::CollectionState &state = collection->runner().state();
            std::printf(
                "collect %s %s %d reference %s\n", nettarin::localBytes(QFileInfo(state.folder).fileName()).constData(),
                state.kind == nettarin::ProfileKind::Wine ? "wine" : "food", state.cardCount(),
                state.reference ? nettarin::localBytes(QFileInfo(state.referencePath).fileName()).constData() : "-");
        }
        if (const nettarin::app::ClassWindow *shown = window.classWindow(); shown && shown->isVisible()) {
            const auto &named = shown->shownClass();
            std::printf("class %d reference %s\n", named ? int(named->cards.size()) : 0,
                        named && named->reference
                            ? nettarin::localBytes(nettarin::classroom::cardName(*named->reference)).constData()
                            : "-");
        }
        std::printf("wine %s food %s\n",
                    nettarin::localBytes(window.winePanel()->profile().texts.join(QLatin1Char(' '))).constData(),
                    nettarin::localBytes(window.foodPanel()->profile().texts.join(QLatin1Char(' '))).constData());
        std::fflush(stdout);
    });
}
