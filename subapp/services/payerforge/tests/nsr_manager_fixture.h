// Test fixture of the taxpayer manager: the taxpayer services' database
// fixture with the shipped code tables, the taxpayer column definitions, the
// income month 202403, and helpers that write taxpayers and their month
// ranges. Header-only, for tests.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "contracts/services/base_funcs.h"
#include "subapp/services/codedict/shipped_tables.h"
#include "subapp/services/payerforge/tax_nsr_manager.h"
#include "subapp/services/payerforge/tests/payer_fixture.h"
#include "subapp/services/svcbase/accessor.h"

namespace nsrmgrtest {

class NsrManagerTest : public payertest::PayerDbTest {
protected:
    void SetUp() override {
        PayerDbTest::SetUp();
        auto hub = globalvars::GetGlobalVars();
        // The shipped code tables, as a new database gets them.
        auto load = reinterpret_cast<codedict::LoadShippedTablesFn>(
            svcbase::GetServiceProc(codedict::kLoadShippedTables));
        ASSERT_TRUE(load);
        ASSERT_GE(load(hub->GetDKDJConnection().get(), ConfigsPath().c_str()), 0);
        SetMonth("202403");
        WriteColumnDefinitions();
    }

    void SetAgent(int id) { PayerDbTest::SetAgent(id, "91310000MA1TEST0" + std::to_string(id)); }

    // A few columns of the taxpayer list, enciphered as the installation ships them.
    void WriteColumnDefinitions() {
        std::string folder = globalvars::GetSubAppInfo()->GetColumnInfoPath();
        std::filesystem::create_directories(folder);
        std::string plain = dir.file("columns.xml");
        std::ofstream(plain) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Columns>"
                                "<Column Caption=\"工号\" PropName=\"GH\" FieldName=\"GH\" ColumnType=\"0\"/>"
                                "<Column Caption=\"姓名\" PropName=\"XM\" FieldName=\"XM\" ColumnType=\"0\"/>"
                                "<Column Caption=\"证照类型\" PropName=\"ZZLX\" FieldName=\"ZZLX\" ColumnType=\"0\"/>"
                                "<Column Caption=\"证照号码\" PropName=\"ZZHM\" FieldName=\"ZZHM\" ColumnType=\"0\"/>"
                                "</Columns>";
        ASSERT_TRUE(globalvars::GetBaseFuncs()->EncryptDataFile(plain, folder + "NSRJCXXB_ZGJ.dat", 0,
                                                                globalvars::GetGlobalVars()->GetDataFileKey()));
    }

    struct Person {
        std::string nsrid, zzlx, zzhm, xm;
        int kjywrid = 7;
        std::string gj = "156";
        int sfjwry = 0;
        int sbzt = 0;
        int rzzt = 0;
    };
    void AddPerson(const Person& p) {
        Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, GXSJ, GXBZ) "
             "VALUES(?, ?, ?, ?, ?, ?, 1, ?, ?, ?, '2024-03-01 10:00:00', 1)",
             {int64_t(p.kjywrid), p.nsrid, p.zzlx, p.zzhm, p.xm, p.gj, int64_t(p.sfjwry), int64_t(p.sbzt),
              int64_t(p.rzzt)});
    }
    // One month range of a taxpayer: "999999" as the end month is open.
    void AddRange(const std::string& nsrid, const std::string& from, const std::string& to, int nsrzt = 0,
                  int sfgy = 1, int kjywrid = 7) {
        Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
             "VALUES(?, ?, ?, ?, 0, 0, ?, ?, -1)",
             {int64_t(kjywrid), nsrid, from, to, int64_t(sfgy), int64_t(nsrzt)});
    }

    svc::Ref<svc::ITaxNsrManager> NewManager() {
        return svc::Ref<svc::ITaxNsrManager>(new payerforge::TTaxNsrManager());
    }
    // The nine counters of the working list's month, in the order of their keys.
    static std::vector<int> Counters(svc::ITaxNsrManager* m) {
        return {m->GetCurSdyfDecNsrCount(), m->GetCurSdyfNewIncNsrCount(), m->GetCurSdyfNsrCount(),
                m->GetCurSdyfWjrCount(),    m->GetCurSdyfFGYCount(),       m->GetCurSdyfDBSCount(),
                m->GetCurSdyfDFKCount(),    m->GetCurSdyfYBSCount(),       m->GetCurSdyfRZBTGCount()};
    }
    std::string CounterFile() { return globalvars::GetSubAppInfo()->GetUserDataPath() + "NsrTemp.ini"; }
};

}  // namespace nsrmgrtest
