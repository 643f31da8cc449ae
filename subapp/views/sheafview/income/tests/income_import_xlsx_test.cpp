// A workbook of normal wages imported into the 0101 list through the import
// wizard, as the clerk does it from the list's 导入数据: the rows are stored
// with their tax and shown, and the wizard keeps the rule and the file's
// mark for the next import.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "contracts/services/tax_nsr_manager.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/views/sheafview/importer/import_config_form.h"
#include "subapp/views/sheafview/income/income_kinds.h"
#include "subapp/views/sheafview/income/tests/income_view_fixture.h"

namespace {

using incometest::IncomeViewTest;
using incometest::OnModal;
using sheafview::Tfrm_import_config;

class IncomeImportXlsxTest : public IncomeViewTest {
protected:
    void SetUp() override {
        IncomeViewTest::SetUp();
        if (HasFatalFailure()) return;
        AddPerson("1001", "001", "张三", "110101199003070010");
        AddPerson("1002", "002", "李四", "110101199003070037");
        AddPerson("1003", "003", "王五", "110101199003070053");
        auto nsr = nsraccess::TaxNsrManager();
        nsr->Clear();
        ASSERT_EQ(nsr->Init(0, nullptr), 0);
    }
    // Two title rows, the captions, then the three persons' wages.
    std::string WageBook() {
        return Workbook("wages.xlsx", {{"2024年2月正常工资薪金"},
                                       {"单位：甲单位"},
                                       {"工号", "姓名", "证照类型", "证照号码", "收入额"},
                                       {"001", "张三", "居民身份证", "110101199003070010", "10000"},
                                       {"002", "李四", "居民身份证", "110101199003070037", "8000"},
                                       {"003", "王五", "居民身份证", "110101199003070053", "4000"}});
    }
    std::string UserValue(const std::string& section, const std::string& key) {
        return globalvars::GetUserConfig()->ReadUserValue(section, key, "<none>");
    }
    std::string ShownTax(const std::string& nsrid) {
        for (svc::IBusinessObject* o : grid()->DataList)
            if (auto* r = dynamic_cast<svc::ITaxItem*>(o); r && r->GetNSRID() == nsrid) return r->GetYNSE().ToString(2);
        return "<none>";
    }
};

TEST_F(IncomeImportXlsxTest, AWorkbookChosenInTheWizardBecomesThreeRowsWithTheirTax) {
    auto* w = Open("101-02-01-01-00");
    ASSERT_NE(w, nullptr) << answer;
    ASSERT_TRUE(grid()->DataList.empty());
    const std::string book = WageBook();
    const std::string key = controller()->Manager()->GetImportRuleKey();
    ASSERT_FALSE(key.empty());
    (*ui)->ClearShown();

    // The wizard: 标准模板导入, 下一步, the workbook chosen, 导入 (the
    // wizard's mapping is the rule: no second rule dialog follows).
    bool wizard = false;
    OnModal("sheafview::Tfrm_import_config", [&](QWidget* d) {
        auto* dlg = static_cast<Tfrm_import_config*>(d);
        wizard = true;
        // No earlier month holds wages: the wizard offers zero wages first.
        EXPECT_TRUE(dlg->RBtnYGXX->Checked());
        dlg->RBtnWBSJ->click();
        EXPECT_EQ(dlg->btnOK->Caption().toStdString(), "下一步");
        dlg->btnOKClick();
        ASSERT_EQ(dlg->pgcPages->currentWidget(), dlg->tsFile);
        (*ui)->QueueText(book);
        dlg->BtnBrowserClick();
        EXPECT_EQ(dlg->btnOK->Caption().toStdString(), "导入");
        dlg->btnOKClick();
        if (dlg->isVisible()) dlg->sBtnCloseClick();
    });
    // The check of the read rows: 继续导入.
    (*ui)->QueueAnswer(1);
    w->N_ImportFile->trigger();
    EXPECT_TRUE(wizard);
    // The rows read were checked and shown before they were stored.
    const auto said = Said();
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const std::string& l) {
        return l.rfind("result|结果|", 0) == 0 && l.find("|继续导入;导出结果;取消|1") != std::string::npos;
    }));

    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ZCGZXJMXB WHERE KJYWRID=7 AND SDXM='0101' AND SDYF='202402'"), "3");
    EXPECT_EQ(Scalar("SELECT YNSE + 0.0 FROM ZCGZXJMXB WHERE NSRID='1001'"), "290");
    EXPECT_EQ(Scalar("SELECT YNSE + 0.0 FROM ZCGZXJMXB WHERE NSRID='1002'"), "90");
    EXPECT_EQ(Scalar("SELECT YNSE + 0.0 FROM ZCGZXJMXB WHERE NSRID='1003'"), "0");
    ASSERT_EQ(grid()->DataList.size(), 3u);
    EXPECT_EQ(ShownTax("1001"), "290.00");
    EXPECT_EQ(ShownTax("1002"), "90.00");
    EXPECT_EQ(w->lblRS->text().toStdString(), "3");
    EXPECT_EQ(w->lblSRZE->text().toStdString(), "22000.00");
    EXPECT_EQ(Footer("SRE_CJ"), "22,000.00");

    // The rule of the workbook's captions and the file's mark are kept.
    const std::string stored = UserValue("DRXXGZ", key + "EXCEL");
    EXPECT_EQ(stored.rfind("0|", 0), 0u) << stored;
    EXPECT_NE(stored.find("收入额"), std::string::npos) << stored;
    EXPECT_NE(UserValue(key, "LastImportFile"), "<none>");
    for (const std::string& line : said) EXPECT_EQ(line.find("没有工资信息"), std::string::npos) << line;
}

