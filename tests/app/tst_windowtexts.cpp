// What the windows say about the two profiles: the evaluation window's rows
// (both sides, the mark, the verdict, the advice) and its warnings, and the names and
// colors the copy, the print and the evaluation give the wine and the dish.

#include "app/widgets/colorcombo.h"
#include "app/widgets/linklabel.h"
#include "app/widgets/scorefield.h"
#include "app/windows/evaluationwindow.h"
#include "app/windows/mainwindow.h"
#include "app/windows/profilepanel.h"
#include "chartexport/chartencoding.h"
#include "model/cardcolor.h"
#include "tests/app/support/scripteddialogs.h"
#include "tests/app/support/windowtesting.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QTest>

#include <memory>
#include <utility>

using nettarin::CardColor;
using nettarin::app::EvaluationWindow;
using nettarin::app::MainWindow;

namespace {

// `count` scores, all 0 but the (field, value) pairs given; fields count
// from 1, as V1.. and A1.. do.
QStringList scores(int count, std::initializer_list<std::pair<int, int>> set)
{
    // A field that no pair names keeps "0", so a case lists just the scores it is about.
    QStringList texts(count, QStringLiteral("0"));
    // Fields count from 1 and the list from 0, so {2, 7} puts "7" at index 1. A field must lie
    // between 1 and count. When a field is given twice, the later pair wins.
    for (const auto &[field, value] : set)
        texts[field - 1] = QString::number(value);
    return texts;
}

QStringList wine(std::initializer_list<std::pair<int, int>> set)
{
    // Nine texts, one for each wine field that fill() sets; the dish has eleven.
    return scores(9, set);
}

QStringList food(std::initializer_list<std::pair<int, int>> set)
{
    return scores(11, set);
}

// The marks are compared with these exactly, so a new shade in the evaluation window needs the
// same change here.
const QColor Green(0, 160, 0);
const QColor Amber(230, 160, 0);
const QColor Red(210, 0, 0);
const QColor Grey(160, 160, 160);

// The evaluation table's rows, in order, as the model names them.
const QStringList RowKeys{"freshness", "structure", "softness", "sweetness", "aroma", "persistence"};

} // namespace

// Qt Test calls init() before and cleanup() after each data row, so no two rows share a main
// window. A slot ending in _data fills the table that the slot of the same name is then run on,
// row by row.
class TestWindowTexts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void evaluationRowShowsBothSidesAndItsMark_data();
    void evaluationRowShowsBothSidesAndItsMark();
    void warningsStandOneALine_data();
    void warningsStandOneALine();
    void profilesGoByTheirColorsNamesAndColors_data();
    void profilesGoByTheirColorsNamesAndColors();

private:
    void fill(const QStringList &wineScores, const QStringList &foodScores);
    EvaluationWindow *openEvaluation();
    QString cellText(int row, int column) const;

    // Declared before m_form, so it is built first and destroyed last: the window is constructed
    // with it.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_form;
};

void TestWindowTexts::init()
{
    // The dialogs are renewed before the window is built, so nothing they recorded in an earlier
    // row is left when this one starts.
    m_dialogs = ScriptedDialogs();
    m_form = std::make_unique<MainWindow>(m_dialogs);
    // When this fails, Qt Test does not go on to the test function, which would otherwise click in
    // a window that is not ready.
    QVERIFY(nettarin::testing::showActive(m_form.get()));
}

void TestWindowTexts::cleanup()
{
    // The window goes while m_dialogs still stands. After a failed init() this also works, as
    // resetting an empty pointer does nothing.
    m_form.reset();
}

void TestWindowTexts::fill(const QStringList &wineScores, const QStringList &foodScores)
{
    // The fields count from 1 and the lists from 0. The lists must hold at least nine and eleven
    // texts, which wine() and food() give.
    for (int field = 1; field <= 9; ++field)
        m_form->wineField(field)->setText(wineScores[field - 1]);
    for (int field = 1; field <= 11; ++field)
        m_form->foodField(field)->setText(foodScores[field - 1]);
}

EvaluationWindow *TestWindowTexts::openEvaluation()
{
    // The window is opened by a click on its link, as a user would do it. The result may be null,
    // so the callers check it before they go on.
    QTest::mouseClick(m_form->evaluationLink(), Qt::LeftButton);
    return m_form->evaluationWindow();
}

