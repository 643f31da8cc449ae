// bench-libs: hostui sheetkit svcbase winsys
// A loop of a wage import's check over 100,000 rows (the 10,000 rows of a
// workbook's cell table read ten times over: the 25 cells of each row read
// and trimmed, its report line formatted) with the progress dialog the
// program shows, its figure set for every row up to the bar's end and its
// caption built when the view wants one, against the same loop without a
// progress. The loop takes a few of the view's repaint intervals, so the
// repaints and event passes it makes are part of what is measured. The two
// sides alternate round by round after one untimed round of each. Aim: the
// progress at most 5 % over the loop, judged in the thread's processor time
// ("cpu_ratio") as the median of the rounds' own ratios: a round's two
// loops run back to back under the same load, and a burst of another
// program that slows one loop of a round by a sixth or more (a shared
// machine's) does not decide. In wall time ("ratio", reported only) a
// repaint on X also waits for the X server, which a loaded machine keeps
// waiting for a processor ("wait_ms": the loop's wall time beyond its
// processor time with the progress). The three cells of a person's key alone (Arg 3) are reported
// too, without an aim. The platform is offscreen unless QT_QPA_PLATFORM
// says otherwise: bench/check_benches.sh runs it again on a virtual X
// server (xcb), where a repaint reaches a real window system.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_end.h"
#include "bench/bench_timing.h"
#include "platform/hostui/qt_ui_service.h"
#include "platform/sheetkit/cell_table.h"
#include "subapp/services/svcbase/format.h"
#include "platform/winsys/text.h"

namespace {

constexpr int kRows = 100000;
constexpr int kTableRows = 10000;   // the workbook's; the loop reads them over
constexpr int kCols = 25;
constexpr double kAim = 1.05;
// The window's progress view repaints at most this often (qt_ui_service.cpp).
constexpr double kRepaintMs = 100;

using benchtiming::Median;
using benchtiming::Stopwatch;

class ProgressBenchWorld {
public:
    ProgressBenchWorld() {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "progress_view_bench";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        cells_ = svc::Ref<sheetkit::CellTable>(new sheetkit::CellTable());
        for (int r = 0; r < kTableRows; ++r) {
            cells_->SetCellText(0, r, " 姓名" + std::to_string(r) + " ");
            cells_->SetCellText(1, r, "居民身份证");
            char id[24];
            std::snprintf(id, sizeof id, "11010119900101%04d", r % 10000);
            cells_->SetCellText(2, r, id);
            for (int c = 3; c < kCols; ++c) cells_->SetCellFloat(c, r, 1000.0 + r % 997 + c / 100.0);
        }
        ui_ = hostui::NewQtUIService();
    }

    // One round of the loop over `cols` cells a row, with a progress view or
    // without; its times.
    benchtiming::Span Loop(int cols, bool withProgress) {
        svc::Ref<svc::IProgressView> view;
        if (withProgress) {
            view = ui_->NewProgressView();
            view->Show("正在读取文件", kRows, "进度");
        }
        Stopwatch watch;
        size_t sum = 0;
        for (int row = 0; row < kRows; ++row) {
            const int at = row % kTableRows;
            if (view) {
                view->SetPosition(row + 1);
                if (view->WantsCaption()) view->SetCaption(svcbase::Format("正在读取文件[%d/%d]", row + 1, kRows));
            }
            std::string line = svcbase::Format("行:%d,证照类型:%s,证照号码:%s ", row + 1,
                                               winsys::Trim(cells_->GetCellText(1, at)),
                                               winsys::Trim(cells_->GetCellText(2, at)));
            sum += line.size() + winsys::Trim(cells_->GetCellText(0, at)).size();
            for (int c = 3; c < cols; ++c) sum += winsys::Trim(cells_->GetCellText(c, at)).size();
        }
        // What the loop left for the window is done before the time stops.
        QApplication::processEvents();
        const benchtiming::Span span = watch.Stop();
        benchmark::DoNotOptimize(sum);
        if (view) view->Close();
        return span;
    }

private:
    // Destroyed in the reverse order: the Qt application last.
    std::unique_ptr<QApplication> app_;
    svc::Ref<sheetkit::CellTable> cells_;
    svc::Ref<svc::IUIService> ui_;
};

ProgressBenchWorld& World() { return benchend::Once<ProgressBenchWorld>(); }

void BM_ProgressOverRowLoop100k(benchmark::State& state) {
    auto& w = World();
    const int cols = static_cast<int>(state.range(0));
    w.Loop(cols, false);
    w.Loop(cols, true);
    std::vector<double> ratios, cpuRatios, plain, shown, waits;
    int round = 0;
    for (auto _ : state) {
        benchtiming::Span p, s;
        if (round++ % 2 == 0) {
            p = w.Loop(cols, false);
            s = w.Loop(cols, true);
        } else {
            s = w.Loop(cols, true);
            p = w.Loop(cols, false);
        }
        state.SetIterationTime(s.wall);
        plain.push_back(p.wall);
        shown.push_back(s.wall);
        waits.push_back(s.wall - s.cpu);
        ratios.push_back(s.wall / p.wall);
        cpuRatios.push_back(s.cpu / p.cpu);
    }
    const double ratio = Median(ratios), cpuRatio = Median(cpuRatios);
    state.counters["rows"] = kRows;
    state.counters["plain_ms"] = Median(plain) * 1000;
    state.counters["progress_ms"] = Median(shown) * 1000;
    state.counters["repaint_intervals"] = Median(shown) * 1000 / kRepaintMs;
    state.counters["ratio"] = ratio;
    state.counters["cpu_ratio"] = cpuRatio;
    state.counters["wait_ms"] = Median(waits) * 1000;
    std::fprintf(stderr,
                 "%d cells a row: %.2f ms with the progress, %.2f ms without, %.3f times in processor time, %.3f in "
                 "wall time (%.2f ms of waits with the progress)%s\n",
                 cols, Median(shown) * 1000, Median(plain) * 1000, cpuRatio, ratio, Median(waits) * 1000,
                 cols == kCols ? " (aim: at most 1.05 in processor time)" : "");
    if (cols == kCols && cpuRatio > kAim) state.SkipWithError("the progress costs more than 5 % of the loop");
    if (cols == kCols && Median(plain) * 1000 < 2 * kRepaintMs)
        state.SkipWithError("the loop is too short to see the view's repaints (under two intervals)");
}
BENCHMARK(BM_ProgressOverRowLoop100k)
    ->Arg(3)
    ->Arg(kCols)
    ->UseManualTime()
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond);

}  // namespace
