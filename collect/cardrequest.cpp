/*
 * Turns the body of a posted card into a CardRequest, or into the Italian sentence that says what
 * is wrong with it. readCardRequest() hands the body to readJson() or readForm(), which fill one
 * request step by step and stop at the first problem. Both pass the name through takeName() and
 * checkName(), then turn the values into numbers in field order. A request with an error carries
 * no values: a bad one clears those already read.
 */
#include "collect/cardrequest.h"

#include "model/scorerules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringDecoder>

#include <cmath>

namespace nettarin::collect {

namespace {

// `field` counts from 0 and must be below fieldCount(kind): the tables are indexed without a
// check.
QString captionOf(ProfileKind kind, int field)
{
    const Characteristic &row = kind == ProfileKind::Wine ? WineCharacteristics[std::size_t(field)]
                                                          : FoodCharacteristics[std::size_t(field)];
    return QString::fromUtf8(row.caption);
}

QString valueProblem(ProfileKind kind, int field)
{
    return QStringLiteral("Scrivi per \"%1\" un numero intero da 0 a 10.").arg(captionOf(kind, field));
}

QString countProblem(ProfileKind kind, qsizetype count)
{
    return QStringLiteral("Invia %1 valori, uno per caratteristica, non %2.")
        .arg(QString::number(fieldCount(kind)), QString::number(count));
}

// Characters a name may not hold: control characters, line and paragraph
// separators and halves of a character (surrogates without their pair).
bool isRefusedInName(const QString &name, qsizetype i)
{
    const QChar c = name[i];
    if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
        return true;
    // A high half needs a low half right after it, and a low half a high one right before it; at
    // either end of the name the missing neighbour counts as no pair.
    if (c.isHighSurrogate())
        return i + 1 >= name.size() || !name[i + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !name[i - 1].isHighSurrogate();
    return false;
}

// Counts a surrogate pair once, at its high half: a letter and a simple emoji are three QChars but
// two characters.
qsizetype characterCount(const QString &text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++count;
    }
    return count;
}

// A whole number 0..10 written in digits, as the form's number inputs send
// it; nothing otherwise.
std::optional<int> formValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    // With two digits at most the sum below cannot overflow: "10" gives 1, then 1 * 10 + 0 = 10;
    // "07" gives 7, and "11" is refused by the limit.
    if (trimmed.isEmpty() || trimmed.size() > 2)
        return std::nullopt;
    int value = 0;
    for (const QChar c : trimmed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    if (value > score::MaxValue)
        return std::nullopt;
    return value;
}

// A JSON number that is a whole number 0..10 (7 or 7.0); nothing otherwise.
std::optional<int> jsonValue(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range comes first, so that int() below gets a number it can hold; 7.5 is refused because
    // its floor is 7.
    if (!(number >= score::MinValue && number <= score::MaxValue) || std::floor(number) != number)
        return std::nullopt;
    return int(number);
}

void takeName(CardRequest &request, const QString &typed)
{
    // Both are stored before the check, so a refused name is still there to show again.
    request.typedName = typed;
    request.name = typed.trimmed();
    if (const Result<void> named = checkName(request.name); !named)
        request.error = named.error().message;
}

void readJson(const QByteArray &body, ProfileKind kind, CardRequest &request)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        request.error = QStringLiteral("Invia la scheda come oggetto JSON con \"name\" e \"values\".");
        return;
    }
    const QJsonObject object = document.object();
    const QJsonValue key = object.value(QLatin1String("key"));
    // A missing or null key means a first post: toString() below turns both into an empty text.
    if (!key.isUndefined() && !key.isNull() && !key.isString()) {
        request.error = QStringLiteral("Invia la chiave della scheda come testo.");
        return;
    }
    request.key = key.toString();
    const QJsonValue name = object.value(QLatin1String("name"));
    if (!name.isString()) {
        request.error = QStringLiteral("Scrivi il tuo nome e cognome.");
        return;
    }
    takeName(request, name.toString());
    if (!request.error.isEmpty())
        return;
    const QJsonValue values = object.value(QLatin1String("values"));
    if (!values.isArray()) {
        request.error =
            QStringLiteral("Invia \"values\" come elenco di %1 numeri interi da 0 a 10.").arg(fieldCount(kind));
        return;
    }
    const QJsonArray array = values.toArray();
    // A value that is not a number leaves an empty text, so the ones after it keep their places.
    for (const auto &value : array)
        request.typedValues.append(value.isDouble() ? QString::number(value.toDouble()) : QString());
    if (array.size() != fieldCount(kind)) {
        request.error = countProblem(kind, array.size());
        return;
    }
    for (int field = 0; field < fieldCount(kind); ++field) {
        const std::optional<int> value = jsonValue(array[field]);
        if (!value) {
            request.error = valueProblem(kind, field);
            request.values.clear();
            return;
        }
        request.values.append(*value);
    }
}

