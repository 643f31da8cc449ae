// bench-libs: svcbase winsys
// Sorting a base list of business objects by a name and then an age, as the
// lists' header sort does on the window thread. Pass: n log n growth, the
// 100,000-row sort within about 15 times the 10,000-row one.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "subapp/services/svcbase/items.h"

namespace {

class TBenchPerson : public svcbase::TBusinessObject {
    SVC_CLASS(TBenchPerson, svcbase::TBusinessObject)
public:
    std::string XM, GH;
    int NL = 0;
};

const svcbase::PropList& TBenchPerson::StaticProps() {
    static const auto list = svcbase::DeriveProps<TBenchPerson>(Inherited::StaticProps(), [](auto& b) {
        b.String("XM", &TBenchPerson::XM).String("GH", &TBenchPerson::GH).Integer("NL", &TBenchPerson::NL);
    });
    return list;
}

// Names from a few hundred, so that many rows tie on the first key.
std::vector<svc::Ref<svc::IBusinessObject>> People(int n) {
    std::vector<svc::Ref<svc::IBusinessObject>> v;
    unsigned seed = 2024;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        auto* p = new TBenchPerson();
        p->XM = "name" + std::to_string((seed >> 8) % 300);
        p->GH = std::to_string(seed % 100000);
        p->NL = static_cast<int>((seed >> 16) % 60) + 18;
        v.emplace_back(static_cast<svc::IBusinessObject*>(p));
    }
    return v;
}

}  // namespace

static void BM_SortItemsByNameThenAge(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto people = People(n);
    svc::Ref<svc::ISortItems> list(new svcbase::TSortItems());
    for (auto& p : people) list->Add(p.get());
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) list->SetItem(i, people[static_cast<size_t>(i)].get());
        state.ResumeTiming();
        benchmark::DoNotOptimize(list->SortBy("XM", "NL", true, false));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_SortItemsByNameThenAge)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

static void BM_SortItemsByStaffNumber(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto people = People(n);
    svc::Ref<svc::ISortItems> list(new svcbase::TSortItems());
    for (auto& p : people) list->Add(p.get());
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) list->SetItem(i, people[static_cast<size_t>(i)].get());
        state.ResumeTiming();
        benchmark::DoNotOptimize(list->SortBy("GH", "", true, true));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_SortItemsByStaffNumber)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
