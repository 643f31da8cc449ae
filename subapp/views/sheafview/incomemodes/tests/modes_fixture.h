// Test fixture of the income entry mode views: Sheafview's started services
// with the shipped code tables, persons of company 7 and their normal-wage
// rows in the income month 2024-02, a declared month on request, and what
// the user was told. Header-only, for tests.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <string>
#include <vector>

#include "contracts/services/sb_info.h"
#include "subapp/services/codedict/shipped_tables.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/nsr/tests/nsr_view_fixture.h"
#include "subapp/views/sheafview/testing/sheafview_fixture.h"

namespace modestest {

using nsrviewtest::OnModal;
using nsrviewtest::WaitFor;

class ModesTest : public sheaftest::SheafviewFixture {
protected:
    void SetUp() override {
        SheafviewFixture::SetUp();
        if (HasFatalFailure()) return;
        auto hub = globalvars::GetGlobalVars();
        auto load = reinterpret_cast<codedict::LoadShippedTablesFn>(
            svcbase::GetServiceProc(codedict::kLoadShippedTables));
        ASSERT_TRUE(load);
        ASSERT_GE(load(hub->GetDKDJConnection().get(), globalvars::GetSubAppInfo()->GetConfigsPath().c_str()), 0);
    }

    // A resident person of company 7, registered from 2024-01 on.
    void AddPerson(const std::string& nsrid, const std::string& zzhm, const std::string& xm,
                   const std::string& gh = "") {
        auto zzlx = svcbase::GetZZLXCodeDict();
        const std::string card = zzlx->GetCodeByName(zzlx->GetSFZName()).value_or("201");
        Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, GH, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, GXSJ, GXBZ) "
             "VALUES(7, ?, ?, ?, ?, ?, '156', 1, 0, 0, 0, '2024-02-01 10:00:00', 1)",
             {nsrid, gh, card, zzhm, xm});
        Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
             "VALUES(7, ?, '202401', '999999', 0, 0, 1, 0, -1)",
             {nsrid});
    }
    void ReloadPersons() {
        auto nsrm = nsraccess::TaxNsrManager();
        ASSERT_TRUE(nsrm);
        nsrm->Clear();
        ASSERT_EQ(nsrm->Init(0, nullptr), 0) << nsrm->GetLastError()->GetErrorMsg();
    }
    // An income row of a table in the month.
    void Income(const char* table, const std::string& wyid, const std::string& nsrid, const char* sdxm,
                const char* sre, const char* month = sheaftest::kMonth) {
        // The period of the month as the managers store it, which their
        // updates and deletions match on.
        const std::string m(month), first = m.substr(0, 4) + "-" + m.substr(4, 2) + "-01";
        Exec(std::string("INSERT INTO ") + table +
                 "(KJYWRID, WYID, NSRID, GH, XM, ZZLX, ZZHM, SDXM, SDYF, QSRQ, ZZRQ, SRE, SRE_CJ, YNSE, CBBZ, XZCS, "
                 "SJLY) SELECT 7, ?, NSRID, GH, XM, ZZLX, ZZHM, ?, ?, ?, date(?, '+1 month', '-1 day'), ?, ?, 0, 0, 0, 0 "
                 "FROM NSRJCXXZB WHERE KJYWRID = 7 AND NSRID = ?",
             {wyid, std::string(sdxm), m, first, first, std::string(sre), std::string(sre), nsrid});
    }
    int Count(const std::string& sql) { return std::stoi(Scalar(sql)); }
    // The month declared for the report kind: its data is locked.
    void LockMonth(const char* bblb = "SB0603") {
        Exec("INSERT INTO SBZB(KJYWRID, SDYF, KJYF, BBLB, CBBZ, SBBZ, SBLX, SBCS) VALUES(7, ?, ?, ?, 0, 2, 0, 0)",
             {std::string(sheaftest::kMonth), std::string(sheaftest::kMonth), std::string(bblb)});
        globalvars::GetSBInfo()->RefreshDeclareInfos();
    }
    // What the user was told or asked, without the progress windows' lines.
    std::vector<std::string> Said() {
        std::vector<std::string> out;
        for (const std::string& line : Shown())
            for (const char* kind : {"message|", "question|", "result|", "choice|", "error|"})
                if (line.rfind(kind, 0) == 0) out.push_back(line);
        return out;
    }
    bool WasShown(const std::string& line) {
        for (const std::string& s : Shown())
            if (s == line) return true;
        return false;
    }
    bool WasSaidStart(const std::string& start) {
        for (const std::string& s : Said())
            if (s.rfind(start, 0) == 0) return true;
        return false;
    }
    static std::vector<std::string> Items(const QComboBox* combo) {
        std::vector<std::string> out;
        for (int i = 0; i < combo->count(); ++i) out.push_back(combo->itemText(i).toStdString());
        return out;
    }
    static std::string Cell(viewfw::TVSTStringTree* tree, int row, int column) {
        viewfw::TVSTNode* n = tree->VisibleRow(row);
        return n ? tree->Model()->Text(n, column).toStdString() : "<none>";
    }
};

}  // namespace modestest
