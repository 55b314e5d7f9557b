// Cards opened without the card buttons: named on the command line or
// dragged onto the window.

#include "app/commandline.h"
#include "app/widgets/scorefield.h"
#include "app/windows/classwindow.h"
#include "app/windows/mainwindow.h"
#include "app/windows/profilepanel.h"
#include "tests/app/support/samplecards.h"
#include "tests/app/support/scripteddialogs.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using nettarin::ProfileKind;
using nettarin::app::CommandLine;
using nettarin::app::MainWindow;
using nettarin::testing::Dish;
using nettarin::testing::firstScores;
using nettarin::testing::WineA;
using nettarin::testing::WineB;

// Checks two stages of opening cards: how the arguments are parsed, and what the main window does
// with the resulting paths. The parsing tests hand a list of arguments to parseCommandLine and
// compare the returned fields, while the window tests give paths, drags or drops to a real
// MainWindow and read the outcome from its panels, its class window, its redraw count and the
// recorded dialogs. The card files are written once and shared by the whole run. The window and
// the dialog record are made anew for each test function and each data row, so nothing loaded by
// one row reaches the next.
class TestOpenCards : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once for each
    // row that slot adds; the pairing is by name alone, so both must be renamed together.
    void commandLine_data();
    void commandLine();
    void commandLineReference_data();
    void commandLineReference();
    void commandLineCollect_data();
    void commandLineCollect();
    void openCards_data();
    void openCards();
    void openCardsRedrawsOncePerLoadedCard();
    void dragIsAcceptedOnlyForCards_data();
    void dragIsAcceptedOnlyForCards();
    void dropOfTwoWinesOpensAClassAndLoadsTheDish();
    void dropOnScoreFieldLoadsTheCard();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Sends a drag entering `target` with these files; true when accepted.
    bool dragEnters(QWidget *target, const QStringList &names);
    void drop(QWidget *target, const QStringList &names);

    QTemporaryDir m_dir;
    // Declared before m_window, because members are destroyed in reverse order and the window
    // reports into this object.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

void TestOpenCards::initTestCase()
{
    // A failure in initTestCase keeps Qt Test from running the test functions, which would
    // otherwise all fail for want of their files.
    QVERIFY(m_dir.isValid());
    // The names matter as much as the contents: B.VVV covers the upper-case extension, broken.vvv
    // has a word where a number belongs, and notes.txt is no card. The name none.aaa, used in
    // openCards_data, must stay out of this list, since its rows need a missing file.
    QVERIFY(nettarin::testing::writeFiles(m_dir.path(),
                                          {{"a.vvv", WineA},
                                           {"B.VVV", WineB},
                                           {"dish.aaa", Dish},
                                           {"broken.vvv", "7\r\nseven\r\n"},
                                           {"notes.txt", "hello\r\n"}}));
}

void TestOpenCards::init()
{
    // Assigned in place before the window is built, so the window gets the same object with the
    // errors of the previous row gone.
    m_dialogs = ScriptedDialogs();
    m_window = std::make_unique<MainWindow>(m_dialogs);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestOpenCards::cleanup()
{
    // Destroys the window before the next init. Otherwise init would replace the dialogs under a
    // living window, and make_unique would build the second window while the first still existed.
    m_window.reset();
}

// clang-format off
void TestOpenCards::commandLine_data()
{
    // Column names and types must match the QFETCH lines of the test. The action is stored as an
    // int, which needs no metatype declaration for the enum.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("cards");

    const int open = int(CommandLine::Action::OpenWindow);
    QTest::newRow("none") << QStringList{} << open << QStringList{};
    QTest::newRow("cards in order") << QStringList{"b.aaa", "a.vvv", "c.VVV"} << open
                                    << QStringList{"b.aaa", "a.vvv", "c.VVV"};
    // The card before --help does not matter here: the cards column is compared only when the
    // action is OpenWindow.
    QTest::newRow("help") << QStringList{"a.vvv", "--help"} << int(CommandLine::Action::PrintHelp) << QStringList{};
    QTest::newRow("short help") << QStringList{"-h"} << int(CommandLine::Action::PrintHelp) << QStringList{};
    QTest::newRow("version") << QStringList{"--version"} << int(CommandLine::Action::PrintVersion) << QStringList{};
    QTest::newRow("unknown option") << QStringList{"--wine"} << int(CommandLine::Action::UsageError) << QStringList{};
    // The first "--" ends the options and is itself dropped, so both "-x.vvv" and the later
    // "--help" come out as card names.
    QTest::newRow("dash card after --") << QStringList{"--", "-x.vvv", "--help"} << open
                                        << QStringList{"-x.vvv", "--help"};
    QTest::newRow("lone dash is a name") << QStringList{"-"} << open << QStringList{"-"};
}
// clang-format on

void TestOpenCards::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QStringList, cards);
    // The program name goes first, as in the application's own argument list; the expected cards
    // show that it must not be taken for a card.
    const CommandLine line = nettarin::app::parseCommandLine(QStringList{"nettarin"} + arguments);
    QCOMPARE(int(line.action), action);
    if (line.action == CommandLine::Action::OpenWindow)
        QCOMPARE(line.cards, cards);
    // Ties the message to the action in both directions: "--wine" must give a non-empty message,
    // while "--help" or a plain card must leave it empty.
    QCOMPARE(line.usageError.isEmpty(), line.action != CommandLine::Action::UsageError);
}

