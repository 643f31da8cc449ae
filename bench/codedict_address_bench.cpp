// bench-libs: codedict dormath dkdj_schema
// Callers translate four address codes to names for every taxpayer row they
// show or export; each level of the residence-address tree is one hash probe.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/dormath/dormath.h"
#include "subapp/services/codedict/base_funcs.h"
#include "subapp/services/codedict/dict_env.h"
#include "subapp/services/codedict/residence_address_dict.h"
#include "contracts/dkdj_schema/schema.h"

namespace {

class BenchEnv final : public codedict::DictEnv {
public:
    dormath::Ref<dormath::IDBMechanism> con;
    dormath::Ref<dormath::IDBMechanism> Connection() override { return con; }
    int32_t KJYWRID() override { return 1; }
    std::string KJYWRBM() override { return ""; }
    std::string CurrentSDYF() override { return "202401"; }
    std::string ConfigsPath() override { return ""; }
    svc::Ref<svc::IBaseFuncs> BaseFuncs() override { return codedict::NewBaseFuncs(); }
    std::string DataFileKey() override { return codedict::kDefaultDataFileKey; }
    std::string AreaCode() override { return ""; }
    std::string ReadUserString(const std::string&, const std::string&, const std::string& def) override { return def; }
    void WriteUserString(const std::string&, const std::string&, const std::string&) override {}
    bool UserSectionExists(const std::string&) override { return false; }
    void EraseUserSection(const std::string&) override {}
};

// 31 provinces × 20 cities × 20 counties × 10 streets.
void Fill(dormath::IDBMechanism& con) {
    std::string regions = R"({"gzLb":[)", streets = R"({"gzLb":[)";
    bool firstStreet = true;
    for (int p = 0; p < 31; ++p) {
        std::string pc = std::to_string(11 + 2 * p) + "0000";
        regions += (p ? "," : "") + std::string(R"({"dm":")") + pc + R"(","mc":"P)" + pc + R"("})";
        for (int c = 1; c <= 20; ++c) {
            std::string cc = pc.substr(0, 2) + (c < 10 ? "0" : "") + std::to_string(c) + "00";
            regions += R"(,{"dm":")" + cc + R"(","mc":"C)" + cc + R"(","sjdm":")" + pc + R"(","jc":"2"})";
            for (int k = 1; k <= 20; ++k) {
                std::string kc = cc.substr(0, 4) + (k < 10 ? "0" : "") + std::to_string(k);
                regions += R"(,{"dm":")" + kc + R"(","mc":"K)" + kc + R"(","sjdm":")" + cc + R"(","jc":"3"})";
                for (int s = 1; s <= 10; ++s) {
                    std::string sc = kc + "0" + (s < 10 ? "0" : "") + std::to_string(s);
                    streets += std::string(firstStreet ? "" : ",") + R"({"xzqhszdm":")" + kc + R"(","dm":")" + sc +
                               R"(","mc":"S)" + sc + R"("})";
                    firstStreet = false;
                }
            }
        }
    }
    auto cmd = con.NewCommand();
    cmd->ExecSQL("INSERT INTO PZB_NEW (KJYWRID, LXID, GZXX, GXSJ) VALUES (1,'jzdzGz',?,'2024-01-01 00:00:00')",
                 {regions + "]}"});
    cmd->ExecSQL("INSERT INTO PZB_NEW (KJYWRID, LXID, GZXX, GXSJ) VALUES (1,'jdxzGz',?,'2024-01-01 00:00:00')",
                 {streets + "]}"});
}

void BM_AddressCodesToNames(benchmark::State& state) {
    auto folder = std::filesystem::temp_directory_path() / "codedict_address_bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto env = std::make_shared<BenchEnv>();
    env->con = dormath::NewMechanism("VADIZMainCon", (folder / "dkdj.db").string(), "", true);
    env->con->ExecScript(dkdj_schema::CreateScript());
    Fill(*env->con);
    codedict::SetEnv(env);
    svc::Ref<codedict::TJZDZCodeDict> dict(new codedict::TJZDZCodeDict());
    dict->UpdateDict(0);
    dict->WaitForLoad();
    int i = 0;
    for (auto _ : state) {
        int p = i % 31, c = 1 + i % 20, k = 1 + (i / 20) % 20, s = 1 + i % 10;
        std::string pc = std::to_string(11 + 2 * p) + "0000";
        std::string cc = pc.substr(0, 2) + (c < 10 ? "0" : "") + std::to_string(c) + "00";
        std::string kc = cc.substr(0, 4) + (k < 10 ? "0" : "") + std::to_string(k);
        std::string sc = kc + "0" + (s < 10 ? "0" : "") + std::to_string(s);
        benchmark::DoNotOptimize(dict->GetProvinceNameByCode(pc));
        benchmark::DoNotOptimize(dict->GetCityNameByCode(pc, cc));
        benchmark::DoNotOptimize(dict->GetCountyNameByCode(pc, cc, kc));
        benchmark::DoNotOptimize(dict->GetStreetNameByCode(pc, cc, kc, sc));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    dict.reset();
    codedict::SetEnv(nullptr);
    env.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AddressCodesToNames);

}  // namespace
