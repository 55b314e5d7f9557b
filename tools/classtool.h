#pragma once

#include "model/tastingcontext.h"
#include "tools/cardreading.h"
#include "tools/toolmain.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

namespace nettarin::tools {

// What nettarin-class's command line asked for.
struct ClassRequest {
    ProfileKind kind = ProfileKind::Wine; // the kind the cards' names say
    QStringList cards;                    // the students' cards, in the order given
    std::optional<QString> reference;     // --reference: the teacher's card
    bool json = false;
    bool csv = false;
    QString pdf;  // --pdf: the summary page and each student's correction page into this file
    QString xlsx; // --xlsx: the class as a spreadsheet workbook into this file
    // --title, --wine, --dish, --date, --course, --teacher: each text given
    // wins over the one of the cards' folder's session file; a null text was
    // not given.
    TastingContext context;
};

using ParsedClassArguments = ParsedToolArguments<ClassRequest>;

// `arguments` starts with the program's name, as QCoreApplication gives it.
ParsedClassArguments parseClassArguments(const QStringList &arguments);
QString classUsageLine();
QString classHelpText();

// The whole command: reads the reference, then each student's card, keeping
// only its values, and the tasting's context (the session file of the first
// student card's folder, under the options given), and prints the class's summary as text, JSON or CSV, or
// writes it as A4 pages into one PDF (which needs a QGuiApplication) or as
// a spreadsheet workbook. A
// student's card that cannot be read is named on standard error and left out;
// the rest is still summarised (exit status 1). Scores are read with the
// decimal separator given, as the window reads them.
ToolResult runClassTool(const QStringList &arguments, QChar decimalSeparator);

} // namespace nettarin::tools
