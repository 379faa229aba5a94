// Best mares (F7) in the main window for a stallion of the demo data of 100,000 and 1,000,000
// horses, the stud book already read: from the key until the first paint of the window's plot
// is done, against ranking the mares alone in the same run (at most 2 times that). Shown
// offscreen at the size the window opens with; the window is closed between runs, so each run
// makes it anew, as the first F7 of a session does.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/application.h"
#include "app/main_window.h"
#include "bench/bench_support.h"
#include "breeding/chunk_split.h"
#include "breeding/stud_book.h"
#include "dosage/chef_table.h"
#include "ranking/best_mates_window.h"
#include "ranking/dosage_plot.h"
#include "ranking/ranking.h"
#include "ranking/ranking_model.h"
#include "shared/text_files.h"

namespace {

struct Data {
    QTemporaryDir dir;
    DataPaths paths{dir.path(), dir.path()};
    ChefTable chef;
    std::shared_ptr<const StudBook> book;
    qint32 stallionId = 0;  // the first horse or colt of the book
    SireListRecord stallion;
    std::unique_ptr<Application> program;
    MainForm* form = nullptr;
    QAction* bestMares = nullptr;
    explicit Data(const char* horses) {
        generateDemoData(dir.path(), horses);
        splitBreedingFile(paths, {});
        writeStamp(paths.stampFile(), fileDateTimeText(paths.breedingFile()));
        chef = readChefTable(paths.chefFile());
        book = std::make_shared<const StudBook>(StudBook::fromChunks(paths));
        for (qsizetype r = 0; r < book->size() && stallionId == 0; ++r)
            if (book->isMale(r) && book->reachable(r)) stallionId = book->id(r);
        stallion = sireSideOf(*book->lookUp(stallionId));

        program = std::make_unique<Application>(paths);
        if (!program->started()) std::abort();
        form = &program->window();
        form->show();
        QApplication::processEvents();
        form->lookUp(stallionId);
        for (QAction* action : form->actions())
            if (action->shortcut() == QKeySequence(Qt::Key_F7)) bestMares = action;
        if (!bestMares) std::abort();
        // The first F7 reads the stud book; the runs start with it read.
        bestMares->trigger();
        closeBestMares();
    }
    void closeBestMares() {
        delete form->findChild<BestMatesWindow*>(QStringLiteral("BestMares"));
        QApplication::processEvents();
    }
};

// Made when first asked for; let go before the application ends, with the main window.
std::unique_ptr<Data> made[kDemoSizes];

Data& data(int size) {
    if (!made[size]) made[size] = std::make_unique<Data>(kDemoHorses[size]);
    return *made[size];
}

// Sees the plot's paint events; the paint is done once the pass of the event loop that
// delivered one has returned.
class PaintSeen : public QObject {
public:
    bool seen = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) seen = true;
        return false;
    }
};

void BM_RankMares(benchmark::State& state) {
    const Data& d = data(int(state.range(0)));
    std::size_t mares = 0;
    for (auto _ : state) {
        const Ranking ranking = rankMares(d.chef, d.stallion, d.book);
        mares = ranking.rows.size();
        benchmark::DoNotOptimize(ranking);
    }
    state.counters["mares"] = double(mares);
}

void BM_BestMaresFirstPaint(benchmark::State& state) {
    Data& d = data(int(state.range(0)));
    int shown = 0;
    for (auto _ : state) {
        // The window is made, shown and ranked by the key; it paints from the event loop.
        d.bestMares->trigger();
        auto* window = d.form->findChild<BestMatesWindow*>(QStringLiteral("BestMares"));
        PaintSeen painted;
        window->plot()->installEventFilter(&painted);
        while (!painted.seen) QApplication::processEvents();
        state.PauseTiming();
        window->plot()->removeEventFilter(&painted);
        shown = window->model()->rowCount();
        d.closeBestMares();
        state.ResumeTiming();
    }
    state.counters["mares"] = double(shown);
}

BENCHMARK(BM_RankMares)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BestMaresFirstPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The windows keep sizes and the band in the settings: the benchmark's own, in its
    // temporary folder.
    QTemporaryDir settings;
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settings.path());
    BenchTimes times;
    // Each size's data is made when its first benchmark starts, before anything is timed.
    if (!runBenchmarks(
            argc, argv, 5, [] {}, times))
        return 1;
    std::printf("\nreal time, medians when repeated, same run\n");
    for (int s = 0; s < kDemoSizes; ++s) {
        const std::string arg = "/" + std::to_string(s);
        const double rank = times.of("BM_RankMares" + arg);
        const double open = times.of("BM_BestMaresFirstPaint" + arg);
        if (rank > 0 && open > 0)
            std::printf("best mares at %s horses, first paint / ranking alone (limit 2) %6.2f\n",
                        kDemoHorses[s], open / rank);
    }
    for (auto& d : made) d.reset();
    return 0;
}
