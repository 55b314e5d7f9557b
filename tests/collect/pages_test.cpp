// The tasting room's pages as the server sends them: the student's form with
// its labels and field names, the answer to a form posted without scripts,
// the teacher's page, and what none of them may do (load anything from
// elsewhere, or let a title or a name become markup).

#include "collect/server/pages.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ostream>

using namespace nettarin;
using namespace nettarin::collect;

namespace {

constexpr char StudentAddressText[] = "http://127.0.0.1:8080/K7QP3M/";
// The last part is the key, which the teacher page's test looks for in the chart's address and
// counts in the whole page.
constexpr char TeacherAddressText[] = "http://127.0.0.1:8080/K7QP3M/docente/Zx9-_aB3kLmNoPqRsTuVwX";
// Passed in as the QR code's image and short enough to be compared whole once decoded from the
// page.
constexpr char QrSvgText[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 29 29\">"
                             "<path d=\"M4 4h7v7h-7z\"/></svg>";
// A title and a name written to break out of the markup.
constexpr char HostileTitleText[] = "Barolo <script>alert(\"x\")</script> & 'Nebbiolo'";
// The quote and ">" would close a value="..." attribute and its tag, and the rest would then add
// an image with a handler of its own.
constexpr char HostileNameText[] = "Marco \"><img src=x onerror=alert(1)> & 'Anna'";

// In the order of the fields v1 to v9; the form's labels are compared with these letter by letter.
QStringList wineCaptions()
{
    return {
        "Intens. olfattiva", "Acidità",  "Effervescenza", "Sapidità", "Tannicità",
        "Alcolicità",        "Dolcezza", "Morbidezza",    "P.A.I.",
    };
}
// Eleven captions, for v1 to v11. The list's size also tells the form tests how many fields to
// look for.
QStringList foodCaptions()
{
    return {
        "Aromaticità", "Speziatura",     "Sapidita",   "Tend. amarognola", "Tendenza acida",        "Dolcezza",
        "Grassezza",   "Tendenza dolce", "Succulenza", "Untuosità",        "Pers. gusto/olfattiva",
    };
}

// The code here must be the one inside StudentAddressText, since the teacher's page shows both and
// the tests expect them to agree.
PageContext context(ProfileKind kind, const QString &title = QString())
{
    return PageContext{kind, title, QStringLiteral("K7QP3M"), QString::fromUtf8(StudentAddressText)};
}

QString unescaped(QString html)
{
    // "&amp;" goes last, so that each text is decoded once. "&amp;lt;" must become "&lt;"; with
    // "&amp;" first it would go on to become "<", and text escaped twice would pass for text
    // escaped once.
    html.replace(QLatin1String("&lt;"), QLatin1String("<"));
    html.replace(QLatin1String("&gt;"), QLatin1String(">"));
    html.replace(QLatin1String("&quot;"), QLatin1String("\""));
    html.replace(QLatin1String("&#39;"), QLatin1String("'"));
    html.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return html;
}

// Every match's first captured text, in the page's order.
QStringList captured(const QString &html, const QString &pattern, int group = 1)
{
    QStringList found;
    // Matches don't overlap and come from left to right, so comparing the whole list checks number
    // and order along with the texts.
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(html);
    while (it.hasNext())
        found.append(it.next().captured(group));
    return found;
}

// An element's text with its tags taken out, found by the start of its tag.
QString elementText(const QString &html, const QString &tagStart, const QString &tag)
{
    const qsizetype start = html.indexOf(tagStart);
    // Keeps a missing element apart from an empty one: the tests that expect "" need the element
    // to be there, and a failure names the tag that wasn't found.
    if (start < 0)
        return QStringLiteral("(no %1)").arg(tagStart);
    // The content starts after the ">" of the opening tag, so `tagStart` may stop short of the
    // tag's other attributes.
    const qsizetype open = html.indexOf(QLatin1Char('>'), start) + 1;
    // The first closing tag of that name ends the element. One that holds another of its own kind,
    // a div in a div, would be cut there.
    const qsizetype close = html.indexOf(QStringLiteral("</") + tag + QLatin1Char('>'), open);
    QString inner = html.mid(open, close - open);
    // Tags go before the entities are decoded. An escaped "&lt;script&gt;" thus survives as text,
    // while a real script tag disappears and the comparison with the hostile title fails.
    inner.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return unescaped(inner);
}

// The attributes of each tag of this name: name -> value ("" for a bare one).
QList<QHash<QString, QString>> tags(const QString &html, const QString &tag)
{
    QList<QHash<QString, QString>> found;
    // A name, then perhaps a value in double quotes. For a bare attribute such as `required` the
    // second group is empty, so it's stored as "" and can be told from one that is absent.
    const QRegularExpression attribute(QStringLiteral("([a-zA-Z-]+)(?:=\"([^\"]*)\")?"));
    // The \b keeps "<form" from matching a longer tag name. The tag ends at the first ">", so
    // attribute values must have theirs escaped to be read whole.
    for (const QString &inside : captured(html, QStringLiteral("<") + tag + QStringLiteral("\\b([^>]*)>"))) {
        QHash<QString, QString> attributes;
        QRegularExpressionMatchIterator it = attribute.globalMatch(inside);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // Values are decoded, so tests compare them with the plain text that was typed.
            attributes.insert(m.captured(1), unescaped(m.captured(2)));
        }
        found.append(attributes);
    }
    return found;
}

QHash<QString, QString> inputWithId(const QString &html, const QString &id)
{
    // The first input with the id wins; with none the hash is empty, and value() then gives "" or
    // the caller's default.
    for (const QHash<QString, QString> &input : tags(html, QStringLiteral("input")))
        if (input.value(QStringLiteral("id")) == id)
            return input;
    return {};
}

QStringList fieldValues(const QString &html, int count)
{
    QStringList values;
    // Fields count from 1. "(none)" marks a missing input or one without a value attribute, which
    // differs from a field left blank.
    for (int i = 1; i <= count; ++i)
        values.append(inputWithId(html, QStringLiteral("v%1").arg(i)).value(QStringLiteral("value"), "(none)"));
    return values;
}

QStringList hiddenInputs(const QString &html)
{
    QStringList found;
    // Gives "name=value" in the page's order, for example "key=k3Y-_x".
    for (const QHash<QString, QString> &input : tags(html, QStringLiteral("input")))
        if (input.value(QStringLiteral("type")) == QLatin1String("hidden"))
            found.append(input.value(QStringLiteral("name")) + QLatin1Char('=') + input.value(QStringLiteral("value")));
    return found;
}

QString sha256Of(const QString &text)
{
    // Base64 of the digest of the UTF-8 bytes, the form a Content-Security-Policy expects after
    // "sha256-".
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toBase64());
}

