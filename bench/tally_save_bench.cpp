// bench-libs: tallyforge_units payerforge_access globevault_access svcbase service_contracts winsys dormath dkdj_schema sqldb Basalt
// Saving 100,000 income rows of one month through the generic income-item
// manager (statements from the column descriptions, save filter, typed
// binding, report) against a plain loop: the same rows, read from the same
// items, inserted with the manager's own statement prepared once on a
// connection of its own to the same SQLCipher file, each value bound as it
// is, in one transaction. The two alternate round by round after one
// untimed round of each, each empties the table on its own connection
// first (untimed), both keep the same page cache, and each round's table is
// checked to hold the same rows. Aim: the manager at most 1.2 times the
// plain loop, judged in the thread's processor time ("cpu_ratio") as the
// median of the rounds' own ratios: a round's two sides run back to back
// under the same load, and the wall time of a shared machine swings more
// between two rounds than the aim allows ("ratio" gives the wall times'
// median, reported only).
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_installation.h"
#include "bench/bench_timing.h"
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
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/tallyforge/tax_item.h"
#include "subapp/services/tallyforge/tax_item_manager.h"
#include "subapp/services/tallyforge/tax_item_registry.h"

namespace {

constexpr int kRows = 100000;
constexpr double kAim = 1.2;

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

using benchtiming::Span;
using benchtiming::Stopwatch;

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
            item->SetQSRQ(svcbase::EncodeDate(2018, 12, 1));
            item->SetZZRQ(svcbase::EncodeDate(2018, 12, 31));
            // Whole and fractional amounts, as a month's wages have them.
            item->SetSRE_CJ(winsys::Currency::FromInt(8000 + i % 5000) + winsys::Currency::FromDouble((i % 100) / 100.0));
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

