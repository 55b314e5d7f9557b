#pragma once

#include "model/classreport.h"
#include "model/classsummary.h"
#include "tools/cardreading.h"
#include "tools/classtool.h"
#include "tools/pairtool.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace tooltest {

// A test's own folder for a command-line tool's cards and outputs. In an
// argument list, "@name" stands for the file of that name in the folder.
// The working folder is put back after each test.
class ToolFolder : public ::testing::Test
{
protected:
    explicit ToolFolder(QString program);

    void SetUp() override;
    void TearDown() override;

    QString path(const QString &name) const;
    // The program's name, then the arguments with "@name" resolved.
    QStringList arguments(const QStringList &args) const;
    // The bytes of a file in the folder, or "(missing)".
    QByteArray contentOf(const QString &name) const;
    QString folder() const { return m_dir.path(); }
    // Writes a file (a card) in the folder, its lines ended in CR LF.
    void writeLines(const QString &name, const QStringList &lines) const;
    // Checks a command line the program refuses: exit status 2, nothing on
    // standard output, and on standard error the program's name and `why`,
    // then `usageLine`.
    void expectUsageError(const nettarin::tools::ToolResult &result, const QString &why,
                          const QString &usageLine) const;

private:
    QString m_program;
    QTemporaryDir m_dir;
    QString m_startFolder;
};

// A command line a tool refuses, and the reason it gives; `name` names the
// test.
struct UsageCase {
    const char *name;
    QStringList arguments;
    QString why;
};

void PrintTo(const UsageCase &c, std::ostream *os);
std::string usageCaseName(const ::testing::TestParamInfo<UsageCase> &info);

// The usage errors' tests, each in a tool's own folder.
template<typename Folder>
class UsageErrorsIn
    : public Folder
    , public ::testing::WithParamInterface<UsageCase>
{
};

// nettarin-pair's folder with the cards its tests read: wines, dishes and
// cards that are wrong in one way each.
class PairFolder : public ToolFolder
{
protected:
    PairFolder();

    void SetUp() override;

    // nettarin-pair run in the tests' own process, with "@name" resolved,
    // its streamed output put together as standardOutput.
    nettarin::tools::ToolResult run(const QStringList &args, QChar separator = u'.') const
    {
        nettarin::tools::ToolResult result = nettarin::tools::runPairTool(arguments(args), separator);
        result.standardOutput = nettarin::tools::wholeOutput(result);
        return result;
    }
};

// The worked example of a class: the teacher's reference and four
// students' cards of one wine.
namespace workedclass {
inline const nettarin::classroom::Values Reference{6, 7, 5, 3, 4, 8, 2, 6, 9};
inline const nettarin::classroom::Values Anna{6, 7, 4, 3, 5, 8, 2, 6, 8};
inline const nettarin::classroom::Values Bruno{8, 9, 7, 5, 6, 9, 4, 8, 9};
inline const nettarin::classroom::Values Carla{5, 6, 5, 2, 4, 7, 2, 5, 7};
inline const nettarin::classroom::Values Dario{2, 7, 0, 3, 9, 4, 2, 6, 3};
} // namespace workedclass

// nettarin-class's folder: the worked example's cards (docente.vvv, then
// anna, bruno, carla and dario, the first in purple), two dishes and cards
// that are wrong in one way each.
class ClassFolder : public ToolFolder
{
protected:
    ClassFolder();

    void SetUp() override;

    // nettarin-class run in the tests' own process, with "@name" resolved,
    // its streamed output put together as standardOutput.
    nettarin::tools::ToolResult run(const QStringList &args, QChar separator = u'.') const
    {
        nettarin::tools::ToolResult result = nettarin::tools::runClassTool(arguments(args), separator);
        result.standardOutput = nettarin::tools::wholeOutput(result);
        return result;
    }

    // The worked example as nettarin-class is given it, after `first`.
    static QStringList workedExample(const QStringList &first = {});

    // The class the model makes of these students under these names, the
    // reference named docente.vvv.
    nettarin::classroom::NamedClass namedClass(const QList<nettarin::classroom::Values> &students,
                                               const QStringList &cards,
                                               const std::optional<nettarin::classroom::Values> &reference,
                                               nettarin::ProfileKind kind = nettarin::ProfileKind::Wine) const;
};

// A file named by its bytes (see localtext.h), which QFile cannot name when
// they are not UTF-8: its content, or "(missing)".
QByteArray bytesOf(const QString &path);
// Gives the file at `from` the name `to`, by its bytes; false on failure.
bool renameByBytes(const QString &from, const QString &to);

} // namespace tooltest
