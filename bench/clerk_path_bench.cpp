// bench-libs: tallyforge_units codedict payerforge_access globevault_access svcbase service_contracts winsys dormath dkdj_schema sqldb Basalt fake_tax_server
// A company's first month as the clerk goes through it, in one process and
// through the services the views call, with a progress view wherever the
// views pass one: the persons imported from a workbook and saved, sent (J063) and
// registered by their feedback (J064) against the fake tax server, a wage
// workbook of as many rows imported (checked, then computed and saved, the
// list reloaded as the import does), and the wage list opened: its first
// page shown, then every row read as the grid reads it, the taxpayer's
// columns included. The same steps are also run each after a restart (the
// managers cleared and started again on the same database), which is what
// each step's own benchmark measures.
//
// Passes when, at 10,000 persons (medians of the rounds): the wage import of
// the session takes at most 1.2 times the same import after a restart; the
// wage list's first page shows within 0.5 s and all its rows are read within
// 2 s; the whole path takes at most 3 times the sum of its steps after a
// restart; and at 100,000 persons the path takes at most 11 times what it
// takes at 10,000 ("growth"). A path of 10,000 runs before the first round
// at 100,000 and after each, and each round is compared with the mean of
// the two paths of 10,000 on its sides: a path of 10,000 right after one of
// 100,000 took up to 1.6 times the processor time of one before it (the
// heap the larger path left), so a round compared with one side only read
// from 7 to 14 on the same build. What is judged is the median of the
// rounds' own ratios in the processor time of every thread of the process
// (报送 and 获取反馈 work on threads of their own).
// Wall time is reported beside it ("wall_growth"): on the same build a
// round at 100,000 read from 19 to 34 s with the machine's other work, a
// spread wider than the line's margin. At 10,000 and 100,000, the progress
// window (a view that counts the chances it is given to repaint) goes at
// most 0.2 s without a repaint in 报送 and 获取反馈; every step's longest
// stretch is reported.
#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_installation.h"
#include "bench/bench_timing.h"
#include "platform/testkit/made_persons.h"
#include "contracts/services/excel_service.h"
#include "contracts/services/import_info.h"
#include "contracts/services/net_manager.h"
#include "contracts/services/nsr_declare.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "contracts/services/tax_nsr_manager.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/waiting.h"
#include "subapp/services/codedict/shipped_tables.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/tallyforge/tallyforge_access.h"
#include "subapp/services/tallyforge/tests/wage_syylbx_stand_in.h"
#include "subapp/services/testing/fake_tax_server.h"

