// The fixture of the income edit tests: Sheafview's started services with
// the shipped code tables, the taxpayer manager loaded, two persons
// recorded (1001 张三, 1002 李四, residents with identity cards) and the
// normal-wage manager.
#pragma once
#include <QApplication>
#include <QKeyEvent>
#include <string>

#include "subapp/services/codedict/shipped_tables.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/sheafview/incomeedit/income_frame_registry.h"
#include "subapp/views/sheafview/testing/sheafview_fixture.h"

namespace incomeedittest {

inline winsys::Currency Money(const char* s) { return *winsys::Currency::Parse(s); }

// A key pressed and released on the widget, as the keyboard gives it.
inline void KeyClick(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}
// Typed text, character by character.
inline void KeyClicks(QWidget* w, const QString& text) {
    for (QChar c : text) KeyClick(w, c.isLetter() ? Qt::Key(c.toUpper().unicode()) : Qt::Key(c.unicode()), QString(c));
}

class IncomeEditFixture : public sheaftest::SheafviewFixture {
protected:
    void SetUp() override {
        SheafviewFixture::SetUp();
        if (HasFatalFailure()) return;
        auto load = reinterpret_cast<codedict::LoadShippedTablesFn>(
            svcbase::GetServiceProc(codedict::kLoadShippedTables));
        ASSERT_TRUE(load);
        auto hub = globalvars::GetGlobalVars();
        ASSERT_GE(load(hub->GetDKDJConnection().get(), globalvars::GetSubAppInfo()->GetConfigsPath().c_str()), 0);
        AddPerson("1001", "110101199001011234", "张三");
        AddPerson("1002", "110101199002021234", "李四");
        nsrManager = nsraccess::TaxNsrManager();
        ASSERT_TRUE(nsrManager);
        ASSERT_EQ(nsrManager->Init(0, nullptr), 0) << nsrManager->GetLastError()->GetErrorMsg();
        wage = svcbase::GetTaxService()->GetManagerBySDXM("0101");
        ASSERT_TRUE(wage);
        sheafview::RegisterIncomeFrames();
    }
    void TearDown() override {
        wage = {};
        nsrManager = {};
        SheafviewFixture::TearDown();
    }
    // A resident employee of company 7 with an identity card, in a normal
    // state from 199001 on.
    void AddPerson(const std::string& nsrid, const std::string& zzhm, const std::string& xm) {
        Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, GXSJ, GXBZ) "
             "VALUES(?, ?, ?, ?, ?, '156', 1, 0, 0, 0, '2018-12-01 10:00:00', 1)",
             {int64_t(sheaftest::kCompany), nsrid, svcbase::GetZZLXCodeDict()->GetSFZCode(), zzhm, xm});
        Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
             "VALUES(?, ?, '199001', '999999', 0, 0, 1, 0, -1)",
             {int64_t(sheaftest::kCompany), nsrid});
    }
    // The income month, with its undeclared withholding report.
    void UseMonth(const std::string& month) {
        Exec("INSERT INTO SBZB(KJYWRID, SDYF, BBLB, CBBZ, SBBZ) SELECT ?, ?, 'SB0603', 0, 0 WHERE NOT EXISTS("
             "SELECT 1 FROM SBZB WHERE KJYWRID=? AND SDYF=? AND BBLB='SB0603')",
             {int64_t(sheaftest::kCompany), month, int64_t(sheaftest::kCompany), month});
        globalvars::GetSBInfo()->SetSDYF(month);
    }
    // 3001 John Smith, a foreign employee with a passport.
    void AddForeignPerson() {
        Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, GXSJ, GXBZ) "
             "VALUES(?, '3001', '227', 'P1234567', 'John Smith', '840', 1, 1, 0, 0, '2018-12-01 10:00:00', 1)",
             {int64_t(sheaftest::kCompany)});
        Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
             "VALUES(?, '3001', '199001', '999999', 0, 0, 1, 0, -1)",
             {int64_t(sheaftest::kCompany)});
    }
    // A new 0101 row of the wage manager, with 张三 attached when asked.
    svc::Ref<svc::ITaxItem> NewWageRow(bool withPerson) {
        svc::Ref<svc::ITaxItem> row;
        EXPECT_EQ(wage->NewTaxItem(row, "0101"), 0);
        if (row && withPerson) {
            EXPECT_EQ(wage->UpdateNsrInfo("1001", row.get(), true), 0);
        }
        return row;
    }

    svc::Ref<svc::ITaxNsrManager> nsrManager;
    svc::Ref<svc::ITaxItemManager> wage;
};

}  // namespace incomeedittest
