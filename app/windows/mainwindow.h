#pragma once

#include "profile.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLabel;

namespace nettarin::app {

class ChartImage;
class ClearButton;
class ColorCombo;
class GroupBox;
class LinkLabel;
class PictureButton;
class ScoreField;
class TfrmInfo;
class CardOperations;
class UserDialogs;
struct ProfileControls;

// The main window: the chart on the left, the wine and food groups on the
// right with their score fields, colour combos, clear buttons and card
// buttons, the logo and two link labels over the chart's corners. Every
// change of a score or a colour redraws the whole chart at once.
class TForm1 : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 870;
    static constexpr int ClientHeight = 660;

    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The circle of radius r around (x, y) on the chart.
    void cerchio(int x, int y, int r);
    // Records StartDir and draws the chart frame; runs once, at creation.
    void FormCreate(QObject *Sender);
    // Clear the wine profile / the food profile.
    void BitBtn1Click(QObject *Sender);
    void BitBtn2Click(QObject *Sender);
    // The change handler of every score field and both colour combos.
    void valoriChange(QObject *Sender);
    // The full redraw: frame, wine polygon, food polygon.
    void ridisegna();
    // Shows the information dialog.
    void LMDSimpleLabel2Click(QObject *Sender);
    // The card buttons: load / save a wine card, load / save a food card.
    void SpeedButton1Click(QObject *Sender);
    void SpeedButton2Click(QObject *Sender);
    void SpeedButton3Click(QObject *Sender);
    void SpeedButton4Click(QObject *Sender);

    // The score fields by row, from 1: V(1) .. V(9), A(1) .. A(11).
    ScoreField *V(int row) const;
    ScoreField *A(int row) const;
    // The profiles as the window holds them now.
    Profile wineProfile() const;
    Profile foodProfile() const;

    // The decimal separator used to read the scores (the user's regional
    // one); the fields follow it.
    QChar decimalSeparator() const { return m_decimalSeparator; }
    void setDecimalSeparator(QChar separator);

    // The dialogs the card buttons and the error box use; the real ones
    // unless a test puts its own in place (the window does not own them).
    void setDialogs(UserDialogs *dialogs);
    UserDialogs &dialogs() const { return *m_dialogs; }

    // How many times ridisegna has run.
    int redrawCount() const { return m_redrawCount; }

    // The working directory at start-up, followed by one path separator.
    QString StartDir;

    ChartImage *Grafico = nullptr;
    QLabel *Image1 = nullptr;
    LinkLabel *LMDSimpleLabel1 = nullptr;
    LinkLabel *LMDSimpleLabel2 = nullptr;
    GroupBox *GroupBox1 = nullptr;
    GroupBox *GroupBox2 = nullptr;
    PictureButton *SpeedButton1 = nullptr;
    PictureButton *SpeedButton2 = nullptr;
    PictureButton *SpeedButton3 = nullptr;
    PictureButton *SpeedButton4 = nullptr;
    ColorCombo *ColorComboBox1 = nullptr;
    ColorCombo *ColorComboBox2 = nullptr;
    ClearButton *BitBtn1 = nullptr;
    ClearButton *BitBtn2 = nullptr;
    TfrmInfo *frmInfo = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildWindow();
    void buildWineGroup();
    void buildFoodGroup();
    void wireEvents();
    void arrangeTabOrder();
    void placeAtScreenCentre();
    ProfileControls wineControls() const;
    ProfileControls foodControls() const;
    // Runs a handler and reports an error it raises in the error box.
    void runHandler(const std::function<void()> &handler);

    // Arrow keys move the focus within a group, wrapping there.
    void moveFocusInGroup(bool forward);

    std::array<ScoreField *, 9> m_wineFields{};
    std::array<ScoreField *, 11> m_foodFields{};
    QChar m_decimalSeparator;
    int m_redrawCount = 0;
    bool m_activatedBefore = false;
    std::unique_ptr<UserDialogs> m_realDialogs;
    UserDialogs *m_dialogs = nullptr;
    std::unique_ptr<CardOperations> m_cards;
};

} // namespace nettarin::app