namespace {

using benchtiming::Median;
using benchtiming::Span;
using benchtiming::Stopwatch;

constexpr const char* kMonth = "202403";
constexpr double kSessionOverRestart = 1.2;
constexpr double kFirstPageSeconds = 0.5;
constexpr double kAllRowsSeconds = 2.0;
constexpr double kPathOverSteps = 3.0;
constexpr double kGrowth = 11.0;
constexpr int kGrowthFrom = 10000;   // the size the largest one is compared with
constexpr double kStillSeconds = 0.2;

// The steps of the path, in the clerk's order.
enum Step { kPersons, kDeclare, kFeedback, kWageCheck, kWageSave, kListFirstPage, kListAllRows, kStepCount };
constexpr const char* kStepNames[kStepCount] = {"persons", "declare", "feedback", "wage_check",
                                                "wage_save", "list_first_page", "list_all_rows"};

// The steps whose window must repaint at least every 0.2 s.
constexpr Step kJudgedStill[] = {kDeclare, kFeedback};

// The processor time of every thread of the process: 报送 and 获取反馈 work
// on threads of their own beside the progress window, and the fake server
// answers on its own.
double ProcessCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::string IdNumber(int i) { return testkit::MadeIdNumber(i); }
std::string PersonName(int i) { return testkit::MadePersonName(i); }

std::string Base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

svc::Ref<svc::IExcelService> NewExcel() {
    svc::Ref<svc::IInterface> obj;
    svcbase::GetServiceFactory()->CreateService(svc::GuidKey(svc::IExcelService::kIID), svc::IExcelService::kIID, obj);
    auto excel = svc::QueryIntf<svc::IExcelService>(obj);
    if (!excel) std::abort();
    return excel;
}

// The host's progress window as the clerk's window sees it: shown between
// Show and Close, and given a chance to repaint at every call (the window's
// view repaints then when its interval has passed). It notes the longest
// stretch of a step without such a call, the step's start and end
// included: the window stands still that long.
class RepaintCountingView final : public svc::IProgressView {
public:
    int32_t QueryInterface(std::string_view, void** out) override {
        if (out) *out = nullptr;
        return svc::E_NOINTERFACE_;
    }
    int32_t AddRef() override { return ++count_; }
    int32_t Release() override {
        const int32_t n = --count_;
        if (n == 0) delete this;
        return n;
    }
    int GetMax() override { return max_; }
    void SetMax(int max) override { max_ = max; }
    int GetPosition() override { return position_; }
    void SetPosition(int position) override {
        position_ = position;
        Repaint();
    }
    void SetCaption(const std::string&) override { Repaint(); }
    bool WantsCaption() override { return showing_; }
    void Show(const std::string&, int max, const std::string&) override {
        max_ = max;
        position_ = 0;
        showing_ = true;
        Repaint();
    }
    void Close() override {
        showing_ = false;
        Repaint();
    }
    bool IsShowing() override { return showing_; }
    void Reshow() override { showing_ = true; }
    void SetProgressRange(int from, int to) override {
        to_ = to;
        SetPosition(from);
    }
    void EndProgressStage() override { SetPosition(to_); }

    void BeginStep() {
        longest_ = 0;
        last_ = Clock::now();
    }
    // The step's longest stretch without a repaint, in seconds.
    double EndStep() {
        Repaint();
        return longest_;
    }

private:
    using Clock = std::chrono::steady_clock;
    void Repaint() {
        const auto now = Clock::now();
        const double gap = std::chrono::duration<double>(now - last_).count();
        longest_ = std::max(longest_, gap);
        last_ = now;
    }
    std::atomic<int32_t> count_{0};
    int max_ = 0, position_ = 0, to_ = 0;
    bool showing_ = false;
    Clock::time_point last_ = Clock::now();
    double longest_ = 0;
};

// The figures of one run of the path.
struct PathRun {
    Span step[kStepCount];
    double still[kStepCount] = {};   // the longest stretch without a repaint
    double processCpu[kStepCount] = {};   // every thread's processor time
    Span init;   // the taxpayer manager's start after the path
    Span Total() const {
        Span t;
        for (const Span& s : step) t += s;
        return t;
    }
    double ProcessCpuTotal() const {
        double t = 0;
        for (double c : processCpu) t += c;
        return t;
    }
    Span WageImport() const {
        Span t = step[kWageCheck];
        t += step[kWageSave];
        return t;
    }
};

class ClerkPathWorld {
public:
    ClerkPathWorld() {
        auto b = benchinst::MakeBenchInstallation("clerk-path", {"Globevault", "Payerforge"});
        root_ = b.root;
        inst_ = b.inst;
        conn_ = b.conn;
        auto hub = globalvars::GetGlobalVars();
        // The wage rows ask the pension-insurance manager for the ceiling.
        syylbx_ = svc::Ref<tallyforge::test::TSyylbxStandIn>(new tallyforge::test::TSyylbxStandIn());
        svcbase::GetServiceFactory()->RegisterService(svc::ISYYLBXManager::kIID,
                                                      static_cast<svc::ISYYLBXManager*>(syylbx_.get()));
        auto load = reinterpret_cast<codedict::LoadShippedTablesFn>(svcbase::GetServiceProc(codedict::kLoadShippedTables));
        if (!load || load(hub->GetDKDJConnection().get(), hub->GetSubAppInfo()->GetConfigsPath().c_str()) < 0)
            std::abort();
        Exec(std::string("INSERT INTO SBZB(KJYWRID, SDYF, BBLB, CBBZ, SBBZ) VALUES(7, '") + kMonth +
             "', 'SB0603', 0, 0)");
        globalvars::GetSBInfo()->SetSDYF(kMonth);
        svcbase::ProtocolServicesInit("");
        // The tax authority's JSON services at the fake server.
        {
            std::ofstream ini(inst_ + "DKDJ/Action.ini");
            for (const char* s : {"J063", "J064"})
                ini << "[" << s << "]\r\nJSONUrl=/dkdj/json/" << s << "\r\nIsCrypt=0\r\n";
        }
        platform_ = std::make_unique<svctest::PlatformScript>();
        if (!*platform_) std::abort();
        // A timeout that lets the request of 100,000 persons (about 150 MB)
        // through on a loaded machine.
        (*platform_)->SetAnswer("GetAcceptServerAddress:" + hub->GetSubAppInfo()->GetCode(),
                                server_.Host() + "||" + std::to_string(server_.Port()) + "|300");
        if (globalvars::GetNetManagerJson()->Init("") != 0) std::abort();
        nsr_ = nsraccess::TaxNsrManager();
        declare_ = svc::QueryIntf<svc::ITaxNsrDeclare>(nsr_);
        wage_ = tallyforge::GetTaxService()->GetTaxZCGZXJManager();
        if (!nsr_ || !declare_ || !wage_) std::abort();
        // The views pass the host's progress window; here one that counts
        // the chances to repaint stands in for it (what painting costs is
        // measured by the progress view's own benchmark).
        view_ = new RepaintCountingView();
        progress_ = svc::Ref<svc::IProgressView>(view_);
        // The program waits on the server with its wait dialog, which keeps
        // the window painting: here the work goes to a thread of its own
        // while the window's chances to repaint are counted as the
        // dialog's timer gives them.
        winsys::SetWaitRunner([this](const std::string&, const winsys::WaitingWork& work) {
            std::atomic<bool> done{false}, never{false};
            std::exception_ptr error;
            std::thread worker([&] {
                try {
                    work(never);
                } catch (...) {
                    error = std::current_exception();
                }
                done = true;
            });
            while (!done) {
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
                view_->SetPosition(view_->GetPosition());
            }
            worker.join();
            if (error) std::rethrow_exception(error);
            return false;
        });
    }
    ~ClerkPathWorld() {
        winsys::SetWaitRunner(nullptr);
        wage_ = nullptr;
        declare_ = nullptr;
        if (nsr_) nsr_->Clear();
        nsr_ = nullptr;
        platform_.reset();
    }