// clang-format off
void TestOpenCards::commandLineReference_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reference"); // "error" for a usage error
    QTest::addColumn<QStringList>("cards");

    QTest::newRow("a reference before the cards") << QStringList{"--reference", "rif.vvv", "a.vvv", "b.vvv"}
                                                  << "rif.vvv" << QStringList{"a.vvv", "b.vvv"};
    QTest::newRow("a reference after the cards") << QStringList{"a.vvv", "--reference", "rif.vvv"} << "rif.vvv"
                                                 << QStringList{"a.vvv"};
    QTest::newRow("a reference joined by =") << QStringList{"--reference=rif.vvv", "a.vvv"} << "rif.vvv"
                                             << QStringList{"a.vvv"};
    // The argument after --reference is its value whatever it starts with, so "-r.vvv" is not
    // reported as an unknown option.
    QTest::newRow("a reference that starts with a dash") << QStringList{"--reference", "-r.vvv"} << "-r.vvv"
                                                          << QStringList{};
    QTest::newRow("a reference without its card") << QStringList{"a.vvv", "--reference"} << "error"
                                                  << QStringList{};
    // No reference is expected here; a null QString compares equal to an empty one, so either
    // passes.
    QTest::newRow("--reference after -- is a card") << QStringList{"--", "--reference", "a.vvv"} << QString()
                                                    << QStringList{"--reference", "a.vvv"};
}
// clang-format on

void TestOpenCards::commandLineReference()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reference);
    QFETCH(QStringList, cards);
    const CommandLine line = nettarin::app::parseCommandLine(QStringList{"nettarin"} + arguments);
    // "error" is a marker in the data, not a card name. Those rows check the message and return,
    // as their cards column has no meaning.
    if (reference == QLatin1String("error")) {
        QCOMPARE(line.action, CommandLine::Action::UsageError);
        QCOMPARE(line.usageError, QStringLiteral("option '--reference' needs a card"));
        return;
    }
    QCOMPARE(line.action, CommandLine::Action::OpenWindow);
    QCOMPARE(line.reference, reference);
    QCOMPARE(line.cards, cards);
}