// The text in the evaluation table at `row` (0: the headings) and `column`.
QString TestWindowTexts::cellText(int row, int column) const
{
    // Call this after openEvaluation() has given a window, since the pointer is used unchecked.
    // Without a name, findChild takes the first grid layout it finds, so a second grid in the
    // window could change which table is read.
    const auto *table = m_form->evaluationWindow()->findChild<QGridLayout *>();
    QLayoutItem *item = table ? table->itemAtPosition(row, column) : nullptr;
    const auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
    // A missing table, an empty cell or a widget that is no label ends here. The text names the
    // place, so the comparison fails with a readable message instead of a crash.
    return label ? label->text() : QStringLiteral("(no label at %1, %2)").arg(row).arg(column);
}

// clang-format off
void TestWindowTexts::evaluationRowShowsBothSidesAndItsMark_data()
{
    // The scores are set first; row then picks the line of the evaluation, counted from 0 as in
    // RowKeys. The value asked is the dish's and the value brought is the wine's, so "6" and "7"
    // mean a wine one point over.
    QTest::addColumn<QStringList>("wineScores");
    QTest::addColumn<QStringList>("foodScores");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("brought");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QColor>("mark");
    QTest::addColumn<QString>("advice");

    QTest::newRow("freshness one point over the fat of the dish is in balance")
        << wine({{2, 7}}) << food({{8, 6}}) << 0 << "6" << "7" << "Equilibrio" << Green << "";
    // The wine is short by 8 - 6 = 2. Here two points are already amber, while softness two points
    // over is still in balance, so the limits must not be shared blindly between rows.
    QTest::newRow("structure two points short is amber")
        << wine({{5, 6}}) << food({{9, 8}}) << 1 << "8" << "6" << "Prevale il cibo" << Amber
        << "Serve più struttura: più tannino o più alcol.";
    // These three cases fix both limits for a wine that is too soft: 4 - 2 = 2 is green, 5 - 2 = 3
    // is amber and 6 - 2 = 4 is red.
    QTest::newRow("softness two points over is in balance")
        << wine({{8, 4}}) << food({{3, 2}}) << 2 << "2" << "4" << "Equilibrio" << Green << "";
    QTest::newRow("softness three points over is amber")
        << wine({{8, 5}}) << food({{3, 2}}) << 2 << "2" << "5" << "Prevale il vino" << Amber
        << "Il vino è troppo morbido per il piatto.";
    QTest::newRow("softness four points over is red")
        << wine({{8, 6}}) << food({{3, 2}}) << 2 << "2" << "6" << "Prevale il vino" << Red
        << "Il vino è troppo morbido per il piatto.";
    // Sweetness is judged unevenly. One point short (4 against 5) is amber and two short is red,
    // yet one point over is in balance and amber starts at two over.
    QTest::newRow("a wine one point less sweet than the dish is amber")
        << wine({{7, 4}}) << food({{6, 5}}) << 3 << "5" << "4" << "Vino meno dolce del cibo" << Amber
        << "Il vino deve essere dolce almeno quanto il piatto.";
    QTest::newRow("a wine two points less sweet than the dish is red")
        << wine({{7, 3}}) << food({{6, 5}}) << 3 << "5" << "3" << "Vino meno dolce del cibo" << Red
        << "Il vino deve essere dolce almeno quanto il piatto.";
    QTest::newRow("a wine one point sweeter than the dish is in balance")
        << wine({{7, 3}}) << food({{6, 2}}) << 3 << "2" << "3" << "Equilibrio" << Green << "";
    QTest::newRow("a wine two points sweeter than the dish is amber")
        << wine({{7, 4}}) << food({{6, 2}}) << 3 << "2" << "4" << "Prevale il vino" << Amber
        << "Il vino è troppo dolce per il piatto.";
    // A salty or bitter-tending dish (6 or more) takes a sweeter wine, and
    // the row says why in the advice's place.
    const QString note = QStringLiteral(
        "La dolcezza del vino bilancia la sapidità o la tendenza amarognola del piatto.");
    // At one point over the wine would be in balance with any dish, so the salty dish changes
    // nothing and no note is due.
    QTest::newRow("a wine one point sweeter than a salty dish is in balance, without a note")
        << wine({{7, 3}}) << food({{3, 6}, {6, 2}}) << 3 << "2" << "3" << "Equilibrio" << Green << "";
    // The same 4 against 2 is amber for a plain dish. The dish's field 3 at 6 lifts it to balance,
    // and the advice line is used for the reason, so a green row can have text there.
    QTest::newRow("a wine two points sweeter than a salty dish is in balance, with the note")
        << wine({{7, 4}}) << food({{3, 6}, {6, 2}}) << 3 << "2" << "4" << "Equilibrio" << Green << note;
    QTest::newRow("a wine two points sweeter than a bitter-tending dish is in balance, with the note")
        << wine({{7, 4}}) << food({{4, 7}, {6, 2}}) << 3 << "2" << "4" << "Equilibrio" << Green << note;
    // Seven points over is still in balance: with such a dish the excess has no upper limit within
    // the scale.
    QTest::newRow("a wine much sweeter than a salty dish is in balance, with the note")
        << wine({{7, 9}}) << food({{3, 6}, {6, 2}}) << 3 << "2" << "9" << "Equilibrio" << Green << note;
    // Both fields stand at 5, one under the threshold. They are not added together, so the excess
    // of two is amber again.
    QTest::newRow("a wine two points sweeter than a dish salty and bitter at 5 is amber")
        << wine({{7, 4}}) << food({{3, 5}, {4, 5}, {6, 2}}) << 3 << "2" << "4" << "Prevale il vino" << Amber
        << "Il vino è troppo dolce per il piatto.";
    QTest::newRow("aroma two points short is amber")
        << wine({{1, 4}}) << food({{2, 6}}) << 4 << "6" << "4" << "Prevale il cibo" << Amber
        << "Serve un vino dai profumi più intensi.";
    // Persistence is scored on both sides, so the profiles are not empty; the grey mark depends on
    // this row's own two zeros.
    QTest::newRow("aroma scored on neither side is grey")
        << wine({{9, 4}}) << food({{11, 3}}) << 4 << "0" << "0" << "Non valutato" << Grey << "";
    QTest::newRow("persistence two points over is amber")
        << wine({{9, 6}}) << food({{11, 4}}) << 5 << "4" << "6" << "Prevale il vino" << Amber
        << "Il vino è più persistente del piatto: ne copre il ricordo.";
    QTest::newRow("persistence four points short is red")
        << wine({{9, 4}}) << food({{11, 8}}) << 5 << "8" << "4" << "Prevale il cibo" << Red
        << "Serve un vino più persistente.";
}
// clang-format on

