// Tallyforge.so as the service library loads it, beside Globevault and
// Payerforge: the load line names the module, and the tax service is made
// from the module's registered class, shared by every caller, and answers
// the managers of later work with a clear failure.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "contracts/services/deduction_managers.h"
#include "contracts/services/tax_cztf_manager.h"
#include "contracts/services/kjsb_managers.h"
#include "contracts/services/kjsb_report.h"
#include "contracts/services/tax_service.h"
#include "platform/winsys/log.h"
#include "subapp/services/svcbase/testing/started_modules.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace {

// What a test adds to the service library's monthly log.
class TallyModuleLog {
public:
    // Records how long the log already is, so Text() returns only what was written afterwards. The
    // object must exist before the modules start, or the load line would fall in front of start_
    // and never be seen.
    TallyModuleLog() : start_(Read().size()) {}
    std::string Text() const {
        std::string all = Read();
        // The length test keeps substr from throwing when the log has become shorter than start_,
        // for example because a new month has opened a new file; the answer is then an empty text.
        return all.size() > start_ ? all.substr(start_) : std::string();
    }

private:
    static std::string Read() {
        // A log that does not exist yet reads as an empty text, which gives a start_ of 0. Binary
        // mode keeps the bytes as they are, so lengths from two reads can be compared.
        std::ifstream f(winsys::LogFilePath("Tollbury"), std::ios::binary);
        std::ostringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    size_t start_;
};

class TallyforgeModule : public svctest::StartedModules {
protected:
    std::string ServiceConfig() const override {
        return "[Services]\nModule=GSCORE\\Globevault.dll\nModule=GSCORE\\Payerforge.dll\nModule=GSCORE\\Tallyforge.dll\n";
    }
    void SetUp() override {
        // The log mark is taken before the base class starts the modules, because that start
        // writes the lines LoadLineNamesTheModuleAndItsBase looks for.
        log_ = std::make_unique<TallyModuleLog>();
        StartedModules::SetUp();
    }
    std::unique_ptr<TallyModuleLog> log_;
};

TEST_F(TallyforgeModule, LoadLineNamesTheModuleAndItsBase) {
    std::string log = log_->Text();
    auto at = log.find("Tallyforge.so 基址：");
    ASSERT_NE(at, std::string::npos) << log;
    // Finds the start of the line that holds the match. When the match is on the first line, rfind
    // gives npos and adding 1 wraps to 0, which is the right start.
    auto start = log.rfind('\n', at) + 1;
    EXPECT_NE(log.substr(start, at - start).find("加载模块："), std::string::npos) << log.substr(start, at - start);
}

TEST_F(TallyforgeModule, TaxServiceIsTheModulesAndSharedByEveryCaller) {
    auto first = svcbase::GetTaxService();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Init(), 0);
    // Compares object addresses: a second call and a lookup through the factory must both lead to
    // the first instance, since a separate copy would hold its own managers and errors.
    EXPECT_EQ(svcbase::GetTaxService().get(), first.get());
    auto found = factory_->FindService(svc::ITaxService::kIID);
    EXPECT_EQ(svc::QueryIntf<svc::ITaxService>(found).get(), first.get());
}

TEST_F(TallyforgeModule, ManagersOfLaterWorkFailClearly) {
    auto tax = svcbase::GetTaxService();
    ASSERT_TRUE(tax);
    // An empty code yields a null reference and the report category an empty text, so a caller has
    // to test the result before using it.
    EXPECT_FALSE(tax->GetManagerBySDXM(""));
    EXPECT_EQ(tax->GetSDXMTextByBBLB("SB0639", ",", "'", "'"), "");
}

TEST_F(TallyforgeModule, FiscalPayrollManagerIsMadeOnceAndAnswersItsInterface) {
    auto tax = svcbase::GetTaxService();
    ASSERT_TRUE(tax);
    auto first = svc::QueryIntf<svc::ITaxCZTFManager>(tax->GetTaxCZTFManager());
    ASSERT_TRUE(first);
    EXPECT_EQ(svc::QueryIntf<svc::ITaxCZTFManager>(tax->GetTaxCZTFManager()).get(), first.get());
    EXPECT_TRUE(first->GetRefreshSBStatus());
}

