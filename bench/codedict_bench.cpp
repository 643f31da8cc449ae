// bench-libs: codedict
// GetSeSlSskcs runs for every income row an item manager computes; its
// formulas are compiled at load, so a lookup costs no parsing.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "subapp/services/codedict/jsgs_code_dict.h"

namespace {

// The wage table of the three periods, as the shipped file holds it.
std::string WageXml() {
    struct Row {
        const char* low;
        const char* max;
        const char* rate;
        int ded;
    };
    auto era = [](const char* q, const char* z, std::vector<Row> rows) {
        std::string s = std::string("<formulas_v2 qsrq=\"") + q + "\" zzrq=\"" + z + "\">";
        for (const Row& r : rows)
            s += std::string("<design_formulas><low>") + r.low + "</low><max>" + r.max + "</max><jsgs>jsje*" + r.rate +
                 "-" + std::to_string(r.ded) + "</jsgs><jsgs_sl>" + r.rate + "</jsgs_sl><jsgs_sskcs>" +
                 std::to_string(r.ded) + "</jsgs_sskcs></design_formulas>";
        return s + "</formulas_v2>";
    };
    std::string body =
        era("19940101", "20110831",
            {{"0", "500", "0.05", 0}, {"500", "2000", "0.1", 25}, {"2000", "5000", "0.15", 125},
             {"5000", "20000", "0.2", 375}, {"20000", "40000", "0.25", 1375}, {"40000", "60000", "0.3", 3375},
             {"60000", "80000", "0.35", 6375}, {"80000", "100000", "0.4", 10375}, {"100000", "max", "0.45", 15375}}) +
        era("20110901", "20180930",
            {{"0", "1500", "0.03", 0}, {"1500", "4500", "0.1", 105}, {"4500", "9000", "0.2", 555},
             {"9000", "35000", "0.25", 1005}, {"35000", "55000", "0.3", 2755}, {"55000", "80000", "0.35", 5505},
             {"80000", "max", "0.45", 13505}}) +
        era("20181001", "99991231",
            {{"0", "3000", "0.03", 0}, {"3000", "12000", "0.1", 210}, {"12000", "25000", "0.2", 1410},
             {"25000", "35000", "0.25", 2660}, {"35000", "55000", "0.3", 4410}, {"55000", "80000", "0.35", 7160},
             {"80000", "max", "0.45", 15160}});
    return "<JSGSConfig><individual_income_tax><sdxm_bm>0101</sdxm_bm><qzd>0</qzd><case>jsje</case>" + body +
           "</individual_income_tax></JSGSConfig>";
}

void BM_GetSeSlSskcs(benchmark::State& state) {
    svc::Ref<codedict::TJSGSCodeDict> dict(new codedict::TJSGSCodeDict());
    if (dict->LoadXmlText(WageXml()) != 0) {
        state.SkipWithError("formulas did not load");
        return;
    }
    // A million amounts and months, drawn once.
    constexpr size_t kN = 1'000'000;
    std::mt19937_64 rng(42);
    std::uniform_int_distribution<int64_t> raw(0, 2'000'000'000);  // 0 to 200,000.0000
    const char* months[] = {"201012", "201507", "201809", "201810", "202106", "202412"};
    std::vector<winsys::Currency> amounts(kN);
    std::vector<std::string> monthOf(kN);
    for (size_t i = 0; i < kN; ++i) {
        amounts[i] = winsys::Currency::FromRaw(raw(rng));
        monthOf[i] = months[rng() % 6];
    }
    size_t i = 0;
    winsys::Currency se, sl, sskcs;
    for (auto _ : state) {
        int r = dict->GetSeSlSskcs("0101", se, amounts[i], sl, sskcs, monthOf[i], "1", "");
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(se);
        if (++i == kN) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetSeSlSskcs)->Iterations(1'000'000);

}  // namespace