void TestWindowTexts::evaluationRowShowsBothSidesAndItsMark()
{
    QFETCH(QStringList, wineScores);
    QFETCH(QStringList, foodScores);
    QFETCH(int, row);
    QFETCH(QString, asked);
    QFETCH(QString, brought);
    QFETCH(QString, verdict);
    QFETCH(QColor, mark);
    QFETCH(QString, advice);

    // The window is opened before the scores are filled in, so the rows checked below must have
    // followed the edits while it was open.
    EvaluationWindow *window = openEvaluation();
    QVERIFY(window);
    fill(wineScores, foodScores);
    QCOMPARE(cellText(0, 1), QStringLiteral("Cibo"));
    QCOMPARE(cellText(0, 2), QStringLiteral("Vino"));
    // Each row of the verdict takes two of the table's: its values, then its
    // advice under the verdict, shown only when there is some.
    const int line = 2 * row + 1;
    QCOMPARE(cellText(line, 1), asked);
    QCOMPARE(cellText(line, 2), brought);
    QCOMPARE(cellText(line, 4), verdict);
    // The advice label must be in the grid even without advice: its text is then empty, while a
    // missing label would give the "(no label" text and fail.
    QCOMPARE(cellText(line + 1, 4), advice);
    // The labels and marks are found by object name, such as "freshnessAdvice" and
    // "freshnessMark", so renaming them in the window breaks this lookup.
    const auto *adviceLabel = window->findChild<QLabel *>(RowKeys[row] + QStringLiteral("Advice"));
    QVERIFY(adviceLabel);
    // isVisibleTo asks whether the label would show whenever the window does, so the answer does
    // not depend on the window being on screen.
    QCOMPARE(adviceLabel->isVisibleTo(window), !advice.isEmpty());
    const auto *frame = window->findChild<QFrame *>(RowKeys[row] + QStringLiteral("Mark"));
    QVERIFY(frame);
    QCOMPARE(frame->palette().color(QPalette::Window), mark);
}

