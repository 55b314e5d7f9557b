/*
 * Shows a chart and its legend full screen as one picture, scaled together to the window. New
 * content is compared with the stored content to decide whether the chart, the names or neither is
 * drawn again. The chart's square is worked out first, and the legend's place and scale are then
 * derived from that square. Key events that do not close the window go to the key window, first to
 * its actions' shortcuts and then to its focus widget.
 */
#include "app/windows/presentationwindow.h"

#include "app/widgets/chartview.h"
#include "chart/chartcanvas.h"
#include "chart/pairingchart.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTransform>

#include <algorithm>

namespace nettarin::app {

namespace {

// True when both draw the same chart, names aside.
bool sameChart(const chartexport::ChartContent &a, const chartexport::ChartContent &b)
{
    return a.wines == b.wines && a.food == b.food && a.decimalSeparator == b.decimalSeparator
        && a.showIdealWine == b.showIdealWine && a.classDrawing == b.classDrawing;
}

bool sameNames(const QList<chart::LegendEntry> &a, const QList<chart::LegendEntry> &b)
{
    // With both end iterators given, lists of different lengths compare unequal and neither is
    // read past its end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto &x, const auto &y) { return x.name == y.name && x.color == y.color; });
}

} // namespace

PresentationWindow::PresentationWindow(QWidget *keyWindow)
    : QWidget(keyWindow, Qt::Window | Qt::FramelessWindowHint)
    , m_keyWindow(keyWindow)
    , m_chartView(new ChartView(this))
{
    setObjectName(QStringLiteral("presentationWindow"));
    setWindowTitle(keyWindow->windowTitle());
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    m_chartView->setObjectName(QStringLiteral("presentationChart"));
    // The drawing reads m_content each time it runs, not now, so new content has to be stored
    // before a redraw is asked for.
    m_chartView->setDrawing([this](chart::ChartCanvas &canvas) {
        chart::drawPairingChart(canvas, m_content.wines, m_content.food, m_content.decimalSeparator, idealWine(),
                                m_content.classDrawing);
        ++m_redrawCount;
    });
}

PresentationWindow::~PresentationWindow() = default;

chart::IdealWineOutline PresentationWindow::idealWine() const
{
    return m_content.showIdealWine ? chart::IdealWineOutline::Shown : chart::IdealWineOutline::Hidden;
}

void PresentationWindow::present(QScreen *screen)
{
    // The geometry is set before the window is shown, so that full screen is taken on that screen.
    // A null screen leaves the geometry as it is.
    if (screen)
        setGeometry(screen->geometry());
    showFullScreen();
    raise();
    activateWindow();
}

void PresentationWindow::setContent(const chartexport::ChartContent &content)
{
    // The first content counts as a change even if it equals the default-constructed m_content.
    const bool chartChanged = !m_hasContent || !sameChart(content, m_content);
    // A changed chart counts here too, because showIdealWine is part of it and the legend's layout
    // depends on that outline.
    const bool namesChanged = !sameNames(content.legend, m_content.legend) || chartChanged;
    m_content = content;
    m_hasContent = true;
    if (namesChanged) {
        placeChart();
        update();
    }
    if (chartChanged)
        m_chartView->redraw();
}

void PresentationWindow::placeChart()
{
    // The chart and the names are one drawing, 660 chart pixels wide, scaled
    // as a whole to the screen and centred on it.
    const int namesHeight = chart::layoutLegend(m_content.legend, idealWine()).height;
    // With ChartSize 660, names 60 high and a window of 1920 by 1080, the height allows 1080 * 660
    // / 720 = 990, less than the width, so the side is 990. The names then take 60 * 990 / 660 =
    // 90, which fills the 1080, and the left edge is (1920 - 990) / 2 = 465. The product is made
    // in 64 bits against overflow, and the side stays at least 1.
    const int side = std::max(
        1, std::min(width(), int(qint64(height()) * chart::ChartSize / (chart::ChartSize + namesHeight))));
    const int namesShown = namesHeight * side / chart::ChartSize;
    m_chartView->setGeometry((width() - side) / 2, (height() - side - namesShown) / 2, side, side);
}

QRect PresentationWindow::namesArea() const
{
    const int namesHeight = chart::layoutLegend(m_content.legend, idealWine()).height;
    const QRect chart = m_chartView->geometry();
    // QRect::bottom() is the last row inside the chart, hence the + 1. The height is scaled as in
    // placeChart, so the two must be changed together.
    return QRect(chart.left(), chart.bottom() + 1, chart.width(), namesHeight * chart.width() / chart::ChartSize);
}

void PresentationWindow::paintEvent(QPaintEvent *)
{
    const QRect names = namesArea();
    if (names.isEmpty())
        return;
    QTransform placement;
    // QTransform applies the later scale to a point first, so this offset stays in window pixels
    // and is not scaled.
    placement.translate(names.left(), names.top());
    const qreal scale = qreal(names.width()) / chart::ChartSize;
    placement.scale(scale, scale);
    chart::ChartCanvas canvas(this, placement);
    chart::drawLegend(canvas, m_content.legend, 0, idealWine());
    canvas.finish();
}

void PresentationWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChart();
}

void PresentationWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    emit closed();
}

bool PresentationWindow::focusNextPrevChild(bool)
{
    // Returning false lets Tab and Backtab go on to keyPressEvent, and from there to the key
    // window.
    return false;
}

bool PresentationWindow::closesPresentation(const QKeyEvent *event)
{
    // The modifiers must be none at all, so Shift+Escape is forwarded like any other key.
    return (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F11) && event->modifiers() == Qt::NoModifier;
}

void PresentationWindow::keyPressEvent(QKeyEvent *event)
{
    if (closesPresentation(event)) {
        close();
        return;
    }
    forwardKey(event);
}

void PresentationWindow::keyReleaseEvent(QKeyEvent *event)
{
    // The release of a closing key is dropped, as its press was not forwarded either.
    if (!closesPresentation(event))
        forwardKey(event);
}

void PresentationWindow::forwardKey(const QKeyEvent *event)
{
    // Shortcuts are matched on the press alone, or the release would trigger the action a second
    // time. The search covers the actions added to the key window itself; a disabled one is passed
    // over and the key goes to the focus widget.
    if (event->type() == QEvent::KeyPress) {
        const QKeySequence pressed(event->keyCombination());
        const QList<QAction *> actions = m_keyWindow->actions();
        for (QAction *action : actions) {
            if (action->isEnabled() && action->shortcuts().contains(pressed)) {
                action->trigger();
                return;
            }
        }
    }
    QWidget *target = m_keyWindow->focusWidget() ? m_keyWindow->focusWidget() : m_keyWindow;
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->nativeScanCode(), event->nativeVirtualKey(),
                   event->nativeModifiers(), event->text(), event->isAutoRepeat(), event->count());
    QCoreApplication::sendEvent(target, &copy);
    // The window is not the active one, so a field the key moved the focus
    // to is not told; it is entered as from the keyboard, its text selected
    // to be typed over.
    auto *entered = qobject_cast<QLineEdit *>(m_keyWindow->focusWidget());
    // The focus widget is asked for again after the key was sent. If it is still the target,
    // nothing is selected, or each digit typed would replace the one before it.
    if (entered && entered != target)
        entered->selectAll();
}

} // namespace nettarin::app
