#pragma once

#include <QDialog>

class QLabel;

namespace nettarin::app {

class AutoSizeLabel;
class BevelPanel;
class EtchedLine;
class GlyphButton;

// The information dialog: names the program and its makers, the tasting
// method behind the chart, the terms it is given away on and the maker's
// contacts. One instance, created hidden at start-up and shown modally again on
// each request; closing only hides it. The first opening centres it on the
// screen, every later one shows it where the user last left it.
//
// It closes with OK (click, Space on the button, Enter anywhere) or from the
// title bar (close button, system menu, Alt+F4). Escape does nothing.
class TfrmInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget *parent = nullptr);

    // Shows the dialog modally and returns when it has been closed.
    int showModal();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeOnFirstOpening();

    BevelPanel *Panel1;
    QLabel *ProgramIcon;
    AutoSizeLabel *ProductName;
    QLabel *Copyright;
    AutoSizeLabel *Label4;
    EtchedLine *Bevel1;
    AutoSizeLabel *Label2;
    AutoSizeLabel *Label3;
    AutoSizeLabel *Label1;
    GlyphButton *OKButton;

    bool m_shownBefore = false;
};

} // namespace nettarin::app
