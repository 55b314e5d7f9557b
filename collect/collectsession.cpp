/*
 * Keeps a class's collection of cards in one folder: the card files themselves, and a JSON session
 * file that records the cards students sent. open() loads the session in a fixed order (options,
 * session file, reference, folder's cards) and saves it; afterwards the methods that change
 * something end in save(), so the file follows the memory. The state they share is the list
 * m_cards, with m_byFile and m_byKeyHash holding positions in it: a change that moves cards must
 * rebuild both. The two functions at the end work on the session file alone, with no session open.
 */
#include "collect/collectsession.h"

#include "model/card.h"
#include "model/errors.h"
#include "model/localtext.h"
#include "model/profile.h"
#include "model/safefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace nettarin::collect {

// A card of the class: one that was in the folder (no key), or one a
// student sent (with the key's hash). A sent card whose file is gone keeps
// its key and name, without values, until it is sent again.
struct CollectSession::Card {
    // The plain name in the folder, without a path; m_byFile finds the card by it.
    QString file;
    // The SHA-256 of the key in hex, never the key. Empty marks a card that was in the folder,
    // which save() leaves out and no key can reach.
    QByteArray keyHash;
    // Nothing when the file is gone or cannot be read. Such a card is not counted, listed or
    // plotted, but its name stays taken.
    std::optional<classroom::Values> values;
    classroom::MissingFields missing; // a card read from the folder may leave fields without a number
    // Set at the first sending and then kept, while `updated` moves with each sending and orders
    // cardNames(). Both stay invalid for a card found in the folder.
    QDateTime received;
    QDateTime updated;
};

namespace {

// A multiple of 3, so Base64 gives 24 characters with nothing left over. newKey() relies on the
// remainder of 2 when divided by 4: another length needs its last bytes filled differently.
constexpr int KeyBytes = 18; // 144 random bits
constexpr int SessionFormat = 1;

// The word save() writes for the kind. parseSessionFile() compares with the same two words, so a
// change here must be made there too, and files already written would be refused.
QString kindName(ProfileKind kind)
{
    return kind == ProfileKind::Wine ? QStringLiteral("wine") : QStringLiteral("food");
}

// For the English text of a SessionProblem; kindItalian() serves the Italian one beside it.
QString kindWords(ProfileKind kind)
{
    return kind == ProfileKind::Wine ? QStringLiteral("wine cards (.vvv)") : QStringLiteral("food cards (.aaa)");
}

// The kind's cards, in the words a teacher reads: "schede vino".
QString kindItalian(ProfileKind kind)
{
    return kind == ProfileKind::Wine ? QStringLiteral("vino") : QStringLiteral("alimenti");
}

// "Il riferimento «X» è una scheda alimenti: la raccolta è di schede vino."
QString referenceKindShown(const QString &reference, ProfileKind referenceKind, ProfileKind kind)
{
    // One arg() call with three texts fills the places in a single pass, so a file name holding
    // "%2" is shown as it is. Chained calls would fill that one too.
    return QStringLiteral("Il riferimento «%1» è una scheda %2: la raccolta è di schede %3.")
        .arg(QFileInfo(reference).fileName(), kindItalian(referenceKind), kindItalian(kind));
}

QString notACardShown(const QString &reference)
{
    return QStringLiteral("Il riferimento «%1» non è una scheda vino (.vvv) né una scheda alimenti (.aaa).")
        .arg(QFileInfo(reference).fileName());
}

QString unreadableReferenceShown(const QString &reference, const Error &error)
{
    return QStringLiteral("Il riferimento «%1» non si può leggere: %2")
        .arg(QFileInfo(reference).fileName(), messageForErrorBox(error.message));
}

// The six texts of the tasting's context, by their names in the session
// file.
struct ContextField {
    const char *name;
    QString TastingContext::*text;
};
// The reading, save() and writeSessionContext() all loop over this table, so a new text needs only
// a row here. Renaming one makes the text in files already written read as empty.
constexpr ContextField ContextFields[] = {
    {"title", &TastingContext::title}, {"wine", &TastingContext::wine},     {"dish", &TastingContext::dish},
    {"date", &TastingContext::date},   {"course", &TastingContext::course}, {"teacher", &TastingContext::teacher},
};

// What a session file holds, its sent cards' entries checked: each a plain
// name of the kind's cards (the file stays in the folder), with its key's
// hash, none twice.
struct SessionFile {
    QString code;
    ProfileKind kind = ProfileKind::Wine;
    TastingContext context;
    QString referencePath;
    bool revealed = false;
    bool closed = false;
    QDateTime created;
    struct Entry {
        QString file;
        QByteArray keyHash;
        QDateTime received;
        QDateTime updated;
    };
    QList<Entry> cards;
};

// An invalid time becomes an empty text, which timeOf() turns back into an invalid time. The
// format keeps whole seconds, so two cards sent within the same second are equal in time once read
// back.
QString timeText(const QDateTime &time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODate) : QString();
}

