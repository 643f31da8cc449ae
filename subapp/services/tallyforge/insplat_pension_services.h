// The insurance platform's pension services as registered classes: the
// policy record, list and query condition, and TZBXSYYLBXManager (listing,
// download, upload, deduction, export, print). They hand their work to the
// plain routines of insplat_pension.h.
#pragma once
#include <string>

#include "contracts/services/zbx_pension_managers.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/items.h"
#include "subapp/services/tallyforge/insplat_exchange.h"
#include "subapp/services/tallyforge/insplat_pension.h"

namespace tallyforge {

class TZBXSYYLBXItem : public svcbase::TBusinessObject, public virtual svc::IZBXSYYLBXItem {
    SVC_CLASS(TZBXSYYLBXItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IZBXSYYLBXItem)
public:
    std::string GetBDZT() override { return BDZT; }
    std::string GetBSJYM() override { return BSJYM; }
    std::string GetDKZT() override { return DKZT; }
    // Nothing fills the caption; the views name the state through the
    // manager's DKZTCodeToName.
    std::string GetDKZTCaption() override { return {}; }
    std::string GetGJ() override { return GJ; }
    std::string GetJFQQ() override { return JFQQ; }
    std::string GetJFQZ() override { return JFQZ; }
    winsys::Currency GetNDBF() override { return NDBF; }
    std::string GetNsrID() override { return NsrID; }
    std::string GetPushtotaxID() override { return PushtotaxID; }
    std::string GetSBKCYF() override { return SBKCYF; }
    std::string GetSJXGSJ() override { return SJXGSJ; }
    std::string GetSYYLZHBH() override { return SYYLZHBH; }
    std::string GetXM() override { return XM; }
    winsys::Currency GetYDBF() override { return YDBF; }
    std::string GetZZHM() override { return ZZHM; }
    std::string GetZZLX() override { return ZZLX; }
    winsys::Currency GetBQKCJE() override { return BQKCJE; }
    void SetBQKCJE(winsys::Currency v) override { BQKCJE = v; }
    void SetBDZT(const std::string& v) override { BDZT = v; }
    void SetBSJYM(const std::string& v) override { BSJYM = v; }
    void SetDKZT(const std::string& v) override { DKZT = v; }
    void SetGJ(const std::string& v) override { GJ = v; }
    void SetJFQQ(const std::string& v) override { JFQQ = v; }
    void SetJFQZ(const std::string& v) override { JFQZ = v; }
    void SetNDBF(winsys::Currency v) override { NDBF = v; }
    void SetNsrID(const std::string& v) override { NsrID = v; }
    void SetPushtotaxID(const std::string& v) override { PushtotaxID = v; }
    void SetSBKCYF(const std::string& v) override { SBKCYF = v; }
    void SetSJXGSJ(const std::string& v) override { SJXGSJ = v; }
    void SetSYYLZHBH(const std::string& v) override { SYYLZHBH = v; }
    void SetXM(const std::string& v) override { XM = v; }
    void SetYDBF(winsys::Currency v) override { YDBF = v; }
    void SetZZHM(const std::string& v) override { ZZHM = v; }
    void SetZZLX(const std::string& v) override { ZZLX = v; }
    int Verify(svc::ITaxItems* rows, std::string& fieldName, const std::string& params, std::string& message) override;
    winsys::Currency GetYDPJBF() override { return YDPJBF; }
    void SetYDPJBF(winsys::Currency v) override { YDPJBF = v; }
    std::string GetGH() override { return GH; }
    void SetGH(const std::string& v) override { GH = v; }

    insplat::ZbxPensionPolicy ToPolicy() const;
    void FromPolicy(const insplat::ZbxPensionPolicy& p);

    std::string PushtotaxID, NsrID, XM, GJ, ZZLX, ZZHM, SYYLZHBH, BSJYM, JFQQ, JFQZ, SBKCYF, SJXGSJ, BDZT, DKZT, GH;
    winsys::Currency NDBF, YDBF, BQKCJE, YDPJBF;
};

class TZBXSYYLBXItems : public svcbase::TSortItems, public virtual svc::IZBXSYYLBXItems {
public:
    static std::string_view StaticClassName() { return "TZBXSYYLBXItems"; }
    int AddPolicy(svc::IZBXSYYLBXItem* item) override { return Add(item); }
    svc::Ref<svc::IZBXSYYLBXItem> GetPolicy(int index) override;

protected:
    void* FindInterface(std::string_view iid) override;
};

class TZBXSYYLBXQueryCondition : public svcbase::TBusinessObject, public virtual svc::IZBXSYYLBXQueryCondition {
    SVC_CLASS(TZBXSYYLBXQueryCondition, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IZBXSYYLBXQueryCondition)
public:
    std::string GetDKZT() override { return DKZT; }
    std::string GetSYYLZHBH() override { return SYYLZHBH; }
    std::string GetXM() override { return XM; }
    std::string GetBSJYM() override { return BSJYM; }
    void SetBSJYM(const std::string& v) override { BSJYM = v; }
    void SetDKZT(const std::string& v) override { DKZT = v; }
    void SetSYYLZHBH(const std::string& v) override { SYYLZHBH = v; }
    void SetXM(const std::string& v) override { XM = v; }

    std::string XM, SYYLZHBH, BSJYM, DKZT;
};

class TZBXSYYLBXManager : public svcbase::TBusinessObject, public virtual svc::IZBXSYYLBXManager {
    SVC_CLASS(TZBXSYYLBXManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IZBXSYYLBXManager)
public:
    TZBXSYYLBXManager();

    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    std::string GetOption() override;
    void SetOption(const std::string& lines) override;
    int DownLoadSYYLBXXX(svc::Ref<svc::IZBXSYYLBXItems>& items, svc::IProgressView* progress) override;
    int UpLoadSYYLBXXX(const std::string& fbscsj, svc::IProgressView* progress) override;
    int ImportToDKDJ(svc::IZBXSYYLBXItems* items, const std::string& sdxm, svc::IProgressView* progress) override;
    int LoadObjects(svc::Ref<svc::IZBXSYYLBXItems>& items, svc::IZBXSYYLBXQueryCondition* condition,
                    svc::IProgressView* progress) override;
    int ExportObjects(svc::IZBXSYYLBXItems* items, const std::string& fileName, svc::IProgressView* progress) override;
    int PrintObjects(svc::IZBXSYYLBXItems* items, svc::IProgressView* progress) override;
    int VerifyObjects(svc::IZBXSYYLBXItems* items, svc::ITaxItems* rows, svc::Ref<svc::IZBXSYYLBXItems>& passed,
                      const std::string& params) override;
    std::string DKZTCodeToName(const std::string& code) override { return insplat::PensionDKZTCodeToName(code); }
    std::string DKZTNameToCode(const std::string& name) override { return insplat::PensionDKZTNameToCode(name); }
    svc::Ref<svc::IZBXSYYLBXQueryCondition> NewQueryCondition() override;
    svc::Ref<svc::IZBXSYYLBXItems> NewItems() override;
    svc::Ref<svc::IZBXSYYLBXItem> NewItem() override;

private:
    int Failed(int code, const std::string& message);

    svc::Ref<svc::IErrorInfo> error_;
    insplat::ZbxIncomeTables tables_;
};

}  // namespace tallyforge
