#include "app/windows/chartactions.h"

#include "app/dialogs/userdialogs.h"
#include "app/windows/windowkeys.h"
#include "chartexport/chartpage.h"
#include "model/card.h"
#include "model/errors.h"
#include "model/localtext.h"
#include "model/pairing.h"
#include "model/safefile.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QWidget>

#include <optional>

namespace nettarin::app {

namespace {

constexpr auto PngType = "image/png";
constexpr auto SvgType = "image/svg+xml";

} // namespace

ChartActions::ChartActions(QWidget *window, QWidget *chartView, UserDialogs &dialogs, QString startFolder,
                           ContentSource content)
    : QObject(window)
    , m_window(window)
    , m_dialogs(dialogs)
    , m_content(std::move(content))
    , m_copyAction(addAction(QStringLiteral("Copia grafico"), WindowAction::CopyChart))
    , m_saveAction(addAction(QStringLiteral("Salva grafico…"), WindowAction::SaveChart))
    , m_printAction(addAction(QStringLiteral("Stampa…"), WindowAction::PrintChart))
    , m_saveSheetAction(addAction(QStringLiteral("Salva scheda PDF…"), WindowAction::SaveSheet))
    , m_printSheetAction(addAction(QStringLiteral("Stampa scheda…"), WindowAction::PrintSheet))
    , m_openClassAction(addAction(QStringLiteral("Apri classe…"), WindowAction::OpenClass))
    , m_collectAction(addAction(QStringLiteral("Raccogli dalla classe…"), WindowAction::Collect))
    , m_presentAction(addAction(QStringLiteral("Presentazione"), WindowAction::Present))
{
    m_saveSettings.initialFolder = std::move(startFolder);
    connect(m_copyAction, &QAction::triggered, this, &ChartActions::copyChart);
    connect(m_saveAction, &QAction::triggered, this, &ChartActions::saveChart);
    connect(m_printAction, &QAction::triggered, this, &ChartActions::printChart);
    connect(m_saveSheetAction, &QAction::triggered, this, &ChartActions::saveSheet);
    connect(m_printSheetAction, &QAction::triggered, this, &ChartActions::printSheet);
    const QList<QAction *> actions{m_copyAction,       m_saveAction,      m_printAction,   m_saveSheetAction,
                                   m_printSheetAction, m_openClassAction, m_collectAction, m_presentAction};
    window->addActions(actions);
    chartView->addActions(actions);
    chartView->setContextMenuPolicy(Qt::ActionsContextMenu);
}

QAction *ChartActions::addAction(const QString &text, WindowAction key)
{
    auto *action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(windowKey(key).name));
    action->setShortcuts(keysOf(key));
    action->setToolTip(withKey(text, key));
    // Anywhere in the window; the keys a field or a combo uses for itself
    // are other ones, and those take the key first.
    action->setShortcutContext(Qt::WindowShortcut);
    action->setShortcutVisibleInContextMenu(true);
    return action;
}

QMimeData *ChartActions::clipboardData(const chartexport::ChartContent &content)
{
    using chartexport::OutputFormat;
    const Result<QByteArray> png = chartexport::encodeChart(content, OutputFormat::Png, CopyScale, false);
    if (!png)
        return nullptr;
    const QImage image = QImage::fromData(*png, "PNG");
    if (image.isNull())
        return nullptr;
    auto *data = new QMimeData;
    data->setImageData(image);
    data->setData(QString::fromLatin1(PngType), *png);
    const Result<QByteArray> svg = chartexport::encodeChart(content, OutputFormat::Svg, 1, false);
    if (svg)
        data->setData(QString::fromLatin1(SvgType), *svg);
    return data;
}

void ChartActions::reportError(const QString &message)
{
    m_dialogs.showError(m_window, messageForErrorBox(message));
}

