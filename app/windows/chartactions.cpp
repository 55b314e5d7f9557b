#include "app/windows/chartactions.h"

#include "app/dialogs/userdialogs.h"
#include "chartexport/chartpage.h"
#include "model/card.h"
#include "model/errors.h"
#include "model/safefile.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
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
    , m_copyAction(addAction(QStringLiteral("Copia grafico"), QKeySequence(QStringLiteral("Ctrl+Shift+C")),
                             QStringLiteral("CopiaGrafico")))
    , m_saveAction(addAction(QStringLiteral("Salva grafico…"), QKeySequence(QStringLiteral("Ctrl+Shift+S")),
                             QStringLiteral("SalvaGrafico")))
    , m_printAction(
          addAction(QStringLiteral("Stampa…"), QKeySequence(QStringLiteral("Ctrl+P")), QStringLiteral("StampaGrafico")))
{
    m_saveSettings.initialFolder = std::move(startFolder);
    connect(m_copyAction, &QAction::triggered, this, &ChartActions::copyChart);
    connect(m_saveAction, &QAction::triggered, this, &ChartActions::saveChart);
    connect(m_printAction, &QAction::triggered, this, &ChartActions::printChart);
    const QList<QAction *> actions{m_copyAction, m_saveAction, m_printAction};
    window->addActions(actions);
    chartView->addActions(actions);
    chartView->setContextMenuPolicy(Qt::ActionsContextMenu);
}

QAction *ChartActions::addAction(const QString &text, const QKeySequence &shortcut, const QString &name)
{
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    action->setShortcut(shortcut);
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
        .arg(path);
}

QString chartNotSavedMessage(const QString &path, const QString &reason)
{
    return messageForErrorBox(QStringLiteral("Il grafico non è stato salvato in \"%1\": %2").arg(path, reason));
}

void ChartActions::saveChart()
{
    m_saveSettings.fileName.clear();
    m_saveSettings.filterName = QStringLiteral("Immagine PNG");
    m_saveSettings.filterPattern = QStringLiteral("*.png");
    m_saveSettings.defaultSuffix = QStringLiteral("png");
    m_saveSettings.otherFilters = {{QStringLiteral("Immagine SVG"), QStringLiteral("*.svg"), QStringLiteral("svg")},
                                   {QStringLiteral("Documento PDF"), QStringLiteral("*.pdf"), QStringLiteral("pdf")}};
    if (!m_dialogs.executeSave(m_window, m_saveSettings))
        return;
    const QString path = m_saveSettings.fileName;
    const std::optional<chartexport::OutputFormat> format = chartexport::formatForFile(path);
    if (!format) {
        m_dialogs.showError(m_window, notAChartFileMessage(path));
        return;
    }
    if (card::fileExists(path) && !m_dialogs.confirmOverwrite(m_window))
        return;
    const Result<QByteArray> bytes = chartexport::encodeChart(m_content(), *format, 1, false);
    const Result<void> written = bytes ? safefile::writeFile(path, *bytes) : Result<void>(bytes.error());
    if (!written)
        m_dialogs.showError(m_window, chartNotSavedMessage(path, written.error().message));
}

void ChartActions::printChart()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Nettarin"));
    printer.setCreator(QStringLiteral("Nettarin"));
    if (!m_dialogs.askPrint(m_window, printer))
        return;
    if (!chartexport::drawChartOnPage(printer, m_content()) || printer.printerState() == QPrinter::Error)
        reportError(QStringLiteral("La stampa del grafico non è riuscita"));
}

} // namespace nettarin::app
