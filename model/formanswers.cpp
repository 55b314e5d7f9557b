#include "model/formanswers.h"

#include "model/card.h"
#include "model/cardnames.h"
#include "model/errors.h"
#include "model/filedescriptor.h"
#include "model/localtext.h"
#include "model/profile.h"
#include "model/systemcalls.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>

namespace nettarin::formanswers {

namespace {

// The titles of the students' names' column.
constexpr std::array<const char *, 5> NameTitles{"Nome", "Nome e cognome", "Studente", "Cognome e nome", "Name"};

// The names the chart prints where they differ from the window's captions
// by more than case, accents and spaces.
struct LongerName {
    const char *field;
    const char *name; // UTF-8
};
constexpr std::array<LongerName, 3> ChartNames{{
    {"V1", "Intensità olfattiva"},
    {"A5", "Tend. acida"},
    {"A11", "Persistenza gusto-olfattiva"},
}};

// One row of the export as its fields, with the line it starts on.
struct Record {
    int line = 1;
    QStringList fields;
};

// The header's separator: a semicolon when the first line holds more of
// them than commas, outside quotes.
QChar separatorOf(const QString &text)
{
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'\n')
            break;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u';')
            ++semicolons;
    }
    return semicolons > commas ? u';' : u',';
}

class RecordReader
{
public:
    RecordReader(const QString &text, QChar separator)
        : m_text(text)
        , m_separator(separator)
    {
    }

    QList<Record> readAll()
    {
        for (qsizetype i = 0; i < m_text.size(); ++i) {
            const QChar c = m_text[i];
            const bool crlf = c == u'\r' && i + 1 < m_text.size() && m_text[i + 1] == u'\n';
            if (crlf)
                continue; // the LF ends the line
            if (m_quoted)
                takeQuoted(c, i);
            else
                takePlain(c);
        }
        if (!m_field.isEmpty() || !m_record.fields.isEmpty() || m_quoted) {
            m_record.fields.append(m_field);
            m_records.append(m_record);
        }
        return m_records;
    }

private:
    void takeQuoted(QChar c, qsizetype &i)
    {
        if (c == u'"') {
            if (i + 1 < m_text.size() && m_text[i + 1] == u'"') {
                m_field += u'"';
                ++i;
            } else {
                m_quoted = false;
            }
            return;
        }
        if (c == u'\n')
            ++m_line;
        m_field += c;
    }

    void takePlain(QChar c)
    {
        if (c == u'"') {
            m_quoted = true;
        } else if (c == m_separator) {
            m_record.fields.append(m_field);
            m_field.clear();
        } else if (c == u'\n') {
            m_record.fields.append(m_field);
            m_records.append(m_record);
            m_field.clear();
            ++m_line;
            m_record = Record{m_line, {}};
        } else {
            m_field += c;
        }
    }

    const QString &m_text;
    QChar m_separator;
    QList<Record> m_records;
    Record m_record;
    QString m_field;
    int m_line = 1;
    bool m_quoted = false;
};

bool isBlank(const Record &record)
{
    for (const QString &field : record.fields) {
        if (!field.trimmed().isEmpty())
            return false;
    }
    return true;
}

const Characteristic *characteristicsOf(ProfileKind kind)
{
    return kind == ProfileKind::Wine ? WineCharacteristics.data() : FoodCharacteristics.data();
}

// The keys a characteristic's column may have: its caption's and the
// chart's name's.
QStringList keysOf(const Characteristic &characteristic)
{
    QStringList keys{matchKey(QString::fromUtf8(characteristic.caption))};
    for (const LongerName &longer : ChartNames) {
        if (qstrcmp(longer.field, characteristic.field) == 0)
            keys.append(matchKey(QString::fromUtf8(longer.name)));
    }
    return keys;
}

// The column of each field, -1 where the header has none; the first
// column wins.
QList<int> columnsOf(const QStringList &keys, ProfileKind kind)
{
    QList<int> columns(fieldCount(kind), -1);
    for (int field = 0; field < fieldCount(kind); ++field) {
        const QStringList fieldKeys = keysOf(characteristicsOf(kind)[field]);
        for (qsizetype column = 0; column < keys.size(); ++column) {
            if (fieldKeys.contains(keys[column])) {
                columns[field] = int(column);
                break;
            }
        }
    }
    return columns;
}

