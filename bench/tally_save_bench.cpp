// bench-libs: tallyforge_units payerforge_access globevault_access svcbase service_contracts winsys dormath dkdj_schema sqldb Basalt
// Saving 100,000 income rows of one month through the generic income-item
// manager (statements from the column descriptions, save filter, typed
// binding, report) against a bare prepared-statement insert of the same
// rows into the same SQLCipher file in one transaction. Aim: the manager at
// most 1.5 times the bare insert; the ratio is printed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_installation.h"
#include "contracts/services/base_funcs.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/dormath/dormath.h"
#include "platform/sqldb/sqldb.h"
#include "platform/tollbury/host_connections.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/schema/schema.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/tallyforge/tax_item.h"
#include "subapp/services/tallyforge/tax_item_manager.h"
#include "subapp/services/tallyforge/tax_item_registry.h"

namespace {

constexpr int kRows = 100000;

class TallyBenchItem : public tallyforge::TTaxItem {
    SVC_CLASS(TallyBenchItem, tallyforge::TTaxItem)
};
const svcbase::PropList& TallyBenchItem::StaticProps() { return tallyforge::TTaxItem::StaticProps(); }

class TallyBenchManager : public tallyforge::TTaxItemManager {
    SVC_CLASS(TallyBenchManager, tallyforge::TTaxItemManager)
public:
    TallyBenchManager() { SetSDXMList("0199"); }
    std::string GetTableName() override { return "ZCGZXJMXB"; }
    std::string GetColumnConfigName() override { return "BENCHMGRB"; }
};
const svcbase::PropList& TallyBenchManager::StaticProps() { return tallyforge::TTaxItemManager::StaticProps(); }

// The regular-wage columns an income grid stores.
const char* const kBenchCols[][4] = {
    // caption, property, column type, key/unique
    {"姓名", "XM", "0", ""},           {"证照类型", "ZZLX", "0", ""},     {"证照号码", "ZZHM", "0", ""},
    {"纳税人ID", "NSRID", "0", "KU"},  {"扣缴义务人", "KJYWRID", "1", "K"}, {"所得项目", "SDXM", "0", "KU"},
    {"所得月份", "SDYF", "0", "K"},    {"扣缴月份", "KJYF", "0", ""},     {"所得期间起", "QSRQ", "6", "KU"},
    {"所得期间止", "ZZRQ", "6", "KU"}, {"收入额", "SRE_CJ", "3", ""},     {"收入", "SRE", "3", ""},
    {"减除费用", "FYKCBZ", "3", ""},   {"应纳税所得额", "YNSSDE", "3", ""}, {"税率", "SL", "3", ""},
    {"速算扣除数", "SSKCS", "3", ""},  {"应纳税额", "YNSE", "3", ""},     {"已扣缴税额", "YSBSE", "3", ""},
    {"应扣缴税额", "SJYNSE", "3", ""}, {"申报标志", "CBBZ", "1", "K"},    {"数据来源", "SJLY", "1", ""},
};

class TallyBenchWorld {
public:
    TallyBenchWorld() {
        auto b = benchinst::MakeBenchInstallation("tally", {"Globevault"});
        root_ = b.root;
        conn_ = b.conn;
        auto hub = globalvars::GetGlobalVars();
        file_ = b.dbFile;
        globalvars::GetSBInfo()->SetSDYF("201812");
        WriteColumns(hub.get());
        tallyforge::RegisterTaxItemClass("0199", svc::ClassOf<TallyBenchItem>(), svc::ClassOf<TallyBenchManager>());
        manager_ = svc::Ref<TallyBenchManager>(new TallyBenchManager());
        if (manager_->Init(0) != 0) std::abort();
        items_ = manager_->CreateTaxItems();
        for (int i = 0; i < kRows; ++i) {
            svc::Ref<svc::ITaxItem> item;
            if (manager_->NewTaxItem(item, "0199") != 0) std::abort();
            char id[16];
            std::snprintf(id, sizeof id, "N%06d", i);
            item->SetNSRID(id);
            item->SetXM("姓名" + std::to_string(i));
            item->SetZZLX("1");
            item->SetZZHM(std::string("110101199001") + (id + 1));
            item->SetSRE_CJ(winsys::Currency::FromInt(8000 + i % 5000));
            item->SetSRE(item->GetSRE_CJ());
            item->SetFYKCBZ(winsys::Currency::FromInt(5000));
            item->SetYNSE(winsys::Currency::FromInt(90));
            item->SetSJYNSE(winsys::Currency::FromInt(90));
            items_->AddTaxItem(item.get());
        }
    }

