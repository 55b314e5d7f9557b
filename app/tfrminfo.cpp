#include "tfrminfo.h"

namespace nettarin::app {

TfrmInfo::TfrmInfo(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Informazioni"));
}

int TfrmInfo::showModal()
{
    return exec();
}

} // namespace nettarin::app