QDateTime timeOf(const QJsonValue &value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODate);
}

bool isCode(const QString &code)
{
    return code.size() == CodeLength && std::all_of(code.begin(), code.end(), [](QChar c) {
               // The range is checked before the character is narrowed to a char: U+0141 (321)
               // would otherwise become 65 and pass for an "A".
               return c.unicode() < 128 && std::strchr(CodeAlphabet, char(c.unicode())) != nullptr;
           });
}

// Refuses the whole file only for what a session cannot do without: JSON holding an object, a code
// and a known kind. Other values that are missing become empty or false, and a bad card entry is
// skipped alone.
std::optional<SessionFile> parseSessionFile(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // For a document that is not an object this is an empty one, so the code and kind can be read
    // before the check below.
    const QJsonObject object = document.object();
    const QString code = object.value(QLatin1String("code")).toString();
    const QString kind = object.value(QLatin1String("kind")).toString();
    if (error.error != QJsonParseError::NoError || !document.isObject() || !isCode(code)
        || (kind != QLatin1String("wine") && kind != QLatin1String("food")))
        return std::nullopt;
    SessionFile file;
    file.code = code;
    file.kind = kind == QLatin1String("wine") ? ProfileKind::Wine : ProfileKind::Food;
    for (const ContextField &field : ContextFields)
        file.context.*field.text = object.value(QLatin1String(field.name)).toString();
    file.referencePath = object.value(QLatin1String("reference")).toString();
    file.revealed = object.value(QLatin1String("revealed")).toBool();
    file.closed = object.value(QLatin1String("closed")).toBool();
    file.created = timeOf(object.value(QLatin1String("created")));
    QSet<QString> files;
    QSet<QByteArray> keyHashes;
    const QJsonArray cards = object.value(QLatin1String("cards")).toArray();
    for (const auto &value : cards) {
        const QJsonObject entry = value.toObject();
        SessionFile::Entry card;
        card.file = entry.value(QLatin1String("card")).toString();
        card.keyHash = entry.value(QLatin1String("key_sha256")).toString().toLatin1();
        card.received = timeOf(entry.value(QLatin1String("received")));
        card.updated = timeOf(entry.value(QLatin1String("updated")));
        // A SHA-256 in hex has 64 characters (32 bytes, two each). Of two entries with the same
        // name or hash the first wins, since each must lead to one position. A skipped entry is
        // gone from the file at the next save(); its card, if still in the folder, is then read as
        // one without a key.
        if (card.file.isEmpty() || card.file.contains(QLatin1Char('/')) || card.file.startsWith(QLatin1Char('.'))
            || card::kindForFileName(card.file) != file.kind || card.keyHash.size() != 64 || files.contains(card.file)
            || keyHashes.contains(card.keyHash))
            continue;
        files.insert(card.file);
        keyHashes.insert(card.keyHash);
        file.cards.append(card);
    }
    return file;
}

// Makes the folder and those on its way; 0 or the errno of the mkdir that
// failed.
int makeFolders(const QString &path)
{
    // Cleaned of "..", doubled and trailing slashes, so that each slash found below ends the name
    // of one folder.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Skips the leading slash: "/a/b" has its next slash at 2, which makes "/a", then none from 3
    // on, which makes "/a/b" and ends the loop.
    qsizetype from = 1;
    for (;;) {
        const qsizetype slash = absolute.indexOf(QLatin1Char('/'), from);
        const QString part = slash < 0 ? absolute : absolute.left(slash);
        // A name already there is accepted even if it is a file: the next mkdir then fails with
        // ENOTDIR, or, for the last name, the isDir() below finds it.
        if (::mkdir(localBytes(part).constData(), 0777) != 0 && errno != EEXIST)
            return errno;
        if (slash < 0)
            break;
        from = slash + 1;
    }
    return QFileInfo(absolute).isDir() ? 0 : ENOTDIR;
}

