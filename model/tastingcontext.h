#pragma once

#include <QList>
#include <QString>

namespace nettarin {

// What a class's cards do not say of the tasting they come from: its title
// ("Barolo 2019 – lezione 5"), the wine, what it was tasted with, the date,
// the course and the teacher. Each is optional: empty when not known.
struct TastingContext {
    QString title;
    QString wine;
    QString dish;
    QString date;
    QString course;
    QString teacher;

    bool operator==(const TastingContext &) const = default;
    // Whether nothing is known of the tasting.
    bool isEmpty() const;
};

// One text of the context as the class's outputs show it: "Vino" and the
// wine.
struct ContextLine {
    QString caption;
    QString text;
};

// The texts known, in their order, under the captions the collection's
// dialog gives them: "Titolo", "Vino", "Abbinato a", "Data della
// degustazione", "Corso", "Docente".
QList<ContextLine> contextLines(const TastingContext &context);

// `base` with each text that `over` knows in place of its own.
TastingContext contextOver(const TastingContext &base, const TastingContext &over);

} // namespace nettarin