    void Exec(const std::string& sql) {
        if (!conn_->NewCommand()->ExecSQL(sql, {})) std::abort();
    }

    // The workbooks of that many persons and their wages.
    // Made once for each size: the growth's rounds run both sizes.
    void MakeWorkbooks(int n) {
        personsFile_ = root_ + "/persons-" + std::to_string(n) + ".xlsx";
        wagesFile_ = root_ + "/wages-" + std::to_string(n) + ".xlsx";
        if (auto made = feedbackData_.find(n); made != feedbackData_.end()) {
            feedback_ = &made->second;
            return;
        }
        {
            auto excel = NewExcel();
            auto cells = excel->GetSheet()->GetCells();
            const char* head[] = {"工号", "姓名", "证照类型", "证照号码", "性别", "出生日期", "手机号码", "任职受雇从业日期"};
            for (int c = 0; c < 8; ++c) cells->SetCellText(c, 0, head[c]);
            for (int i = 0; i < n; ++i) {
                const std::string id = IdNumber(i);
                cells->SetCellText(0, i + 1, "G" + std::to_string(i));
                cells->SetCellText(1, i + 1, PersonName(i));
                cells->SetCellText(2, i + 1, "居民身份证");
                cells->SetCellText(3, i + 1, id);
                cells->SetCellText(4, i + 1, (id[16] - '0') % 2 ? "男" : "女");
                cells->SetCellText(5, i + 1, id.substr(6, 4) + "-" + id.substr(10, 2) + "-" + id.substr(12, 2));
                cells->SetCellText(6, i + 1, "13900139000");
                cells->SetCellText(7, i + 1, "2020-01-01");
            }
            if (!excel->SaveToFile(personsFile_)) std::abort();
        }
        {
            auto excel = NewExcel();
            auto cells = excel->GetSheet()->GetCells();
            const char* head[] = {"姓名", "证照类型", "证照号码", "收入额", "基本养老保险费"};
            for (int c = 0; c < 5; ++c) cells->SetCellText(c, 0, head[c]);
            for (int i = 0; i < n; ++i) {
                cells->SetCellText(0, i + 1, PersonName(i));
                cells->SetCellText(1, i + 1, "居民身份证");
                cells->SetCellText(2, i + 1, IdNumber(i));
                cells->SetCellText(3, i + 1, std::to_string(3000 + (i * 37) % 90000));
                cells->SetCellText(4, i + 1, std::to_string(i % 800));
            }
            if (!excel->SaveToFile(wagesFile_)) std::abort();
        }
        // The answer of J064: every person registered, identity verified.
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML><bsjg>1</bsjg><sbyy></sbyy><cjxxfkLb>";
        for (int i = 0; i < n; ++i) {
            const std::string id = IdNumber(i), dj = "DJ" + std::to_string(100000000 + i);
            xml += "<cjxxfk><sfzjlxDm>201</sfzjlxDm><sfzjhm>" + id + "</sfzjhm><zrrdjxh>" + dj + "</zrrdjxh><zrrdah>DA" +
                   dj + "</zrrdah><nsrsbh>" + id + "</nsrsbh><djjg></djjg><djsbyy></djsbyy><jdjg>00</jdjg><jdsbyy>" +
                   "</jdsbyy><sfyzzt>0</sfyzzt></cjxxfk>";
        }
        xml += "</cjxxfkLb></taxML>";
        feedback_ = &(feedbackData_[n] = Base64(xml));
    }