// The status of a name in the folder, links not followed; ENOENT when
// nothing has the name.
int entryOf(const QString &path, struct stat &info)
{
    // lstat sees a link itself, so a link that leads nowhere counts as something there and not as
    // a free name.
    return ::lstat(localBytes(path).constData(), &info) == 0 ? 0 : errno;
}

// Whether the entry is a plain file with one name, so that writing over it
// or removing it touches nothing else.
bool isPlainFile(const QString &path)
{
    // A link count of 1 leaves out files that have a second hard link, whose other name would see
    // the writing too.
    struct stat info { };
    return entryOf(path, info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
}

// The profile to save for a sent card: the startup profile of its kind with its texts replaced by
// the values as whole numbers, in the order of `values`.
Profile profileOf(ProfileKind kind, const classroom::Values &values)
{
    Profile profile = startupProfile(kind);
    profile.texts.clear();
    for (const int value : values)
        profile.texts.append(QString::number(value));
    return profile;
}

} // namespace

QString newCode()
{
    QString code;
    const int letters = int(std::strlen(CodeAlphabet));
    // bounded() stops short of its argument, so the index runs from 0 to the last letter and never
    // reaches the terminator.
    for (int i = 0; i < CodeLength; ++i)
        code += QLatin1Char(CodeAlphabet[QRandomGenerator::system()->bounded(letters)]);
    return code;
}

