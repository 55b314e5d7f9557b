#pragma once

#include "app/dialogs/filedialogsettings.h"
#include "chartexport/chartencoding.h"
#include "chartexport/pairingsheet.h"
#include "model/result.h"

#include <QObject>

#include <functional>

class QAction;
class QMimeData;
class QPrinter;
class QWidget;

namespace nettarin::app {

class UserDialogs;
enum class WindowAction;

// The chart out of the window: copy it to the clipboard, save it as a PNG,
// SVG or PDF file, print it; the pairing sheet of the wine and the dish
// it shows, saved as a PDF file or printed; the chart shown full screen (the
// window does that one); a class's cards opened, or collected from the
// students' phones. The actions sit in the
// chart view's context menu; each answers its keys (windowkeys.h) anywhere in
// the window.
class ChartActions final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartActions)
public:
    // What the window's chart shows now.
    using ContentSource = std::function<chartexport::ChartContent()>;

    // The actions are added to `window` and to `chartView`'s context menu;
    // the save dialog opens in `startFolder` until the user picks another
    // one. `dialogs` must outlive the actions.
    ChartActions(QWidget *window, QWidget *chartView, UserDialogs &dialogs, QString startFolder, ContentSource content);

    QAction *copyAction() const { return m_copyAction; }
    QAction *saveAction() const { return m_saveAction; }
    QAction *printAction() const { return m_printAction; }
    QAction *saveSheetAction() const { return m_saveSheetAction; }
    QAction *printSheetAction() const { return m_printSheetAction; }
    // "Apri classe…": the window asks for a class's cards.
    QAction *openClassAction() const { return m_openClassAction; }
    // "Raccogli dalla classe…": the window starts collecting a class's cards.
    QAction *collectAction() const { return m_collectAction; }
    QAction *presentAction() const { return m_presentAction; }

    // The clipboard's content for a chart: a PNG at twice the density, the
    // same image for programs that take Qt's images, and the SVG file.
    // Null when the image cannot be made.
    static QMimeData *clipboardData(const chartexport::ChartContent &content);

    // The scale of the copied image, in device pixels per chart pixel.
    static constexpr int CopyScale = 2;

public slots:
    void copyChart();
    void saveChart();
    void printChart();
    void saveSheet();
    void printSheet();

private:
    using NotSavedMessage = QString (*)(const QString &path, const QString &reason);

    QAction *addAction(const QString &text, WindowAction key);
    void reportError(const QString &message);
    // Asks through the save dialog, offering `first` and then `others`;
    // the chosen path, or empty when cancelled.
    QString askSavePath(const FileFilter &first, const QList<FileFilter> &others);
    // Writes what `encode` makes into the file, after asking whether to
    // replace it when it exists; a failure goes to the error box in the
    // words of `notSaved`.
    void writeAsked(const QString &path, const std::function<Result<QByteArray>()> &encode, NotSavedMessage notSaved);
    // The print dialog on `printer`, set up for the document: true when the
    // user asks to print.
    bool askPrint(QPrinter &printer, const QString &documentName);

    QWidget *m_window;
    UserDialogs &m_dialogs;
    ContentSource m_content;
    QAction *m_copyAction;
    QAction *m_saveAction;
    QAction *m_printAction;
    QAction *m_saveSheetAction;
    QAction *m_printSheetAction;
    QAction *m_openClassAction;
    QAction *m_collectAction;
    QAction *m_presentAction;
    // The save dialog's settings, kept from one use to the next.
    FileDialogSettings m_saveSettings;
};

// The error box's text for a chart file of a format the program does not
// write.
QString notAChartFileMessage(const QString &path);

// The error box's text for a chart that could not be written, with the
// reason in the words of the card saves ("Invalid filename.").
QString chartNotSavedMessage(const QString &path, const QString &reason);

// The error box's text for a pairing sheet that could not be written, in
// the same words.
QString sheetNotSavedMessage(const QString &path, const QString &reason);

// The pairing sheet of the wine and the dish the chart shows, under the
// names its legend gives them, with the verdict on their profiles.
chartexport::SheetEntry sheetOf(const chartexport::ChartContent &content);

} // namespace nettarin::app
