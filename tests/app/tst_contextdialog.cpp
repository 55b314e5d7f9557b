// The dialog that edits a class's tasting context: each field shows the
// text it is given under the collection dialog's caption, a screen reader
// names it by that caption, "OK" gives back what was typed, trimmed, and
// "Annulla" leaves the dialog's answer to the caller.

#include "app/dialogs/contextdialog.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using nettarin::TastingContext;
using nettarin::app::ContextDialog;

class TestContextDialog : public QObject
{
    Q_OBJECT

private slots:
    void eachFieldShowsItsTextUnderItsCaption_data();
    void eachFieldShowsItsTextUnderItsCaption();
    void okGivesBackWhatWasTypedTrimmed();
};

void TestContextDialog::eachFieldShowsItsTextUnderItsCaption_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");

    QTest::newRow("the title") << "titleEdit"
                               << "Titolo"
                               << "Lezione 5";
    QTest::newRow("the wine") << "wineEdit"
                              << "Vino"
                              << "Barolo 2019";
    QTest::newRow("what it was tasted with") << "dishEdit"
                                             << "Abbinato a"
                                             << "Brasato";
    QTest::newRow("the date") << "dateEdit"
                              << "Data della degustazione"
                              << "12/03/2026";
    QTest::newRow("the course") << "courseEdit"
                                << "Corso"
                                << "Primo livello";
    QTest::newRow("the teacher") << "teacherEdit"
                                 << "Docente"
                                 << "anna";
}

void TestContextDialog::eachFieldShowsItsTextUnderItsCaption()
{
    QFETCH(QString, edit);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    ContextDialog dialog(TastingContext{QStringLiteral("Lezione 5"), QStringLiteral("Barolo 2019"),
                                        QStringLiteral("Brasato"), QStringLiteral("12/03/2026"),
                                        QStringLiteral("Primo livello"), QStringLiteral("anna")});
    auto *field = dialog.findChild<QLineEdit *>(edit);
    QVERIFY(field);
    QCOMPARE(field->text(), text);
    QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name), caption);
    QString label;
    for (const QLabel *each : dialog.findChildren<QLabel *>()) {
        if (each->buddy() == field)
            label = each->text().remove(QLatin1Char('&'));
    }
    QCOMPARE(label, caption);
}

void TestContextDialog::okGivesBackWhatWasTypedTrimmed()
{
    ContextDialog dialog(TastingContext{});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(dialog.findChild<QLineEdit *>("wineEdit"), QStringLiteral("  Barolo 2019 "));
    QTest::keyClicks(dialog.findChild<QLineEdit *>("teacherEdit"), QStringLiteral("marco"));
    dialog.findChild<QPushButton *>("okButton")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const TastingContext typed = dialog.context();
    const QStringList texts{typed.title, typed.wine, typed.dish, typed.date, typed.course, typed.teacher};
    QCOMPARE(texts.join('|'), QStringLiteral("|Barolo 2019||||marco"));
}

QTEST_MAIN(TestContextDialog)
#include "tst_contextdialog.moc"
