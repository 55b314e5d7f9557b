// Many names that are no card opened at once (a launch with a folder's
// every file, a drop of a whole folder): from the names to the one error
// box's message, the files never read.

#include "app/dialogs/userdialogs.h"
#include "app/windows/mainwindow.h"
#include "bench/support/benchmain.h"

#include <QApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// Dialogs that never open: the error box's message is kept.
class SilentDialogs final : public nettarin::app::UserDialogs
{
public:
    bool executeOpen(QWidget *, nettarin::app::FileDialogSettings &) override { return false; }
    bool executeSave(QWidget *, nettarin::app::FileDialogSettings &) override { return false; }
    bool executeOpenSeveral(QWidget *, nettarin::app::FileDialogSettings &, QStringList &) override { return false; }
    QString chooseFolder(QWidget *, const QString &, const QString &) override { return QString(); }
    bool confirmOverwrite(QWidget *) override { return false; }
    bool askYesNo(QWidget *, const QString &) override { return false; }
    bool askPrint(QWidget *, QPrinter &) override { return false; }
    std::optional<nettarin::TastingContext> editContext(QWidget *, const nettarin::TastingContext &) override
    {
        return std::nullopt;
    }
    void showError(QWidget *, const QString &message) override { lastError = message; }
    bool isDialogOpen() const override { return false; }

    QString lastError;
};

void BM_NamesThatAreNoCardToTheErrorBox(benchmark::State &state)
{
    QStringList names;
    for (qsizetype i = 0; i < state.range(0); ++i)
        names.append(QStringLiteral("/tmp/cartella/nota%1.txt").arg(i));
    SilentDialogs dialogs;
    nettarin::app::MainWindow form(dialogs);
    form.show();
    QApplication::processEvents();
    for (auto _ : state) {
        form.openCards(names);
        benchmark::DoNotOptimize(dialogs.lastError);
    }
}
BENCHMARK(BM_NamesThatAreNoCardToTheErrorBox)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    return nettarin::bench::runBenchmarks<QApplication>(argc, argv);
}