// The wage list, noting where and when it lets go of an import's rows: the
// thread, whether the shared progress showed, and how many rows.
class ImportWatchingKind : public sheafview::income::TfrmNormalIncomeKind {
public:
    ImportWatchingKind() : TfrmNormalIncomeKind(sheafview::income::IncomeKindOfClass("TfrmNormalIncome")) {}
    void LetGoOfImportedRows(svc::Ref<svc::ITaxItems>& items) override {
        auto progress = viewfw::UIServiceOrNull() ? viewfw::UIServiceOrNull()->GetProgressView() : nullptr;
        lets.push_back({std::this_thread::get_id(), progress && progress->IsShowing(), items ? items->GetCount() : -1});
        TfrmNormalIncomeKind::LetGoOfImportedRows(items);
    }
    struct Let {
        std::thread::id thread;
        bool underProgress;
        int rows;
    };
    static inline std::vector<Let> lets;
};

// The imported rows, stored and the list loaded again, are let go of beside
// the save's progress before it comes down (a hundred thousand took a
// quarter of a second on the window's thread after the clerk closed the
// result); the list and its totals are the stored rows'.
TEST_F(IncomeImportXlsxTest, TheImportedRowsAreLetGoOfBesideTheSavesProgress) {
    auto* w = new sheafview::income::TFrmIncomeNormalBase();
    window = w;
    w->show();
    auto controller = sheafview::income::TIncomeBase::Make<ImportWatchingKind>(w);
    // The empty month's question about the wizard: not now.
    (*ui)->QueueAnswer(svc::kAnswerNo);
    ASSERT_EQ(w->InitIncome("57101-02-01-01-00", controller), 0);
    controller = nullptr;
    ASSERT_TRUE(incometest::WaitFor([&] { return w->ControllerObject()->FirstLoadDone() && w->isEnabled(); }));
    const std::string book = WageBook();
    ImportWatchingKind::lets.clear();
    OnWageWizardImports(book);
    (*ui)->QueueAnswer(1);   // 继续导入
    w->N_ImportFile->trigger();

    ASSERT_EQ(ImportWatchingKind::lets.size(), 1u) << "the imported rows were not let go of";
    EXPECT_NE(ImportWatchingKind::lets[0].thread, std::this_thread::get_id()) << "on the window's thread";
    EXPECT_TRUE(ImportWatchingKind::lets[0].underProgress) << "with no progress up";
    EXPECT_EQ(ImportWatchingKind::lets[0].rows, 3);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ZCGZXJMXB WHERE KJYWRID=7 AND SDXM='0101' AND SDYF='202402'"), "3");
    EXPECT_EQ(w->ControllerObject()->Grid()->DataList.size(), 3u);
    EXPECT_EQ(w->lblRS->text().toStdString(), "3");
    EXPECT_EQ(w->lblSRZE->text().toStdString(), "22000.00");
}

}  // namespace
