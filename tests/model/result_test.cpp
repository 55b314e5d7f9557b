/*
 * Checks that an error survives moves, move assignment and the step from one result type to
 * another, that a result answers correctly whether it has a value and what to fall back on, and
 * that reading the wrong side ends the process. Three groups are tables: a row holds a name and a
 * callable, the test body runs the callable, and the row's name ends the test's name. Errors are
 * compared through describe(), which turns their parts into one text, so a mismatch shows which
 * part changed. The rows share no state, so their order does not matter.
 */
#include "model/result.h"

#include "model/fileerror.h"
#include "model/profile.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <ostream>
#include <utility>

using namespace nettarin;

namespace {

// Every part of an error, so that a lost one shows in the comparison.
std::string describe(const Error &error)
{
    // A null shown text prints as "null" while an empty one prints as nothing, so the two states
    // compare as different. A missing file error likewise prints "none" instead of a number.
    return error.message.toStdString() + " | shown " + (error.shown.isNull() ? "null" : error.shown.toStdString())
        + " | file " + (error.fileError ? std::to_string(int(*error.fileError)) : "none") + " | system "
        + std::to_string(error.systemError);
}

// An error whose two texts differ: the message holds the raw control byte 0x01, the shown text
// spells it out as four printable characters. If a result dropped the shown text or swapped the
// two, describe() would tell.
Error colored()
{
    return Error(QStringLiteral("'a\x01' is not a valid integer value"),
                 QStringLiteral("'a\\x01' is not a valid integer value"));
}

struct PassingCase {
    const char *name;
    // Hands the error through results the way callers do and gives back the
    // error at the end.
    std::function<Error(const Error &)> pass;
};

// GoogleTest finds this overload through the namespace of the type, so it has to stay beside the
// struct. Without it a failure would print the bytes of the object instead of the row's name.
void PrintTo(const PassingCase &c, std::ostream *os)
{
    *os << c.name;
}

class ErrorPassing : public ::testing::TestWithParam<PassingCase>
{ };

TEST_P(ErrorPassing, KeepsEveryPartOfTheError)
{
    // The three errors fill different parts: one has its own shown text, one a system number, one
    // is made from a file error alone.
    for (const Error &error : {colored(), Error::fromErrno(EPIPE, QString()), Error::file(FileError::DiskFull)})
        EXPECT_EQ(describe(GetParam().pass(error)), describe(error));
}

INSTANTIATE_TEST_SUITE_P(Results, ErrorPassing,
                         ::testing::Values(PassingCase{"MovedResultOfAValue",
                                                       [](const Error &error) {
                                                           // Not const, because a const result could not be
                                                           // moved from. The lambda returns a plain Error, so
                                                           // the error is copied out before the local results
                                                           // are destroyed.
                                                           Result<Profile> first(error);
                                                           const Result<Profile> second(std::move(first));
                                                           return second.error();
                                                       }},
                                           PassingCase{"MoveAssignedOverAValue",
                                                       [](const Error &error) {
                                                           Result<QByteArray> failed(error);
                                                           // The target starts with a value, so the assignment
                                                           // has to replace a value by an error, not just one
                                                           // error by another. A target that kept its value
                                                           // would end the program at error().
                                                           Result<QByteArray> target(QByteArray("bytes"));
                                                           target = std::move(failed);
                                                           return target.error();
                                                       }},
                                           PassingCase{"MovedResultOfNothing",
                                                       [](const Error &error) {
                                                           // There is no value to carry here, so the error is
                                                           // all that the move can lose.
                                                           Result<void> first(error);
                                                           const Result<void> second(std::move(first));
                                                           return second.error();
                                                       }},
                                           PassingCase{"GivenOnAsAResultOfAnotherType",
                                                       [](const Error &error) {
                                                           const Result<QByteArray> read(error);
                                                           // The "=" form needs an implicit conversion from
                                                           // Error. The same conversion lets a function
                                                           // returning one result type hand on the error of
                                                           // another with a plain return.
                                                           const Result<Profile> loaded = read.error();
                                                           const Result<void> shown = loaded.error();
                                                           return shown.error();
                                                       }}),
                         [](const ::testing::TestParamInfo<PassingCase> &info) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the table and made of letters and digits only.
                             return std::string(info.param.name);
                         });

TEST(ResultError, ShowsTheShownMessageOnlyWhereThereIsOne)
{
    // An error with a shown text gives that text; the next check has only a message, and
    // shownMessage() falls back to it.
    EXPECT_EQ(colored().shownMessage(), QStringLiteral("'a\\x01' is not a valid integer value"));
    EXPECT_EQ(Error(QStringLiteral("Disk full")).shownMessage(), QStringLiteral("Disk full"));
}