int nameColumnOf(const QStringList &keys)
{
    QStringList nameKeys;
    for (const char *title : NameTitles)
        nameKeys.append(matchKey(QString::fromUtf8(title)));
    for (qsizetype column = 0; column < keys.size(); ++column) {
        if (nameKeys.contains(keys[column]))
            return int(column);
    }
    return -1;
}

qsizetype foundCount(const QList<int> &columns)
{
    return columns.size() - columns.count(-1);
}

// The kind the header's columns say, when none is given.
ProfileKind kindOf(const QStringList &keys)
{
    const qsizetype wine = foundCount(columnsOf(keys, ProfileKind::Wine));
    const qsizetype food = foundCount(columnsOf(keys, ProfileKind::Food));
    const bool wholeWine = wine == fieldCount(ProfileKind::Wine);
    const bool wholeFood = food == fieldCount(ProfileKind::Food);
    if (wholeWine != wholeFood)
        return wholeWine ? ProfileKind::Wine : ProfileKind::Food;
    return food > wine ? ProfileKind::Food : ProfileKind::Wine;
}

QString quotedList(const QStringList &titles)
{
    QStringList quoted;
    for (const QString &title : titles)
        quoted.append(QLatin1Char('"') + title + QLatin1Char('"'));
    if (quoted.size() == 1)
        return quoted.front();
    const QString last = quoted.takeLast();
    return quoted.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
}

// The header's missing columns, in one sentence; empty when none is.
QString missingColumns(int nameColumn, const QList<int> &columns, ProfileKind kind)
{
    QStringList problems;
    if (nameColumn < 0) {
        QStringList titles;
        for (const char *title : NameTitles)
            titles.append(QString::fromUtf8(title));
        problems.append(QStringLiteral("manca la colonna del nome (%1)")
                            .arg(quotedList(titles).replace(QStringLiteral("\" e \""), QStringLiteral("\" o \""))));
    }
    QStringList missing;
    for (int field = 0; field < columns.size(); ++field) {
        if (columns[field] < 0)
            missing.append(QString::fromUtf8(characteristicsOf(kind)[field].caption));
    }
    if (missing.size() == 1)
        problems.append(QStringLiteral("manca la colonna %1").arg(quotedList(missing)));
    else if (!missing.isEmpty())
        problems.append(QStringLiteral("mancano le colonne %1").arg(quotedList(missing)));
    return problems.join(QStringLiteral("; "));
}

// An answer as the card holds it: "0".."10", or empty; nothing for a text
// that is not a whole number from 0 to 10.
std::optional<QString> scoreText(const QString &answer)
{
    if (answer.isEmpty())
        return QString();
    if (answer.size() > 3)
        return std::nullopt;
    int value = 0;
    for (const QChar c : answer) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value > 10)
        return std::nullopt;
    return QString::number(value);
}

void readRow(const Record &record, int nameColumn, const QList<int> &columns, FormAnswers &answers)
{
    const auto fieldAt = [&record](int column) {
        return column < record.fields.size() ? record.fields[column].trimmed() : QString();
    };
    AnswerRow row;
    row.line = record.line;
    row.name = fieldAt(nameColumn);
    bool good = true;
    if (row.name.isEmpty()) {
        answers.refused.append({record.line, QStringLiteral("manca il nome")});
        good = false;
    }
    for (int field = 0; field < columns.size(); ++field) {
        const QString answer = fieldAt(columns[field]);
        const std::optional<QString> text = scoreText(answer);
        if (!text) {
            answers.refused.append(
                {record.line,
                 QStringLiteral("%1 \"%2\" non è un numero intero da 0 a 10")
                     .arg(QString::fromUtf8(characteristicsOf(answers.kind)[field].caption), answer)});
            good = false;
            continue;
        }
        row.texts.append(*text);
    }
    if (good)
        answers.rows.append(row);
}

bool isTaken(const QDir &folder, const QString &name)
{
    const QFileInfo entry(folder.filePath(name));
    return entry.exists() || entry.isSymLink();
}

