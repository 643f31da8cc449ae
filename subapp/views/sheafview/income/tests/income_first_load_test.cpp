// A first load whose manager cannot start shows why, closes the window and
// runs none of the later steps; a load leaves no progress over the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "contracts/services/error_info.h"
#include "contracts/services/tax_nsr_manager.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/views/sheafview/income/income_kinds.h"
#include "subapp/views/sheafview/income/tests/income_view_fixture.h"

namespace {

using incometest::IncomeViewTest;
using incometest::WaitFor;

// A manager that cannot start.
class BrokenManager : public tollbury::Object<svc::ITaxItemManager> {
public:
    std::string GetItemCaption() override { return "测试所得"; }
    std::string GetSDXMList() override { return "0101"; }
    void ResetManager() override {}
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error; }
    int Init(int) override {
        error->SetError(1, "管理对象初始化失败！");
        return -1;
    }
    svc::Ref<svc::IErrorInfo> error = svcbase::CreateErrorInfo();
};

class BrokenKind : public sheafview::income::TIncomeBase {
public:
    std::string GetIncomeEditClass() override { return "TfrmNormalIncomeEdit"; }
    sheafview::income::TSearchFrameMaker GetSearchFrameClass() override { return {}; }
    void CreateObj() override { SetManager(svc::Ref<svc::ITaxItemManager>(new BrokenManager())); }
    void CheckBeforeQuery(std::string& message, bool& cancel) override {
        ++laterSteps;
        TIncomeBase::CheckBeforeQuery(message, cancel);
    }
    static inline int laterSteps = 0;
};

class IncomeFirstLoadTest : public IncomeViewTest {};

TEST_F(IncomeFirstLoadTest, AManagerThatCannotStartClosesTheWindowAndStopsTheLoad) {
    auto* w = new sheafview::income::TFrmIncomeNormalBase();
    w->show();
    QPointer<QWidget> alive(w);
    auto controller = sheafview::income::TIncomeBase::Make<BrokenKind>(w);
    ASSERT_EQ(w->InitIncome("57101-02-01-01-00", controller), 0);
    auto* c = w->ControllerObject();
    controller = nullptr;
    EXPECT_TRUE(WaitFor([&] { return !alive || !w->isVisible(); }));
    EXPECT_EQ(CountSaid("message|管理对象初始化失败！"), 1);
    EXPECT_EQ(BrokenKind::laterSteps, 0);
    (void)c;
    delete alive.data();
}

// The shared progress the loads show through, and whether it still shows.
bool ProgressShows() {
    auto ui = viewfw::UIServiceOrNull();
    auto progress = ui ? ui->GetProgressView() : nullptr;
    return progress && progress->IsShowing();
}

// A month with persons but no wage row: the first load asks about the
// import wizard; declined, the list is left to the clerk with no progress
// over it (a progress window takes every click), and so is it after a
// query.
TEST_F(IncomeFirstLoadTest, AMonthWithoutWagesLeavesNoProgressOverTheListWhenTheImportIsDeclined) {
    AddPerson("2001", "2001", "甲", "110101199005051234");
    AddPerson("2002", "2002", "乙", "110101199006061234");
    auto nsr = nsraccess::TaxNsrManager();
    nsr->Clear();
    ASSERT_EQ(nsr->Init(0, nullptr), 0);
    (*ui)->QueueAnswer(svc::kAnswerNo);
    auto* w = Open("101-02-01-01-00");
    ASSERT_NE(w, nullptr) << answer;
    const auto shown = Shown();
    EXPECT_NE(std::find_if(shown.begin(), shown.end(),
                           [](const std::string& l) { return l.rfind("show|正在查询[", 0) == 0; }),
              shown.end())
        << "the load showed no progress";
    const auto said = Said();
    EXPECT_EQ(std::count_if(said.begin(), said.end(),
                            [](const std::string& l) {
                                return l.find("还没有生成过正常工资薪金明细数据") != std::string::npos &&
                                       l.ends_with("|7");
                            }),
              1)
        << "the import question was not declined once";
    EXPECT_FALSE(ProgressShows());
    EXPECT_EQ(grid()->DataList.size(), 0u);

    controller()->QueryData();
    EXPECT_FALSE(ProgressShows());
}