FormOutcome sentOutcome(const QString &name, const QStringList &values)
{
    // The fields go by position: sent, no error text, the card's file name, the key, the name as
    // typed and the values. For "marco" the card is "marco.vvv".
    return FormOutcome{true, QString(), name + QStringLiteral(".vvv"), QStringLiteral("k3Y-_x"), name, values};
}

// ---------------------------------------------------------------- the form's fields

struct KindCase {
    const char *name;
    ProfileKind kind;
    QStringList captions;
};

// Without it GoogleTest would print the case as raw bytes when a test fails.
void PrintTo(const KindCase &c, std::ostream *os)
{
    *os << c.name;
}

class ScoreForm : public ::testing::TestWithParam<KindCase>
{ };

TEST_P(ScoreForm, LabelsEachInputWithTheWindowsCaptionInOrder)
{
    const QString html = QString::fromUtf8(studentPage(context(GetParam().kind)));
    // The name's label comes first, then the scores: "v1=Intens. olfattiva" is the first one for
    // wine.
    QStringList expected{QStringLiteral("nome=Nome e cognome")};
    for (int i = 0; i < GetParam().captions.size(); ++i)
        expected.append(QStringLiteral("v%1=").arg(i + 1) + GetParam().captions[i]);

    QStringList labels;
    // Needs two groups of the same match, the field and its caption, so captured() can't serve
    // here.
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("<label for=\"([^\"]*)\">([^<]*)</label>")).globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        labels.append(m.captured(1) + QLatin1Char('=') + unescaped(m.captured(2)));
    }
    // Whole lists are compared: a label missing, added or out of place fails as well as a wrong
    // word.
    EXPECT_EQ(labels, expected);
}