    void WriteColumns(svc::IGlobalVars* hub) {
        std::string folder = hub->GetSubAppInfo()->GetColumnInfoPath();
        std::filesystem::create_directories(folder);
        std::string plain = root_ + "/bench_columns.xml";
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Columns>";
        for (auto& c : kBenchCols) {
            std::string flags = c[3];
            xml += std::string("<Column Caption=\"") + c[0] + "\" PropName=\"" + c[1] + "\" FieldName=\"" + c[1] +
                   "\" ColumnType=\"" + c[2] + "\" FieldType=\"" + c[2] + "\" FieldKey=\"" +
                   (flags.find('K') != std::string::npos ? "1" : "0") + "\" IsUnique=\"" +
                   (flags.find('U') != std::string::npos ? "1" : "0") + "\"/>";
        }
        xml += "</Columns>";
        if (FILE* f = std::fopen(plain.c_str(), "w")) {
            std::fputs(xml.c_str(), f);
            std::fclose(f);
        }
        if (!hub->GetBaseFuncs()->EncryptDataFile(plain, folder + "BENCHMGRB.dat", 0, hub->GetDataFileKey()))
            std::abort();
    }

    void ClearMonth() { conn_->NewCommand()->ExecSQL("DELETE FROM ZCGZXJMXB", {}); }

    // The same rows, the same statement the manager builds, bound by hand.
    void BareInsert() {
        std::string sql;
        manager_->DoGetInsertSQL(sql, "");
        conn_->BeginTrans();
        auto cmd = conn_->NewCommand(1);
        cmd->SetSQL(sql);
        for (int i = 0; i < items_->GetCount(); ++i) {
            auto it = items_->GetTaxItem(i);
            cmd->SetParams({it->GetXM(), it->GetZZLX(), it->GetZZHM(), it->GetNSRID(), int64_t(it->GetKJYWRID()),
                            it->GetSDXM(), it->GetSDYF(), it->GetKJYF(), std::string("2018-12-01"),
                            std::string("2018-12-31"), dormath::MoneyParam(it->GetSRE_CJ()),
                            dormath::MoneyParam(it->GetSRE()), dormath::MoneyParam(it->GetFYKCBZ()),
                            dormath::MoneyParam(it->GetYNSSDE()), dormath::MoneyParam(it->GetSL()),
                            dormath::MoneyParam(it->GetSSKCS()), dormath::MoneyParam(it->GetYNSE()),
                            dormath::MoneyParam(it->GetYSBSE()), dormath::MoneyParam(it->GetSJYNSE()),
                            int64_t(it->GetCBBZ()), int64_t(it->GetSJLY())});
            if (!cmd->Execute()) std::abort();
        }
        conn_->Commit();
    }

    void ManagerSave() {
        if (manager_->SaveObjects(items_.get(), "SAVETYPE=INSERT;UpdateSBStatus=1;", nullptr) != 0) std::abort();
    }

    double bareSeconds = 0, managerSeconds = 0;

private:
    std::string root_, file_;
    dormath::Ref<dormath::IDBMechanism> conn_;
    svc::Ref<TallyBenchManager> manager_;
    svc::Ref<svc::ITaxItems> items_;
};

TallyBenchWorld& World() { return benchend::Once<TallyBenchWorld>(); }

void BM_BareInsert100k(benchmark::State& state) {
    auto& w = World();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.ClearMonth();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        w.BareInsert();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    w.bareSeconds = total / static_cast<double>(state.iterations());
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_BareInsert100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ManagerSave100k(benchmark::State& state) {
    auto& w = World();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.ClearMonth();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        w.ManagerSave();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    w.managerSeconds = total / static_cast<double>(state.iterations());
    state.counters["rows"] = kRows;
    if (w.bareSeconds > 0) {
        state.counters["ratio_to_bare"] = w.managerSeconds / w.bareSeconds;
        std::printf("manager %.3f s, bare insert %.3f s, ratio %.2f (aim <= 1.5)\n", w.managerSeconds, w.bareSeconds,
                    w.managerSeconds / w.bareSeconds);
    }
}
BENCHMARK(BM_ManagerSave100k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
