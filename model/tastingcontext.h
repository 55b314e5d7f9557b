#pragma once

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
};

} // namespace nettarin