TEST_P(ScoreForm, TakesAWholeNumberFrom0To10PerFieldNamedV1ToVN)
{
    const QString html = QString::fromUtf8(studentPage(context(GetParam().kind)));
    // Each input is written out as one line of text, so that a failure shows every attribute that
    // differs at once.
    QStringList expected{QStringLiteral("nome name=name type=text required")};
    // The value of `required` is put right behind the word: nothing when the attribute is bare,
    // "required(none)" when it's absent.
    QStringList inputs{QStringLiteral("nome name=%1 type=%2 required%3")
                           .arg(inputWithId(html, "nome").value("name"), inputWithId(html, "nome").value("type"),
                                inputWithId(html, "nome").value("required", "(none)"))};
    for (int i = 1; i <= GetParam().captions.size(); ++i) {
        const QString id = QStringLiteral("v%1").arg(i);
        const QHash<QString, QString> input = inputWithId(html, id);
        // Ends in "value=" because a fresh form has the attribute, but empty; without the
        // attribute the line would end in "value=(none)".
        expected.append(id + QStringLiteral(" name=") + id
                        + QStringLiteral(" type=number inputmode=numeric min=0 max=10 step=1 required value="));
        inputs.append(id + QStringLiteral(" name=") + input.value("name") + QStringLiteral(" type=")
                      + input.value("type") + QStringLiteral(" inputmode=") + input.value("inputmode")
                      + QStringLiteral(" min=") + input.value("min") + QStringLiteral(" max=") + input.value("max")
                      + QStringLiteral(" step=") + input.value("step") + QStringLiteral(" required")
                      + input.value("required", "(none)") + QStringLiteral(" value=") + input.value("value", "(none)"));
    }
    EXPECT_EQ(inputs, expected);

    const QList<QHash<QString, QString>> forms = tags(html, QStringLiteral("form"));
    ASSERT_EQ(forms.size(), 1);
    // The action is relative. From the student's address, which ends in "/", it leads to
    // /K7QP3M/schede, so the page needs no address of its own in the form.
    EXPECT_EQ(forms[0].value("method") + QLatin1Char(' ') + forms[0].value("action"), QStringLiteral("post schede"));
    EXPECT_EQ(captured(html, QStringLiteral("<button[^>]*type=\"submit\"[^>]*>([^<]*)</button>")),
              QStringList{QStringLiteral("Invia")});
    // A form not sent yet carries no key; the hidden input comes with the answer to a card that
    // was taken.
    EXPECT_EQ(hiddenInputs(html), QStringList());
}

