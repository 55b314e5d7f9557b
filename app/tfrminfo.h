#pragma once

#include <QDialog>

namespace nettarin::app {

// The information dialog: one instance, created hidden at start-up and shown
// modally again on each request.
class TfrmInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget *parent = nullptr);

    // Shows the dialog modally and returns when it has been closed.
    int showModal();
};

} // namespace nettarin::app
