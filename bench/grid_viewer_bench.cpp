// bench-libs: view_framework portal_kit svcbase winsys
// The list grid of the data views over long lists: showing N rows (rows,
// footer sums and record count, scroll ranges, one paint), sorting them on
// an amount column, and painting a page scrolled to the middle. Aim: the
// show and the sort grow with N (100,000 rows about 100 times 1,000), the
// paint of one page does not grow with N at all.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_end.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/views/framework/grid_footer.h"
#include "subapp/views/framework/grid_frame.h"
#include "subapp/views/framework/grid_viewer.h"

namespace {

class TBenchRow : public svcbase::TBusinessObject {
    SVC_CLASS(TBenchRow, svcbase::TBusinessObject)
public:
    std::string XM, ZZHM, BZ;
    winsys::Currency SRE, SE;
    int NL = 0;
};

const svcbase::PropList& TBenchRow::StaticProps() {
    static const auto list = svcbase::DeriveProps<TBenchRow>(Inherited::StaticProps(), [](auto& b) {
        b.String("XM", &TBenchRow::XM)
            .String("ZZHM", &TBenchRow::ZZHM)
            .Money("SRE", &TBenchRow::SRE)
            .Money("SE", &TBenchRow::SE)
            .Integer("NL", &TBenchRow::NL)
            .String("BZ", &TBenchRow::BZ);
    });
    return list;
}

class GridBenchEnv {
public:
    GridBenchEnv() {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "grid_viewer_bench";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        for (int i = 0; i < 100000; ++i) {
            auto* r = new TBenchRow();
            r->XM = "纳税人" + std::to_string(i);
            r->ZZHM = "11010119800101" + std::to_string(1000 + i % 9000);
            // A spread of amounts in no order, so the sort has work to do.
            r->SRE = winsys::Currency::FromRaw(int64_t((i * 7919LL) % 100003) * 10000 + 1234);
            r->SE = winsys::Currency::FromRaw(int64_t(i % 977) * 100);
            r->NL = 18 + i % 50;
            r->BZ = i % 3 ? "" : "备注";
            rows_.emplace_back(r);
        }
    }
    ~GridBenchEnv() {
        rows_.clear();
        app_.reset();
    }
    std::vector<svc::Ref<svc::IBusinessObject>>& Rows() { return rows_; }

private:
    std::unique_ptr<QApplication> app_;
    std::vector<svc::Ref<svc::IBusinessObject>> rows_;
};

// A built grid of eight columns with footers, in a parent of a data view's size.
struct Grid {
    Grid() : parent(std::make_unique<QWidget>()) {
        parent->resize(1200, 700);
        grid = std::make_unique<viewfw::TVSTGridViewer>(parent.get());
        auto add = [&](const char* caption, const char* prop, uint8_t type) {
            viewfw::TVSTColumn* c = grid->Columns.Add();
            c->Caption = caption;
            c->PropName = prop;
            c->DataType = type;
            return c;
        };
        viewfw::TVSTColumn* xm = add("姓名", "XM", 0);
        xm->Fixed = true;
        xm->Footer->SummaryType = 4;
        xm->Footer->DisplayFormat = "记录数：0";
        add("证照号码", "ZZHM", 0)->SortType = 1;
        for (const char* prop : {"SRE", "SE"}) {
            viewfw::TVSTColumn* c = add(prop, prop, 2);
            c->Footer->SummaryType = 1;
            c->Footer->DisplayFormat = "#,##0.00;-#,##0.00";
        }
        add("年龄", "NL", 1);
        add("备注", "BZ", 0);
        add("空", "", 0);
        add("是否", "NL", 3);
        grid->BuildGrid();
        parent->show();
    }
    void Show(const std::vector<svc::Ref<svc::IBusinessObject>>& rows, size_t n) {
        grid->BeginUpdate();
        grid->DataList.clear();
        for (size_t i = 0; i < n; ++i) grid->DataList.push_back(rows[i].get());
        grid->EndUpdate();
        grid->ShowData();
    }
    std::unique_ptr<QWidget> parent;
    std::unique_ptr<viewfw::TVSTGridViewer> grid;
};

void BM_GridShowRows(benchmark::State& state) {
    auto& env = benchend::Once<GridBenchEnv>();
    Grid g;
    size_t n = size_t(state.range(0));
    for (auto _ : state) {
        g.Show(env.Rows(), n);
        QImage picture = g.grid->vstMain()->Render();
        benchmark::DoNotOptimize(picture.bits());
    }
    state.counters["rows"] = double(g.grid->vstMain()->RootNodeCount());
}
BENCHMARK(BM_GridShowRows)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_GridSortAmountColumn(benchmark::State& state) {
    auto& env = benchend::Once<GridBenchEnv>();
    Grid g;
    size_t n = size_t(state.range(0));
    g.Show(env.Rows(), n);
    for (auto _ : state) g.grid->MainViewer()->HeaderClick(2);   // ascending, descending, ...
}
BENCHMARK(BM_GridSortAmountColumn)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_GridPaintPageInTheMiddle(benchmark::State& state) {
    auto& env = benchend::Once<GridBenchEnv>();
    Grid g;
    size_t n = size_t(state.range(0));
    g.Show(env.Rows(), n);
    viewfw::TVSTStringTree* tree = g.grid->vstMain();
    g.grid->Frame()->RangeBar1->SetPosition(g.grid->Frame()->RangeBar1->MaxPosition() / 2);
    for (auto _ : state) {
        QImage picture = tree->Render();
        benchmark::DoNotOptimize(picture.bits());
    }
    state.counters["offsetY"] = double(tree->OffsetY());
}
BENCHMARK(BM_GridPaintPageInTheMiddle)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
