// TTaxCZTFManager: the fiscal unified payroll of an administrative
// institution: the month's tax the finance bureau already declared (stored
// in CZTFYSBSEB / CZTFYSBSEBBG, or summed from the detail rows), and the
// download of the bureau's per-person detail (cztf_download.cpp).
#pragma once
#include <string>

#include <pugixml.hpp>

#include "contracts/services/net_manager.h"
#include "contracts/services/nsr_item.h"
#include "contracts/services/tax_cztf_manager.h"
#include "contracts/services/tax_item_wage.h"
#include "subapp/services/svcbase/business_object.h"

namespace tallyforge {

class TTaxCZTFManager : public svcbase::TBusinessObject, public virtual svc::ITaxCZTFManager {
    SVC_CLASS(TTaxCZTFManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxCZTFManager)
public:
    TTaxCZTFManager();

    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    winsys::Currency GetDYYSBSE() override;
    bool GetRefreshSBStatus() override { return refreshSBStatus_; }
    void SetDYYSBSE(winsys::Currency value) override { dyysbse_ = value; }
    void SetRefreshSBStatus(bool value) override { refreshSBStatus_ = value; }
    winsys::Currency GetHistoryDYYSBSE(const std::string& sdyf, int cbbz) override;
    int Init() override;
    int SaveDYYSBSE(const std::string& sdyf, int cbbz, winsys::Currency dyysbse, int kjywrid,
                    const std::string& kjyf) override;
    int SaveDYYSBSE_BG(int xzcs, const std::string& sdyf, winsys::Currency dyysbse, int cbbz, int kjywrid,
                       const std::string& kjyf) override;
    winsys::Currency GetDYYSBSEFromCZTFB(const std::string& sdyf, int cbbz) override;
    int GetCZTFSBData(svc::Ref<svc::ITaxItems>& items, svc::IProgressView* progress) override;

    virtual int DoSaveDYYSBSE(const std::string& sdyf, int cbbz, winsys::Currency dyysbse, int kjywrid,
                              const std::string& kjyf);

    bool GetHasRecord() const { return hasRecord_; }
    bool GetInited() const { return inited_; }

    // The download's steps (public for the tests of each step).
    int DoBuildXML(const std::string& fileName);
    int DoSendRequest(std::string& replyFile);
    int DoLoadXMLFiles(const std::string& fileName, pugi::xml_document& document);
    int DoAnalysisFiles(const pugi::xml_document& document, svc::ITaxItems* items);

private:
    // Detail mode: an administrative institution with IsCZTFMXMS on.
    bool DetailMode();
    // Runs the detail sum or the stored-value read; sets HasRecord; false
    // (error 2002038 given) when the query could not run.
    bool ReadFigure(bool detail, int kjywrid, const std::string& sdyf, int cbbz, winsys::Currency& out);
    int DoGetCZTFSBData(svc::ITaxItems* items, svc::IProgressView* progress);
    int SetTaxItemValue(const std::string& zzlx, const std::string& zzhm, svc::ITaxItemZCGZXJ* item,
                        svc::INsrItem* nsr, const pugi::xml_node& row, std::string& badValue);
    int Fail(const char* method, const std::exception& e);

    svc::Ref<svc::IErrorInfo> error_;
    // The answer whose file DoSendRequest hands on by path: held until the
    // download has read it (the file goes with it).
    svc::Ref<svc::INetFileItems> answer_;
    winsys::Currency dyysbse_;
    bool hasRecord_ = false;
    bool inited_ = false;
    bool refreshSBStatus_ = true;
};

}  // namespace tallyforge
