#pragma once

#include "model/characteristics.h"
#include "model/classformation.h"
#include "model/tastingcontext.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

namespace nettarin::collect {

// What the window shows of a running collection: a copy taken in the
// collection's own thread after every change and handed to the window, which
// never reads the session itself.
struct CollectionState {
    ProfileKind kind = ProfileKind::Wine;
    QString folder; // the class's folder, absolute
    QString code;   // the class's code
    TastingContext context;
    QString studentAddress; // "http://HOST:PORT/CODE/"
    QString teacherAddress; // "http://HOST:PORT/CODE/docente/KEY"
    // The class's cards on disk, as absolute paths, with their values, in
    // the class's order.
    classroom::StudentCards students;
    // The cards' names without their extension, the newest first.
    QStringList newestFirst;
    // The reference card's absolute path and values; empty and nothing
    // without one.
    QString referencePath;
    std::optional<classroom::Values> reference;
    bool revealed = false;
    bool closed = false;

    int cardCount() const { return int(students.cards.size()); }
};

// What a folder's session file says, read without opening the session: a
// collection started there earlier, to resume.
struct SessionPreview {
    ProfileKind kind = ProfileKind::Wine;
    QString code;
    TastingContext context;
    QString referencePath; // absolute; empty without one
    int cardCount = 0;     // the cards the session names
    bool revealed = false;
    bool closed = false;
};

} // namespace nettarin::collect

Q_DECLARE_METATYPE(nettarin::collect::CollectionState)