// clang-format off
void TestOpenCards::commandLineCollect_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The collection as "folder|kind|title|bind|port|reference", "-" for an
    // option not given; or the usage error.
    QTest::addColumn<QString>("outcome");

    // Only kind, title and port show "-" when not given. The address and the reference are plain
    // strings and stay empty, hence the empty fourth and sixth fields.
    QTest::newRow("a folder alone") << QStringList{"--collect", "classe"} << "classe|-|-||-|";
    // Port 0 must come out as "0" and not "-": it is a given value, distinct from an absent port.
    QTest::newRow("every option, in any order, joined or not")
        << QStringList{"--port=0", "--title", "Barolo – lezione 5", "--collect=classe", "--kind", "food",
                       "--bind", "127.0.0.1", "--reference", "rif.aaa"}
        << "classe|food|Barolo – lezione 5|127.0.0.1|0|rif.aaa";
    // 65535 is the highest port accepted; the row with 65536 covers the first one refused.
    QTest::newRow("an IPv6 address and the last port") << QStringList{"--collect", "c", "--bind", "::1", "--port",
                                                                      "65535"}
                                                       << "c|-|-|::1|65535|";
    // The third field is empty rather than "-", which tells a title given as empty from a title
    // not given.
    QTest::newRow("an empty title is a title") << QStringList{"--collect", "c", "--title", ""} << "c|-|||-|";
    QTest::newRow("a folder that starts with a dash") << QStringList{"--collect", "-c"} << "-c|-|-||-|";
    QTest::newRow("a card beside the folder")
        << QStringList{"--collect", "classe", "anna.vvv"}
        << "--collect takes one folder; 'anna.vvv' is one more argument";
    QTest::newRow("the folder missing") << QStringList{"--collect"} << "option '--collect' needs a folder";
    // An empty value after "=" is refused with the same message as a missing one, unlike the empty
    // title above.
    QTest::newRow("an empty folder") << QStringList{"--collect="} << "option '--collect' needs a folder";
    QTest::newRow("a kind that is neither") << QStringList{"--collect", "c", "--kind", "vino"}
                                            << "--kind is wine or food, not 'vino'";
    QTest::newRow("an address that is a name") << QStringList{"--collect", "c", "--bind", "localhost"}
                                               << "--bind needs an IP address, not 'localhost'";
    QTest::newRow("a port past the last") << QStringList{"--collect", "c", "--port", "65536"}
                                          << "--port needs a number from 0 to 65535, not '65536'";
    // "+80" would read as a number within the range, so this row pins that only the bare digits
    // are accepted.
    QTest::newRow("a port with a sign") << QStringList{"--collect", "c", "--port", "+80"}
                                        << "--port needs a number from 0 to 65535, not '+80'";
    QTest::newRow("a port without its number") << QStringList{"--collect", "c", "--port"}
                                               << "option '--port' needs a number";
    // The option is refused even though a card to open is also given; it is not silently ignored.
    QTest::newRow("a collection's option without --collect") << QStringList{"--title", "t", "a.vvv"}
                                                             << "option '--title' needs --collect";
    QTest::newRow("--collect after -- is a card") << QStringList{"--", "--collect", "c"} << "cards";
}
// clang-format on

void TestOpenCards::commandLineCollect()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, outcome);
    const CommandLine line = nettarin::app::parseCommandLine(QStringList{"nettarin"} + arguments);
    // The "|" tells a collection from the other outcomes, so no expected error message may contain
    // that character.
    if (!outcome.contains(QLatin1Char('|'))) {
        if (outcome == QLatin1String("cards")) {
            QCOMPARE(line.action, CommandLine::Action::OpenWindow);
            QCOMPARE(line.collect.has_value(), false);
            // The extra parentheses keep the preprocessor from splitting the braced list at its
            // comma into further macro arguments.
            QCOMPARE(line.cards, (QStringList{"--collect", "c"}));
            return;
        }
        QCOMPARE(line.action, CommandLine::Action::UsageError);
        QCOMPARE(line.usageError, outcome);
        return;
    }
    QCOMPARE(line.action, CommandLine::Action::OpenWindow);
    QCOMPARE(line.usageError, QString());
    QCOMPARE(line.cards, QStringList());
    QCOMPARE(line.collect.has_value(), true);
    const nettarin::app::CollectCommand &collect = *line.collect;
    // Three cases are folded into one word: no kind gives "-", Wine gives "wine", and any other
    // kind gives "food".
    const QString kind = !collect.kind       ? QStringLiteral("-")
        : *collect.kind == ProfileKind::Wine ? QStringLiteral("wine")
                                             : QStringLiteral("food");
    // The order must match the format described in commandLineCollect_data. For "--collect c
    // --port 65535 --bind ::1" the parts join to "c|-|-|::1|65535|".
    const QStringList parts{collect.folder,
                            kind,
                            collect.title.value_or(QStringLiteral("-")),
                            collect.bind,
                            collect.port ? QString::number(*collect.port) : QStringLiteral("-"),
                            line.reference};
    QCOMPARE(parts.join(QLatin1Char('|')), outcome);
}