void ChartActions::copyChart()
{
    QMimeData *data = clipboardData(m_content());
    if (!data) {
        reportError(QStringLiteral("Out of memory"));
        return;
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

QString notAChartFileMessage(const QString &path)
{
    return QStringLiteral("Il file \"%1\" non è di un formato del grafico: si salvano solo immagini PNG (.png), "
                          "immagini SVG (.svg) e documenti PDF (.pdf)")
        .arg(shownName(path));
}

QString chartNotSavedMessage(const QString &path, const QString &reason)
{
    return messageForErrorBox(
        QStringLiteral("Il grafico non è stato salvato in \"%1\": %2").arg(shownName(path), reason));
}

QString sheetNotSavedMessage(const QString &path, const QString &reason)
{
    return messageForErrorBox(
        QStringLiteral("La scheda non è stata salvata in \"%1\": %2").arg(shownName(path), reason));
}

chartexport::SheetEntry sheetOf(const chartexport::ChartContent &content)
{
    chartexport::SheetEntry sheet;
    sheet.wine = content.wines.value(0);
    sheet.food = content.food;
    // The legend names a class first, then the wines, then the dish.
    const qsizetype firstWine = content.legend.size() - content.wines.size() - 1;
    sheet.wineName = content.legend.value(firstWine).name;
    sheet.foodName = content.legend.value(content.legend.size() - 1).name;
    sheet.verdict = pairing::evaluate(sheet.wine, sheet.food, content.decimalSeparator);
    return sheet;
}

namespace {

chartexport::SheetOptions sheetOptionsOf(const chartexport::ChartContent &content)
{
    return {QDate::currentDate(), content.decimalSeparator, content.showIdealWine};
}

} // namespace

QString ChartActions::askSavePath(const FileFilter &first, const QList<FileFilter> &others)
{
    m_saveSettings.fileName.clear();
    m_saveSettings.filterName = first.name;
    m_saveSettings.filterPattern = first.pattern;
    m_saveSettings.defaultSuffix = first.suffix;
    m_saveSettings.otherFilters = others;
    if (!m_dialogs.executeSave(m_window, m_saveSettings))
        return QString();
    return m_saveSettings.fileName;
}

void ChartActions::writeAsked(const QString &path, const std::function<Result<QByteArray>()> &encode,
                              NotSavedMessage notSaved)
{
    if (card::fileExists(path) && !m_dialogs.confirmOverwrite(m_window))
        return;
    const Result<QByteArray> bytes = encode();
    const Result<void> written = bytes ? safefile::writeFile(path, *bytes) : Result<void>(bytes.error());
    if (!written)
        m_dialogs.showError(m_window, notSaved(path, written.error().message));
}

void ChartActions::saveChart()
{
    const QString path = askSavePath(
        {QStringLiteral("Immagine PNG"), QStringLiteral("*.png"), QStringLiteral("png")},
        {{QStringLiteral("Immagine SVG"), QStringLiteral("*.svg"), QStringLiteral("svg")},
         {QStringLiteral("Documento PDF"), QStringLiteral("*.pdf"), QStringLiteral("pdf")}});
    if (path.isEmpty())
        return;
    const std::optional<chartexport::OutputFormat> format = chartexport::formatForFile(path);
    if (!format) {
        m_dialogs.showError(m_window, notAChartFileMessage(path));
        return;
    }
    writeAsked(
        path, [&] { return chartexport::encodeChart(m_content(), *format, 1, false); }, chartNotSavedMessage);
}

void ChartActions::saveSheet()
{
    const QString path = askSavePath({QStringLiteral("Scheda PDF"), QStringLiteral("*.pdf"), QStringLiteral("pdf")},
                                     {});
    if (path.isEmpty())
        return;
    writeAsked(
        path,
        [this] {
            const chartexport::ChartContent content = m_content();
            return chartexport::pairingSheetsPdf({sheetOf(content)}, sheetOptionsOf(content));
        },
        sheetNotSavedMessage);
}

bool ChartActions::askPrint(QPrinter &printer, const QString &documentName)
{
    printer.setDocName(documentName);
    printer.setCreator(QStringLiteral("Nettarin"));
    return m_dialogs.askPrint(m_window, printer);
}

void ChartActions::printChart()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!askPrint(printer, QStringLiteral("Nettarin")))
        return;
    if (!chartexport::drawChartOnPage(printer, m_content()) || printer.printerState() == QPrinter::Error)
        reportError(QStringLiteral("La stampa del grafico non è riuscita"));
}

void ChartActions::printSheet()
{
    QPrinter printer(QPrinter::HighResolution);
    // The sheet is laid out for A4 portrait.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    if (!askPrint(printer, QStringLiteral("Scheda di abbinamento")))
        return;
    const chartexport::ChartContent content = m_content();
    if (!chartexport::drawPairingSheetOnPage(printer, sheetOf(content), sheetOptionsOf(content))
        || printer.printerState() == QPrinter::Error)
        reportError(QStringLiteral("La stampa della scheda non è riuscita"));
}

} // namespace nettarin::app
