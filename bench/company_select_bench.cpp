// bench-libs: keelhub_companysel keelhub_company keelhub_login keelhub_viewmodel keelhub_infra keelhub_ca portal_schema portal_kit PortalCommon Basalt OrvixLib winsys sqldb Contracts
// Opening the company selection with 5,000 companies in the account store,
// as the login does: the list manager loads them from the account service,
// the form "单位选择" is built, lists them (filtered list and rows) and is
// painted once offscreen. Aim: under 0.3 s.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_end.h"
#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/sqldb/sqldb.h"
#include "platform/winsys/paths.h"
#include "portal/modules/company/company_list_mgr.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/companysel/companysel_form.h"
#include "portal/schema/portal_schema.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBenchCompanies = 5000;

// The installation folder of the build (where Basalt.so lies).
std::string BenchDistFolder() {
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&basalt::GetAppPath), &info);
    return info.dli_fname ? fs::path(info.dli_fname).parent_path().string() : std::string();
}

// A scratch installation whose account store holds the companies, made once
// and ended, Qt application last, before main returns.
class CompanySelectBenchEnv {
public:
    CompanySelectBenchEnv() {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "company_select_bench";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        root_ = benchend::ScratchFolder("company_select_bench");
        fs::create_directories(root_ / "Data");
        winsys::SetInstallRoot(root_.string() + "/");
        fs::create_symlink(BenchDistFolder() + "/Quorlin.so", root_ / "Quorlin.so");
        basalt::SetAppVerTypeCode("50");
        basalt::SetUserInfoVO(&user_);
        basalt::SetCompanyInfoVO(&company_);
        basalt::SetMainFrameDataVO(&frame_);
        std::string err;
        basalt::InitADOCon("MainAppCon", (root_ / "Data/portal.db").string(), "bench-key", err, true);
        portal_schema::ApplyOnConnection("MainAppCon", err);
        auto account = keelhub::GetOrvixAccountImp();
        for (int i = 0; i < kBenchCompanies; ++i) {
            std::string p = portal::SetFuncParamsValue("", "nsrsbh", "9111000000" + std::to_string(10000000 + i));
            p = portal::SetFuncParamsValue(p, "qymc", "基准测试企业" + std::to_string(i));
            p = portal::SetFuncParamsValue(p, "qyType", "10");
            p = portal::SetFuncParamsValue(p, "ssdxzqhdm", "1100");
            account->AddCompany(p);
        }
    }
    ~CompanySelectBenchEnv() {
        keelhub::ReleaseOrvixAccountImp();
        basalt::CloseAllDBConn();
        basalt::SetUserInfoVO(nullptr);
        basalt::SetCompanyInfoVO(nullptr);
        basalt::SetMainFrameDataVO(nullptr);
    }

private:
    std::unique_ptr<QApplication> app_;
    fs::path root_;
    portal::TDataVO user_, company_, frame_;
};

void BM_OpenCompanySelection5000(benchmark::State& state) {
    benchend::Once<CompanySelectBenchEnv>();
    int rows = 0;
    for (auto _ : state) {
        keelhub::TCompanyListMgr list("admin", "0", "", false, false, true);
        keelhub::Tfrm_CompanySelect form(nullptr, "", true, &list);
        form.show();  // loads the list, the filtered list and the rows
        QImage picture = form.grab().toImage();
        benchmark::DoNotOptimize(picture.bits());
        rows = form.vstCompList->topLevelItemCount();
        form.hide();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenCompanySelection5000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
