// Test income item and manager of the generic manager's tests (code "0199"
// on the regular-wage table), their column definitions written enciphered
// into the installation copy, and a fixture that registers them and starts
// the taxpayer manager. Header-only, for this folder's tests.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "contracts/services/base_funcs.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/tallyforge/tax_item.h"
#include "subapp/services/tallyforge/tax_item_manager.h"
#include "subapp/services/tallyforge/tax_item_registry.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"

namespace tallytest {

// An income row with a housing fund and an annuity: tax 10 % of what the
// income exceeds the deductions by; a remark "算税失败" makes the
// computation fail.
class TTestMgrItem : public tallyforge::TTaxItem {
    SVC_CLASS(TTestMgrItem, tallyforge::TTaxItem)
public:
    TTestMgrItem() { checkZeroIncome_ = false; }
    winsys::Currency ZFGJJ, QTNJ;

protected:
    int CalcTax_HS(const std::string&) override {
        if (BZ == "算税失败") {
            SetItemError(1, "测试算税失败。");
            return -1;
        }
        SRE = SRE_CJ;
        winsys::Currency base = SRE_CJ - FYKCBZ - ZFGJJ - QTNJ;
        YNSSDE = winsys::Currency::Max(base, winsys::Currency());
        YNSE = YNSSDE.Mul(winsys::Currency::Parse("0.1").value(), winsys::Rounding::HalfUp).RoundTo(2, winsys::Rounding::HalfUp);
        SJYNSE = YNSE - YSBSE;
        return 0;
    }
};

inline const svcbase::PropList& TTestMgrItem::StaticProps() {
    static const svcbase::PropList props = svcbase::DeriveProps<TTestMgrItem>(
        tallyforge::TTaxItem::StaticProps(), [](svcbase::PropBuilder<TTestMgrItem>& b) {
            b.Money("ZFGJJ", &TTestMgrItem::ZFGJJ).Money("QTNJ", &TTestMgrItem::QTNJ);
        });
    return props;
}

// The manager of "0199"; taxpayers whose name is "拒绝" fail its own check.
class TTestMgrManager : public tallyforge::TTaxItemManager {
    SVC_CLASS(TTestMgrManager, tallyforge::TTaxItemManager)
public:
    TTestMgrManager() { SetSDXMList("0199"); }
    std::string GetTableName() override { return "ZCGZXJMXB"; }
    std::string GetColumnConfigName() override { return "TESTMGRB"; }
    std::string GetSDXMName() override { return "测试工资"; }
    int DoVerifyObject(svc::ITaxItem* item, std::string& prop, const std::string&) override {
        if (item->GetXM() == "拒绝") {
            prop = "XM";
            LastError->SetError(1, "测试校验不通过。");
            return -1;
        }
        return 0;
    }
};

inline const svcbase::PropList& TTestMgrManager::StaticProps() { return tallyforge::TTaxItemManager::StaticProps(); }

// The columns of the test manager: caption, property, field, column type,
// field type, key, unique, extra attributes.
inline std::string TestMgrColumnsXml() {
    struct C {
        const char *caption, *prop; int type, ftype; bool key, unique; const char* extra;
    };
    const C cols[] = {
        {"工号", "GH", 0, 0, false, false, ""},
        {"姓名", "XM", 0, 0, false, false, ""},
        {"证照类型", "ZZLX", 0, 0, false, false, ""},
        {"证照号码", "ZZHM", 0, 0, false, false, ""},
        {"纳税人ID", "NSRID", 0, 0, true, true, ""},
        {"扣缴义务人", "KJYWRID", 1, 1, true, false, ""},
        {"所得项目", "SDXM", 0, 0, true, true, ""},
        {"所得月份", "SDYF", 0, 0, true, false, ""},
        {"扣缴月份", "KJYF", 0, 0, false, false, ""},
        {"所得期间起", "QSRQ", 6, 6, true, true, ""},
        {"所得期间止", "ZZRQ", 6, 6, true, true, ""},
        {"收入额", "SRE_CJ", 3, 3, false, false, ""},
        {"收入", "SRE", 3, 3, false, false, ""},
        {"住房公积金", "ZFGJJ", 3, 3, false, false, ""},
        {"年金", "QTNJ", 3, 3, false, false, ""},
        {"减除费用", "FYKCBZ", 3, 3, false, false, ""},
        {"雇主负担比例", "GZFDBL", 2, 2, false, false, ""},
        {"应纳税所得额", "YNSSDE", 3, 3, false, false, ""},
        {"税率", "SL", 10, 3, false, false, ""},
        {"应纳税额", "YNSE", 3, 3, false, false, ""},
        {"已扣缴税额", "YSBSE", 3, 3, false, false, ""},
        {"应扣缴税额", "SJYNSE", 3, 3, false, false, ""},
        {"申报标志", "CBBZ", 1, 1, true, false, ""},
        {"数据来源", "SJLY", 1, 1, false, false, ""},
        {"修正次数", "XZCS", 1, 1, false, false, "Tag=\"BG\""},
        {"备注", "BZ", 0, 0, false, false, ""},
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Columns>\n";
    for (const auto& c : cols)
        xml += std::string("  <Column Caption=\"") + c.caption + "\" PropName=\"" + c.prop + "\" FieldName=\"" + c.prop +
               "\" ColumnType=\"" + std::to_string(c.type) + "\" FieldType=\"" + std::to_string(c.ftype) +
               "\" FieldKey=\"" + (c.key ? "1" : "0") + "\" IsUnique=\"" + (c.unique ? "1" : "0") +
               "\" Visible=\"1\" IsImport=\"1\" IsExport=\"1\" Width=\"10\" " + c.extra + "/>\n";
    return xml + "</Columns>\n";
}

class TallyMgrTest : public TallyDbTest {
protected:
    void SetUp() override {
        TallyDbTest::SetUp();
        if (HasFatalFailure()) return;
        WriteColumns("TESTMGRB", TestMgrColumnsXml());
        tallyforge::RegisterTaxItemClass("0199", svc::ClassOf<TTestMgrItem>(), svc::ClassOf<TTestMgrManager>());
        mgr_ = svc::Ref<TTestMgrManager>(new TTestMgrManager());
        // Three residents with identity cards ("10"): 1001 张三, 1002 李四, 1003 王五.
        AddPerson({"1001", "10", "110101199001011234", "张三"});
        AddPerson({"1002", "10", "110101199002021234", "李四"});
        AddPerson({"1003", "10", "110101199003031234", "王五"});
        StartNsrManager();
    }
    void TearDown() override {
        mgr_ = nullptr;
        tallyforge::UnRegisterTaxItemClass("0199");
        TallyDbTest::TearDown();
    }
    // Writes a column definition file, enciphered as the installation ships them.
    void WriteColumns(const std::string& name, const std::string& xml) {
        std::string folder = globalvars::GetSubAppInfo()->GetColumnInfoPath();
        std::filesystem::create_directories(folder);
        std::string plain = dir.file(name + ".xml.plain");
        std::ofstream(plain, std::ios::binary) << xml;
        ASSERT_TRUE(globalvars::GetBaseFuncs()->EncryptDataFile(plain, folder + name + ".dat", 0,
                                                                globalvars::GetGlobalVars()->GetDataFileKey()));
    }
    // (Re)loads the taxpayers of the agent into the taxpayer manager.
    void StartNsrManager() {
        auto m = nsraccess::TaxNsrManager();
        ASSERT_TRUE(m);
        m->Clear();
        ASSERT_EQ(m->Init(0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    }
    // Another current income month (its declaration record made and current).
    void ChangeMonth(const std::string& month) {
        auto sb = globalvars::GetSBInfo();
        SetMonth(month);
        sb->RefreshDeclareInfos();
        sb->SetCurDeclareInfo(nullptr);
        sb->SetSDYF(month);
    }
    // A new item of person nsrid with the entered income; checked: the
    // person must be eligible in the month (else attached as found).
    svc::Ref<svc::ITaxItem> NewItem(const std::string& nsrid, const std::string& income, bool checked = true) {
        svc::Ref<svc::ITaxItem> item;
        EXPECT_EQ(mgr_->NewTaxItem(item, "0199"), 0) << mgr_->GetLastError()->GetErrorMsg();
        if (!item) return item;
        if (checked) {
            EXPECT_EQ(mgr_->UpdateNsrInfo(nsrid, item.get(), true), 0) << mgr_->GetLastError()->GetErrorMsg();
        } else {
            svc::Ref<svc::INsrItem> nsr;
            nsraccess::TaxNsrManager()->GetNsrItemByNsrid(nsrid, nsr);
            item->SetNSRID(nsrid);
            if (nsr) item->SetNsrItem(nsr.get());
        }
        item->SetSRE_CJ(winsys::Currency::Parse(income).value());
        EXPECT_EQ(item->CalcTax(""), 0);
        return item;
    }
    // The report file named by the manager's error (number 2), as UTF-8.
    std::string ReportText() {
        auto e = mgr_->GetLastError();
        EXPECT_EQ(e->GetErrorCode(), 2) << e->GetErrorMsg();
        std::ifstream in(e->GetErrorMsg(), std::ios::binary);
        std::string gbk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return winsys::GbkToUtf8(gbk);
    }
    int RowCount(const std::string& month) {
        return std::stoi(Scalar("SELECT COUNT(*) FROM ZCGZXJMXB WHERE KJYWRID=? AND SDYF=?", {int64_t(kAgent), month}));
    }

    svc::Ref<TTestMgrManager> mgr_;
};

}  // namespace tallytest
