/*
 * Answers the class's HTTP requests from one CollectSession. handleRequest checks the body's size,
 * hands the request to route, which checks the class code and for teacher paths the key, and
 * writes out the Answer that comes back. The session holds the data; this class keeps a version
 * number that rises with each change and tells whether the cached teacher chart still holds. The
 * owner must call start and setHost before it uses the addresses, and noteChange after changing
 * the session itself. A stop ends with the stopped signal.
 */
#include "collect/server/collectserver.h"

#include "chart/chartlegend.h"
#include "chart/classdrawing.h"
#include "chartexport/chartencoding.h"
#include "collect/cardrequest.h"
#include "collect/qrcode.h"
#include "collect/server/pages.h"
#include "model/profile.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <optional>

namespace nettarin::collect {

namespace {

using Method = QHttpServerRequest::Method;

// How long a stop waits for the last answers to be sent.
constexpr int StopGraceMilliseconds = 5000;

// The field is a row number in the kind's own table and is not checked, so it must come from a
// summary of the same kind.
QString captionOf(ProfileKind kind, int field)
{
    const Characteristic &row = kind == ProfileKind::Wine ? WineCharacteristics[std::size_t(field)]
                                                          : FoodCharacteristics[std::size_t(field)];
    return QString::fromUtf8(row.caption);
}

// A missing number is sent as null, so its name stays in the object.
QJsonValue optionalNumber(const std::optional<double> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// The class a chart draws: its summary with the reference when asked for
// and there is one; a single card without one is drawn as its own band.
std::optional<classroom::ClassSummary> classSummaryOf(const CollectSession &session, bool withReference)
{
    const classroom::StudentCards cards = session.studentCards();
    const QList<classroom::Values> &students = cards.values;
    if (students.isEmpty())
        return std::nullopt;
    std::optional<classroom::Values> reference = withReference ? session.reference() : std::nullopt;
    const bool alone = students.size() == 1 && !reference;
    // A lone card goes in as its own reference, and both fields that come of comparing it with
    // itself are cleared below, so no reference appears in the drawing.
    Result<classroom::ClassSummary> summary = classroom::summarize(
        session.kind(), students, alone ? std::optional(students.front()) : reference, cards.missing);
    if (!summary)
        return std::nullopt;
    if (alone) {
        for (classroom::FieldSummary &field : summary->fields) {
            field.reference.reset();
            field.withinOne.reset();
        }
    }
    return *std::move(summary);
}

Result<QByteArray> chartSvg(const chartexport::ChartContent &content)
{
    return chartexport::encodeChart(content, chartexport::OutputFormat::Svg, 1, true);
}

// Why the server cannot listen, as a teacher reads it.
QString listenProblem(const QHostAddress &address, quint16 port, const QTcpServer &listener)
{
    switch (listener.serverError()) {
    case QAbstractSocket::AddressInUseError:
        return QStringLiteral("La porta %1 è già in uso: un altro programma la tiene aperta. Scegli un'altra porta.")
            .arg(port);
    case QAbstractSocket::SocketAddressNotAvailableError:
        return QStringLiteral("L'indirizzo %1 non è di questo computer: scegli un altro indirizzo.")
            .arg(address.toString());
    case QAbstractSocket::SocketAccessError:
        return QStringLiteral("La porta %1 è riservata al sistema: scegli una porta sopra la 1023.").arg(port);
    default:
        return QStringLiteral("Il server non può ascoltare sull'indirizzo %1, porta %2: %3.")
            .arg(address.toString())
            .arg(port)
            .arg(listener.errorString());
    }
}

// The base of both charts: a startup card of each kind, to which the class's drawing and legend
// are added.
chartexport::ChartContent emptyChart()
{
    chartexport::ChartContent content;
    content.decimalSeparator = QLatin1Char('.');
    content.wines.append(startupProfile(ProfileKind::Wine));
    content.food = startupProfile(ProfileKind::Food);
    return content;
}

} // namespace

// What a request is answered with.
struct CollectServer::Answer {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QByteArray location; // a redirect's
    QByteArray allow;    // the methods a route takes, for 405

