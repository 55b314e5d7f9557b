#pragma once

// Cards for the window tests to open, and the files they are written to.

#include "model/profile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace nettarin::testing {

// Two wines and a dish, written as the program writes cards.
inline constexpr char WineA[] = "7\r\n8\r\n2\r\n6\r\n0\r\n5\r\n1\r\n4\r\n7\r\nclTeal\r\n";
inline constexpr char WineB[] = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nclMaroon\r\n";
inline constexpr char Dish[] = "6\r\n7\r\n5\r\n4\r\n3\r\n2\r\n1\r\n0\r\n1\r\n2\r\n3\r\nclBlue\r\n";

// Texts in Latin-1 as the lines of a card, each ended by CR LF.
QByteArray cardLines(const QStringList &texts);

// A profile's first three scores, "7 8 2": enough to tell the sample cards
// apart.
QString firstScores(const Profile &profile);

// Writes each file, by its name, into the folder; false when one cannot be
// written.
bool writeFiles(const QString &folder, const QList<std::pair<QString, QByteArray>> &files);

} // namespace nettarin::testing
