#pragma once

#include "collect/cardrequest.h"
#include "collect/collectionstate.h"
#include "model/cardnames.h"
#include "model/characteristics.h"
#include "model/classformation.h"
#include "model/classsummary.h"
#include "model/result.h"
#include "model/tastingcontext.h"

#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace nettarin::collect {

// The most cards a class holds.
inline constexpr int DefaultMaxCards = 500;
// The session's file in the class's folder.
inline constexpr auto SessionFileName = ".nettarin-raccolta.json";
// The letters of a class's code: no 0/O, 1/I/L to mistake for each other.
inline constexpr auto CodeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
inline constexpr int CodeLength = 6;

// What the tasting room is opened on.
struct SessionOptions {
    QString folder;                   // the class: created when missing
    std::optional<ProfileKind> kind;  // --kind
    std::optional<QString> reference; // --reference: the teacher's card
    std::optional<QString> title;     // --title: wins over the context's
    // The tasting's context: when given, it replaces the six texts the
    // folder's session file holds.
    std::optional<TastingContext> context;
    QChar decimalSeparator = u'.'; // how the folder's cards are read
    int maxCards = DefaultMaxCards;
};

// Why a session could not be opened: a usage error (the command line asks
// for what cannot be) or a failure (a file that cannot be read or written).
// The message is the command line's; the window shows the same in Italian,
// as a teacher reads it.
struct SessionProblem {
    QString message;
    QString shown; // in Italian
    bool usage = false;
};

// The answer to a card's post: the HTTP status, and the card's file name
// and key, or the Italian sentence saying what to fix.
struct PostOutcome {
    int status = 0; // 201 new, 200 replaced, or an error's status
    QString card;
    QString key;
    QString error;
};

// One student's card against the class, as shown after the reveal.
struct CardCorrection {
    classroom::ClassSummary summary;
    qsizetype student = 0; // the card's place in the summary
    QString card;          // its file name
};

// A collection of a class's cards in one folder: the code students reach it
// by, the keys that let each correct their own card (kept as their SHA-256
// only), the cards on disk and whether the reference is revealed and the
// collection closed, all kept in the folder's session file, rewritten after
// every change, so that a restart on the folder resumes it.
class CollectSession
{
public:
    // Opens the folder's session, or starts one. A new teacher key is made
    // at every opening: only its hash is kept.
    static std::unique_ptr<CollectSession> open(const SessionOptions &options, SessionProblem &problem);
    ~CollectSession();
    CollectSession(const CollectSession &) = delete;
    CollectSession &operator=(const CollectSession &) = delete;

    const QString &code() const { return m_code; }
    const QString &teacherKey() const { return m_teacherKey; }
    const QString &title() const { return m_context.title; }
    const TastingContext &context() const { return m_context; }
    ProfileKind kind() const { return m_kind; }
    const QString &folder() const { return m_folder; }
    bool hasReference() const { return m_reference.has_value(); }
    bool revealed() const { return m_revealed; }
    bool closed() const { return m_closed; }
    int maxCards() const { return m_maxCards; }
    // The cards of the class on disk.
    int cardCount() const;
    // The cards' names without their extension, the newest first.
    QStringList cardNames() const;
    // What went wrong without stopping the session (a card in the folder
    // that cannot be read, the session file that cannot be rewritten), one
    // line each, taken once.
    QStringList takeWarnings();

    bool isTeacherKey(const QString &key) const;
    // Whether the key is a student's card's key.
    bool isCardKey(const QString &key) const;

    // Saves a checked card: new without a key, replacing the key's card with
    // one. The card is whole on disk before this returns.
    PostOutcome post(const CardRequest &request);

    // The class's cards on disk, by file name, with their values, in the
    // class's order.
    classroom::StudentCards studentCards() const;
    // The reference's values, when there is one.
    const std::optional<classroom::Values> &reference() const { return m_reference; }
    // The key's card against the revealed reference; nothing before the
    // reveal, for a key of no card or a card no longer on disk.
    std::optional<CardCorrection> correction(const QString &key) const;
    // The reference's file name, for the chart's legend.
    QString referenceName() const;
    // The reference's absolute path; empty without one.
    const QString &referencePath() const { return m_referencePath; }
    // Takes the card at `path` as the reference (the teacher picks it once
    // the collection runs), and rewrites the session file; or the Italian
    // sentence saying why not: a card of the other kind, one that cannot be
    // read, one of the class's own cards, a reference already revealed.
    Result<void> setReference(const QString &path);

    // Shows the reference to the students, or gives the Italian sentence
    // saying why not (there is no reference). Revealing also closes the
    // collection: a card sent once the reference is shown would copy it.
    Result<void> reveal();
    void close();
    // Takes the tasting's context in place of the one kept, and rewrites
    // the session file.
    void setContext(const TastingContext &context);

private:
    struct Card;
    CollectSession();

    bool load(const SessionOptions &options, SessionProblem &problem);
    bool loadReference(const SessionOptions &options, SessionProblem &problem);
    bool readSessionFile(const QByteArray &bytes, SessionProblem &problem);
    bool readFolderCards(QChar decimalSeparator, SessionProblem &problem);
    void save();
    void reindex();
    QString chooseFileName(const QString &name, qsizetype own) const;
    QString pathOf(const QString &file) const;

    QString m_folder;
    QString m_code;
    QString m_teacherKey;
    QByteArray m_teacherKeyHash;
    TastingContext m_context;
    ProfileKind m_kind = ProfileKind::Wine;
    QString m_referencePath;
    std::optional<classroom::Values> m_reference;
    bool m_revealed = false;
    bool m_closed = false;
    int m_maxCards = DefaultMaxCards;
    QChar m_decimalSeparator = u'.';
    QDateTime m_created;
    QList<Card> m_cards;
    QHash<QByteArray, qsizetype> m_byKeyHash;
    QHash<QString, qsizetype> m_byFile;
    QStringList m_warnings;
};

// What the folder's session file says, read without opening the session nor
// making or writing anything; nothing when the folder has none or it is not
// a collection's session file.
std::optional<SessionPreview> previewSession(const QString &folder);

// Writes the tasting's context into the folder's session file, the rest of
// the file as it was, for a folder whose collection is not running (a
// running one's session owns the file: CollectSession::setContext). The
// Italian sentence saying why not when the folder has no session file, it
// is not a collection's or it cannot be written.
Result<void> writeSessionContext(const QString &folder, const TastingContext &context);

// A new random code and key.
QString newCode();
QString newKey();
// The SHA-256 of a key, as hexadecimal text.
QByteArray keyHash(const QString &key);
// A card's file name by the class's rules (model/cardnames.h).
using nettarin::cardExtension;
using nettarin::fileBaseOf;

} // namespace nettarin::collect