// Writes the student's card under the first free name in the folder:
// nothing there by that name, not even a dangling link, nor taken while the
// card is written. The name written, or why none was.
Result<QString> createCard(const QDir &folder, const AnswerRow &row, ProfileKind kind)
{
    const QString base = fileBaseOf(row.name);
    Profile profile = startupProfile(kind);
    profile.texts = row.texts;
    for (int n = 1;; ++n) {
        QString candidate = numberedCardName(base, n, kind);
        if (isTaken(folder, candidate))
            continue;
        const Result<void> written = card::create(folder.filePath(candidate), profile);
        if (written)
            return candidate;
        if (!isTaken(folder, candidate))
            return Error{
                QStringLiteral("la scheda %1 non è stata salvata: %2").arg(candidate, written.error().shownMessage())};
    }
}

// The export's bytes, by the rules a card is read by: no folder, no pipe
// to wait on, no more than MaxExportSize.
Result<QByteArray> readExport(const QString &path)
{
    const QByteArray native = localBytes(path);
    if (native.isEmpty())
        return Error::fromErrno(ENOENT, path);
    FileDescriptor fd(sys::openAt(AT_FDCWD, native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.isOpen())
        return Error::fromErrno(errno, path);
    struct stat info { };
    if (::fstat(fd.get(), &info) != 0)
        return Error::fromErrno(errno, path);
    if (S_ISDIR(info.st_mode))
        return Error::fromErrno(EISDIR, path);
    if (!S_ISREG(info.st_mode))
        return Error::fromErrno(EACCES, path);
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = sys::read(fd.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return Error::fromErrno(errno, path);
        if (count == 0)
            return bytes;
        bytes.append(buffer, count);
        if (bytes.size() > MaxExportSize)
            return Error{QStringLiteral("troppo grande per un modulo di risposte")};
    }
}

} // namespace

QString matchKey(const QString &title)
{
    const QString decomposed = title.normalized(QString::NormalizationForm_KD);
    QString key;
    for (const QChar c : decomposed) {
        if (!c.isMark() && !c.isSpace())
            key += c;
    }
    return key.toCaseFolded();
}

Result<FormAnswers> read(const QByteArray &bytes, std::optional<ProfileKind> kind)
{
    // Without ConvertInitialBom, the decoder drops a BOM in front.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    const QList<Record> records = RecordReader(text, separatorOf(text)).readAll();
    if (records.isEmpty() || isBlank(records.front()))
        return Error{QStringLiteral("manca la riga dei titoli delle colonne")};

    QStringList keys;
    for (const QString &title : records.front().fields)
        keys.append(matchKey(title));
    FormAnswers answers;
    answers.kind = kind.value_or(kindOf(keys));
    const int nameColumn = nameColumnOf(keys);
    const QList<int> columns = columnsOf(keys, answers.kind);
    if (const QString missing = missingColumns(nameColumn, columns, answers.kind); !missing.isEmpty())
        return Error{missing};

    for (qsizetype i = 1; i < records.size(); ++i) {
        if (!isBlank(records[i]))
            readRow(records[i], nameColumn, columns, answers);
    }
    return answers;
}

Result<SavedCards> saveCards(const QString &path, const QString &shownName, const QString &folder,
                             std::optional<ProfileKind> kind)
{
    const Result<QByteArray> bytes = readExport(path);
    if (!bytes) {
        return Error{QStringLiteral("%1 non si può leggere: %2")
                         .arg(shownName, messageForErrorBox(bytes.error().shownMessage()))};
    }

    const Result<FormAnswers> answers = read(*bytes, kind);
    if (!answers)
        return Error{QStringLiteral("%1: %2").arg(shownName, answers.error().message)};
    if (!QDir().mkpath(folder))
        return Error{QStringLiteral("la cartella %1 non si può creare").arg(folder)};

    QList<std::pair<int, QString>> refused;
    for (const RefusedRow &row : answers->refused)
        refused.append({row.line, row.reason});
    SavedCards saved;
    const QDir target(folder);
    for (const AnswerRow &row : answers->rows) {
        const Result<QString> written = createCard(target, row, answers->kind);
        if (written)
            saved.cards.append(*written);
        else
            refused.append({row.line, written.error().message});
    }
    std::stable_sort(refused.begin(), refused.end(),
                     [](const auto &first, const auto &second) { return first.first < second.first; });
    for (const auto &[line, reason] : refused)
        saved.refused.append(QStringLiteral("%1:%2: %3").arg(shownName).arg(line).arg(reason));
    return saved;
}

} // namespace nettarin::formanswers