// The lines shown from the last one that starts with the text up to the
// progress's next close.
std::vector<std::string> ShownFromLast(const std::vector<std::string>& shown, const std::string& start) {
    for (size_t i = shown.size(); i-- > 0;)
        if (shown[i].rfind(start, 0) == 0) {
            auto end = std::find(shown.begin() + long(i), shown.end(), std::string("close"));
            return std::vector<std::string>(shown.begin() + long(i), end == shown.end() ? end : end + 1);
        }
    return {};
}

// The first load's check of the month's rows (it reads every one) shows the
// progress and moves it row by row; it comes down after the check.
TEST_F(IncomeFirstLoadTest, TheFirstLoadsCheckOfTheRowsShowsItsProgress) {
    AddPeopleWithWages(3);
    auto* w = Open("101-02-01-01-00");
    ASSERT_NE(w, nullptr) << answer;
    const auto check = ShownFromLast(Shown(), "show|正在查询[正常工资薪金]错误数据，请稍等|100|进度");
    ASSERT_FALSE(check.empty()) << ::testing::PrintToString(Shown());
    const std::vector<std::string> rows(check.begin() + 1, check.begin() + std::min<long>(5, long(check.size())));
    EXPECT_EQ(rows, (std::vector<std::string>{"show|正在查询[正常工资薪金]数据，请稍等|100|进度", "position|0",
                                              "caption|正在加载[正常工资薪金]信息[1/3]，请稍等", "position|1"}))
        << ::testing::PrintToString(check);
    EXPECT_FALSE(ProgressShows());
    EXPECT_EQ(grid()->DataList.size(), 3u);
}

// A month of more than a thousand rows: the list's sum reads the rows its
// load left unread, with the load's progress up and given its figure (the
// window repaints then); it comes down after, and the sum is the rows'.
TEST_F(IncomeFirstLoadTest, TheListsSumOfManyRowsReadsThemUnderTheLoadsProgress) {
    AddPeopleWithWages(1100);
    auto* w = Open("101-02-01-01-00");
    ASSERT_NE(w, nullptr) << answer;
    const auto load = ShownFromLast(Shown(), "show|正在查询[正常工资薪金]数据，请稍等|100|进度");
    EXPECT_EQ(load, (std::vector<std::string>{"show|正在查询[正常工资薪金]数据，请稍等|100|进度", "position|0", "close"}))
        << ::testing::PrintToString(Shown());
    EXPECT_FALSE(ProgressShows());
    EXPECT_EQ(controller()->Manager()->GetTaxItems()->GetCount(), 1100);
}

// The wage list, noting where and when its totals are read: the thread, and
// whether the shared progress showed then. afterRead runs right after.
class TotalsWatchingKind : public sheafview::income::TfrmNormalIncomeKind {
public:
    TotalsWatchingKind() : TfrmNormalIncomeKind(sheafview::income::IncomeKindOfClass("TfrmNormalIncome")) {}
    void ReadTotals() override {
        reads.push_back({std::this_thread::get_id(), ProgressShows()});
        TfrmNormalIncomeKind::ReadTotals();
        if (afterRead) afterRead();
    }
    struct Read {
        std::thread::id thread;
        bool underProgress;
    };
    static inline std::vector<Read> reads;
    static inline std::function<void()> afterRead;
};

