// Test fixture of the reduction views: Sheafview's started services with the
// shipped code tables, a reduction dictionary of a few matters, persons and
// income rows of company 7 in the income month 2024-02, stored details, a
// locked month, and the reduction view opened through its Show routine and
// loaded. Header-only, for tests.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <string>
#include <vector>

#include "contracts/services/sb_info.h"
#include "contracts/services/user_config.h"
#include "subapp/services/codedict/shipped_tables.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/jmxx/jmxx_main.h"
#include "subapp/views/sheafview/nsr/tests/nsr_view_fixture.h"
#include "subapp/views/sheafview/show_routine.h"
#include "subapp/views/sheafview/testing/sheafview_fixture.h"

namespace jmxxtest {

// The last matter has two entries under jmxzLb, the others one each. Tests store details with
// these codes, such as SXA031900042 with 0005013604, so a code changed here must be changed there
// too.
inline const char* kJmxxDict = R"({"jmxxLb":[
  {"jmsxdm":"SXA031999999","jmsxmc":"稿酬所得减征","jmxzLb":[{"jmxzdm":"0005129999","jmxzmc":"稿酬减征"}]},
  {"jmsxdm":"SXA031900042","jmsxmc":"残疾、孤老、烈属减征个人所得税","jmxzLb":[{"jmxzdm":"0005013604","jmxzmc":"残疾减征"}]},
  {"jmsxdm":"SXA031900001","jmsxmc":"其他减免","jmxzLb":[{"jmxzdm":"0001","jmxzmc":"其他性质"},
    {"jmxzdm":"0002","jmxzmc":"其他性质二"}]}]})";

inline const char* kSdxmDict = R"({"sdxxLb":[{"sdxmbm":"0101","sdxmmc":"正常工资薪金所得"},
  {"sdxmbm":"0102","sdxmmc":"外籍人员正常工资薪金所得"},{"sdxmbm":"0106","sdxmmc":"特定行业工资薪金所得"},
  {"sdxmbm":"0401","sdxmmc":"劳务报酬所得"},{"sdxmbm":"0501","sdxmmc":"稿酬所得"},
  {"sdxmbm":"0601","sdxmmc":"特许权使用费所得"},{"sdxmbm":"0701","sdxmmc":"利息股息红利所得"}]})";

using nsrviewtest::WaitFor;

// Helpers write rows straight into the tables, so services holding such data in memory must be
// told: call ReloadPersons after AddPerson, while LockMonth refreshes the declarations itself. Put
// the data in place before OpenView, which loads the view.
class JmxxViewTest : public sheaftest::SheafviewFixture {
protected:
    void SetUp() override {
        SheafviewFixture::SetUp();
        if (HasFatalFailure()) return;
        auto hub = globalvars::GetGlobalVars();
        // The loader is looked up by name and comes back untyped, so the cast must match its real
        // signature.
        auto load = reinterpret_cast<codedict::LoadShippedTablesFn>(
            svcbase::GetServiceProc(codedict::kLoadShippedTables));
        ASSERT_TRUE(load);
        // A negative result means failure; zero and above are accepted.
        ASSERT_GE(load(hub->GetDKDJConnection().get(), globalvars::GetSubAppInfo()->GetConfigsPath().c_str()), 0);
        // Rows of these two kinds already in the table are removed first, so the dictionaries hold
        // just the small sets above.
        Exec("DELETE FROM PZB_NEW WHERE LXID IN ('jmxxGz', 'sdxxGz')");
        Exec("INSERT INTO PZB_NEW(KJYWRID, LXID, GZXX, GXSJ) VALUES(0, 'jmxxGz', ?, '2018-12-01')",
             {std::string(kJmxxDict)});
        Exec("INSERT INTO PZB_NEW(KJYWRID, LXID, GZXX, GXSJ) VALUES(0, 'sdxxGz', ?, '2018-12-01')",
             {std::string(kSdxmDict)});
        // The dictionaries are loaded after the inserts, otherwise they would not know the new
        // rows.
        svcbase::GetJMXXCodeDict()->LoadDict("");
        ASSERT_EQ(svcbase::GetSDXMCodeDict()->UpdateDict(0), 0);
    }
    void TearDown() override {
        // The fixture owns the opened view and deletes it before the base teardown. A test that
        // opened none deletes a null pointer, which does nothing.
        delete view;
        view = nullptr;
        SheafviewFixture::TearDown();
    }