    static Answer json(int status, const QJsonObject &object)
    {
        return {
            status, "application/json; charset=utf-8", QJsonDocument(object).toJson(QJsonDocument::Compact), {}, {}};
    }
    static Answer error(int status, const QString &message)
    {
        return json(status, QJsonObject{{QStringLiteral("error"), message}});
    }
    static Answer html(int status, const QByteArray &page)
    {
        return {status, "text/html; charset=utf-8", page, {}, {}};
    }
    static Answer svg(const QByteArray &document) { return {200, "image/svg+xml", document, {}, {}}; }
    // Fills allow too, from which handleRequest writes the Allow header that HTTP asks of a 405.
    static Answer wrongMethod(const QByteArray &allowed)
    {
        Answer answer = error(405,
                              QStringLiteral("Questo indirizzo accetta solo %1.").arg(QString::fromLatin1(allowed)));
        answer.allow = allowed;
        return answer;
    }
};

CollectServer::CollectServer(CollectSession &session, const ConnectionLimits &limits, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_session(session)
    , m_listener(new LimitedTcpServer(limits, this))
{
    // The last connection also closes during an ordinary lull, so this counts as the end only once
    // stop has been called.
    connect(m_listener, &LimitedTcpServer::allClosed, this, [this] {
        if (m_stopping)
            emit stopped();
    });
}

Result<void> CollectServer::start(const QHostAddress &address, quint16 port)
{
    // Listening comes before bind, which hands the listening socket to Qt's HTTP server. A failure
    // carries two texts, the system's and an Italian one for the teacher.
    if (!m_listener->listen(address, port))
        return Error{m_listener->errorString(), listenProblem(address, port, *m_listener)};
    bind(m_listener);
    return {};
}

// For changes made to the session from outside, as the worker does, and by the teacher's routes.
// The version must rise before the signal, so that whoever reacts to it by asking for the chart
// gets it drawn anew.
void CollectServer::noteChange()
{
    ++m_version;
    emit changed();
}

quint16 CollectServer::port() const
{
    // Read from the listener, so that a start on port 0 gives the port the system chose.
    return m_listener->serverPort();
}

void CollectServer::setHost(const QString &host)
{
    // An IPv6 address goes in brackets, or its colons would run into the one before the port.
    m_host = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
}

QString CollectServer::studentAddress() const
{
    // The closing slash matters: teacherAddress appends its own part straight after it, and a
    // page's relative links resolve below the code.
    return QStringLiteral("http://%1:%2/%3/").arg(m_host).arg(port()).arg(m_session.code());
}

QString CollectServer::teacherAddress() const
{
    return studentAddress() + QStringLiteral("docente/") + m_session.teacherKey();
}

int CollectServer::openConnections() const
{
    return m_listener->openConnections();
}

// Ends in stopped by one of three ways: queued when no connection is open, from allClosed when the
// last one closes, or from the timer if some are still open after 5 seconds. A second call returns
// at once.
void CollectServer::stop()
{
    if (m_stopping)
        return;
    m_stopping = true;
    m_listener->close();
    if (m_listener->openConnections() == 0) {
        // Queued, so that the caller has returned from stop before it hears the signal.
        QMetaObject::invokeMethod(this, &CollectServer::stopped, Qt::QueuedConnection);
        return;
    }
    m_listener->closeConnections();
    QTimer::singleShot(StopGraceMilliseconds, this, [this] {
        if (m_listener->openConnections() > 0)
            emit stopped();
    });
}

bool CollectServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // An oversized body is refused before route, so nothing tries to read a card from it.
    Answer answer = request.body().size() > MaxBodyBytes
        ? Answer::error(
            413, QStringLiteral("La richiesta è troppo grande: una scheda sta in %1 KiB.").arg(MaxBodyBytes / 1024))
        : route(request);
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(QHttpServerResponder::StatusCode(answer.status));
    responder.writeHeader("Content-Type", answer.contentType);
    responder.writeHeader("Cache-Control", "no-store");
    // The teacher's address holds the key: no page ever names it to another.
    responder.writeHeader("Referrer-Policy", "no-referrer");
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    if (!answer.location.isEmpty())
        responder.writeHeader("Location", answer.location);
    if (!answer.allow.isEmpty())
        responder.writeHeader("Allow", answer.allow);
    if (m_stopping || answer.status == 413)
        responder.writeHeader("Connection", "close");
    responder.writeHeader("Content-Length", QByteArray::number(answer.body.size()));
    responder.writeBody(answer.body);
    // Qt sends what is still waiting to be written before it disconnects, so the answer is not cut
    // off.
    if (m_stopping || answer.status == 413)
        socket->disconnectFromHost();
    reportWarnings();
    // True tells Qt the request is dealt with; false would pass it to missingHandler.
    return true;
}

void CollectServer::missingHandler(const QHttpServerRequest &, QTcpSocket *)
{
    // Every request is answered by handleRequest.
}

void CollectServer::reportWarnings()
{
    for (const QString &message : m_session.takeWarnings())
        emit warning(message);
}

// Splits the path at its slashes: /ABC234/docente/KEY/stato gives five parts, an empty one, the
// code, "docente", the key and the route. A part that is not there reads as an empty string.
CollectServer::Answer CollectServer::route(const QHttpServerRequest &request)
{
    const QStringList parts = request.url().path().split(QLatin1Char('/'));
    // parts[0] is empty: the path starts with "/".
    const QString code = parts.value(1);
    if (parts.size() < 2 || code.isEmpty())
        return Answer::error(404, QStringLiteral("Questo indirizzo non esiste: apri l'indirizzo della classe."));
    if (code.compare(m_session.code(), Qt::CaseInsensitive) != 0) {
        return Answer::error(403, QStringLiteral("Il codice della classe non è giusto: controlla l'indirizzo."));
    }
    // /ABC234 without its closing slash is sent on to /ABC234/, where relative links resolve below
    // the code.
    if (parts.size() == 2) {
        Answer answer{301, "text/plain; charset=utf-8", {}, {}, {}};
        answer.location = '/' + code.toUtf8() + '/';
        return answer;
    }
    if (parts.value(2) == QLatin1String("docente")) {
        // The key is checked before the rest of the path, so a wrong one gets 403 whatever route
        // follows.
        if (!m_session.isTeacherKey(parts.value(3)))
            return Answer::error(403,
                                 QStringLiteral("La chiave del docente non è giusta: usa l'indirizzo stampato "
                                                "all'avvio della raccolta."));
        if (parts.size() > 5)
            return Answer::error(404, QStringLiteral("Questo indirizzo non esiste: torna alla pagina del docente."));
        return teacherRoute(request, parts.value(4));
    }
    if (parts.size() > 3)
        return Answer::error(404, QStringLiteral("Questo indirizzo non esiste: torna alla pagina della classe."));
    return studentRoute(request, parts.value(2));
}

// The path is matched before the method, so a known address with the wrong method gives 405 and an
// unknown one 404.
CollectServer::Answer CollectServer::studentRoute(const QHttpServerRequest &request, const QString &route)
{
    const Method method = request.method();
    const PageContext context{m_session.kind(), m_session.title(), m_session.code(), studentAddress()};
    if (route.isEmpty()) {
        if (method != Method::Get)
            return Answer::wrongMethod("GET");
        return Answer::html(200, studentPage(context));
    }
    if (route == QLatin1String("schede")) {
        if (method != Method::Post)
            return Answer::wrongMethod("POST");
        return postCard(request);
    }
    if (route == QLatin1String("esito")) {
        if (method != Method::Get)
            return Answer::wrongMethod("GET");
        return correction(request);
    }
    if (route == QLatin1String("grafico.svg")) {
        if (method != Method::Get)
            return Answer::wrongMethod("GET");
        return studentChart(request);
    }
    return Answer::error(404, QStringLiteral("Questo indirizzo non esiste: torna alla pagina della classe."));
}

// Relies on route having checked the teacher's key; nothing here asks for it again.
CollectServer::Answer CollectServer::teacherRoute(const QHttpServerRequest &request, const QString &route)
{
    const Method method = request.method();
    const bool get = method == Method::Get;
    if (route.isEmpty()) {
        if (!get)
            return Answer::wrongMethod("GET");
        const PageContext context{m_session.kind(), m_session.title(), m_session.code(), studentAddress()};
        // The code holds the students' address, without the teacher's key. If it cannot be made
        // the page is still built, with an empty drawing.
        const Result<QrMatrix> qr = encodeQr(studentAddress().toUtf8());
        return Answer::html(200, teacherPage(context, teacherAddress(), qr ? qrSvg(*qr) : QByteArray()));
    }
    if (route == QLatin1String("stato"))
        return get ? state() : Answer::wrongMethod("GET");
    if (route == QLatin1String("grafico.svg"))
        return get ? teacherChart() : Answer::wrongMethod("GET");
    if (route == QLatin1String("rivela")) {
        if (method != Method::Post)
            return Answer::wrongMethod("POST");
        if (const Result<void> revealed = m_session.reveal(); !revealed)
            return Answer::error(409, revealed.error().message);
        noteChange();
        return state();
    }
    if (route == QLatin1String("chiudi")) {
        if (method != Method::Post)
            return Answer::wrongMethod("POST");
        m_session.close();
        noteChange();
        return state();
    }
    return Answer::error(404, QStringLiteral("Questo indirizzo non esiste: torna alla pagina del docente."));
}

// The content type decides both how the body is read and how the answer is written: a form gets an
// HTML page, the other accepted format gets JSON. A card that fails to read is answered with 400
// and does not reach the session.
CollectServer::Answer CollectServer::postCard(const QHttpServerRequest &request)
{
    const std::optional<BodyFormat> format = bodyFormatOf(request.value("content-type"));
    if (!format)
        return Answer::error(400, QStringLiteral("Invia la scheda dal modulo della pagina o come JSON."));
    const CardRequest card = readCardRequest(request.body(), *format, m_session.kind());
    PostOutcome outcome;
    if (!card.error.isEmpty()) {
        outcome.status = 400;
        outcome.error = card.error;
    } else {
        outcome = m_session.post(card);
    }
    // 200 is a replaced card and 201 a new one. The steps of noteChange are written out so that
    // cardSaved goes between them: the card is announced before the new state, with the version
    // already raised.
    if (outcome.status == 200 || outcome.status == 201) {
        ++m_version;
        emit cardSaved(outcome.card, outcome.status == 200, m_session.cardCount());
        emit changed();
    }
    if (*format == BodyFormat::Form) {
        const PageContext context{m_session.kind(), m_session.title(), m_session.code(), studentAddress()};
        FormOutcome form;
        form.sent = outcome.error.isEmpty();
        form.message = outcome.error;
        form.cardName = outcome.card;
        // After an error the key sent with the card goes back to the page, so that the next try
        // can still replace the same card rather than add one.
        form.key = form.sent ? outcome.key : card.key;
        form.name = card.typedName;
        form.values = card.typedValues;
        return Answer::html(outcome.status, formAnswerPage(context, form));
    }
    if (!outcome.error.isEmpty())
        return Answer::error(outcome.status, outcome.error);
    return Answer::json(outcome.status,
                        QJsonObject{{QStringLiteral("card"), outcome.card}, {QStringLiteral("key"), outcome.key}});
}

// Answers in order: 403 for a key of no card, 200 with revealed false and the number of cards
// while the class waits, then the full correction. Waiting is thus no error to the page, while a
// known key whose card has left the folder gives 404 after the reveal.
CollectServer::Answer CollectServer::correction(const QHttpServerRequest &request)
{
    const QString key = request.query().queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded);
    if (!m_session.isCardKey(key))
        return Answer::error(403, QStringLiteral("La chiave della scheda non è giusta: invia prima la tua scheda."));
    if (!m_session.revealed()) {
        return Answer::json(
            200, QJsonObject{{QStringLiteral("revealed"), false}, {QStringLiteral("cards"), m_session.cardCount()}});
    }
    const std::optional<CardCorrection> found = m_session.correction(key);
    if (!found)
        return Answer::error(404,
                             QStringLiteral("La tua scheda non è più nella cartella del docente: inviala di nuovo."));
    const classroom::ClassSummary &summary = found->summary;
    const classroom::StudentSummary &student = summary.students[found->student];
    const ProfileKind kind = summary.kind;
    QJsonArray farFields;
    for (const int field : student.farFields)
        farFields.append(captionOf(kind, field));
    QJsonArray flags;
    for (const classroom::Flag flag : student.flags)
        flags.append(classroom::textOf(flag));
    QJsonArray fields;
    // One field number picks the caption, the value, the reference, the gap and the verdict, so
    // they must all keep the same order.
    for (int field = 0; field < int(summary.fields.size()); ++field) {
        const std::optional<int> reference = summary.fields[field].reference;
        // A missing field is sent as null, not as the number that stands in values.
        fields.append(QJsonObject{
            {QStringLiteral("caption"), captionOf(kind, field)},
            {QStringLiteral("value"),
             student.isMissing(field) ? QJsonValue(QJsonValue::Null) : QJsonValue(student.values[field])},
            {QStringLiteral("reference"), reference ? QJsonValue(*reference) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("gap"), optionalNumber(summary.gap(found->student, field))},
            {QStringLiteral("verdict"), classroom::textOf(summary.verdict(found->student, field))},
        });
    }
    return Answer::json(200,
                        QJsonObject{
                            {QStringLiteral("revealed"), true},
                            {QStringLiteral("card"), found->card},
                            {QStringLiteral("cards"), summary.cardCount()},
                            {QStringLiteral("mark"), optionalNumber(student.mark)},
                            {QStringLiteral("mean_mark"), optionalNumber(summary.meanMark)},
                            {QStringLiteral("bias"), optionalNumber(student.bias)},
                            {QStringLiteral("far_fields"), farFields},
                            {QStringLiteral("flags"), flags},
                            {QStringLiteral("fields"), fields},
                        });
}

CollectServer::Answer CollectServer::studentChart(const QHttpServerRequest &request)
{
    const QString key = request.query().queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded);
    if (!m_session.isCardKey(key))
        return Answer::error(403, QStringLiteral("La chiave della scheda non è giusta: invia prima la tua scheda."));
    if (!m_session.revealed())
        return Answer::error(409, QStringLiteral("Il grafico si vede quando il docente rivela il riferimento."));
    const std::optional<CardCorrection> found = m_session.correction(key);
    if (!found)
        return Answer::error(404,
                             QStringLiteral("La tua scheda non è più nella cartella del docente: inviala di nuovo."));
    // The class in grey under the student's own card in the kind's color.
    const ProfileKind kind = m_session.kind();
    Profile card = startupProfile(kind);
    // Emptied first, or the student's values would be appended after the startup ones.
    card.texts.clear();
    for (const int value : found->summary.students[found->student].values)
        card.texts.append(QString::number(value));
    chartexport::ChartContent content = emptyChart();
    content.classDrawing = chart::classDrawingOf(found->summary, CardColor::gray);
    // The class and the reference come first in the legend, then the student's own file name in
    // the card's color. This point is reached only after the reveal, so naming the reference tells
    // nothing early.
    content.legend = chart::classLegendEntries(found->summary.cardCount(), CardColor::gray, m_session.referenceName());
    content.legend.append({found->card, card.color});
    if (kind == ProfileKind::Wine)
        content.wines = {card};
    else
        content.food = card;
    const Result<QByteArray> svg = chartSvg(content);
    if (!svg)
        return Answer::error(500, QStringLiteral("Il grafico non si può disegnare ora: riprova tra poco."));
    return Answer::svg(*svg);
}