// The month's totals (persons, 收入额, 应纳税额, 应补税额) read every row of
// the month: they are read while the load's progress is up, off the window's
// thread, and the labels show those figures without reading them again (a
// row stored behind the manager's back after that read does not reach
// them). The figures: no row at all; a person with no wage row (not
// counted) and a negative 应补税额.
TEST_F(IncomeFirstLoadTest, TheTotalsAreReadBesideTheLoadsProgressAndTheLabelsShowThem) {
    struct Case {
        const char* name;
        int persons, wages;
        std::vector<std::string> labels;   // 人数, 收入额, 应纳税额, 应补税额
    };
    const std::vector<Case> cases = {
        {"no row", 0, 0, {"0", "0.00", "0.00", "0.00"}},
        {"a person without a wage, a refund", 3, 2, {"2", "20000.00", "290.00", "-120.50"}},
    };
    ASSERT_NE(sheafview::income::IncomeKindOfClass("TfrmNormalIncome"), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM ZCGZXJMXB");
        Exec("DELETE FROM NSRJCXXZB");
        Exec("DELETE FROM NSRJCXXBDB");
        for (int i = 1; i <= c.persons; ++i) {
            const std::string id = "P000" + std::to_string(i);
            AddPerson(id, id, "员工" + id, "1101011990010100" + std::to_string(10 + i));
        }
        for (int i = 1; i <= c.wages; ++i) {
            const std::string id = "P000" + std::to_string(i);
            Exec("INSERT INTO ZCGZXJMXB(KJYWRID, WYID, NSRID, SDXM, QSRQ, ZZRQ, SDYF, KJYF, CBBZ, BBLB, SRE, SRE_CJ, "
                 "FYKCBZ, YNSE, SJYNSE) VALUES(7, ?, ?, '0101', '2024-02-01', '2024-02-29', '202402', '202403', 0, "
                 "'SB0603', 10000, 10000, 5000, ?, ?)",
                 {"W-" + id, id, std::string(i == 1 ? "290" : "0"), std::string(i == 1 ? "-120.5" : "0")});
        }
        auto nsr = nsraccess::TaxNsrManager();
        nsr->Clear();
        ASSERT_EQ(nsr->Init(0, nullptr), 0);
        // Not now: the zero wages of the one without.
        if (c.persons > c.wages) (*ui)->QueueAnswer(svc::kAnswerNo);
        TotalsWatchingKind::reads.clear();
        TotalsWatchingKind::afterRead = [this] {
            Exec("INSERT INTO ZCGZXJMXB(KJYWRID, WYID, NSRID, SDXM, QSRQ, ZZRQ, SDYF, KJYF, CBBZ, BBLB, SRE, SRE_CJ, "
                 "YNSE, SJYNSE) VALUES(7, 'W-LATE', 'P-LATE', '0101', '2024-02-01', '2024-02-29', '202402', '202403', "
                 "0, 'SB0603', 777, 777, 7, 7)");
        };
        auto* w = new sheafview::income::TFrmIncomeNormalBase();
        w->show();
        auto controller = sheafview::income::TIncomeBase::Make<TotalsWatchingKind>(w);
        ASSERT_EQ(w->InitIncome("57101-02-01-01-00", controller), 0);
        EXPECT_TRUE(WaitFor([&] { return w->ControllerObject()->FirstLoadDone() && w->isEnabled(); }));
        controller = nullptr;
        TotalsWatchingKind::afterRead = nullptr;
        ASSERT_FALSE(TotalsWatchingKind::reads.empty()) << "the load read no totals";
        for (const auto& read : TotalsWatchingKind::reads) {
            EXPECT_NE(read.thread, std::this_thread::get_id()) << "read on the window's thread";
            EXPECT_TRUE(read.underProgress) << "read with no progress up";
        }
        EXPECT_FALSE(ProgressShows());
        EXPECT_EQ((std::vector<std::string>{w->lblRS->text().toStdString(), w->lblSRZE->text().toStdString(),
                                            w->lblYNSE->text().toStdString(), w->lblSNSE->text().toStdString()}),
                  c.labels);
        delete w;
    }
}

}  // namespace