QString newKey()
{
    QByteArray bytes(KeyBytes, Qt::Uninitialized);
    // 18 / 4 gives 4 whole words, bytes 0 to 15; bytes 16 and 17 come from one more word below.
    // Filling 5 words would write past the end of the array.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), KeyBytes / 4);
    const quint32 last = QRandomGenerator::system()->generate();
    bytes[KeyBytes - 2] = char(last & 0xFF);
    bytes[KeyBytes - 1] = char((last >> 8) & 0xFF);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Always 64 lower-case hex characters, the form kept in the session file, so a hash read from
// there compares directly with one computed here.
QByteArray keyHash(const QString &key)
{
    return QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
}

// Defined here, where Card is complete: destroying the list of cards needs the whole type.
CollectSession::CollectSession() = default;
CollectSession::~CollectSession() = default;

// Null with `problem` filled when the session cannot be opened. The save() right after loading
// puts the new teacher key's hash in the file; if that writing fails, the session still opens and
// takeWarnings() tells of it.
std::unique_ptr<CollectSession> CollectSession::open(const SessionOptions &options, SessionProblem &problem)
{
    std::unique_ptr<CollectSession> session(new CollectSession);
    if (!session->load(options, problem))
        return nullptr;
    session->save();
    return session;
}

// The steps depend on each other: the session file gives the kind and perhaps the reference's
// path, both needed to read the reference, and the reference must be known before the folder's
// cards so that it is left out of the class. On false the session is only partly filled, and
// open() discards it.
bool CollectSession::load(const SessionOptions &options, SessionProblem &problem)
{
    m_maxCards = options.maxCards;
    m_decimalSeparator = options.decimalSeparator;
    const QFileInfo folder(options.folder);
    if (folder.exists() && !folder.isDir()) {
        // The last value is true where the request does not fit (no folder, another kind of card),
        // false where making or reading something fails.
        problem = {QStringLiteral("'%1' is not a folder").arg(options.folder),
                   QStringLiteral("«%1» non è una cartella.").arg(options.folder), true};
        return false;
    }
    if (!folder.exists()) {
        if (const int err = makeFolders(options.folder); err != 0) {
            problem = {QStringLiteral("%1: the folder cannot be made.").arg(options.folder),
                       QStringLiteral("La cartella «%1» non si può creare: %2")
                           .arg(options.folder, messageForErrorBox(Error::fromErrno(err, options.folder).message)),
                       false};
            return false;
        }
    }
    // Made absolute once, after the folder surely exists; pathOf() builds on it, so it must be set
    // before the session file is looked for.
    m_folder = QFileInfo(options.folder).absoluteFilePath();

    // The kind: the reference's, else --kind; a resumed session's must agree.
    std::optional<ProfileKind> kind = options.kind;
    if (options.reference) {
        const std::optional<ProfileKind> referenceKind = card::kindForFileName(*options.reference);
        if (!referenceKind) {
            problem = {
                QStringLiteral("'%1' is neither a wine card (.vvv) nor a food card (.aaa)").arg(*options.reference),
                notACardShown(*options.reference), true};
            return false;
        }
        if (kind && *kind != *referenceKind) {
            problem = {QStringLiteral("the reference '%1' is one of the %2, --kind asks for %3")
                           .arg(*options.reference, kindWords(*referenceKind), kindWords(*kind)),
                       referenceKindShown(*options.reference, *referenceKind, *kind), true};
            return false;
        }
        kind = referenceKind;
        // Set before the session file is read: readSessionFile() takes the file's reference only
        // while this is empty, so the one given now wins.
        m_referencePath = QFileInfo(*options.reference).absoluteFilePath();
    }

    const QString sessionPath = pathOf(QString::fromLatin1(SessionFileName));
    QFile sessionFile(sessionPath);
    if (sessionFile.exists()) {
        if (!sessionFile.open(QIODevice::ReadOnly)) {
            problem = {QStringLiteral("%1: %2.").arg(sessionPath, sessionFile.errorString()),
                       QStringLiteral("Il file della raccolta «%1» non si può leggere: %2.")
                           .arg(sessionPath, sessionFile.errorString()),
                       false};
            return false;
        }
        // At most 16 MiB are read. A longer file is cut there, its JSON no longer closes, and it
        // is refused as not being a session file.
        const QByteArray bytes = sessionFile.read(qint64(16) * 1024 * 1024);
        if (!readSessionFile(bytes, problem))
            return false;
        if (kind && *kind != m_kind) {
            problem = {
                QStringLiteral("the folder's collection is of %1, not of %2").arg(kindWords(m_kind), kindWords(*kind)),
                QStringLiteral("La cartella ha già una raccolta di schede %1, non %2.")
                    .arg(kindItalian(m_kind), kindItalian(*kind)),
                true};
            return false;
        }
    } else {
        // A new collection: wine when neither the reference nor the options name a kind. The code
        // is drawn only here, so a resumed session keeps the one students already have.
        m_kind = kind.value_or(ProfileKind::Wine);
        m_code = newCode();
        m_created = QDateTime::currentDateTimeUtc();
    }
    // After the session file, so that what is given now replaces what was saved. The title comes
    // last and wins over the one in the context.
    if (options.context)
        m_context = *options.context;
    if (options.title)
        m_context.title = *options.title;
    if (!loadReference(options, problem))
        return false;
    if (!readFolderCards(options.decimalSeparator, problem))
        return false;
    // New at each opening, resumed sessions included, so a teacher's address from an earlier run
    // no longer matches. save() writes only the hash, and the key cannot be had back from the
    // file.
    m_teacherKey = newKey();
    m_teacherKeyHash = keyHash(m_teacherKey);
    return true;
}

// Reads the reference's values: one given must be read, a resumed session's
// that is gone is dropped with a warning.
bool CollectSession::loadReference(const SessionOptions &options, SessionProblem &problem)
{
    if (m_referencePath.isEmpty())
        return true;
    const Result<Profile> reference = card::load(m_referencePath, m_kind);
    if (reference) {
        m_reference = classroom::plottedValues(*reference, options.decimalSeparator);
    } else if (options.reference) {
        problem = {QStringLiteral("%1: %2").arg(*options.reference, messageForErrorBox(reference.error().message)),
                   unreadableReferenceShown(*options.reference, reference.error()), false};
        return false;
    } else {
        // The reference of a resumed session that is gone: the session
        // goes on without one.
        m_warnings.append(QStringLiteral("%1: %2").arg(m_referencePath, messageForErrorBox(reference.error().message)));
        // With the path emptied, save() writes no reference and readFolderCards() has no file to
        // leave out.
        m_referencePath.clear();
    }
    return true;
}

bool CollectSession::readSessionFile(const QByteArray &bytes, SessionProblem &problem)
{
    const QString sessionPath = pathOf(QString::fromLatin1(SessionFileName));
    std::optional<SessionFile> file = parseSessionFile(bytes);
    if (!file) {
        problem = {
            QStringLiteral("%1: not a collection's session file; move it away to start a new one.").arg(sessionPath),
            QStringLiteral("«%1» non è il file di una raccolta: spostalo altrove per cominciarne una nuova.")
                .arg(sessionPath),
            false};
        return false;
    }
    m_code = file->code;
    m_kind = file->kind;
    m_context = file->context;
    m_revealed = file->revealed;
    m_closed = file->closed;
    m_created = file->created;
    if (m_referencePath.isEmpty())
        m_referencePath = file->referencePath;
    // The entries start without values; readFolderCards() fills in those whose file is still
    // there.
    for (const SessionFile::Entry &entry : std::as_const(file->cards))
        m_cards.append(Card{entry.file, entry.keyHash, std::nullopt, {}, entry.received, entry.updated});
    // readFolderCards() looks the sent cards up by name, so the maps must be ready before it runs.
    reindex();
    return true;
}

// Gives the sent cards their values and adds the folder's other cards without a key. A card of the
// other kind refuses the whole opening, while one that cannot be read only leaves a warning.
bool CollectSession::readFolderCards(QChar decimalSeparator, SessionProblem &problem)
{
    const ProfileKind other = m_kind == ProfileKind::Wine ? ProfileKind::Food : ProfileKind::Wine;
    // QDir::System also lists entries that are not plain files, such as broken links, so one with
    // a card's name ends in a warning and is not passed over in silence.
    QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::System, QDir::Name);
    QList<Card> found;
    for (const QString &name : std::as_const(names)) {
        const std::optional<ProfileKind> kind = card::kindForFileName(name);
        if (!kind || name.startsWith(QLatin1Char('.')))
            continue;
        const QString path = pathOf(name);
        if (*kind == other) {
            problem = {QStringLiteral("'%1' is one of the %2, the collection's are %3")
                           .arg(shownName(path), kindWords(other), kindWords(m_kind)),
                       QStringLiteral("Nella cartella c'è «%1», una scheda %2: la raccolta è di schede %3.")
                           .arg(shownName(name), kindItalian(other), kindItalian(m_kind)),
                       true};
            return false;
        }
        // The teacher's card may lie in the class's folder: it must not count as a student's.
        if (!m_referencePath.isEmpty() && safefile::isSameFile(path, m_referencePath))
            continue;
        const Result<Profile> profile = card::load(path, m_kind);
        if (!profile) {
            m_warnings.append(
                QStringLiteral("%1: %2").arg(shownName(path), messageForErrorBox(profile.error().message)));
            continue;
        }
        const classroom::Values values = classroom::plottedValues(*profile, decimalSeparator);
        const classroom::MissingFields missing = classroom::missingFields(*profile, decimalSeparator);
        // A card the session file names keeps its place, key and times and only gets its values.
        // The positions in m_byFile hold throughout the loop because new cards gather in `found`,
        // not in m_cards.
        if (const auto known = m_byFile.constFind(name); known != m_byFile.constEnd()) {
            m_cards[*known].values = values;
            m_cards[*known].missing = missing;
            continue;
        }
        Card card;
        card.file = name;
        card.values = values;
        card.missing = missing;
        found.append(card);
    }
    // The cards that were there before come first, then those sent, in the
    // order they came.
    m_cards = found + m_cards;
    // Putting `found` first moves every sent card: with 2 found, the one at 0 is now at 2.
    reindex();
    return true;
}