// clang-format off
void TestOpenCards::openCards_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("wine");
    QTest::addColumn<QString>("food");
    QTest::addColumn<int>("errors");

    const QString startWine = QStringLiteral("0 0 0");
    const QString startFood = QStringLiteral("0 0 0");
    QTest::newRow("one wine") << QStringList{"a.vvv"} << "7 8 2" << startFood << 0;
    // The dish comes first and still lands in the food panel, so the extension and not the
    // position decides where a card goes.
    QTest::newRow("wine and dish") << QStringList{"dish.aaa", "a.vvv"} << "7 8 2"
                                   << "6 7 5" << 0;
    QTest::newRow("upper-case extension") << QStringList{"B.VVV"} << "1 2 3" << startFood << 0;
    // With two wines the wine panel keeps its start scores;
    // dropOfTwoWinesOpensAClassAndLoadsTheDish checks the class window itself.
    QTest::newRow("two wines open as a class, the dish loads") << QStringList{"a.vvv", "dish.aaa", "B.VVV"}
                                                               << startWine << "6 7 5" << 0;
    QTest::newRow("broken card changes nothing") << QStringList{"broken.vvv"} << startWine << startFood << 1;
    QTest::newRow("two wines of which one is broken: the other loads, the broken one is reported")
        << QStringList{"a.vvv", "broken.vvv"} << "7 8 2" << startFood << 1;
    QTest::newRow("broken dish beside a wine keeps the wine") << QStringList{"a.vvv", "none.aaa"} << "7 8 2"
                                                              << startFood << 1;
    QTest::newRow("missing card") << QStringList{"none.aaa"} << startWine << startFood << 1;
    // The text file costs one error but does not stop the dish beside it from loading.
    QTest::newRow("other extension") << QStringList{"notes.txt", "dish.aaa"} << startWine << "6 7 5" << 1;
}
// clang-format on

void TestOpenCards::openCards()
{
    QFETCH(QStringList, names);
    QFETCH(QString, wine);
    QFETCH(QString, food);
    QFETCH(int, errors);
    QStringList paths;
    for (const QString &name : names)
        paths.append(path(name));
    // The start-up profile is read off the window itself.
    const QString startWine = firstScores(m_window->winePanel()->profile());
    const QString startFood = firstScores(m_window->foodPanel()->profile());
    // The rows write the start scores as "0 0 0" to mean "unchanged". Checking this first keeps a
    // different start-up profile from being mistaken for a loading fault.
    QCOMPARE(startWine, QStringLiteral("0 0 0"));
    QCOMPARE(startFood, QStringLiteral("0 0 0"));

    m_window->openCards(paths);

    QCOMPARE(firstScores(m_window->winePanel()->profile()), wine);
    QCOMPARE(firstScores(m_window->foodPanel()->profile()), food);
    QCOMPARE(m_dialogs.errors.size(), errors);
    QCOMPARE(m_dialogs.openRequests.size(), 0);
    // value(0) yields an empty string for an empty list, where indexing would be out of range.
    if (names.contains(QStringLiteral("notes.txt")))
        QVERIFY2(m_dialogs.errors.value(0).contains(path(QStringLiteral("notes.txt"))),
                 qPrintable(m_dialogs.errors.value(0)));
}

void TestOpenCards::openCardsRedrawsOncePerLoadedCard()
{
    // As from the card button: each field set and the color, each redrawn.
    const int before = m_window->redrawCount();
    m_window->openCards({path(QStringLiteral("a.vvv"))});
    const int afterWine = m_window->redrawCount();
    // Only a rise is required, not an exact number, so the test holds if a card gains or loses
    // fields.
    QCOMPARE_GT(afterWine, before);
    m_window->openCards({path(QStringLiteral("broken.vvv"))});
    // A card that fails to load must not cause even one redraw, so the count stays exactly where
    // the good card left it.
    QCOMPARE(m_window->redrawCount(), afterWine);
}

