// What a screen reader reads on the main window: each control's role, name
// and description through Qt's accessibility interfaces, the actions of the
// controls that paint themselves, and the chart's description in words.

#include "app/widgets/chartview.h"
#include "app/widgets/colorcombo.h"
#include "app/widgets/diagonalspinbutton.h"
#include "app/widgets/scorefield.h"
#include "app/windows/evaluationwindow.h"
#include "app/windows/mainwindow.h"
#include "app/windows/profilepanel.h"
#include "model/pairing.h"
#include "tests/app/support/scripteddialogs.h"
#include "tests/app/support/windowtesting.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QTest>

#include <memory>

using nettarin::app::MainWindow;

namespace {

// A control by its object name; "V2 spin" names the spin button of field V2.
QWidget *controlNamed(const QWidget *window, const QString &name)
{
    const QStringList parts = name.split(u' ');
    auto *widget = window->findChild<QWidget *>(parts.constFirst());
    if (widget && parts.size() > 1)
        return qobject_cast<nettarin::app::ScoreField *>(widget)->spinButton();
    return widget;
}

QAccessibleInterface *accessibleOf(const QWidget *window, const QString &name)
{
    QWidget *widget = controlNamed(window, name);
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

} // namespace

class TestAccessibleNames : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controlIsNamed_data();
    void controlIsNamed();
    void actionDoesWhatAClickDoes_data();
    void actionDoesWhatAClickDoes();
    void colorEntriesReadTheirNames();
    void chartDescriptionTellsTheScores();
    void evaluationRowsReadAsATable();

private:
    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

void TestAccessibleNames::init()
{
    m_dialogs = ScriptedDialogs();
    m_window = std::make_unique<MainWindow>(m_dialogs);
    QVERIFY(nettarin::testing::showActive(m_window.get()));
}

void TestAccessibleNames::cleanup()
{
    m_window.reset();
}

// clang-format off
void TestAccessibleNames::controlIsNamed_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    const int button = QAccessible::PushButton;
    QTest::newRow("the wine load button is a button read by its action and key")
        << "SpeedButton1" << button << "Carica scheda vino" << "Carica scheda vino (Ctrl+O)";
    QTest::newRow("the wine save button is a button read by its action and key")
        << "SpeedButton2" << button << "Salva scheda vino" << "Salva scheda vino (Ctrl+S)";
    QTest::newRow("the food load button is a button read by its action and key")
        << "SpeedButton3" << button << "Carica scheda cibo" << "Carica scheda cibo (Ctrl+O)";
    QTest::newRow("the food save button is a button read by its action and key")
        << "SpeedButton4" << button << "Salva scheda cibo" << "Salva scheda cibo (Ctrl+Alt+S)";
    QTest::newRow("the wine clear button reads its caption")
        << "BitBtn1" << button << "Cancella scheda vino" << "Porta ogni punteggio del vino a 0";
    QTest::newRow("the food clear button reads its caption")
        << "BitBtn2" << button << "Cancella scheda cibo" << "Porta ogni punteggio del cibo a 0";
    QTest::newRow("a wine field reads its caption and side")
        << "V2" << int(QAccessible::EditableText) << "Acidità del vino" << "Punteggio da 0 a 10";
    QTest::newRow("a food field reads its caption as the panel shows it")
        << "A3" << int(QAccessible::EditableText) << "Sapidita del cibo" << "Punteggio da 0 a 10";
    QTest::newRow("the last food field reads its caption and side")
        << "A11" << int(QAccessible::EditableText) << "Pers. gusto/olfattiva del cibo" << "Punteggio da 0 a 10";
    QTest::newRow("a wine spin button is a spin button of its field")
        << "V2 spin" << int(QAccessible::SpinBox) << "Aumenta o diminuisci Acidità del vino"
        << "Aumenta o diminuisci di 1 il punteggio";
    QTest::newRow("a food spin button is a spin button of its field")
        << "A7 spin" << int(QAccessible::SpinBox) << "Aumenta o diminuisci Grassezza del cibo"
        << "Aumenta o diminuisci di 1 il punteggio";
    QTest::newRow("the wine color combo names its side")
        << "ColorComboBox1" << int(QAccessible::ComboBox) << "Colore del vino" << "";
    QTest::newRow("the food color combo names its side")
        << "ColorComboBox2" << int(QAccessible::ComboBox) << "Colore del cibo" << "";
    QTest::newRow("the evaluation link is a link")
        << "evaluationLink" << int(QAccessible::Link) << "valutazione" << "Apre la valutazione dell'abbinamento";
    QTest::newRow("the information link is a link")
        << "LMDSimpleLabel2" << int(QAccessible::Link) << "informazioni" << "Mostra le informazioni sul programma";
    QTest::newRow("the web address is a link")
        << "LMDSimpleLabel1" << int(QAccessible::Link) << "www.example.com" << "Apre il sito nel browser";
    QTest::newRow("the chart is a chart")
        << "Grafico" << int(QAccessible::Chart) << "Grafico di abbinamento"
        << "Vino Purple: Intens. olfattiva 0, Acidità 0, Effervescenza 0, Sapidità 0, Tannicità 0, Alcolicità 0, "
           "Dolcezza 0, Morbidezza 0, P.A.I. 0. Cibo Olive: Aromaticità 0, Speziatura 0, Sapidita 0, "
           "Tend. amarognola 0, Tendenza acida 0, Dolcezza 0, Grassezza 0, Tendenza dolce 0, Succulenza 0, "
           "Untuosità 0, Pers. gusto/olfattiva 0.";
    QTest::newRow("the wine panel is a group named for its side")
        << "GroupBox1" << int(QAccessible::Grouping) << "Vino" << "";
}
// clang-format on