// One field of a form: "+" is a space, then %XX escapes, then UTF-8.
std::optional<QString> formText(QByteArray encoded)
{
    // This goes before the escapes, or a real plus sent as %2B would become a space too: "a+b%2Bc"
    // reads "a b+c".
    encoded.replace('+', ' ');
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Held as a QString and not auto: decode() returns a lazy result that views the temporary
    // bytes, and hasError() below needs the decoding done.
    QString text = decoder.decode(QByteArray::fromPercentEncoding(encoded));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The form's fields as typed: the first name, key and value of each field
// ("v1" .. "v9" or "v11") given; false for a form not written in UTF-8.
struct TypedForm {
    std::optional<QString> name;
    QString key;
    QList<std::optional<QString>> values;
};

// The caller sizes form.values first, as its size sets the highest index taken. Unknown fields are
// passed over, but one that is not UTF-8 still fails the whole form.
bool readFormFields(const QByteArray &body, TypedForm &form)
{
    const qsizetype fields = form.values.size();
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        const std::optional<QString> field = formText(pair.left(equals < 0 ? pair.size() : equals));
        const std::optional<QString> text = formText(equals < 0 ? QByteArray() : pair.sliced(equals + 1));
        if (!field || !text)
            return false;
        // The first name counts even when empty, while an empty key gives way to a later one.
        if (*field == QLatin1String("name") && !form.name) {
            form.name = *text;
        } else if (*field == QLatin1String("key") && form.key.isEmpty()) {
            form.key = text->trimmed();
        } else if (field->startsWith(QLatin1Char('v'))) {
            bool number = false;
            const int index = field->sliced(1).toInt(&number);
            // "v3" fills slot 2; "v0", "v03", a repeat and a number past the last field are passed
            // over. The range is tested before the slot is read.
            if (number && index >= 1 && index <= fields && !form.values[index - 1]
                && !field->sliced(1).startsWith(QLatin1Char('0')))
                form.values[index - 1] = *text;
        }
    }
    return true;
}

void readForm(const QByteArray &body, ProfileKind kind, CardRequest &request)
{
    const int fields = fieldCount(kind);
    TypedForm form;
    form.values.resize(fields);
    if (!readFormFields(body, form)) {
        request.error = QStringLiteral("Invia il modulo scritto in UTF-8.");
        return;
    }
    request.key = form.key;
    const std::optional<QString> &name = form.name;
    const QList<std::optional<QString>> &values = form.values;
    // Copied before the name is checked, so that a refused name does not lose the values typed
    // with it.
    for (const std::optional<QString> &value : values)
        request.typedValues.append(value.value_or(QString()));
    takeName(request, name.value_or(QString()));
    if (!request.error.isEmpty())
        return;
    for (int field = 0; field < fields; ++field) {
        const std::optional<int> value = values[field] ? formValue(*values[field]) : std::nullopt;
        if (!value) {
            request.error = valueProblem(kind, field);
            request.values.clear();
            return;
        }
        request.values.append(*value);
    }
}

} // namespace

std::optional<BodyFormat> bodyFormatOf(const QByteArray &contentType)
{
    // "Application/JSON; charset=utf-8" becomes "application/json". split() gives at least one
    // part, even for an empty header, so constFirst() has one to take.
    const QByteArray type = contentType.split(';').constFirst().trimmed().toLower();
    if (type == "application/json")
        return BodyFormat::Json;
    if (type == "application/x-www-form-urlencoded")
        return BodyFormat::Form;
    return std::nullopt;
}

Result<void> checkName(const QString &trimmedName)
{
    if (trimmedName.isEmpty())
        return Error{QStringLiteral("Scrivi il tuo nome e cognome.")};
    for (qsizetype i = 0; i < trimmedName.size(); ++i) {
        if (isRefusedInName(trimmedName, i))
            return Error{QStringLiteral("Togli dal nome i caratteri di controllo, come gli a capo e le tabulazioni.")};
    }
    if (characterCount(trimmedName) > MaxNameLength)
        return Error{QStringLiteral("Accorcia il nome a %1 caratteri al massimo.").arg(MaxNameLength)};
    return {};
}

CardRequest readCardRequest(const QByteArray &body, BodyFormat format, ProfileKind kind)
{
    CardRequest request;
    if (format == BodyFormat::Json)
        readJson(body, kind, request);
    else
        readForm(body, kind, request);
    return request;
}

} // namespace nettarin::collect
