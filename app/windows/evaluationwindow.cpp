/*
 * Shows the verdict on a wine and food pairing in a small tool window: the level, the score, a
 * table of rows with coloured marks, the warnings and, on request, the ideal wine. The constructor
 * builds every widget once; showVerdict() then only refills them and keeps the verdict and both
 * names, from which the copied report is made. A changed text can resize the window, and each
 * resize ends in keepOnScreen(). openClearOf() stores the main window and the chart that the
 * placing methods measure against. idealWineChanged() goes out when the box is toggled, and on
 * show or hide while it is ticked.
 */
#include "app/windows/evaluationwindow.h"

#include "app/dialogs/clearofchart.h"
#include "app/look/arialfont.h"
#include "app/look/classicpalette.h"
#include "app/widgets/accessiblewidgets.h"
#include "app/widgets/labeltable.h"
#include "model/pairingreport.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace nettarin::app {

namespace {

constexpr auto Title = "Valutazione dell'abbinamento";
constexpr auto Caveat = "Le soglie sono la lettura del metodo fatta dal programma: l'ultima parola spetta "
                        "alla degustazione.";
constexpr int MarkSize = 10;
// The widest the long texts run before they wrap (the ideal wine's line, the
// warnings, the caveat), and the advice under each verdict: the window stays
// narrow enough to stand beside the main window on a 1920-pixel screen.
constexpr int TextWidth = 440;
constexpr int AdviceWidth = 260;

// Plain numbers, so that the colours can be constants and sit in the Legend table; setMarkColor()
// turns them into a QColor.
struct Rgb {
    int red;
    int green;
    int blue;
};
constexpr Rgb BalancedMark{0, 160, 0};
constexpr Rgb NearMark{230, 160, 0};
constexpr Rgb FarMark{210, 0, 0};
constexpr Rgb NotScoredMark{160, 160, 160};

// The mark of a row: green in balance, amber one point beyond the band, red
// further, grey when not scored. The band reaches one point below the dish
// (none in the sweetness row) and one point above it, two in
// contrapposizione.
Rgb markOf(const pairing::Row &row)
{
    // How far the band reaches on the side the row has left. FoodDominates keeps this value;
    // NotScored and Balanced return without using it.
    int bandEdge = 1;
    switch (row.verdict) {
    case pairing::RowVerdict::NotScored:
        return NotScoredMark;
    case pairing::RowVerdict::Balanced:
        return BalancedMark;
    case pairing::RowVerdict::WineLessSweet:
        bandEdge = 0;
        break;
    case pairing::RowVerdict::FoodDominates:
        break;
    case pairing::RowVerdict::WineDominates:
        bandEdge = row.principle() == pairing::Principle::Contrast ? 2 : 1;
        break;
    }
    // One point past the edge is still amber. WineDominates under Contrast has its edge at 2, so a
    // gap of 3 is amber and 4 is red; WineLessSweet has it at 0, so 1 is amber and 2 is red.
    return row.gap <= bandEdge + 1 ? NearMark : FarMark;
}

// The legend under the table: each mark's color and what it means.
struct LegendEntry {
    // Start of the object names of the entry's two widgets: "near" gives "nearLegendMark" and
    // "nearLegendText".
    const char *key;
    Rgb color;
    // UTF-8, since one caption has an accented letter: read it with fromUtf8, not as Latin-1.
    const char *caption;
};
constexpr std::array<LegendEntry, 4> Legend{{
    {"balanced", BalancedMark, "in equilibrio"},
    {"near", NearMark, "fuori di un punto"},
    {"far", FarMark, "fuori di più punti"},
    {"notScored", NotScoredMark, "non valutato"},
}};

// Paints a mark in `color`, only when it differs.
void setMarkColor(QFrame *mark, const Rgb &rgb)
{
    const QColor color(rgb.red, rgb.green, rgb.blue);
    if (mark->palette().color(QPalette::Window) != color) {
        QPalette palette = mark->palette();
        palette.setColor(QPalette::Window, color);
        mark->setPalette(palette);
    }
}

// The mark comes without a colour of its own: setMarkColor() gives it one, at once in the legend
// and from showVerdict() in the rows.
QFrame *newMark(const QString &name, QWidget *parent)
{
    auto *mark = new QFrame(parent);
    mark->setObjectName(name);
    mark->setFixedSize(MarkSize, MarkSize);
    mark->setFrameShape(QFrame::Box);
    // Without this the frame would draw its box but not fill it with the palette's Window colour,
    // which is where setMarkColor() puts the mark's colour.
    mark->setAutoFillBackground(true);
    return mark;
}

QLabel *newLabel(const QString &text, QWidget *parent, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(text, parent);
    // Left to itself a QLabel guesses whether a text is rich text; here what looks like markup is
    // shown as it is written.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    return label;
}

// A label whose text wraps at `width` pixels.
QLabel *wrapped(QLabel *label, int width)
{
    label->setWordWrap(true);
    label->setMaximumWidth(width);
    return label;
}

// Changes a label's text only when it differs, so that a redraw that changes
// nothing repaints nothing.
void setTextIfChanged(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

// One heading line, then a line for each warning in the order given; an empty list still gives a
// line, so the label never goes blank.
QString warningsText(const QList<pairing::Warning> &warnings)
{
    if (warnings.isEmpty())
        return QStringLiteral("Avvertenze: nessuna");
    QStringList lines{QStringLiteral("Avvertenze:")};
    for (pairing::Warning warning : warnings)
        lines.append(QStringLiteral("- ") + pairing::textOf(warning));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// CustomizeWindowHint drops the default title bar controls, so the ones wanted are listed one by
// one: title, system menu and close button.
EvaluationWindow::EvaluationWindow(QWidget *parent)
    : ToolWindow(parent,
                 Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                     | Qt::WindowCloseButtonHint)
{
    installAccessibleWidgets();
    setObjectName(QStringLiteral("evaluationWindow"));
    setWindowTitle(QString::fromUtf8(Title));
    setPalette(classicPalette());
    setAutoFillBackground(true);
    setFont(arialFont(12, false));

    auto *layout = new QVBoxLayout(this);
    // Keeps the window at the size its contents ask for: the user cannot resize it, and it grows
    // or shrinks by itself when a text changes or a hidden label appears.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_level = newLabel(QString(), this);
    m_level->setObjectName(QStringLiteral("level"));
    m_level->setFont(arialFont(22, true));
    m_score = newLabel(QString(), this);
    m_score->setObjectName(QStringLiteral("score"));
    m_score->setFont(arialFont(14, true));
    layout->addWidget(m_level);
    layout->addWidget(m_score);

    // A screen reader reads the rows as a table.
    auto *rowTable = new LabelTable(this);
    rowTable->setObjectName(QStringLiteral("rowTable"));
    rowTable->setAccessibleName(QStringLiteral("rowTable"));
    QGridLayout *table = rowTable->grid();
    table->setHorizontalSpacing(12);
    // The verdicts and their advice take the width the window's texts give.
    table->setColumnStretch(4, 1);
    const QFont headingFont = arialFont(12, true);
    const QStringList headings{QStringLiteral("Sensazione"), QStringLiteral("Cibo"), QStringLiteral("Vino"), QString(),
                               QStringLiteral("Giudizio")};
    for (int column = 0; column < headings.size(); ++column) {
        QLabel *heading = newLabel(headings[column], rowTable,
                                   (column == 1 || column == 2) ? Qt::AlignRight | Qt::AlignVCenter
                                                                : Qt::AlignLeft | Qt::AlignVCenter);
        heading->setFont(headingFont);
        table->addWidget(heading, 0, column);
    }
    // Each row of the verdict takes two of the table's: its values, then its
    // advice under the verdict, hidden while there is none.
    const QFont adviceFont = arialFont(11, false);
    for (int i = 0; i < pairing::RowCount; ++i) {
        const auto key = pairing::RowKey(i);
        // The index ties three things together: RowKey(i) here, m_rows[i], and verdict.rows[i] in
        // showVerdict(). They must stay in the same order.
        RowWidgets &row = m_rows[i];
        const int line = 2 * i + 1;
        QLabel *caption = newLabel(pairing::captionOf(key), rowTable);
        caption->setObjectName(pairing::keyOf(key) + QStringLiteral("Caption"));
        table->addWidget(caption, line, 0);
        row.food = newLabel(QString(), rowTable, Qt::AlignRight | Qt::AlignVCenter);
        row.wine = newLabel(QString(), rowTable, Qt::AlignRight | Qt::AlignVCenter);
        row.mark = newMark(pairing::keyOf(key) + QStringLiteral("Mark"), rowTable);
        row.verdict = newLabel(QString(), rowTable);
        row.verdict->setObjectName(pairing::keyOf(key) + QStringLiteral("Verdict"));
        row.advice = wrapped(newLabel(QString(), rowTable), AdviceWidth);
        row.advice->setObjectName(pairing::keyOf(key) + QStringLiteral("Advice"));
        row.advice->setFont(adviceFont);
        row.advice->setVisible(false);
        table->addWidget(row.food, line, 1);
        table->addWidget(row.wine, line, 2);
        table->addWidget(row.mark, line, 3, Qt::AlignCenter);
        table->addWidget(row.verdict, line, 4);
        table->addWidget(row.advice, line + 1, 4);
        // The whole row names the fields that feed it and its principle.
        const QString fields = pairing::fieldsText(key);
        for (QWidget *part : std::initializer_list<QWidget *>{caption, row.food, row.wine, row.mark, row.verdict})
            part->setToolTip(fields);
    }
    layout->addSpacing(6);
    layout->addWidget(rowTable);

    auto *legend = new QHBoxLayout;
    for (const LegendEntry &entry : Legend) {
        QFrame *mark = newMark(QLatin1String(entry.key) + QStringLiteral("LegendMark"), this);
        setMarkColor(mark, entry.color);
        QLabel *caption = newLabel(QString::fromUtf8(entry.caption), this);
        caption->setObjectName(QLatin1String(entry.key) + QStringLiteral("LegendText"));
        caption->setFont(adviceFont);
        legend->addWidget(mark);
        legend->addWidget(caption);
        legend->addSpacing(8);
    }
    legend->addStretch();
    layout->addLayout(legend);
    layout->addSpacing(6);

    m_warnings = wrapped(newLabel(QString(), this), TextWidth);
    m_warnings->setObjectName(QStringLiteral("warnings"));
    layout->addWidget(m_warnings);

    auto *caveat = wrapped(newLabel(QString::fromUtf8(Caveat), this), TextWidth);
    caveat->setObjectName(QStringLiteral("caveat"));
    caveat->setFont(adviceFont);
    layout->addWidget(caveat);

    m_idealWineBox = new QCheckBox(QStringLiteral("Mostra il vino ideale"), this);
    m_idealWineBox->setObjectName(QStringLiteral("idealWineBox"));
    layout->addWidget(m_idealWineBox);
    m_idealWine = wrapped(newLabel(QString(), this), TextWidth);
    m_idealWine->setObjectName(QStringLiteral("idealWine"));
    m_idealWine->setFont(adviceFont);
    m_idealWine->setVisible(false);
    layout->addWidget(m_idealWine);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_copyButton = new QPushButton(QStringLiteral("Copia"), this);
    m_copyButton->setObjectName(QStringLiteral("copyButton"));
    m_copyButton->setAutoDefault(false);
    m_closeButton = new QPushButton(QStringLiteral("Chiudi"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setAutoDefault(false);
    buttons->addWidget(m_copyButton);
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);

    // Qt calls the slots in the order they are connected, and the three on this signal rely on it:
    // first the text appears or goes, then the window is placed for its new size, and last
    // idealWineChanged() tells the listeners.
    connect(m_idealWineBox, &QCheckBox::toggled, m_idealWine, &QLabel::setVisible);
    // The outline is drawn on the chart: the window makes way for it.
    connect(m_idealWineBox, &QCheckBox::toggled, this, [this, layout](bool ticked) {
        // Applies the pending layout now; otherwise the geometry read below would still be that of
        // the window before the text was shown or hidden.
        layout->activate();
        const QRect chart = m_chart ? QRect(m_chart->mapToGlobal(QPoint(0, 0)), m_chart->size()) : QRect();
        // A window that does not cover the chart stays where the user put it. Without a chart the
        // rectangle is empty and intersects nothing.
        if (ticked && isVisible() && outerGeometry().intersects(chart))
            placeClearOfChart();
        keepOnScreen();
    });
    connect(m_idealWineBox, &QCheckBox::toggled, this, &EvaluationWindow::idealWineChanged);
    connect(m_copyButton, &QPushButton::clicked, this, &EvaluationWindow::copyToClipboard);
    connect(m_closeButton, &QPushButton::clicked, this, &EvaluationWindow::close);

    // Fills the labels from default values, so the window has complete contents before the first
    // real verdict. It has to come after the rows and labels are created, as showVerdict() writes
    // to all of them.
    showVerdict(pairing::evaluate(pairing::WineValues{}, pairing::FoodValues{}), QStringLiteral("vino"),
                QStringLiteral("cibo"));
}

void EvaluationWindow::showVerdict(const pairing::Verdict &verdict, const QString &wineName, const QString &foodName)
{
    // Kept for reportText() and copyToClipboard(), which build the report from these and not from
    // the labels.
    m_verdict = verdict;
    m_wineName = wineName;
    m_foodName = foodName;

    setTextIfChanged(m_level, pairing::textOf(verdict.level));
    setTextIfChanged(m_score, pairing::scoreText(verdict));
    for (int i = 0; i < pairing::RowCount; ++i) {
        const pairing::Row &row = verdict.rows[i];
        RowWidgets &widgets = m_rows[i];
        setTextIfChanged(widgets.food, QString::number(row.food));
        setTextIfChanged(widgets.wine, QString::number(row.wine));
        setTextIfChanged(widgets.verdict, pairing::textOf(row.verdict));
        const QString advice = row.advice();
        setTextIfChanged(widgets.advice, advice);
        // An empty advice is hidden, not just blank, so that its line takes no height in the
        // table.
        widgets.advice->setVisible(!advice.isEmpty());
        setMarkColor(widgets.mark, markOf(row));
    }
    setTextIfChanged(m_warnings, warningsText(verdict.warnings));
    setTextIfChanged(m_idealWine, pairing::idealWineText(verdict.idealWine));
}

QString EvaluationWindow::reportText() const
{
    return pairing::reportText(m_wineName, m_foodName, m_verdict);
}

void EvaluationWindow::copyToClipboard()
{
    // Both forms come from the same stored verdict, so the plain text and the HTML agree.
    copyTextAndHtml(reportText(), pairing::reportHtml(m_wineName, m_foodName, m_verdict));
}

void EvaluationWindow::openClearOf(const QWidget *mainWindow, const QWidget *chart)
{
    // Stored at each call, even when the window is already placed: the ideal wine box and
    // keepOnScreen() use them later.
    m_mainWindow = mainWindow;
    m_chart = chart;
    // Placed only once, so that reopening respects where the user moved it. A call without a main
    // window leaves the placing to a later one.
    if (!m_placed && mainWindow) {
        m_placed = true;
        // Settles style and fonts before placeClearOfChart() measures the window, which has not
        // been shown yet.
        ensurePolished();
        placeClearOfChart();
    }
    show();
    raise();
    activateWindow();
}

QRect EvaluationWindow::outerGeometry() const
{
    // The union holds both the frame and the contents, whichever of the two reaches further on a
    // side.
    return frameGeometry().united(geometry());
}

QRect EvaluationWindow::availableArea() const
{
    // The main window's screen comes first, even if this window stands on another one. Without any
    // screen the result is an invalid rectangle, which the callers check for.
    const QScreen *shown = m_mainWindow && m_mainWindow->screen() ? m_mainWindow->screen() : screen();
    return shown ? shown->availableGeometry() : QRect();
}

void EvaluationWindow::placeClearOfChart()
{
    const QRect area = availableArea();
    if (!area.isValid() || !m_mainWindow)
        return;
    // The size must be up to date before a position is worked out from it.
    adjustSize();
    // In global coordinates, like the frame geometry and the screen area it is compared with.
    // Without a chart the whole main window is the area to keep clear of.
    const QRect chart = m_chart ? QRect(m_chart->mapToGlobal(QPoint(0, 0)), m_chart->size())
                                : m_mainWindow->frameGeometry();
    move(clearOfChartPosition(m_mainWindow->frameGeometry(), chart, outerGeometry().size(), area, WindowGap));
}

void EvaluationWindow::keepOnScreen()
{
    const QRect area = availableArea();
    const QRect outer = outerGeometry();
    // Before the first placing there is no position worth correcting.
    if (!m_placed || !area.isValid() || area.contains(outer))
        return;
    // On an area from 0 to 1919, a window 500 wide at 1500 goes to 1920 - 500 = 1420. The outer
    // max makes the left edge win when the window is wider than the area; the top edge wins
    // likewise below.
    const int x = std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width()));
    const int y = std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height()));
    // Moves by the difference, since pos() need not be the corner of the outer rectangle.
    move(pos() + QPoint(x, y) - outer.topLeft());
}

void EvaluationWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // With the size fixed by the layout, a resize comes from changed contents: a longer advice
    // near the screen's edge would otherwise run off it.
    keepOnScreen();
}

bool EvaluationWindow::showsIdealWine() const
{
    // A ticked box in a hidden window does not count, so the answer can change without a toggle;
    // showEvent() and hideEvent() announce that.
    return isVisible() && m_idealWineBox->isChecked();
}

void EvaluationWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // With the box unticked showsIdealWine() is false before and after, so there is nothing to
    // announce.
    if (m_idealWineBox->isChecked())
        emit idealWineChanged();
}

void EvaluationWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_idealWineBox->isChecked())
        emit idealWineChanged();
}

} // namespace nettarin::app