void TestAccessibleNames::controlIsNamed()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QAccessibleInterface *accessible = accessibleOf(m_window.get(), control);
    QVERIFY(accessible);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
}

// clang-format off
void TestAccessibleNames::actionDoesWhatAClickDoes_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("fieldText");
    QTest::addColumn<bool>("evaluationOpen");

    QTest::newRow("increase on a spin button steps its field up")
        << "V2 spin" << QAccessibleActionInterface::increaseAction() << "V2" << "1" << false;
    QTest::newRow("decrease on a spin button steps its field down")
        << "A5 spin" << QAccessibleActionInterface::decreaseAction() << "A5" << "0" << false;
    QTest::newRow("press on the evaluation link opens the evaluation window")
        << "evaluationLink" << QAccessibleActionInterface::pressAction() << "V2" << "0" << true;
}
// clang-format on

void TestAccessibleNames::actionDoesWhatAClickDoes()
{
    QFETCH(QString, control);
    QFETCH(QString, action);
    QFETCH(QString, field);
    QFETCH(QString, fieldText);
    QFETCH(bool, evaluationOpen);
    m_window->findChild<QLineEdit *>(QStringLiteral("A5"))->setText(QStringLiteral("1"));
    QAccessibleInterface *accessible = accessibleOf(m_window.get(), control);
    QVERIFY(accessible);
    QAccessibleActionInterface *actions = accessible->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames().contains(action), true);
    actions->doAction(action);
    QCOMPARE(m_window->findChild<QLineEdit *>(field)->text(), fieldText);
    QCOMPARE(m_window->evaluationWindow() && m_window->evaluationWindow()->isVisible(), evaluationOpen);
}