TEST(ResultError, KeepsTheSystemNumberOnlyWhereTheMessageShowsIt)
{
    // EPIPE has no message of its own, so its number appears in the text and is kept in
    // systemError too. The expected error is built by hand in a lambda that is called at once.
    EXPECT_EQ(describe(Error::fromErrno(EPIPE, QString())), describe([] {
                  Error error(QStringLiteral("I/O error %1").arg(EPIPE));
                  error.fileError = FileError::SystemError;
                  error.systemError = EPIPE;
                  return error;
              }()));
    // EIO is mapped to a file error whose message shows 162, not the errno, so systemError has to
    // keep its default.
    EXPECT_EQ(describe(Error::fromErrno(EIO, QString())), describe([] {
                  Error error(QStringLiteral("I/O error 162"));
                  error.fileError = FileError::DeviceFailure;
                  return error;
              }()));
}

struct AnswerCase {
    const char *name;
    // What a result answers, as "has_value / value_or", made by the case.
    std::function<std::string()> answer;
    const char *expected;
};

void PrintTo(const AnswerCase &c, std::ostream *os)
{
    *os << c.name;
}

class ResultAnswers : public ::testing::TestWithParam<AnswerCase>
{ };

// The questions a result answers, named as std::expected's.
TEST_P(ResultAnswers, AsStdExpectedWould)
{
    EXPECT_EQ(GetParam().answer(), GetParam().expected);
}

// Puts both answers into one text, so a single comparison covers them: true with "bytes" gives
// "value / bytes".
std::string answerOf(bool hasValue, const QByteArray &valueOr)
{
    return std::string(hasValue ? "value" : "error") + " / " + valueOr.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Results, ResultAnswers,
    ::testing::Values(AnswerCase{"AValueGivesItself",
                                 [] {
                                     const Result<QByteArray> read(QByteArray("bytes"));
                                     return answerOf(read.has_value(), read.value_or(QByteArray("fallback")));
                                 },
                                 "value / bytes"},
                      AnswerCase{"AnErrorGivesTheFallback",
                                 [] {
                                     const Result<QByteArray> read(Error::file(FileError::FileNotFound));
                                     return answerOf(read.has_value(), read.value_or(QByteArray("fallback")));
                                 },
                                 "error / fallback"},
                      AnswerCase{"AMovedValueGivesItself",
                                 [] {
                                     Result<QByteArray> read(QByteArray("moved"));
                                     // Asked before the move and in its own statement: the order
                                     // in which arguments are evaluated is not fixed, so within
                                     // one call the question could reach a result already moved
                                     // from.
                                     const bool hasValue = read.has_value();
                                     return answerOf(hasValue, std::move(read).value_or("fallback"));
                                 },
                                 "value / moved"},
                      AnswerCase{"WorkThatWentThroughHasAValue",
                                 [] {
                                     // A default-made Result<void> counts as success. It has no
                                     // value to give, so "-" fills the second half of the answer.
                                     const Result<void> done;
                                     return answerOf(done.has_value(), QByteArray("-"));
                                 },
                                 "value / -"},
                      AnswerCase{"FailedWorkHasNone",
                                 [] {
                                     const Result<void> done(Error::file(FileError::DiskFull));
                                     return answerOf(done.has_value(), QByteArray("-"));
                                 },
                                 "error / -"}),
    [](const ::testing::TestParamInfo<AnswerCase> &info) { return std::string(info.param.name); });

struct MisuseCase {
    const char *name;
    std::function<void()> misuse;
    // A regular expression searched for in what the dying process writes to stderr, not a text
    // compared whole.
    const char *message;
};

void PrintTo(const MisuseCase &c, std::ostream *os)
{
    *os << c.name;
}

class ResultMisuse : public ::testing::TestWithParam<MisuseCase>
{ };

// Using a result without looking at it first is the program's mistake: it
// stops there, naming what was not looked at, in every build.
TEST_P(ResultMisuse, EndsTheProgramNamingTheMistake)
{
    // Runs the death test in a freshly started copy of the test program instead of a bare fork,
    // which matters once threads exist. GoogleTest restores the flag after each test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The misuse runs in a child process, so the test program itself goes on to the next row.
    EXPECT_DEATH(GetParam().misuse(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Results, ResultMisuse,
                         ::testing::Values(MisuseCase{"ValueOfAFailedResult",
                                                      [] {
                                                          // The parentheses in the pattern are escaped because
                                                          // they would otherwise form a group. This pattern
                                                          // also asks for the text of the held error, so the
                                                          // program has to say why there was no value.
                                                          const Result<Profile> loaded(
                                                              Error::file(FileError::FileNotFound));
                                                          (void)loaded->color;
                                                      },
                                                      "value\\(\\) of a result that holds an error: File not found"},
                                           MisuseCase{"ErrorOfAResultWithAValue",
                                                      [] {
                                                          const Result<QByteArray> bytes(QByteArray("x"));
                                                          (void)bytes.error();
                                                      },
                                                      "error\\(\\) of a result that holds a value"},
                                           MisuseCase{"ErrorOfWorkThatWentThrough",
                                                      [] {
                                                          // Work without a value still reports "holds a value"
                                                          // when its error is asked for, the same text as for
                                                          // a result with bytes.
                                                          const Result<void> done;
                                                          (void)done.error();
                                                      },
                                                      "error\\(\\) of a result that holds a value"}),
                         [](const ::testing::TestParamInfo<MisuseCase> &info) { return std::string(info.param.name); });

} // namespace
