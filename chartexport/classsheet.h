#pragma once

#include "model/cardcolor.h"
#include "model/classreport.h"
#include "model/result.h"

#include <QByteArray>
#include <QDate>

namespace nettarin::chartexport {

// The class's handouts on the pairing sheet's A4 page: first the summary
// ("Scheda della classe": the class's chart with its band, mean and
// reference, the table by field and the table by student, which goes on
// over further pages as long as the class needs), then one correction page
// per student in the class's order ("Correzione della scheda": the
// student's profile over the class, each field's value against the
// yardstick with its gap and verdict, the mark).

// Every page's head carries what is known of the tasting (the class's
// context) and its date, "Data della degustazione: …", else the day they
// are printed, "Stampato il dd/MM/yyyy". Nothing is cut short: a text wider
// than its place goes on over more lines.
struct ClassSheetOptions {
    QDate date; // the day of printing

    CardColor classColor = CardColor::purple; // the band's and the mean's
};

// The bytes of the PDF, or the reason there are none.
Result<QByteArray> classSheetsPdf(const classroom::NamedClass &named, const ClassSheetOptions &options);

// The color a student's profile is drawn in over the class: red, or blue
// over a red class.
CardColor studentColorOver(CardColor classColor);

} // namespace nettarin::chartexport