// Needed whenever cards are put before others or removed. Adding one at the end moves nothing, so
// post() enters just the new card.
void CollectSession::reindex()
{
    m_byFile.clear();
    m_byKeyHash.clear();
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        m_byFile.insert(m_cards[i].file, i);
        if (!m_cards[i].keyHash.isEmpty())
            m_byKeyHash.insert(m_cards[i].keyHash, i);
    }
}

QString CollectSession::pathOf(const QString &file) const
{
    return m_folder + QLatin1Char('/') + file;
}

// Writes the whole file anew from the members. Cards without a key are left out, as the next
// opening finds them in the folder. A failed writing becomes a warning only: the change stands in
// memory, and the next save() writes it.
void CollectSession::save()
{
    QJsonArray cards;
    for (const Card &card : std::as_const(m_cards)) {
        if (card.keyHash.isEmpty())
            continue;
        cards.append(QJsonObject{{QStringLiteral("card"), card.file},
                                 {QStringLiteral("key_sha256"), QString::fromLatin1(card.keyHash)},
                                 {QStringLiteral("received"), timeText(card.received)},
                                 {QStringLiteral("updated"), timeText(card.updated)}});
    }
    QJsonObject object{
        {QStringLiteral("format"), SessionFormat},
        {QStringLiteral("code"), m_code},
        {QStringLiteral("kind"), kindName(m_kind)},
        {QStringLiteral("teacher_key_sha256"), QString::fromLatin1(m_teacherKeyHash)},
        {QStringLiteral("created"), timeText(m_created)},
        {QStringLiteral("updated"), timeText(QDateTime::currentDateTimeUtc())},
        {QStringLiteral("revealed"), m_revealed},
        {QStringLiteral("closed"), m_closed},
        {QStringLiteral("cards"), cards},
    };
    for (const ContextField &field : ContextFields)
        object.insert(QLatin1String(field.name), m_context.*field.text);
    if (!m_referencePath.isEmpty())
        object.insert(QStringLiteral("reference"), m_referencePath);
    const QString path = pathOf(QString::fromLatin1(SessionFileName));
    const Result<void> written = safefile::writeFile(path, QJsonDocument(object).toJson(QJsonDocument::Indented));
    if (!written)
        m_warnings.append(QStringLiteral("%1: %2").arg(path, messageForErrorBox(written.error().message)));
}

