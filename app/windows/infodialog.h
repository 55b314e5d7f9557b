#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

#include <utility>

class QAction;
class QColor;
class QLabel;

namespace nettarin::app {

class AutoSizeLabel;
class BevelPanel;
class EtchedLine;
class GlyphButton;
enum class WindowAction;

// The information dialog: names the program and its makers, the tasting
// method behind the chart, the terms it is given away on and the maker's
// contacts, and under them the main window's keys. One instance, created hidden at start-up and shown modally again on
// each request; closing only hides it. The first opening centres it on the
// screen, every later one shows it where the user last left it.
//
// It closes with OK (click, Space on the button, Enter anywhere) or from the
// title bar (close button, system menu, Alt+F4). Escape does nothing.
class InfoDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InfoDialog)
public:
    explicit InfoDialog(QWidget *parent = nullptr);

    // Shows the dialog modally and returns when it has been closed.
    int showModal();

    // The key list says what these actions do now: the action's text (the
    // undo's names its step) while it is enabled, the table's words marked
    // as not available while it is not. Follows them as they change.
    void followKeyActions(const QList<std::pair<WindowAction, QAction *>> &actions);

private:
    void keyPressEvent(QKeyEvent *event) override;
    void placeOnFirstOpening();
    // The main window's keys, listed under the OK button.
    void addKeyList(const QColor &highlight, const QColor &shadow);
    // Writes the key list and sizes the dialog to hold it.
    void updateKeyList();

    BevelPanel *m_panel;
    QLabel *m_programIcon;
    AutoSizeLabel *m_productName;
    QLabel *m_credits;
    AutoSizeLabel *m_terms;
    EtchedLine *m_separator;
    AutoSizeLabel *m_address;
    AutoSizeLabel *m_phone;
    AutoSizeLabel *m_webAndMail;
    GlyphButton *m_okButton;
    BevelPanel *m_keysPanel = nullptr;
    QLabel *m_keys = nullptr;
    QList<std::pair<WindowAction, QPointer<QAction>>> m_keyActions;

    bool m_shownBefore = false;
};

} // namespace nettarin::app