    // A company as a new installation has it: no persons, no wages, a file
    // without the free pages of the rows deleted here (a round of 100,000
    // left some 109,000 of them, 450 MB; a path of 10,000 after it took up
    // to 1.8 times the processor time of one before it), its connection
    // opened on it as choosing the company opens it (with a cache fitted
    // to its size rather than the one the former round grew); the managers
    // started afresh.
    void EmptyCompany() {
        for (const char* t : {"ZCGZXJMXB", "NSRJCXXBDB", "NSRJCXXFB", "NSRJCXXSBB", "NSRJCXXZB"})
            Exec(std::string("DELETE FROM ") + t);
        Exec("VACUUM");
        conn_->GetDatabase()->SetConnected(false);
        conn_->GetDatabase()->SetConnected(true);
        Restart();
    }

    // What a restart of the program gives the next step: managers that load
    // what the database holds.
    void Restart() {
        nsr_->Clear();
        Stopwatch w;
        if (nsr_->Init(0, progress_.get()) != 0) Fail("taxpayer manager's start", nsr_->GetLastError().get());
        lastInit_ = w.Stop();
        wage_->ResetManager();
        if (wage_->Init(0) != 0) Fail("wage manager's start", wage_->GetLastError().get());
    }

    // The whole path; with restarts, each step comes after a restart (not
    // timed), as its own benchmark runs it.
    PathRun Run(int n, bool restarts) {
        MakeWorkbooks(n);
        EmptyCompany();
        PathRun run;
        auto step = [&](Step s, auto&& work) {
            if (restarts) Restart();
            view_->BeginStep();
            const double cpu = ProcessCpu();
            Stopwatch w;
            work();
            run.step[s] = w.Stop();
            run.processCpu[s] = ProcessCpu() - cpu;
            run.still[s] = view_->EndStep();
        };
        step(kPersons, [&] { ImportPersons(n); });
        step(kDeclare, [&] { Declare(n); });
        // The fake server's answer is made before the clerk's click.
        QueueFeedback();
        step(kFeedback, [&] { Feedback(); });
        // The wage import's check and save come one after the other in the
        // wizard: a restart comes before the check only.
        svc::Ref<svc::ITaxItems> rows;
        step(kWageCheck, [&] { rows = CheckWages(n); });
        {
            view_->BeginStep();
            const double cpu = ProcessCpu();
            Stopwatch w;
            SaveWages(rows.get(), n);
            run.step[kWageSave] = w.Stop();
            run.processCpu[kWageSave] = ProcessCpu() - cpu;
            run.still[kWageSave] = view_->EndStep();
        }
        rows = nullptr;
        if (restarts) Restart();
        view_->BeginStep();
        const double listCpu = ProcessCpu();
        Stopwatch list;
        OpenList(n);
        run.step[kListFirstPage] = list.Stop();
        run.processCpu[kListFirstPage] = ProcessCpu() - listCpu;
        run.still[kListFirstPage] = view_->EndStep();
        ReadAllRows(n);
        run.step[kListAllRows] = list.Stop();
        run.processCpu[kListAllRows] = ProcessCpu() - listCpu - run.processCpu[kListFirstPage];
        run.still[kListAllRows] = view_->EndStep();
        // All rows includes the first page: the step is what follows it.
        run.step[kListAllRows].wall -= run.step[kListFirstPage].wall;
        run.step[kListAllRows].cpu -= run.step[kListFirstPage].cpu;
        // The taxpayer manager's start with the company's persons, as the
        // next start of the program makes it (no part of the path).
        Restart();
        run.init = lastInit_;
        return run;
    }

private:
    // The persons view: import, then save with the question for persons
    // already there, then the list shown again.
    void ImportPersons(int n) {
        auto info = nsr_->NewImportInfo();
        info->SetFileName(personsFile_);
        info->SetFileType(1);
        info->SetImportColumns("1|工号|姓名|证照类型|证照号码|性别|出生日期|手机号码|任职受雇从业日期");
        svc::Ref<svc::INsrItems> items = nsr_->NewNsrItems();
        if (nsr_->ImportObjects(items, info.get(), true, progress_.get()) != 0) std::abort();
        if (items->GetCount() != n) {
            std::fprintf(stderr, "persons accepted: %d of %d\n", items->GetCount(), n);
            std::abort();
        }
        RemoveReport(nsr_->GetLastError().get());
        if (nsr_->SaveObjects(items.get(), "SAVETYPE=INSERT;", progress_.get(), true) != 0) std::abort();
        RemoveReport(nsr_->GetLastError().get());
        ShowPersons();
    }

