#pragma once

#include "model/classreport.h"
#include "model/result.h"
#include "model/tastingcontext.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace nettarin::chartexport {

// The class as a spreadsheet workbook (.xlsx) for the teacher, numbers as
// numbers. The sheet "Studenti" has a row per student in the order given,
// the reference's row first and marked "Riferimento": the card's name, its
// value of each field, the bias, the far fields, the flags and the mark.
// The sheet "Caratteristiche" has a row per field: the mean, standard
// deviation, median, lowest and highest score, the reference's score, how
// many students are within one point of it and "Disaccordo". Each sheet
// starts with what is known of the tasting, one line each, then the header
// row, kept in view as the rows scroll (with the names' column).
Result<QByteArray> classWorkbook(const classroom::NamedClass &named,
                                 const std::optional<TastingContext> &context = std::nullopt);

// Writes the workbook into the file by the same rules as a card: the old
// file whole or replaced whole, through the links a card is written
// through.
Result<void> writeClassWorkbook(const QString &path, const classroom::NamedClass &named,
                                const std::optional<TastingContext> &context = std::nullopt);

} // namespace nettarin::chartexport
