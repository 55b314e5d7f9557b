#include "app/dialogs/qtuserdialogs.h"
#include "app/windowprogram.h"

int main(int argc, char *argv[])
{
    nettarin::app::QtUserDialogs dialogs;
    return nettarin::app::runWindowProgram(argc, argv, dialogs);
}