    // 报送: every person not yet sent, then the list shown again.
    void Declare(int n) {
        auto all = nsr_->GetNsrItems();
        auto list = nsr_->NewNsrItems();
        for (int i = 0; i < all->GetCount(); ++i)
            if (auto p = all->GetNsrItem(i); p && p->GetSBZT() == 0) list->AddNsr(p.get());
        if (list->GetCount() != n) std::abort();
        if (declare_->DeclareNSRJCXX(list.get(), progress_.get()) != 0) {
            std::fprintf(stderr, "declare: %s\n", nsr_->GetLastError()->GetErrorMsg().c_str());
            std::abort();
        }
        ShowPersons();
    }

    // 获取反馈: the answer registers everyone (its report of the persons
    // is what the clerk is shown), then the list shown again.
    void QueueFeedback() {
        server_.QueueJson("/dkdj/json/J064",
                          {taxfake::Fault::None, taxfake::JsonEnvelope("SUCCESS", "", "", "", "\"" + *feedback_ + "\"")});
    }
    void Feedback() {
        declare_->FeedBackNSRJCXX(progress_.get());
        auto errors = nsr_->GetLastError();
        if (errors->GetErrorCode() != svc::err::kReportFile) {
            std::fprintf(stderr, "feedback: %s\n", errors->GetErrorMsg().c_str());
            std::abort();
        }
        RemoveReport(errors.get());
        ShowPersons();
        server_.ClearRequests();
    }

    void ShowPersons() {
        if (!shown_) shown_ = nsr_->NewNsrItems();
        if (nsr_->LoadObjects(shown_.get(), true, nsr_->GetQueryCondition().get(), progress_.get()) != 0) std::abort();
        auto page = nsr_->GetPageNsrItems();
        for (int i = 0; page && i < page->GetCount(); ++i) page->GetNsrItem(i)->GetXM();
    }

