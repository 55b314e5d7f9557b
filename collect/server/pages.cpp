#include "collect/server/pages.h"

#include "model/characteristics.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QUrl>

#include <span>

namespace nettarin::collect {

namespace {

// The pages' parts, built into the program (collect/server/pages/).
QString pagePart(const char *name)
{
    QFile file(QStringLiteral(":/collect/pages/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The page part %s is missing from the program", name);
    return QString::fromUtf8(file.readAll());
}

// Text from outside (a title, a name, a value typed) made safe in HTML text
// and in attribute values, which the pages always quote with ".
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Fills each {{NAME}} of the template in one pass, so that a value holding
// braces is never filled in turn.
QString filled(const QString &pageTemplate, const QHash<QString, QString> &values)
{
    QString out;
    out.reserve(pageTemplate.size() * 2);
    qsizetype from = 0;
    while (true) {
        const qsizetype open = pageTemplate.indexOf(QLatin1String("{{"), from);
        if (open < 0)
            break;
        const qsizetype close = pageTemplate.indexOf(QLatin1String("}}"), open + 2);
        if (close < 0)
            break;
        const QString name = pageTemplate.mid(open + 2, close - open - 2);
        out += QStringView(pageTemplate).mid(from, open - from);
        out += values.value(name);
        from = close + 2;
    }
    out += QStringView(pageTemplate).mid(from);
    return out;
}

QString sha256Source(const QString &text)
{
    return QStringLiteral("'sha256-")
        + QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toBase64())
        + QLatin1Char('\'');
}

// Only the page's own style and script run: a text that slipped through
// unescaped could neither run nor load anything from elsewhere.
QString securityPolicy(const QString &style, const QString &script)
{
    return QStringLiteral("default-src 'none'; script-src ") + sha256Source(script) + QStringLiteral("; style-src ")
        + sha256Source(style)
        + QStringLiteral("; img-src 'self' data: blob:; connect-src 'self'; form-action 'self'; base-uri 'none'");
}

std::span<const Characteristic> characteristicsOf(ProfileKind kind)
{
    if (kind == ProfileKind::Wine)
        return WineCharacteristics;
    return FoodCharacteristics;
}

QString kindName(ProfileKind kind)
{
    return kind == ProfileKind::Wine ? QStringLiteral("Vino") : QStringLiteral("Cibo");
}

QString heading(const PageContext &context)
{
    QString title = context.title.trimmed();
    if (!title.isEmpty())
        return title;
    return context.kind == ProfileKind::Wine ? QStringLiteral("Scheda del vino") : QStringLiteral("Scheda del cibo");
}

// One labelled whole-number input per characteristic, in the window's order,
// named v1 .. vN, holding the texts typed when the form comes back.
QString scoreFields(ProfileKind kind, const QStringList &values)
{
    QString html;
    const std::span<const Characteristic> characteristics = characteristicsOf(kind);
    for (qsizetype i = 0; i < qsizetype(characteristics.size()); ++i) {
        const QString id = QStringLiteral("v") + QString::number(i + 1);
        html += QStringLiteral("<div class=\"voce\">\n<label for=\"") + id + QStringLiteral("\">")
            + escaped(QString::fromUtf8(characteristics[std::size_t(i)].caption))
            + QStringLiteral("</label>\n<input id=\"") + id + QStringLiteral("\" name=\"") + id
            + QStringLiteral(
                    "\" type=\"number\" inputmode=\"numeric\" min=\"0\" max=\"10\" step=\"1\" required value=\"")
            + escaped(values.value(i).trimmed()) + QStringLiteral("\">\n</div>\n");
    }
    return html;
}

struct StudentForm {
    QString status;
    QString error;
    QString key;
    QString card;
    QString name;
    QStringList values;
};

QByteArray studentPageWith(const PageContext &context, const StudentForm &form)
{
    const QString style = pagePart("student.css");
    const QString script = pagePart("student.js");
    const QString title = heading(context);
    QHash<QString, QString> values{
        {QStringLiteral("POLICY"), securityPolicy(style, script)},
        {QStringLiteral("PAGE_TITLE"), escaped(title) + QStringLiteral(" – Nettarin")},
        {QStringLiteral("STYLE"), style},
        {QStringLiteral("SCRIPT"), script},
        {QStringLiteral("CODE"), escaped(context.code)},
        {QStringLiteral("CARD"), escaped(form.card)},
        {QStringLiteral("KIND_NAME"), kindName(context.kind)},
        {QStringLiteral("HEADING"), escaped(title)},
        {QStringLiteral("STATUS"), form.status},
        {QStringLiteral("STATUS_CLASS"), form.status.isEmpty() ? QString() : QStringLiteral(" pieno")},
        {QStringLiteral("ERROR"), escaped(form.error)},
        {QStringLiteral("ERROR_CLASS"), form.error.isEmpty() ? QString() : QStringLiteral(" pieno")},
        {QStringLiteral("KEY_INPUT"),
         form.key.isEmpty() ? QString()
                            : QStringLiteral("<input type=\"hidden\" name=\"key\" value=\"") + escaped(form.key)
                 + QStringLiteral("\">\n")},
        {QStringLiteral("NAME"), escaped(form.name)},
        {QStringLiteral("FIELDS_LEGEND"), QStringLiteral("Punteggi: numeri interi da 0 a 10")},
        {QStringLiteral("FIELDS"), scoreFields(context.kind, form.values)},
    };
    return filled(pagePart("student.html"), values).toUtf8();
}

} // namespace

QByteArray studentPage(const PageContext &context)
{
    return studentPageWith(context, {});
}

QByteArray formAnswerPage(const PageContext &context, const FormOutcome &outcome)
{
    StudentForm form;
    if (outcome.sent) {
        form.status = QStringLiteral("<strong>Scheda inviata</strong>Salvata come ") + escaped(outcome.cardName)
            + QStringLiteral(". Se sbagli, correggi i valori e premi di nuovo «Invia».");
        form.card = outcome.cardName;
    } else {
        form.error = outcome.message;
    }
    form.key = outcome.key;
    form.name = outcome.name;
    form.values = outcome.values;
    return studentPageWith(context, form);
}

QByteArray teacherPage(const PageContext &context, const QString &teacherAddress, const QByteArray &qrSvg)
{
    const QString style = pagePart("teacher.css");
    const QString script = pagePart("teacher.js");
    const QString title = context.title.trimmed().isEmpty() ? QStringLiteral("Raccolta delle schede")
                                                            : context.title.trimmed();
    QString teacherPath = QUrl(teacherAddress).path();
    while (teacherPath.endsWith(QLatin1Char('/')))
        teacherPath.chop(1);
    const QHash<QString, QString> values{
        {QStringLiteral("POLICY"), securityPolicy(style, script)},
        {QStringLiteral("PAGE_TITLE"), escaped(title) + QStringLiteral(" – Nettarin, docente")},
        {QStringLiteral("STYLE"), style},
        {QStringLiteral("SCRIPT"), script},
        {QStringLiteral("CODE"), escaped(context.code)},
        {QStringLiteral("KIND_NAME"), kindName(context.kind).toLower()},
        {QStringLiteral("HEADING"), escaped(title)},
        {QStringLiteral("QR_SRC"),
         QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(qrSvg.toBase64())},
        // The address may break after a slash, never inside the host or the code.
        {QStringLiteral("STUDENT_ADDRESS"),
         escaped(context.studentAddress).replace(QLatin1Char('/'), QLatin1String("/<wbr>"))},
        {QStringLiteral("CHART_SRC"), escaped(teacherPath + QStringLiteral("/grafico.svg"))},
    };
    return filled(pagePart("teacher.html"), values).toUtf8();
}

} // namespace nettarin::collect