    // A person of company 7.
    void AddPerson(const std::string& nsrid, const std::string& zzhm, const std::string& xm, int sfjwry = 0) {
        // The resident identity card of the shipped identity types.
        auto zzlx = svcbase::GetZZLXCodeDict();
        // The code of the card type is looked up by its name in the loaded dictionary, with 201
        // used when the name is not found.
        const std::string card = zzlx->GetCodeByName(zzlx->GetSFZName()).value_or("201");
        Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, GXSJ, GXBZ) "
             "VALUES(7, ?, ?, ?, ?, '156', 1, ?, 0, 0, '2024-02-01 10:00:00', 1)",
             {nsrid, card, zzhm, xm, int64_t(sfjwry)});
        // A person consists of two rows joined by NSRID, one in each table, both under company 7.
        Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
             "VALUES(7, ?, '202401', '999999', 0, 0, 1, 0, -1)",
             {nsrid});
    }
    // The persons known to the taxpayer manager from now on.
    void ReloadPersons() {
        auto nsrm = nsraccess::TaxNsrManager();
        ASSERT_TRUE(nsrm);
        // Clearing first makes Init read the persons afresh. A failed assertion here ends this
        // helper but not the calling test, which would carry on unless it checks for the failure.
        nsrm->Clear();
        ASSERT_EQ(nsrm->Init(0, nullptr), 0) << nsrm->GetLastError()->GetErrorMsg();
    }
    // An income row of the month with a reduction amount.
    void Income(const char* table, const std::string& wyid, const std::string& nsrid, const char* sdxm,
                const char* jmse, const char* month = sheaftest::kMonth) {
        // A placeholder can stand for a value but not for a table name, so the name is joined into
        // the statement.
        Exec(std::string("INSERT INTO ") + table + "(KJYWRID, WYID, NSRID, SDXM, SDYF, JMSE, YNSE, CBBZ) "
             "VALUES(7, ?, ?, ?, ?, ?, 9999, 0)",
             {wyid, nsrid, std::string(sdxm), std::string(month), std::string(jmse)});
    }
    // A stored reduction detail.
    void Detail(const std::string& nsrid, const char* sdxm, const std::string& fg, const char* jmsx, const char* jmxz,
                const char* jmse, const char* month = sheaftest::kMonth) {
        Exec("INSERT INTO KJSDSJMSXB(KJYWRID, NSRID, SDYF, SDXM, FGZXJID, JMSXDM, JMXZDM, JMSE) "
             "VALUES(7, ?, ?, ?, ?, ?, ?, ?)",
             {nsrid, std::string(month), std::string(sdxm), fg, std::string(jmsx), std::string(jmxz),
              std::string(jmse)});
    }
    int Details(const std::string& where = "1=1") {
        // The condition is joined in as it stands. The default 1=1 counts all rows of the table,
        // whatever their person or month.
        return std::stoi(Scalar("SELECT COUNT(*) FROM KJSDSJMSXB WHERE " + where));
    }
    // The month declared for the report kind: its data is locked.
    void LockMonth(const char* bblb = "SB0603") {
        Exec("INSERT INTO SBZB(KJYWRID, SDYF, BBLB, CBBZ, SBBZ) VALUES(7, ?, ?, 0, 2)",
             {std::string(sheaftest::kMonth), std::string(bblb)});
        // The row was written behind the service's back, so it has to read the declarations again
        // before the month counts as locked.
        globalvars::GetSBInfo()->RefreshDeclareInfos();
    }

    // The reduction view as its Show export makes it, shown and loaded.
    sheafview::TFrm_JMSXMain* OpenView() {
        std::string params = "MainFrameHandle=0;funccode=101-02-01-15-00;";
        std::vector<char> buffer(sheafview::kShowParamsSize, 0);
        std::copy(params.begin(), params.end(), buffer.begin());
        char* p = buffer.data();
        sheafview::ShowJMXXView(0, 0, &p);
        view = sheafview::JMSXMainView();
        if (!view) return nullptr;
        // The three openers are replaced by counters, so a test can tell that an editor was asked
        // for without one being opened. They are set before the view is shown and its loading
        // starts.
        view->OpenEntryEditor = [this](sheafview::TFrm_JMSXMain*) { ++entryOpened; };
        view->OpenTreatyEditor = [this](sheafview::TFrm_JMSXMain*) { ++treatyOpened; };
        view->OpenBatchDialog = [this](sheafview::TFrm_JMSXMain*) { ++batchOpened; };
        view->resize(1200, 700);
        view->show();
        // Loading counts as done when the init timer has stopped and the month label is filled.
        WaitFor([this] { return !view->tmrInit->isActive() && !view->lblSDYF->text().isEmpty(); });
        return view;
    }
    // What the user was told or asked, without the progress windows' lines.
    std::vector<std::string> Said() {
        std::vector<std::string> out;
        for (const std::string& line : Shown())
            for (const char* kind : {"message|", "question|", "result|", "choice|", "error|"})
                if (line.rfind(kind, 0) == 0) out.push_back(line);
        return out;
    }
    bool WasSaid(const std::string& line) {
        for (const std::string& s : Said())
            if (s == line) return true;
        return false;
    }
    // The grid's cell text.
    std::string Cell(viewfw::TVSTStringTree* tree, int row, int column) {
        viewfw::TVSTNode* n = tree->VisibleRow(row);
        return n ? tree->Model()->Text(n, column).toStdString() : "<none>";
    }
    void SelectRows(const std::vector<int>& rows) {
        viewfw::TVSTStringTree* tree = view->VSTJMSX;
        tree->ClearSelection();
        for (int r : rows) tree->SetSelected(tree->VisibleRow(r), true);
        if (!rows.empty()) tree->SetFocusedNode(tree->VisibleRow(rows.front()));
        // The selection is built again after the focus has moved, so the result is exactly the
        // given rows whatever the focus change did to it. An empty list clears the selection and
        // leaves the focus alone.
        tree->ClearSelection();
        for (int r : rows) tree->SetSelected(tree->VisibleRow(r), true);
    }

    sheafview::TFrm_JMSXMain* view = nullptr;
    int entryOpened = 0, treatyOpened = 0, batchOpened = 0;
};

}  // namespace jmxxtest
