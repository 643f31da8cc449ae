// TGPQQXQSRMXItem and TGPQQXQSRMXItems: the detail rows of a stock-option
// income row (one exercise of options or appreciation rights, or one released
// batch of restricted stock), their income computation and their checks.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "contracts/services/stock_option_detail.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/items.h"

namespace tallyforge {

// Kinds of a detail row (codes of the stock-income-kind dictionary).
inline constexpr const char* kGQSR_GPQQ = "GPQQ";
inline constexpr const char* kGQSR_GPZZQ = "GPZZQ";
inline constexpr const char* kGQSR_XZXGP = "XZXGP";

// BCXQSR after a computation whose income exceeds the largest amount the
// system accepts: the smallest value of the money type.
inline constexpr winsys::Currency kBCXQSROverflow = winsys::Currency::FromRaw(INT64_MIN);

class TGPQQXQSRMXItem : public svcbase::TBusinessObject, public virtual svc::IGPQQXQSRMXItem {
    SVC_CLASS(TGPQQXQSRMXItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IGPQQXQSRMXItem)
public:
    // The current agent, a new unique identifier, today's dates.
    TGPQQXQSRMXItem();

    int GetKJYWRID() override { return KJYWRID; }
    std::string GetSDYF() override { return SDYF; }
    std::string GetNSRID() override { return NSRID; }
    std::string GetWYID() override { return WYID; }
    std::string GetGPQQSRLB() override { return GPQQSRLB; }
    double GetXQR() override { return XQR; }
    double GetSQR() override { return SQR; }
    double GetJJR() override { return JJR; }
    std::string GetGPMC() override { return GPMC; }
    std::string GetGPDM() override { return GPDM; }
    std::string GetGPLX() override { return GPLX; }
    winsys::Currency GetGPQQXQGPMGJG() override { return GPQQXQGPMGJG; }
    winsys::Currency GetGPQQZFMGSQJG() override { return GPQQZFMGSQJG; }
    int64_t GetGPQQGPSL() override { return GPQQGPSL; }
    winsys::Currency GetGPZZXQRGPJG() override { return GPZZXQRGPJG; }
    winsys::Currency GetGPZZSQRGPJG() override { return GPZZSQRGPJG; }
    int64_t GetGPZZXQGPFS() override { return GPZZXQGPFS; }
    winsys::Currency GetXZXGPDJRJG() override { return XZXGPDJRJG; }
    winsys::Currency GetXZXGPJJZJG() override { return XZXGPJJZJG; }
    winsys::Currency GetXZXGPJJGPFS() override { return XZXGPJJGPFS; }
    winsys::Currency GetXZXGPBJLDXGPFS() override { return XZXGPBJLDXGPFS; }
    winsys::Currency GetXZXGPBJLDXZFJE() override { return XZXGPBJLDXZFJE; }
    winsys::Currency GetBCXQSR() override { return BCXQSR; }
    svc::Ref<svc::IErrorInfo> GetLastError() override { return lastError_; }
    void SetGPQQSRLB(const std::string& v) override { GPQQSRLB = v; }
    void SetKJYWRID(int v) override { KJYWRID = v; }
    void SetSDYF(const std::string& v) override { SDYF = v; }
    void SetNSRID(const std::string& v) override { NSRID = v; }
    void SetWYID(const std::string& v) override { WYID = v; }
    void SetXQR(double v) override { XQR = v; }
    void SetSQR(double v) override { SQR = v; }
    void SetJJR(double v) override { JJR = v; }
    void SetGPMC(const std::string& v) override { GPMC = v; }
    void SetGPDM(const std::string& v) override { GPDM = v; }
    void SetGPLX(const std::string& v) override { GPLX = v; }
    void SetGPQQXQGPMGJG(winsys::Currency v) override { GPQQXQGPMGJG = v; }
    void SetGPQQZFMGSQJG(winsys::Currency v) override { GPQQZFMGSQJG = v; }
    void SetGPQQGPSL(int64_t v) override { GPQQGPSL = v; }
    void SetGPZZXQRGPJG(winsys::Currency v) override { GPZZXQRGPJG = v; }
    void SetGPZZSQRGPJG(winsys::Currency v) override { GPZZSQRGPJG = v; }
    void SetGPZZXQGPFS(int64_t v) override { GPZZXQGPFS = v; }
    void SetXZXGPDJRJG(winsys::Currency v) override { XZXGPDJRJG = v; }
    void SetXZXGPJJZJG(winsys::Currency v) override { XZXGPJJZJG = v; }
    void SetXZXGPJJGPFS(winsys::Currency v) override { XZXGPJJGPFS = v; }
    void SetXZXGPBJLDXGPFS(winsys::Currency v) override { XZXGPBJLDXGPFS = v; }
    void SetXZXGPBJLDXZFJE(winsys::Currency v) override { XZXGPBJLDXZFJE = v; }
    void SetBCXQSR(winsys::Currency v) override { BCXQSR = v; }
    int CalcBCXQSR() override;
    int Verify(std::string& propName) override;

    // Amounts with four decimals by index; by name the prices and share
    // counts keep four decimals and the paid total and the income two.
    std::string GetPropText(int index) override;
    std::string GetPropTextByName(const std::string& name) override;

    int KJYWRID = 0;
    std::string SDYF, NSRID, WYID, GPQQSRLB;
    svcbase::TDateTime XQR = 0, JJR = 0, SQR = 0;
    std::string GPMC, GPDM, GPLX;
    winsys::Currency GPQQXQGPMGJG, GPQQZFMGSQJG;
    int64_t GPQQGPSL = 0;
    winsys::Currency GPZZXQRGPJG, GPZZSQRGPJG;
    int64_t GPZZXQGPFS = 0;
    winsys::Currency XZXGPDJRJG, XZXGPJJZJG, XZXGPJJGPFS, XZXGPBJLDXGPFS, XZXGPBJLDXZFJE;
    winsys::Currency BCXQSR;

private:
    int DoVerify(std::string& propName);
    svc::Ref<svc::IErrorInfo> lastError_;
};

class TGPQQXQSRMXItems : public svcbase::TItems, public virtual svc::IGPQQXQSRMXItems {
public:
    static std::string_view StaticClassName() { return "TGPQQXQSRMXItems"; }

    int AddItem(svc::IGPQQXQSRMXItem* row) override { return Add(row); }
    int DeleteItem(svc::IGPQQXQSRMXItem* row) override;
    svc::Ref<svc::IGPQQXQSRMXItem> NewItem() override;
    svc::Ref<svc::IGPQQXQSRMXItem> GetMXItem(int index) override;
    int IndexOfItem(svc::IGPQQXQSRMXItem* row) override;

protected:
    void* FindInterface(std::string_view iid) override;
};

// The income of one event in yuan, exact, rounded half away from zero to two
// decimals; nullopt when it exceeds 9,999,999,999,999.9999. A negative
// income gives 0; an unknown kind gives 0.
std::optional<winsys::Currency> StockOptionEventIncome(const TGPQQXQSRMXItem& row);

}  // namespace tallyforge