// Runs both tests for each kind. The last argument turns the case's name into the test's, as in
// Kinds/ScoreForm.
INSTANTIATE_TEST_SUITE_P(Kinds, ScoreForm,
                         ::testing::Values(KindCase{"wine", ProfileKind::Wine, wineCaptions()},
                                           KindCase{"food", ProfileKind::Food, foodCaptions()}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- every page

struct PageCase {
    const char *name;
    // A plain function pointer: the lambdas in the table convert to it only as long as they
    // capture nothing.
    QByteArray (*page)(const QString &title);
};

void PrintTo(const PageCase &c, std::ostream *os)
{
    *os << c.name;
}

// The pages the Pages tests run on, with the form's answer in both outcomes. A page added here
// gets all of those checks; one left out gets none.
const PageCase EveryPage[] = {
    {"studentWine", [](const QString &title) { return studentPage(context(ProfileKind::Wine, title)); }},
    {"studentFood", [](const QString &title) { return studentPage(context(ProfileKind::Food, title)); }},
    {"answerSent",
     [](const QString &title) {
         return formAnswerPage(context(ProfileKind::Wine, title),
                               sentOutcome(QStringLiteral("marco"), {"6", "7", "5", "3", "4", "8", "2", "6", "9"}));
     }},
    {"answerRefused",
     [](const QString &title) {
         // A refusal before any card was taken: no card name, no key, and neither name nor values
         // to fill in again.
         return formAnswerPage(context(ProfileKind::Food, title),
                               FormOutcome{false, QStringLiteral("Scrivi il nome."), {}, {}, {}, {}});
     }},
    {"teacher",
     [](const QString &title) {
         return teacherPage(context(ProfileKind::Wine, title), QString::fromUtf8(TeacherAddressText),
                            QByteArray(QrSvgText));
     }},
};

class Pages : public ::testing::TestWithParam<PageCase>
{ };

TEST_P(Pages, AreItalianUtf8)
{
    // The dash in the title isn't ASCII, so every page has at least one character that a wrong
    // encoding would spoil.
    const QByteArray bytes = GetParam().page(QStringLiteral("Barolo 2019 – lezione 5"));
    const QString html = QString::fromUtf8(bytes);
    // Decoding replaces invalid bytes with U+FFFD, so the bytes come back the same only if they
    // were valid UTF-8.
    EXPECT_EQ(html.toUtf8(), bytes);
    EXPECT_EQ(captured(html, QStringLiteral("<html lang=\"([^\"]*)\"")), QStringList{QStringLiteral("it")});
    EXPECT_EQ(captured(html, QStringLiteral("<meta charset=\"([^\"]*)\"")), QStringList{QStringLiteral("utf-8")});
    // The 15 characters are the length of the doctype: nothing may stand before it, or browsers
    // fall back to quirks mode.
    EXPECT_EQ(html.left(15), QStringLiteral("<!DOCTYPE html>"));
}

TEST_P(Pages, LoadNothingFromElsewhere)
{
    // The patterns look at the raw page, entities included, since that is what a browser would act
    // on.
    const QString html = QString::fromUtf8(GetParam().page(QStringLiteral("Barolo")));
    // The student's address is shown in letters, never loaded.
    EXPECT_EQ(captured(html, QStringLiteral("(?:src|href|action)=\"((?:[a-z]+:)?//[^\"]*)\"")), QStringList());
    // Each pattern has a group around the whole tag, so a failure prints the offending tag itself.
    EXPECT_EQ(captured(html, QStringLiteral("(<link[^>]*stylesheet[^>]*>)")), QStringList());
    // The "+" asks for at least one character after the tag's name: a script with a src is caught,
    // the page's own bare one isn't.
    EXPECT_EQ(captured(html, QStringLiteral("(<script[^>]+>)")), QStringList());
    // Styles can load things too, by an import or a url().
    EXPECT_EQ(captured(html, QStringLiteral("(@import|url\\()")), QStringList());
}

TEST_P(Pages, RunOnlyTheirOwnStyleAndScript)
{
    const QString html = QString::fromUtf8(GetParam().page(QStringLiteral("Barolo")));
    // [\s\S] also matches line ends, and the lazy "*?" stops at the first closing tag, so two
    // scripts would be counted as two.
    const QStringList scripts = captured(html, QStringLiteral("<script>([\\s\\S]*?)</script>"));
    const QStringList styles = captured(html, QStringLiteral("<style>([\\s\\S]*?)</style>"));
    ASSERT_EQ(scripts.size(), 1);
    ASSERT_EQ(styles.size(), 1);
    const QStringList policy = captured(
        html, QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"([^\"]*)\""));
    ASSERT_EQ(policy.size(), 1);
    // The quotes around 'none' and the hashes may be written as entities in the attribute, so it's
    // decoded before it is split.
    const QStringList directives = unescaped(policy[0]).split(QStringLiteral("; "));
    // The hashes are worked out anew from the text between the tags, blanks and line ends
    // included, as a browser does; one differing character would stop the script or style from
    // running. Only these three directives are compared, in this order; others in the policy are
    // not looked at.
    EXPECT_EQ(directives.filter(QRegularExpression(QStringLiteral("^(default|script|style)-src "))),
              QStringList({QStringLiteral("default-src 'none'"),
                           QStringLiteral("script-src 'sha256-") + sha256Of(scripts[0]) + QLatin1Char('\''),
                           QStringLiteral("style-src 'sha256-") + sha256Of(styles[0]) + QLatin1Char('\'')}));
}

TEST_P(Pages, ShowAHostileTitleAsText)
{
    const QString html = QString::fromUtf8(GetParam().page(QString::fromUtf8(HostileTitleText)));
    // Equal only if the title was escaped once: raw markup would be stripped by elementText(), and
    // escaping twice would leave entities in the text.
    EXPECT_EQ(elementText(html, QStringLiteral("<h1"), QStringLiteral("h1")), QString::fromUtf8(HostileTitleText));
    // Only the beginning is compared, so the page may add words of its own after the title.
    EXPECT_EQ(elementText(html, QStringLiteral("<title"), QStringLiteral("title"))
                  .left(QString::fromUtf8(HostileTitleText).size()),
              QString::fromUtf8(HostileTitleText));
    // The one script is the page's own; a title let through as markup would make it two.
    EXPECT_EQ(html.count(QStringLiteral("<script")), 1);
    // The title holds this text with plain quotes, so it must not be found anywhere: quotes are to
    // be escaped in text as well as in attributes.
    EXPECT_EQ(html.count(QStringLiteral("alert(\"x\")")), 0);
}

// The case's name becomes part of the test's name, so it must be unique in the table and free of
// blanks.
INSTANTIATE_TEST_SUITE_P(All, Pages, ::testing::ValuesIn(EveryPage),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the form's answer without scripts

struct AnswerCase {
    const char *name;
    ProfileKind kind;
    FormOutcome outcome;
    QString statusHeading; // "" when the card was refused
    QString alert;         // "" when the card was sent
    QStringList hidden;    // the hidden inputs, "name=value"
};

void PrintTo(const AnswerCase &c, std::ostream *os)
{
    *os << c.name;
}

class FormAnswer : public ::testing::TestWithParam<AnswerCase>
{ };

TEST_P(FormAnswer, SaysWhatHappenedAndKeepsWhatWasTyped)
{
    const AnswerCase &c = GetParam();
    const QString html = QString::fromUtf8(formAnswerPage(context(c.kind), c.outcome));

    // For a refused card the list must be empty: no heading at all, not one without text.
    EXPECT_EQ(captured(html, QStringLiteral("role=\"status\"[^>]*><strong>([^<]*)</strong>")),
              c.statusHeading.isEmpty() ? QStringList() : QStringList{c.statusHeading});
    // The element is expected in both outcomes, and is empty after a card was sent; if it were
    // missing, elementText() would return "(no ...)" and fail.
    EXPECT_EQ(elementText(html, QStringLiteral("<div id=\"errore\""), QStringLiteral("div")), c.alert);
    // The role must be there even while the box is empty, so that a text put in later is announced
    // by screen readers.
    EXPECT_EQ(captured(html, QStringLiteral("<div id=\"errore\"[^>]*(role=\"alert\")")),
              QStringList{QStringLiteral("role=\"alert\"")});
    const QString status = elementText(html, QStringLiteral("<div id=\"esito-invio\""), QStringLiteral("div"));
    if (c.outcome.sent) {
        // Counted in the decoded text of the status box alone, so the name typed in the form
        // doesn't add to it.
        EXPECT_EQ(status.count(c.outcome.cardName), 1);
    } else {
        // Empty but present, for the same reason as the error box.
        EXPECT_EQ(status, QString());
    }
    EXPECT_EQ(hiddenInputs(html), c.hidden);
    // Read back decoded: a hostile name must return exactly as typed, not cut at its quote.
    EXPECT_EQ(inputWithId(html, QStringLiteral("nome")).value(QStringLiteral("value")), c.outcome.name);
    // Values are texts and not numbers, so even "abc" and "" must come back in their fields for
    // the student to correct.
    EXPECT_EQ(fieldValues(html, int(c.outcome.values.size())), c.outcome.values);
    // The chart's, filled after the reveal: a name never adds markup.
    EXPECT_EQ(html.count(QStringLiteral("<img")), 1);
}

// The key decides the hidden input, not the outcome: a refused first post has none, a refused
// correction keeps its own. The first refusal mixes valid scores with "11", "abc" and an empty
// text. The hostile name's card name is given by the case, not derived here; its "&" and quotes
// must still be shown as text. "<non>" in the last message checks that the error box escapes what
// it's given.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, FormAnswer,
    ::testing::Values(
        AnswerCase{"sentWine",
                   ProfileKind::Wine,
                   sentOutcome(QStringLiteral("Anna Rossi"), {"6", "7", "5", "3", "4", "8", "2", "6", "9"}),
                   QStringLiteral("Scheda inviata"),
                   QString(),
                   {QStringLiteral("key=k3Y-_x")}},
        AnswerCase{"sentHostileName",
                   ProfileKind::Wine,
                   FormOutcome{true,
                               QString(),
                               QStringLiteral("Marco _img src=x onerror=alert(1)_ & 'Anna'.vvv"),
                               QStringLiteral("k3Y-_x"),
                               QString::fromUtf8(HostileNameText),
                               {"0", "10", "5", "3", "4", "8", "2", "6", "9"}},
                   QStringLiteral("Scheda inviata"),
                   QString(),
                   {QStringLiteral("key=k3Y-_x")}},
        AnswerCase{"refusedFirstPostKeepsBadTexts",
                   ProfileKind::Food,
                   FormOutcome{false,
                               QStringLiteral("Ogni punteggio è un numero intero da 0 a 10: correggi «Speziatura»."),
                               {},
                               {},
                               QStringLiteral("Bruno"),
                               {"1", "11", "2", "3", "abc", "", "7", "8", "9", "10", "0"}},
                   QString(),
                   QStringLiteral("Ogni punteggio è un numero intero da 0 a 10: correggi «Speziatura»."),
                   {}},
        AnswerCase{"refusedCorrectionKeepsItsKey",
                   ProfileKind::Wine,
                   FormOutcome{false,
                               QStringLiteral("La raccolta è chiusa: <non> si accettano altre schede."),
                               {},
                               QStringLiteral("k3Y-_x"),
                               QString::fromUtf8(HostileNameText),
                               {"6", "7", "5", "3", "4", "8", "2", "6", "9"}},
                   QString(),
                   QStringLiteral("La raccolta è chiusa: <non> si accettano altre schede."),
                   {QStringLiteral("key=k3Y-_x")}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the teacher's page

TEST(TeacherPage, ShowsTheStudentAddressAsQrCodeAndInLettersAndTheClassChart)
{
    // No title here, so the context's default, an empty one, is covered as well.
    const QString html = QString::fromUtf8(
        teacherPage(context(ProfileKind::Wine), QString::fromUtf8(TeacherAddressText), QByteArray(QrSvgText)));
    QStringList images;
    for (const QHash<QString, QString> &image : tags(html, QStringLiteral("img"))) {
        QString source = image.value(QStringLiteral("src"));
        const QString svgData = QStringLiteral("data:image/svg+xml;base64,");
        // An image inside the page is decoded back to its SVG, so the comparison shows drawings
        // and not base64; other sources stay as they are.
        if (source.startsWith(svgData))
            source = QString::fromUtf8(QByteArray::fromBase64(source.mid(svgData.size()).toLatin1()));
        images.append(source);
    }
    // The QR code comes first, then the chart. The chart's path starts with "/" and is the
    // teacher's address without host, plus "/grafico.svg".
    EXPECT_EQ(images,
              QStringList({QString::fromUtf8(QByteArray(QrSvgText)),
                           QStringLiteral("/K7QP3M/docente/Zx9-_aB3kLmNoPqRsTuVwX/grafico.svg")}));
    // Must equal the address the context was given, since students without a camera type it from
    // here.
    EXPECT_EQ(elementText(html, QStringLiteral("<p class=\"indirizzo\""), QStringLiteral("p")),
              QString::fromUtf8(StudentAddressText));
    EXPECT_EQ(elementText(html, QStringLiteral("<p class=\"codice\""), QStringLiteral("p")),
              QStringLiteral("Codice K7QP3M"));
    // These two are the only buttons, in this order; a third one would fail the test.
    EXPECT_EQ(captured(html, QStringLiteral("<button[^>]*>([^<]*)</button>")),
              QStringList({QStringLiteral("Rivela il riferimento"), QStringLiteral("Chiudi la raccolta")}));
    // The page is on the projector: its own address, which holds the key, is never shown.
    EXPECT_EQ(html.count(QStringLiteral("Zx9-_aB3kLmNoPqRsTuVwX")), 1);
}

} // namespace