void TestAccessibleNames::colorEntriesReadTheirNames()
{
    const nettarin::app::ColorCombo *combo = m_window->winePanel()->colorCombo();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(
        const_cast<nettarin::app::ColorCombo *>(combo));
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Value), combo->currentText());
    // The list of entries, with each color's name as the list shows it.
    QAccessibleInterface *list = accessible->child(0);
    QVERIFY(list);
    QStringList names;
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) {
        QAccessibleInterface *entry = list->child(i);
        QVERIFY(entry);
        names.append(entry->text(QAccessible::Name));
        shown.append(combo->itemText(i));
    }
    QCOMPARE(names, shown);
}

void TestAccessibleNames::chartDescriptionTellsTheScores()
{
    QAccessibleInterface *chart = QAccessible::queryAccessibleInterface(m_window->chartView());
    QVERIFY(chart);
    m_window->wineField(2)->setText(QStringLiteral("8"));
    m_window->foodField(7)->setText(QStringLiteral("3,5"));
    const QString description = chart->text(QAccessible::Description);
    QCOMPARE(description.section(QStringLiteral(", "), 1, 1), QStringLiteral("Acidità 8"));
    QCOMPARE(description.section(QStringLiteral(", "), 14, 14), QStringLiteral("Grassezza 3,5"));
    QCOMPARE(description.contains(QStringLiteral("Abbinamento:")), false);
    m_window->showEvaluation();
    QCOMPARE(chart->text(QAccessible::Description).section(QStringLiteral(". "), -1),
             QStringLiteral("Abbinamento: Profili incompleti."));
}

void TestAccessibleNames::evaluationRowsReadAsATable()
{
    nettarin::app::EvaluationWindow window;
    const nettarin::pairing::WineValues wine{7, 8, 2, 6, 0, 5, 1, 4, 7};
    const nettarin::pairing::FoodValues food{6, 7, 5, 4, 3, 2, 1, 0, 1, 2, 3};
    window.showVerdict(nettarin::pairing::evaluate(wine, food), QStringLiteral("anna"), QStringLiteral("bruno"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(
        window.findChild<QWidget *>(QStringLiteral("rowTable")));
    QVERIFY(accessible);
    QCOMPARE(int(accessible->role()), int(QAccessible::Table));
    QAccessibleTableInterface *table = accessible->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), nettarin::pairing::RowCount);
    QCOMPARE(table->columnCount(), 4);
    QStringList headings;
    for (int column = 0; column < table->columnCount(); ++column)
        headings.append(table->columnDescription(column));
    QCOMPARE(headings, (QStringList{"Sensazione", "Cibo", "Vino", "Giudizio"}));
    const auto labelText = [&window](const QString &name) {
        const auto *label = window.findChild<QLabel *>(name);
        return label ? label->text() : QStringLiteral("(none)");
    };
    for (int row = 0; row < table->rowCount(); ++row) {
        const QString key = nettarin::pairing::keyOf(nettarin::pairing::RowKey(row));
        QStringList read;
        for (int column = 0; column < table->columnCount(); ++column)
            read.append(table->cellAt(row, column)->text(QAccessible::Name));
        const QStringList shown{labelText(key + QStringLiteral("Caption")), read[1], read[2],
                                labelText(key + QStringLiteral("Verdict"))};
        QCOMPARE(read, shown);
        // The advice shown under a verdict is the verdict cell's description.
        const auto *advice = window.findChild<QLabel *>(key + QStringLiteral("Advice"));
        QAccessibleInterface *verdict = table->cellAt(row, 3);
        QCOMPARE(verdict->text(QAccessible::Description), advice->isVisibleTo(&window) ? advice->text() : QString());
        QCOMPARE(verdict->tableCellInterface()->rowIndex(), row);
        QCOMPARE(verdict->tableCellInterface()->columnHeaderCells().constFirst()->text(QAccessible::Name),
                 QStringLiteral("Giudizio"));
        QCOMPARE(accessible->indexOfChild(verdict), (row + 1) * 4 + 3);
    }
    // The structure row fails here: its advice is read.
    QCOMPARE(table->cellAt(1, 3)->text(QAccessible::Description).isEmpty(), false);
}

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