TEST_F(TallyforgeModule, ReportManagersAreMadeOnceAndReachedByTheirInterfaces) {
    auto tax = svcbase::GetTaxService();
    ASSERT_TRUE(tax);
    auto report = tax->GetTaxKJSBManager();
    ASSERT_TRUE(report);
    EXPECT_EQ(tax->GetTaxKJSBManager().get(), report.get());
    EXPECT_TRUE(svc::QueryIntf<svc::ITaxKJSBManager>(report));
    auto china = tax->GetTaxKJSBManager_China();
    auto foreign = tax->GetTaxKJSBManager_Foreign();
    ASSERT_TRUE(china);
    ASSERT_TRUE(foreign);
    EXPECT_EQ(tax->GetTaxKJSBManager_China().get(), china.get());
    // Lookup by interface id and the named getter must hand out the same foreign manager,
    // otherwise state set through one would be missing from the other.
    EXPECT_EQ(tax->GetManagerByIID(svc::ITaxKJSBManager_Foreign::kIID).get(), foreign.get());
    auto chinaHalf = svc::QueryIntf<svc::ITaxKJSBManager_China>(china);
    ASSERT_TRUE(chinaHalf);
    // The residents' half starts with the regular wages and holds no foreigners' item.
    ASSERT_GT(chinaHalf->GetManagers()->GetCount(), 0);
    EXPECT_EQ(chinaHalf->GetManagers()->GetItem(0)->GetSDXMText(), "0101");
    // The two halves divide the codes by payee: 0401 belongs to the residents, 0102 to the
    // foreigners only, and the residents' wage code 0101 must not turn up in the foreign half.
    EXPECT_TRUE(china->HasSDXM("0401"));
    EXPECT_FALSE(china->HasSDXM("0102"));
    EXPECT_TRUE(foreign->HasSDXM("0102"));
    EXPECT_FALSE(foreign->HasSDXM("0101"));
    // The declaration side reaches the report data through the factory.
    svc::Ref<svc::IInterface> made;
    ASSERT_TRUE(factory_->CreateService(svc::IKJSBReportData::kIID, svc::IKJSBReportData::kIID, made))
        << factory_->GetLastErrorMsg();
    EXPECT_TRUE(svc::QueryIntf<svc::IKJSBReportData>(made));
}

TEST_F(TallyforgeModule, ReductionManagerIsTheModulesAndSharedByEveryCaller) {
    auto first = svcbase::GetJMXXManager();
    ASSERT_TRUE(first);
    EXPECT_EQ(svcbase::GetJMXXManager().get(), first.get());
    EXPECT_TRUE(first->NewJMRecord()->GetJMSXItems());
}

TEST_F(TallyforgeModule, NonWageAndRestrictedShareManagersComeFromTheModule) {
    auto tax = svcbase::GetTaxService();
    ASSERT_TRUE(tax);
    auto labour = tax->GetTaxLWBCSDManager();
    ASSERT_TRUE(labour) << tax->GetLastError()->GetErrorMsg();
    EXPECT_EQ(labour->GetSDXMList(), "0401");
    auto all = tax->GetTaxFGZXJManager();
    ASSERT_TRUE(all) << tax->GetLastError()->GetErrorMsg();
    // The combined manager answers for these ten codes in this order. The restricted shares, 0904,
    // are not among them and have the manager checked next.
    EXPECT_EQ(all->GetSDXMList(), "0401,0501,0601,0701,0801,0901,0905,1001,9901,9999");
    auto shares = tax->GetTaxXSGManager();
    ASSERT_TRUE(shares) << tax->GetLastError()->GetErrorMsg();
    EXPECT_EQ(shares->GetSDXMList(), "0904");
}

// The insurance managers are the module's own: the pension limit comes from
// income and premiums (no stand-in), and both keep an error list.
TEST_F(TallyforgeModule, InsuranceManagersAreTheModulesOwn) {
    auto pension = svcbase::GetSYYLBXManager();
    ASSERT_TRUE(pension);
    auto m = [](const char* t) { return *winsys::Currency::Parse(t); };
    // The limit of 600 is 6 % of the full 10,000. Taking 6 % of the 9,200 left after the 800 would
    // give 552, so this amount tells the two bases apart.
    EXPECT_EQ(pension->GetSyylbxSx("SB0603", false, m("10000"), m("800"), m("0")), m("600"));
    EXPECT_TRUE(pension->GetLastError());
    EXPECT_EQ(svcbase::GetSYYLBXManager().get(), pension.get());
    auto health = svcbase::GetSYJKBXManager();
    ASSERT_TRUE(health);
    EXPECT_TRUE(health->GetLastError());
    EXPECT_TRUE(health->NewSummaryItems());
}

}  // namespace
