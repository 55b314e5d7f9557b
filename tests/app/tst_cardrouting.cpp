// Where cards opened together go: which make the class, which side loads
// which card, and which fail, before any file is read.

#include "app/dialogs/cardfiles.h"
#include "app/windows/cardrouting.h"

#include <QTest>

using nettarin::ProfileKind;
using nettarin::app::CardRouting;
using nettarin::app::routeCards;

namespace {

// "wine: a.vvv, dish: x.aaa", or "" when no side loads.
QString loadsText(const CardRouting &routing)
{
    QStringList loads;
    for (const auto &[kind, path] : routing.loads)
        loads.append((kind == ProfileKind::Wine ? QStringLiteral("wine: ") : QStringLiteral("dish: ")) + path);
    return loads.join(QStringLiteral(", "));
}

QString classText(const CardRouting &routing)
{
    if (!routing.classKind)
        return QStringLiteral("none");
    return (*routing.classKind == ProfileKind::Wine ? QStringLiteral("wines: ") : QStringLiteral("dishes: "))
        + routing.classCards.join(QLatin1Char(' '));
}

} // namespace

class TestCardRouting : public QObject
{
    Q_OBJECT

private slots:
    void routesCards_data();
    void routesCards();
    void failuresGoInTheOrderNamed();
    void classNeedsTwoReadableCards_data();
    void classNeedsTwoReadableCards();
    void chosenClassIsOfOneKind_data();
    void chosenClassIsOfOneKind();
};

// clang-format off
void TestCardRouting::routesCards_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("classCards");
    QTest::addColumn<QString>("loads");
    QTest::addColumn<QStringList>("failed");

    QTest::newRow("a card of each side loads into its side")
        << QStringList{"a.vvv", "x.aaa"} << "" << "none" << "wine: a.vvv, dish: x.aaa" << QStringList{};
    QTest::newRow("two wines are a class, the dish loads")
        << QStringList{"a.vvv", "x.aaa", "b.vvv"} << "" << "wines: a.vvv b.vvv" << "dish: x.aaa" << QStringList{};
    QTest::newRow("both sides repeated: the wines are the class, the last dish loads")
        << QStringList{"x.aaa", "a.vvv", "y.aaa", "b.vvv"} << "" << "wines: a.vvv b.vvv" << "dish: y.aaa"
        << QStringList{};
    QTest::newRow("both sides repeated: a dish reference makes the dishes the class")
        << QStringList{"x.aaa", "a.vvv", "y.aaa", "b.vvv"} << "rif.aaa" << "dishes: x.aaa y.aaa" << "wine: b.vvv"
        << QStringList{};
    QTest::newRow("one card with a reference is a correction")
        << QStringList{"A.VVV", "x.aaa"} << "rif.vvv" << "wines: A.VVV" << "dish: x.aaa" << QStringList{};
    QTest::newRow("a reference without a card of its kind opens its class empty")
        << QStringList{"x.aaa"} << "rif.vvv" << "wines: " << "dish: x.aaa" << QStringList{};
    QTest::newRow("repeated wines stay the class beside a dish reference")
        << QStringList{"a.vvv", "b.vvv", "x.aaa"} << "rif.aaa" << "wines: a.vvv b.vvv" << "dish: x.aaa"
        << QStringList{};
    QTest::newRow("names that are no card fail, the rest opens")
        << QStringList{"note.txt", "a.vvv", "b.vvv", "scheda"} << "" << "wines: a.vvv b.vvv" << ""
        << QStringList{"note.txt", "scheda"};
    QTest::newRow("a reference that is no card fails and opens no class")
        << QStringList{"a.vvv", "b.vvv"} << "rif.txt" << "none" << "wine: b.vvv" << QStringList{"rif.txt"};
}
// clang-format on

void TestCardRouting::routesCards()
{
    QFETCH(QStringList, paths);
    QFETCH(QString, reference);
    QFETCH(QString, classCards);
    QFETCH(QString, loads);
    QFETCH(QStringList, failed);

    const CardRouting routing = routeCards(paths, reference);
    QCOMPARE(classText(routing), classCards);
    QCOMPARE(loadsText(routing), loads);
    QStringList failures;
    for (const nettarin::app::CardFailure &failure : routing.failures) {
        failures.append(failure.path);
        QCOMPARE(failure.message, nettarin::app::notACardMessage(failure.path));
        QCOMPARE(failure.reason, QString::fromUtf8("non è una scheda vino (.vvv) né alimenti (.aaa)."));
    }
    QCOMPARE(failures, failed);
}

void TestCardRouting::failuresGoInTheOrderNamed()
{
    QList<nettarin::app::CardFailure> failures{{"b.vvv", "", ""}, {"rif.txt", "", ""}, {"a.vvv", "", ""}};
    nettarin::app::sortFailures(failures, {"a.vvv", "note.txt", "b.vvv"});
    QStringList order;
    for (const nettarin::app::CardFailure &failure : failures)
        order.append(failure.path);
    // The reference, not among the cards named, comes first.
    QCOMPARE(order, (QStringList{"rif.txt", "a.vvv", "b.vvv"}));
}