bool TestOpenCards::dragEnters(QWidget *target, const QStringList &names)
{
    QMimeData data;
    QList<QUrl> urls;
    // A name with a colon is taken as a complete URL, which lets a row drag a remote card; other
    // names become local files in the temporary directory.
    for (const QString &name : names)
        urls.append(name.contains(QLatin1Char(':')) ? QUrl(name) : QUrl::fromLocalFile(path(name)));
    data.setUrls(urls);
    // The text gives an edit field something it could accept by itself, so a refusal over a score
    // field shows that the window's rule came first.
    data.setText(QStringLiteral("dragged"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once and passes through the event filters of the target, so the events
    // and data on the stack live long enough.
    QCoreApplication::sendEvent(target, &enter);
    return enter.isAccepted();
}

void TestOpenCards::drop(QWidget *target, const QStringList &names)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &name : names)
        urls.append(QUrl::fromLocalFile(path(name)));
    data.setUrls(urls);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Without a drag under way the application delivers no drop; the event
    // goes where the application would take it: the window's own handler,
    // or the window's filter on one of its fields.
    QObject *window = m_window.get();
    // Called through a QObject pointer because event and eventFilter are public there, while
    // QWidget makes event protected.
    if (target == m_window.get())
        window->event(&event);
    else
        window->eventFilter(target, &event);
    // On failure this returns from drop only; the calling test is marked as failed but carries on.
    QVERIFY(event.isAccepted());
}

// clang-format off
void TestOpenCards::dragIsAcceptedOnlyForCards_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("wine") << QStringList{"a.vvv"} << true;
    QTest::newRow("upper-case wine and dish") << QStringList{"B.VVV", "dish.aaa"} << true;
    QTest::newRow("text file") << QStringList{"notes.txt"} << false;
    // One file that is no card refuses the whole drag, whereas openCards, given such a mix,
    // reports that file and loads the rest.
    QTest::newRow("card with a text file") << QStringList{"a.vvv", "notes.txt"} << false;
    // The extension is right but the URL is not a local file, so it must be refused.
    QTest::newRow("remote card") << QStringList{"https://example.com/a.vvv"} << false;
}
// clang-format on

void TestOpenCards::dragIsAcceptedOnlyForCards()
{
    QFETCH(QStringList, names);
    QFETCH(bool, accepted);
    QCOMPARE(dragEnters(m_window.get(), names), accepted);
    // Over a score field, which would otherwise take the names as text.
    QCOMPARE(dragEnters(m_window->winePanel()->field(1), names), accepted);
}

void TestOpenCards::dropOfTwoWinesOpensAClassAndLoadsTheDish()
{
    drop(m_window.get(), {"a.vvv", "dish.aaa", "B.VVV"});
    QCOMPARE(firstScores(m_window->winePanel()->profile()), QStringLiteral("0 0 0"));
    // Must come before the lines below, which dereference the class window.
    QVERIFY(m_window->classWindow());
    QCOMPARE(m_window->classWindow()->isVisible(), true);
    // The class lists the wines in the order they were dropped, with the dish between them left
    // out.
    QCOMPARE(m_window->classWindow()->shownClass()->cards, (QStringList{path("a.vvv"), path("B.VVV")}));
    QCOMPARE(firstScores(m_window->foodPanel()->profile()), QStringLiteral("6 7 5"));
    QCOMPARE(m_dialogs.errors, QStringList{});
}

void TestOpenCards::dropOnScoreFieldLoadsTheCard()
{
    // The wine card is dropped on a food field on purpose: it must load into the wine panel and
    // leave the food scores at their start, as the panel under the pointer has no say.
    QWidget *field = m_window->foodPanel()->field(2);
    drop(field, {"a.vvv"});
    QCOMPARE(firstScores(m_window->winePanel()->profile()), QStringLiteral("7 8 2"));
    QCOMPARE(firstScores(m_window->foodPanel()->profile()), QStringLiteral("0 0 0"));
}

// Supplies main with the application object the widgets need. The moc include after it is required
// because the Q_OBJECT class is declared in a source file rather than a header.
QTEST_MAIN(TestOpenCards)
#include "tst_opencards.moc"