// Sent cards whose file is gone are not counted, so they do not use up a place under m_maxCards.
int CollectSession::cardCount() const
{
    return int(std::count_if(m_cards.begin(), m_cards.end(), [](const Card &card) { return card.values.has_value(); }));
}

QStringList CollectSession::cardNames() const
{
    QList<const Card *> present;
    for (const Card &card : m_cards) {
        if (card.values)
            present.append(&card);
    }
    // The latest first; of two at the same time, the one that came later.
    std::reverse(present.begin(), present.end());
    // The sort is stable, so equal times keep the reversed order: A at 10:00, then B and C at
    // 10:05, give C, B, A. Cards from the folder have no time and come after the dated ones.
    std::stable_sort(present.begin(), present.end(),
                     [](const Card *a, const Card *b) { return a->updated > b->updated; });
    QStringList names;
    // Drops the extension, four characters in both kinds: "card.vvv" becomes "card".
    for (const Card *card : std::as_const(present))
        names.append(card->file.chopped(4));
    return names;
}

QStringList CollectSession::takeWarnings()
{
    // Hands the warnings over and empties the list, so each is told once.
    return std::exchange(m_warnings, {});
}

bool CollectSession::isTeacherKey(const QString &key) const
{
    return keyHash(key) == m_teacherKeyHash;
}

bool CollectSession::isCardKey(const QString &key) const
{
    return !key.isEmpty() && m_byKeyHash.contains(keyHash(key));
}

// The first numbered name a card may be written to. `own` is the position of the sender's card, or
// -1 for a new one, which matches no holder. If another card holds the name for 1 and nothing has
// the name for 2, a new sender gets the latter; a sender whose own plain file has the name for 1
// gets it again and writes over it.
QString CollectSession::chooseFileName(const QString &name, qsizetype own) const
{
    const QString base = fileBaseOf(name);
    for (int n = 1;; ++n) {
        QString candidate = numberedCardName(base, n, m_kind);
        const auto holder = m_byFile.constFind(candidate);
        // A card holds its name even while its file is gone, so that sending it again can bring it
        // back.
        if (holder != m_byFile.constEnd() && *holder != own)
            continue; // another card's name
        struct stat info { };
        const int entry = entryOf(pathOf(candidate), info);
        if (entry == ENOENT)
            return candidate;
        if (holder != m_byFile.constEnd() && entry == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1)
            return candidate; // the key's own card
        // Anything else there (a link, a folder, a file of no card) is left
        // alone.
    }
}