    svc::Ref<svc::ITaxItems> CheckWages(int n) {
        auto info = wage_->CreateImportInfo();
        info->SetFileName(wagesFile_);
        info->SetFileType(1);
        info->SetImportColumns("1|姓名|*证照类型|*证照号码|收入额|基本养老保险费");
        auto items = wage_->CreateTaxItems();
        if (wage_->ImportObjects(items.get(), info.get(), progress_.get(), true) != 0) std::abort();
        if (items->GetCount() != n) {
            std::fprintf(stderr, "wage rows accepted: %d of %d: %s\n", items->GetCount(), n,
                         wage_->GetLastError()->GetErrorMsg().c_str());
            std::abort();
        }
        RemoveReport(wage_->GetLastError().get());
        return items;
    }

    // The import's save, and the list loaded again and shown as the import
    // does after it.
    void SaveWages(svc::ITaxItems* rows, int n) {
        if (progress_) progress_->SetProgressRange(0, 50);
        if (wage_->SaveObjects(rows, "SAVETYPE=INSERT;", progress_.get()) != 0) std::abort();
        if (progress_) progress_->SetProgressRange(50, 100);
        OpenList(n);
        if (progress_) progress_->Close();
    }

    // The wage list opened: loaded, its first page shown (every visible
    // column of each row of the page), and the tax of all rows summed as the
    // list's footer does.
    void OpenList(int n) {
        if (auto cond = wage_->GetQueryCondition()) cond->DoClear(false);
        if (wage_->LoadObjects(nullptr, true, wage_->GetQueryCondition().get(), progress_.get()) == -1) std::abort();
        if (progress_) progress_->Close();
        auto info = wage_->GetPageInfo();
        info->GotoPage(1);
        info->GetPageItems();
        auto page = wage_->GetPageItems();
        if (!page || page->GetCount() == 0) std::abort();
        for (int i = 0; i < page->GetCount(); ++i) ReadAsGrid(page->GetTaxItem(i).get());
        auto all = wage_->GetTaxItems();
        if (all->GetCount() != n) {
            std::fprintf(stderr, "wage list: %d rows of %d\n", all->GetCount(), n);
            std::abort();
        }
        winsys::Currency sum{};
        for (int i = 0; i < all->GetCount(); ++i) sum = sum + all->GetTaxItem(i)->GetSJYNSE();
        benchmark::DoNotOptimize(sum);
    }

    // Every row of the list read as the grid shows it; each carries its
    // person's name and number.
    void ReadAllRows(int n) {
        auto all = wage_->GetTaxItems();
        for (int i = 0; i < n; ++i) {
            auto row = all->GetTaxItem(i);
            ReadAsGrid(row.get());
            if (row->GetXM().empty() || row->GetZZHM().size() != 18) {
                std::fprintf(stderr, "wage row %d without its person\n", i);
                std::abort();
            }
        }
    }

    void ReadAsGrid(svc::ITaxItem* row) {
        if (columns_.empty()) {
            auto infos = wage_->GetColumnInfos();
            for (int c = 0; infos && c < infos->GetCount(); ++c)
                if (auto col = infos->GetItem(c); col && col->GetVisible()) columns_.push_back(col->GetPropName());
        }
        size_t length = 0;
        for (const std::string& prop : columns_) length += row->GetPropTextByName(prop).size();
        benchmark::DoNotOptimize(length);
    }

    [[noreturn]] static void Fail(const char* what, svc::IErrorInfo* errors) {
        std::fprintf(stderr, "%s failed: %s\n", what, errors ? errors->GetErrorMsg().c_str() : "");
        std::abort();
    }

    static void RemoveReport(svc::IErrorInfo* errors) {
        if (errors && errors->GetErrorCode() == svc::err::kReportFile) {
            std::error_code ec;
            std::filesystem::remove(winsys::ToNativePath(errors->GetErrorMsg()), ec);
        }
    }