// clang-format off
void TestWindowTexts::warningsStandOneALine_data()
{
    QTest::addColumn<QStringList>("wineScores");
    QTest::addColumn<QStringList>("foodScores");
    QTest::addColumn<QString>("text");

    const QString tannin = QStringLiteral("- Tannino e tendenza amarognola: il finale può risultare amaro.");
    const QString acid = QStringLiteral("- Acidità del vino e tendenza acida del cibo si sommano.");
    // The wine is as tannic as it can be, but the dish's 5 is below the threshold. The next case
    // has 6 on both sides and does warn.
    QTest::newRow("a tannic wine on a dish just under the bitter threshold has none")
        << wine({{5, 9}}) << food({{4, 5}}) << "Avvertenze: nessuna";
    QTest::newRow("a tannic wine on a bitter dish has one")
        << wine({{5, 6}}) << food({{4, 6}}) << "Avvertenze:\n" + tannin;
    QTest::newRow("an acidic wine on an acid dish has one")
        << wine({{2, 7}}) << food({{5, 7}}) << "Avvertenze:\n" + acid;
    // The tannin line comes first, with one line break between the two and none at the end; the
    // whole text is compared.
    QTest::newRow("both stand one a line")
        << wine({{2, 8}, {5, 7}}) << food({{4, 7}, {5, 8}}) << "Avvertenze:\n" + tannin + "\n" + acid;
}
// clang-format on

void TestWindowTexts::warningsStandOneALine()
{
    QFETCH(QStringList, wineScores);
    QFETCH(QStringList, foodScores);
    QFETCH(QString, text);

    // As above, the window is open before the scores arrive, so the warnings have to be brought up
    // to date.
    EvaluationWindow *window = openEvaluation();
    QVERIFY(window);
    fill(wineScores, foodScores);
    const auto *warnings = window->findChild<QLabel *>(QStringLiteral("warnings"));
    QVERIFY(warnings);
    QCOMPARE(warnings->text(), text);
}

// clang-format off
void TestWindowTexts::profilesGoByTheirColorsNamesAndColors_data()
{
    // The names are written out in the table rather than derived from the colors, so a wrong name
    // in the program cannot confirm itself.
    QTest::addColumn<CardColor>("wineColor");
    QTest::addColumn<CardColor>("foodColor");
    QTest::addColumn<QString>("wineName");
    QTest::addColumn<QString>("foodName");

    // Black is the first color of the list.
    QTest::newRow("a black wine is named Black") << nettarin::CardColor::black << nettarin::CardColor::olive << "Black" << "Olive";
    QTest::newRow("a black dish is named Black") << nettarin::CardColor::purple << nettarin::CardColor::black << "Purple" << "Black";
    QTest::newRow("a maroon wine over a navy dish") << nettarin::CardColor::maroon << nettarin::CardColor::navy << "Maroon" << "Navy";
}
// clang-format on

void TestWindowTexts::profilesGoByTheirColorsNamesAndColors()
{
    QFETCH(CardColor, wineColor);
    QFETCH(CardColor, foodColor);
    QFETCH(QString, wineName);
    QFETCH(QString, foodName);

    EvaluationWindow *window = openEvaluation();
    QVERIFY(window);
    // The colors change while the evaluation is open, so its copy must use the new ones and not
    // those it was opened with.
    m_form->winePanel()->colorCombo()->setColor(wineColor);
    m_form->foodPanel()->colorCombo()->setColor(foodColor);

    // The legend under a copied, saved or printed chart: each profile in its
    // own color, named by it.
    const QList<nettarin::chart::LegendEntry> legend = m_form->chartContent().legend;
    // A wrong size ends the test here, before the entries are read by index.
    QCOMPARE(legend.size(), 2);
    QCOMPARE(legend[0].name, wineName);
    QCOMPARE(legend[0].color, wineColor);
    QCOMPARE(legend[1].name, foodName);
    QCOMPARE(legend[1].color, foodColor);

    // The evaluation's copy names them the same way.
    QCOMPARE(window->reportText().section(QLatin1Char('\n'), 0, 1),
             QStringLiteral("Vino: %1\nCibo: %2").arg(wineName, foodName));
}

// This makes the main() that creates the application and runs the slots. The moc output is
// included below it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestWindowTexts)
#include "tst_windowtexts.moc"