// Takes a card in, new or in place of the one its key belongs to. The refusals and the saving of
// the file come before any change to m_cards, so a post that fails leaves the class as it was,
// apart from a warning.
PostOutcome CollectSession::post(const CardRequest &request)
{
    if (m_closed)
        return {410, {}, {}, QStringLiteral("La raccolta è chiusa: il docente non accetta più schede.")};
    qsizetype own = -1;
    if (!request.key.isEmpty()) {
        // An unknown key is refused, not taken as a new student, who could otherwise end up with
        // two cards.
        const auto found = m_byKeyHash.constFind(keyHash(request.key));
        if (found == m_byKeyHash.constEnd())
            return {403, {}, {}, QStringLiteral("La chiave della scheda non è giusta: ricarica la pagina.")};
        own = *found;
    }
    // Only a post that would raise cardCount() is held to the limit: with 30 cards of 30, a
    // student can still replace his own. A key whose card has no values counts as new here.
    if ((own < 0 || !m_cards[own].values) && cardCount() >= m_maxCards)
        return {503,
                {},
                {},
                QStringLiteral("La classe ha già %1 schede: non ne entrano altre, avvisa il docente.").arg(m_maxCards)};

    const QString file = chooseFileName(request.name, own);
    if (const Result<void> saved = card::save(pathOf(file), profileOf(m_kind, request.values)); !saved) {
        m_warnings.append(QStringLiteral("%1: %2").arg(pathOf(file), messageForErrorBox(saved.error().message)));
        return {500, {}, {}, QStringLiteral("La scheda non è stata salvata: riprova tra poco o avvisa il docente.")};
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    PostOutcome outcome;
    outcome.card = file;
    if (own >= 0) {
        Card &card = m_cards[own];
        // A new name: the card moves there, so the student still has one.
        if (card.file != file) {
            // The old file goes only now that the new one is written, and only if it is a plain
            // file with one name; a link or folder put in its place is left there.
            if (isPlainFile(pathOf(card.file)))
                ::unlink(localBytes(pathOf(card.file)).constData());
            m_byFile.remove(card.file);
            m_byFile.insert(file, own);
            card.file = file;
        }
        // Read before the values are set on the next line: 200 when a card was replaced, 201 when
        // the key's card had no file to replace.
        outcome.status = card.values ? 200 : 201;
        card.values = request.values;
        // Fields left without a number can only come from a card read from the folder; a sent one
        // has all its values.
        card.missing.clear();
        card.updated = now;
        outcome.key = request.key;
    } else {
        Card card;
        // The key itself leaves only in this outcome. The card keeps the hash, so the student must
        // present the key to replace the card.
        outcome.key = newKey();
        card.file = file;
        card.keyHash = keyHash(outcome.key);
        card.values = request.values;
        card.received = now;
        card.updated = now;
        // The size before the append is the position the card will have: 3 when there are already
        // 3 cards. Both entries must come before it.
        m_byFile.insert(file, m_cards.size());
        m_byKeyHash.insert(card.keyHash, m_cards.size());
        m_cards.append(card);
        outcome.status = 201;
    }
    save();
    return outcome;
}

// The cards with values, in the order of m_cards; correction() counts on exactly this choice and
// order.
classroom::StudentCards CollectSession::studentCards() const
{
    classroom::StudentCards students;
    for (const Card &card : m_cards) {
        if (card.values)
            students.add(card.file, *card.values, startupProfile(m_kind).color, card.missing);
    }
    return students;
}

std::optional<CardCorrection> CollectSession::correction(const QString &key) const
{
    if (!m_revealed || !m_reference || key.isEmpty())
        return std::nullopt;
    const auto found = m_byKeyHash.constFind(keyHash(key));
    if (found == m_byKeyHash.constEnd() || !m_cards[*found].values)
        return std::nullopt;
    // The card's place among those with values, as studentCards() gives them: for position 2 with
    // no values at 0, only the card at 1 is counted and the place is 1.
    qsizetype student = 0;
    for (qsizetype i = 0; i < *found; ++i) {
        if (m_cards[i].values)
            ++student;
    }
    Result<classroom::NamedClass> named = classroom::namedClass(m_kind, studentCards(), referenceName(), m_reference);
    if (!named)
        return std::nullopt;
    return CardCorrection{std::move(named->summary), student, m_cards[*found].file};
}

QString CollectSession::referenceName() const
{
    return QFileInfo(m_referencePath).fileName();
}

Result<void> CollectSession::reveal()
{
    if (!m_reference)
        return Error{
            QStringLiteral("Non c'è una scheda di riferimento da rivelare: riavvia la raccolta con --reference.")};
    // Revealing also closes, so that no card can be sent or changed once the reference can be
    // seen.
    m_revealed = true;
    m_closed = true;
    save();
    return {};
}

void CollectSession::close()
{
    // Saved and read back by readSessionFile(), so a closed collection is still closed when
    // resumed.
    m_closed = true;
    save();
}

// Every check, the reading included, comes before the first change, so a refusal leaves the
// earlier reference in use.
Result<void> CollectSession::setReference(const QString &path)
{
    if (m_revealed)
        return Error{QStringLiteral("Il riferimento è già stato rivelato: non si può più cambiare.")};
    const std::optional<ProfileKind> kind = card::kindForFileName(path);
    if (!kind)
        return Error{notACardShown(path)};
    if (*kind != m_kind)
        return Error{referenceKindShown(path, *kind, m_kind)};
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // A card of the class: one that was in the folder leaves the class, as
    // a reference there does when the session opens; a student's stays his.
    qsizetype own = -1;
    // The files are compared, not the names, as the path may reach a class's card by another way.
    // Cards without values have no file to compare.
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        if (m_cards[i].values && safefile::isSameFile(pathOf(m_cards[i].file), absolute))
            own = i;
    }
    if (own >= 0 && !m_cards[own].keyHash.isEmpty())
        return Error{QStringLiteral("«%1» è la scheda di uno studente: il riferimento è la scheda del docente.")
                         .arg(m_cards[own].file)};
    const Result<Profile> reference = card::load(absolute, m_kind);
    if (!reference)
        return Error{unreadableReferenceShown(path, reference.error())};
    if (own >= 0) {
        // The cards after it move down by one, so the maps must be rebuilt. The file stays in the
        // folder, and the next opening leaves it out as the reference.
        m_cards.removeAt(own);
        reindex();
    }
    m_referencePath = absolute;
    m_reference = classroom::plottedValues(*reference, m_decimalSeparator);
    save();
    return {};
}