// Draws the chart once per version: if it was drawn at version 3, requests get the same bytes
// until a card, a reveal or another change makes it 4. A change that skips the version would leave
// an outdated chart on show.
CollectServer::Answer CollectServer::teacherChart()
{
    if (m_teacherChartVersion == m_version)
        return Answer::svg(m_teacherChart);
    chartexport::ChartContent content = emptyChart();
    // Read once for both the summary and the legend, so that the two agree on whether the
    // reference is shown.
    const bool revealed = m_session.revealed();
    if (const std::optional<classroom::ClassSummary> summary = classSummaryOf(m_session, revealed)) {
        const CardColor color = startupProfile(m_session.kind()).color;
        content.classDrawing = chart::classDrawingOf(*summary, color);
        content.legend = chart::classLegendEntries(
            summary->cardCount(), color,
            revealed && m_session.hasReference() ? std::optional(m_session.referenceName()) : std::nullopt);
    }
    const Result<QByteArray> svg = chartSvg(content);
    if (!svg)
        return Answer::error(500, QStringLiteral("Il grafico non si può disegnare ora: riprova tra poco."));
    // Kept only after a successful drawing; a failure leaves the old version number, so the next
    // request tries again.
    m_teacherChart = *svg;
    m_teacherChartVersion = m_version;
    return Answer::svg(m_teacherChart);
}

// Also the answer to rivela and chiudi, so the page sees the new state without a second request.
CollectServer::Answer CollectServer::state()
{
    return Answer::json(200,
                        QJsonObject{
                            {QStringLiteral("title"), m_session.title()},
                            {QStringLiteral("kind"),
                             m_session.kind() == ProfileKind::Wine ? QStringLiteral("wine") : QStringLiteral("food")},
                            {QStringLiteral("cards"), m_session.cardCount()},
                            {QStringLiteral("names"), QJsonArray::fromStringList(m_session.cardNames())},
                            {QStringLiteral("has_reference"), m_session.hasReference()},
                            {QStringLiteral("revealed"), m_session.revealed()},
                            {QStringLiteral("closed"), m_session.closed()},
                        });
}

} // namespace nettarin::collect