    // The plain loop's connection, with Dormath's page cache size; its key
    // is derived here, outside the timing.
    void OpenPlain() {
        plain_ = std::make_unique<sqldb::Database>(file_, "k", false);
        auto q = conn_->NewQuery();
        if (!q->OpenSQL("PRAGMA cache_size", {}) || q->Eof()) std::abort();
        const std::string pragma = "PRAGMA cache_size=" + std::to_string(q->GetFields()->GetField(0)->AsInteger());
        if (sqlite3_exec(plain_->handle(), pragma.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
        manager_->DoGetInsertSQL(insertSql_, "");
    }

    void PlainCheck(int rc) {
        if (rc != SQLITE_OK && rc != SQLITE_DONE) {
            std::fprintf(stderr, "plain loop: %s\n", sqlite3_errmsg(plain_->handle()));
            std::abort();
        }
    }

    // One round of the plain loop; its times.
    Span PlainInsert() {
        sqlite3* h = plain_->handle();
        PlainCheck(sqlite3_exec(h, "DELETE FROM ZCGZXJMXB", nullptr, nullptr, nullptr));
        Stopwatch watch;
        PlainCheck(sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
        sqlite3_stmt* st = nullptr;
        PlainCheck(sqlite3_prepare_v2(h, insertSql_.c_str(), -1, &st, nullptr));
        auto text = [&](int i, const std::string& v) { sqlite3_bind_text(st, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); };
        auto money = [&](int i, winsys::Currency c) { sqlite3_bind_double(st, i, c.ToDouble()); };
        auto date = [&](int i, double d) {
            int y, m, day, h, n, sec;
            svcbase::DecodeDateTime(d, y, m, day, h, n, sec);
            char buf[16];
            int len = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, day);
            sqlite3_bind_text(st, i, buf, len, SQLITE_TRANSIENT);
        };
        for (int r = 0; r < items_->GetCount(); ++r) {
            auto it = items_->GetTaxItem(r);
            text(1, it->GetXM());
            text(2, it->GetZZLX());
            text(3, it->GetZZHM());
            text(4, it->GetNSRID());
            sqlite3_bind_int64(st, 5, it->GetKJYWRID());
            text(6, it->GetSDXM());
            text(7, it->GetSDYF());
            text(8, it->GetKJYF());
            date(9, it->GetQSRQ());
            date(10, it->GetZZRQ());
            money(11, it->GetSRE_CJ());
            money(12, it->GetSRE());
            money(13, it->GetFYKCBZ());
            money(14, it->GetYNSSDE());
            money(15, it->GetSL());
            money(16, it->GetSSKCS());
            money(17, it->GetYNSE());
            money(18, it->GetYSBSE());
            money(19, it->GetSJYNSE());
            sqlite3_bind_int64(st, 20, it->GetCBBZ());
            sqlite3_bind_int64(st, 21, it->GetSJLY());
            PlainCheck(sqlite3_step(st));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        PlainCheck(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr));
        return watch.Stop();
    }

    // One round of the manager's save; its times.
    Span ManagerSave() {
        conn_->NewCommand()->ExecSQL("DELETE FROM ZCGZXJMXB", {});
        Stopwatch watch;
        if (manager_->SaveObjects(items_.get(), "SAVETYPE=INSERT;UpdateSBStatus=1;", nullptr) != 0) std::abort();
        return watch.Stop();
    }

    // What the table holds, so both ways are seen to store the same rows.
    std::string TableDigest() {
        auto q = conn_->NewQuery();
        if (!q->OpenSQL("SELECT count(*), sum(length(XM)), group_concat(DISTINCT QSRQ || '/' || ZZRQ || '/' || SDYF || '/' || "
                        "KJYF || '/' || CBBZ || '/' || SJLY), total(SRE_CJ), total(SRE), total(FYKCBZ), total(YNSSDE), "
                        "total(SL), total(SSKCS), total(YNSE), total(YSBSE), total(SJYNSE), "
                        "sum(typeof(SRE) = 'integer'), sum(typeof(SJYNSE) = 'integer') FROM ZCGZXJMXB",
                        {}) ||
            q->Eof())
            std::abort();
        std::string digest;
        auto f = q->GetFields();
        for (int i = 0; i < f->Count(); ++i) digest += f->GetField(i)->AsString() + ";";
        return digest;
    }

private:
    std::string root_, file_, insertSql_;
    dormath::Ref<dormath::IDBMechanism> conn_;
    std::unique_ptr<sqldb::Database> plain_;
    svc::Ref<TallyBenchManager> manager_;
    svc::Ref<svc::ITaxItems> items_;
};

TallyBenchWorld& World() { return benchend::Once<TallyBenchWorld>(); }

void BM_ManagerSaveAgainstPlainLoop100k(benchmark::State& state) {
    auto& w = World();
    w.OpenPlain();
    // One untimed round of each: file growth, page cache and the manager's
    // first-use work fall on neither side of the comparison.
    w.PlainInsert();
    const std::string plainDigest = w.TableDigest();
    w.ManagerSave();
    if (w.TableDigest() != plainDigest) {
        std::fprintf(stderr, "the two ways stored different rows:\n%s\n%s\n", plainDigest.c_str(), w.TableDigest().c_str());
        std::abort();
    }
    Span plain, manager;
    std::vector<double> ratios, cpuRatios;
    int round = 0;
    for (auto _ : state) {
        Span p, m;
        if (round++ % 2 == 0) {
            p = w.PlainInsert();
            m = w.ManagerSave();
        } else {
            m = w.ManagerSave();
            p = w.PlainInsert();
        }
        state.SetIterationTime(m.wall);
        plain += p;
        manager += m;
        ratios.push_back(m.wall / p.wall);
        cpuRatios.push_back(m.cpu / p.cpu);
    }
    // The medians of the rounds' ratios: a round that a busy machine slowed
    // on one side moves them least.
    const double n = static_cast<double>(state.iterations());
    state.counters["rows"] = kRows;
    state.counters["plain_ms"] = plain.wall * 1000 / n;
    state.counters["manager_ms"] = manager.wall * 1000 / n;
    const double ratio = benchtiming::Median(ratios);
    const double cpuRatio = benchtiming::Median(cpuRatios);
    state.counters["ratio"] = ratio;
    state.counters["cpu_ratio"] = cpuRatio;
    std::fprintf(stderr,
                 "the manager's save %.3f times the plain loop in processor time, %.3f in wall time (%.0f ms against "
                 "%.0f ms; aim: at most %.1f in processor time)\n",
                 cpuRatio, ratio, manager.wall * 1000 / n, plain.wall * 1000 / n, kAim);
    if (cpuRatio > kAim) state.SkipWithError("the manager's save takes more than 1.2 times the plain loop");
}
BENCHMARK(BM_ManagerSaveAgainstPlainLoop100k)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