void CollectSession::setContext(const TastingContext &context)
{
    m_context = context;
    save();
}

// Meant for a folder whose session is not open: an open one would write its own context over this
// at its next save().
Result<void> writeSessionContext(const QString &folder, const TastingContext &context)
{
    const QString path = folder + QLatin1Char('/') + QString::fromLatin1(SessionFileName);
    QFile file(path);
    if (!QFileInfo(path).isFile())
        return Error{QStringLiteral("La cartella «%1» non ha il file di una raccolta.").arg(folder)};
    if (!file.open(QIODevice::ReadOnly))
        return Error{
            QStringLiteral("Il file della raccolta «%1» non si può leggere: %2.").arg(path, file.errorString())};
    const QByteArray bytes = file.read(qint64(16) * 1024 * 1024);
    file.close();
    if (!parseSessionFile(bytes))
        return Error{QStringLiteral("«%1» non è il file di una raccolta.").arg(path)};
    // The parsing above only checks the file. The texts are put into the JSON as it was read, so
    // everything else in it stays, the card entries that the parsing skips included.
    QJsonObject object = QJsonDocument::fromJson(bytes).object();
    for (const ContextField &field : ContextFields)
        object.insert(QLatin1String(field.name), context.*field.text);
    const Result<void> written = safefile::writeFile(path, QJsonDocument(object).toJson(QJsonDocument::Indented));
    if (!written)
        return Error{QStringLiteral("Il file della raccolta «%1» non si può scrivere: %2")
                         .arg(path, messageForErrorBox(written.error().message))};
    return {};
}

// Only reads the session file: nothing is written and no card is opened. Nothing is returned when
// the file is absent, unreadable or not a session's.
std::optional<SessionPreview> previewSession(const QString &folder)
{
    const QString path = folder + QLatin1Char('/') + QString::fromLatin1(SessionFileName);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<SessionFile> read = parseSessionFile(file.read(qint64(16) * 1024 * 1024));
    if (!read)
        return std::nullopt;
    SessionPreview preview;
    preview.kind = read->kind;
    preview.code = read->code;
    preview.context = read->context;
    preview.referencePath = read->referencePath;
    preview.revealed = read->revealed;
    preview.closed = read->closed;
    for (const SessionFile::Entry &entry : read->cards) {
        // Counts the sent cards whose file is there, without reading them, so one that cannot be
        // read counts here but not in cardCount(). Cards without a key are not in the session file
        // and are left out.
        if (QFileInfo(folder + QLatin1Char('/') + entry.file).isFile())
            ++preview.cardCount;
    }
    return preview;
}

} // namespace nettarin::collect
