#pragma once

#include "model/characteristics.h"
#include "model/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A class's answers gathered with an online form on the students' phones,
// as its CSV export holds them: one row per student, a name column and one
// column per characteristic of the card.
namespace nettarin::formanswers {

// One student's answers.
struct AnswerRow {
    int line = 0;      // the file's line the row starts on, from 1
    QString name;      // trimmed
    QStringList texts; // one per field, in row order: "0".."10", or empty for no answer
};

// A row that makes no card, and why, in Italian: `Acidità "11" non è un
// numero intero da 0 a 10`, `manca il nome`. A row with several wrong
// answers is named once for each.
struct RefusedRow {
    int line = 0;
    QString reason;
};

struct FormAnswers {
    ProfileKind kind = ProfileKind::Wine;
    QList<AnswerRow> rows;
    QList<RefusedRow> refused; // in the file's order
};

// The key a column's title is matched by: no case, no accents, no spaces.
QString matchKey(const QString &title);

// Reads the export: UTF-8 (a BOM is skipped), lines ending in LF or CR LF,
// fields separated by commas or by semicolons (whichever the header line
// holds more of, outside quotes), quoted as RFC 4180 says (a quote doubled
// inside quotes, separators and line breaks kept). The header names the
// columns: the students' names ("Nome", "Nome e cognome", "Studente",
// "Cognome e nome" or "Name") and each characteristic, by the window's
// caption or the longer name the chart prints; other columns (the form's
// time stamp, the e-mail) are left alone. Without a kind given, the export
// is of the kind whose columns it holds all of; when it holds all of both,
// or of neither, the kind with more of its columns there, a wine when they
// are as many. A blank row is skipped. Fails, with the Italian sentence,
// when the header lacks the name's column or a characteristic's.
Result<FormAnswers> read(const QByteArray &bytes, std::optional<ProfileKind> kind);

// What writing the answers into a class's folder did.
struct SavedCards {
    QStringList cards;   // the file names written, in the file's order
    QStringList refused; // "FILE:LINE: reason", in the file's order
};

// Reads the export at `path` and writes each good row as a card into
// `folder` (made when missing), in the kind's window format with its
// default color, named by the class's rules (model/cardnames.h), never over
// a file already there: "anna (2).vvv" then. `shownName` names the export
// in the refused rows' lines. Fails, and writes nothing, when the file
// cannot be read, its header is wrong or the folder cannot be made; a card
// that cannot be written is a refused row.
Result<SavedCards> saveCards(const QString &path, const QString &shownName, const QString &folder,
                             std::optional<ProfileKind> kind);

// The most an export may weigh.
inline constexpr qsizetype MaxExportSize = qsizetype{16} * 1024 * 1024;

} // namespace nettarin::formanswers