// clang-format off
void TestCardRouting::classNeedsTwoReadableCards_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("classCards");
    QTest::addColumn<QString>("loads");
    QTest::addColumn<QStringList>("failed");
    QTest::addColumn<QStringList>("read"); // the cards looked at, in order

    // The cards named "rotta" cannot be read.
    QTest::newRow("two good wines stay the class") << QStringList{"a.vvv", "b.vvv", "c.vvv"} << ""
        << "wines: a.vvv b.vvv c.vvv" << "" << QStringList{} << QStringList{"a.vvv", "b.vvv"};
    QTest::newRow("a wine and a broken one: the wine loads, the broken one fails")
        << QStringList{"rotta1.vvv", "b.vvv"} << "" << "none" << "wine: b.vvv" << QStringList{"rotta1.vvv"}
        << QStringList{"rotta1.vvv", "b.vvv"};
    QTest::newRow("a dish and a broken one beside a wine: both sides load, the wine's first")
        << QStringList{"x.aaa", "a.vvv", "rotta.aaa"} << "" << "none" << "wine: a.vvv, dish: x.aaa"
        << QStringList{"rotta.aaa"} << QStringList{"x.aaa", "rotta.aaa"};
    QTest::newRow("two wines among broken ones stay the class with them")
        << QStringList{"rotta1.vvv", "a.vvv", "rotta2.vvv", "b.vvv", "rotta3.vvv"} << ""
        << "wines: rotta1.vvv a.vvv rotta2.vvv b.vvv rotta3.vvv" << "" << QStringList{}
        << QStringList{"rotta1.vvv", "a.vvv", "rotta2.vvv", "b.vvv"};
    QTest::newRow("no wine to read: nothing loads, each fails")
        << QStringList{"rotta1.vvv", "rotta2.vvv"} << "" << "none" << "" << QStringList{"rotta1.vvv", "rotta2.vvv"}
        << QStringList{"rotta1.vvv", "rotta2.vvv"};
    QTest::newRow("with a reference one card is a correction: nothing read")
        << QStringList{"rotta1.vvv", "b.vvv"} << "rif.vvv" << "wines: rotta1.vvv b.vvv" << "" << QStringList{}
        << QStringList{};
}
// clang-format on

void TestCardRouting::classNeedsTwoReadableCards()
{
    QFETCH(QStringList, paths);
    QFETCH(QString, reference);
    QFETCH(QString, classCards);
    QFETCH(QString, loads);
    QFETCH(QStringList, failed);
    QFETCH(QStringList, read);

    CardRouting routing = routeCards(paths, reference);
    QStringList looked;
    nettarin::app::keepClassOfReadableCards(routing, reference,
                                            [&looked](const QString &path) -> nettarin::Result<void> {
                                                looked.append(path);
                                                if (path.startsWith("rotta"))
                                                    return nettarin::Error(path + ": rotta.");
                                                return {};
                                            });
    QCOMPARE(classText(routing), classCards);
    QCOMPARE(loadsText(routing), loads);
    QStringList failures;
    for (const nettarin::app::CardFailure &failure : routing.failures) {
        failures.append(failure.path);
        QCOMPARE(failure.message, failure.path + ": rotta.");
    }
    QCOMPARE(failures, failed);
    QCOMPARE(looked, read);
}

void TestCardRouting::chosenClassIsOfOneKind_data()
{
    QTest::addColumn<QStringList>("cards");
    QTest::addColumn<QString>("outcome");

    const QString mixed = QString::fromUtf8("Una classe è fatta di schede di un solo tipo: tutte schede vino "
                                            "(.vvv) o tutte schede alimenti (.aaa).");
    QTest::newRow("wines") << QStringList{"a.vvv", "B.VVV"} << "wine";
    QTest::newRow("dishes") << QStringList{"x.aaa", "y.aaa"} << "dish";
    QTest::newRow("a dish among wines") << QStringList{"a.vvv", "x.aaa"} << mixed;
    QTest::newRow("a name that is no card") << QStringList{"a.vvv", "note.txt"} << mixed;
}

void TestCardRouting::chosenClassIsOfOneKind()
{
    QFETCH(QStringList, cards);
    QFETCH(QString, outcome);
    const nettarin::Result<ProfileKind> kind = nettarin::app::chosenClassKind(cards);
    const QString actual = !kind ? kind.error().message
                                 : (*kind == ProfileKind::Wine ? QStringLiteral("wine") : QStringLiteral("dish"));
    QCOMPARE(actual, outcome);
}

QTEST_GUILESS_MAIN(TestCardRouting)
#include "tst_cardrouting.moc"