    Span lastInit_;
    std::string root_, inst_, personsFile_, wagesFile_;
    std::map<int, std::string> feedbackData_;   // J064's answer, by size
    const std::string* feedback_ = nullptr;     // the current size's
    dormath::Ref<dormath::IDBMechanism> conn_;
    svc::Ref<tallyforge::test::TSyylbxStandIn> syylbx_;
    taxfake::FakeTaxServer server_;
    std::unique_ptr<svctest::PlatformScript> platform_;
    svc::Ref<svc::ITaxNsrManager> nsr_;
    svc::Ref<svc::ITaxNsrDeclare> declare_;
    svc::Ref<svc::ITaxItemManager> wage_;
    RepaintCountingView* view_ = nullptr;   // progress_'s
    svc::Ref<svc::IProgressView> progress_;
    svc::Ref<svc::INsrItems> shown_;
    std::vector<std::string> columns_;
};

ClerkPathWorld& World() { return benchend::Once<ClerkPathWorld>(); }

// The medians over the rounds of each step (wall time) of one size.
struct SizeFigures {
    double step[kStepCount] = {};
    double still[kStepCount] = {};   // the longest over the session's rounds
    double restartStep[kStepCount] = {};
    double total = 0, restartTotal = 0, wageImport = 0, restartWageImport = 0;
};

void ReportCounters(benchmark::State& state, const SizeFigures& f, bool restarts) {
    for (int s = 0; s < kStepCount; ++s) {
        state.counters[std::string(kStepNames[s]) + "_ms"] = 1000 * f.step[s];
        state.counters[std::string(kStepNames[s]) + "_still_ms"] = 1000 * f.still[s];
        if (restarts) state.counters[std::string("restart_") + kStepNames[s] + "_ms"] = 1000 * f.restartStep[s];
    }
    state.counters["path_ms"] = 1000 * f.total;
    state.counters["wage_import_ms"] = 1000 * f.wageImport;
    if (restarts) {
        state.counters["restart_steps_ms"] = 1000 * f.restartTotal;
        state.counters["restart_wage_import_ms"] = 1000 * f.restartWageImport;
    }
}

// Rounds of the session's path, alternated with the path of restarted steps
// when restarts is set.
void BM_ClerkPath(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool restarts = state.range(1) != 0;
    const bool growth = n > kGrowthFrom;
    auto& world = World();
    std::vector<double> cpuRatios, wallRatios;
    // The path of 10,000 on the round's earlier side.
    PathRun earlier;
    if (growth) earlier = world.Run(kGrowthFrom, false);
    std::vector<double> steps[kStepCount], restartSteps[kStepCount], total, restartTotal, wage, restartWage, initWall,
        initCpu;
    double still[kStepCount] = {};
    for (auto _ : state) {
        // At the largest size each round is compared with the smaller
        // paths on both its sides: together they see the states of the
        // machine and the heap the round itself sees.
        PathRun a = world.Run(n, false);
        if (growth) {
            const PathRun later = world.Run(kGrowthFrom, false);
            const double smallCpu = (earlier.ProcessCpuTotal() + later.ProcessCpuTotal()) / 2;
            const double smallWall = (earlier.Total().wall + later.Total().wall) / 2;
            const double cpuRatio = a.ProcessCpuTotal() / smallCpu;
            const double wallRatio = a.Total().wall / smallWall;
            cpuRatios.push_back(cpuRatio);
            wallRatios.push_back(wallRatio);
            std::printf("  %d persons, sessions before and after: path %.0f and %.0f ms, processor %.0f and %.0f ms; "
                        "%d persons: path %.0f ms, processor %.0f ms; growth %.2f (processor), %.2f (wall) "
                        "(processor by step, the mean of the two smaller:",
                        kGrowthFrom, 1000 * earlier.Total().wall, 1000 * later.Total().wall,
                        1000 * earlier.ProcessCpuTotal(), 1000 * later.ProcessCpuTotal(), n, 1000 * a.Total().wall,
                        1000 * a.ProcessCpuTotal(), cpuRatio, wallRatio);
            for (int s = 0; s < kStepCount; ++s)
                std::printf("%s %s %.0f/%.0f", s ? "," : "", kStepNames[s], 1000 * a.processCpu[s],
                            500 * (earlier.processCpu[s] + later.processCpu[s]));
            std::printf(")\n");
            earlier = later;
        }
        for (int s = 0; s < kStepCount; ++s) steps[s].push_back(a.step[s].wall);
        for (int s = 0; s < kStepCount; ++s) still[s] = std::max(still[s], a.still[s]);
        total.push_back(a.Total().wall);
        wage.push_back(a.WageImport().wall);
        initWall.push_back(a.init.wall);
        initCpu.push_back(a.init.cpu);
        std::printf("  %d persons, session: path %.0f ms (processor %.0f ms), wage import %.0f ms, list %.0f + %.0f ms (",
                    n, 1000 * a.Total().wall, 1000 * a.ProcessCpuTotal(), 1000 * a.WageImport().wall, 1000 * a.step[kListFirstPage].wall,
                    1000 * a.step[kListAllRows].wall);
        for (int s = 0; s < kStepCount; ++s) std::printf("%s%s %.0f", s ? ", " : "", kStepNames[s], 1000 * a.step[s].wall);
        std::printf("; longest without a repaint:");
        for (int s = 0; s < kStepCount; ++s) std::printf("%s %s %.0f", s ? "," : "", kStepNames[s], 1000 * a.still[s]);
        std::printf(")\n");
        if (!restarts) continue;
        PathRun b = world.Run(n, true);
        for (int s = 0; s < kStepCount; ++s) restartSteps[s].push_back(b.step[s].wall);
        restartTotal.push_back(b.Total().wall);
        restartWage.push_back(b.WageImport().wall);
        std::printf("  %d persons, restarted steps: sum %.0f ms, wage import %.0f ms, list %.0f + %.0f ms\n", n,
                    1000 * b.Total().wall, 1000 * b.WageImport().wall, 1000 * b.step[kListFirstPage].wall,
                    1000 * b.step[kListAllRows].wall);
    }
    SizeFigures f;
    for (int s = 0; s < kStepCount; ++s) {
        f.step[s] = Median(steps[s]);
        f.restartStep[s] = Median(restartSteps[s]);
        f.still[s] = still[s];
    }
    f.total = Median(total);
    f.restartTotal = Median(restartTotal);
    f.wageImport = Median(wage);
    f.restartWageImport = Median(restartWage);
    ReportCounters(state, f, restarts);
    state.counters["init_ms"] = 1000 * Median(initWall);
    state.counters["init_cpu_ms"] = 1000 * Median(initCpu);

    std::string missed;
    if (n >= 10000)
        for (Step s : kJudgedStill)
            if (f.still[s] > kStillSeconds)
                missed += std::string("the window goes more than 0.2 s without a repaint in ") + kStepNames[s] + "; ";
    if (restarts && n == 10000) {
        if (f.wageImport > kSessionOverRestart * f.restartWageImport)
            missed += "the session's wage import is more than 1.2 times the import after a restart; ";
        if (f.step[kListFirstPage] > kFirstPageSeconds) missed += "the list's first page takes more than 0.5 s; ";
        if (f.step[kListFirstPage] + f.step[kListAllRows] > kAllRowsSeconds)
            missed += "reading all rows of the list takes more than 2 s; ";
        if (f.total > kPathOverSteps * f.restartTotal)
            missed += "the path takes more than 3 times the sum of its steps after restarts; ";
    }
    if (growth) {
        // The median of the rounds' own ratios, in processor time: a loaded
        // machine stretches a round's wall time (the 100,000 path alone read
        // 19 to 34 s on the same build), not the work the path does.
        const double cpuGrowth = Median(cpuRatios);
        state.counters["growth"] = cpuGrowth;
        state.counters["wall_growth"] = Median(wallRatios);
        if (cpuGrowth > kGrowth) missed += "the path grows more than 11 times from 10,000 to 100,000 persons; ";
    }
    if (!missed.empty()) state.SkipWithError(missed.c_str());
}
BENCHMARK(BM_ClerkPath)->Args({1000, 1})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClerkPath)->Args({10000, 1})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClerkPath)->Args({100000, 0})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
