// The insurance platform's health insurance services as registered classes:
// the policy record, list and query condition, TZBXSYJKBXManager (listing,
// download, upload, deduction, export, print), the credential record and
// TZBXZDDKManager, and the hook that uploads after an accepted declaration.
// They hand their work to the plain routines of insplat_*.
#pragma once
#include <string>

#include "contracts/services/declare_accepted_hook.h"
#include "contracts/services/zbx_health_managers.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/items.h"
#include "subapp/services/tallyforge/insplat_exchange.h"

namespace tallyforge {

// One policy as the views hold it. The setters store values unchecked; the rules are applied in
// Verify. ToPolicy and FromPolicy connect it to the plain routines, which work on ZbxPolicy and
// know nothing of the service interfaces.
class TZBXSYJKBXItem : public svcbase::TBusinessObject, public virtual svc::IZBXSYJKBXItem {
    SVC_CLASS(TZBXSYJKBXItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IZBXSYJKBXItem)
public:
    std::string GetBDSXRQ() override { return BDSXRQ; }
    std::string GetBDZT() override { return BDZT; }
    winsys::Currency GetBQKCJE() override { return BQKCJE; }
    std::string GetDKZT() override { return DKZT; }
    winsys::Currency GetNDBF() override { return NDBF; }
    std::string GetPushtotaxID() override { return PushtotaxID; }
    std::string GetSYSBM() override { return SYSBM; }
    std::string GetXM() override { return XM; }
    winsys::Currency GetYDBF() override { return YDBF; }
    std::string GetZZHM() override { return ZZHM; }
    std::string GetZZLX() override { return ZZLX; }
    // Both captions are worked out from the code at each call, so they follow a changed BDZT or
    // DKZT without being updated.
    std::string GetBDZTCaption() override { return insplat::ZbxBDZTCodeToName(BDZT); }
    std::string GetDKZTCaption() override { return insplat::ZbxDKZTCodeToName(DKZT); }
    std::string GetNsrID() override { return NsrID; }
    std::string GetGJ() override { return GJ; }
    winsys::Currency GetNDKDKBF() override { return NDKDKBF; }
    std::string GetSJXGSJ() override { return SJXGSJ; }
    winsys::Currency GetYDKDKBF() override { return YDKDKBF; }
    void SetNDKDKBF(winsys::Currency v) override { NDKDKBF = v; }
    void SetSJXGSJ(const std::string& v) override { SJXGSJ = v; }
    void SetYDKDKBF(winsys::Currency v) override { YDKDKBF = v; }
    void SetGJ(const std::string& v) override { GJ = v; }
    void SetBDSXRQ(const std::string& v) override { BDSXRQ = v; }
    void SetBDZT(const std::string& v) override { BDZT = v; }
    void SetBQKCJE(winsys::Currency v) override { BQKCJE = v; }
    void SetDKZT(const std::string& v) override { DKZT = v; }
    void SetNDBF(winsys::Currency v) override { NDBF = v; }
    void SetPushtotaxID(const std::string& v) override { PushtotaxID = v; }
    void SetSYSBM(const std::string& v) override { SYSBM = v; }
    void SetXM(const std::string& v) override { XM = v; }
    void SetYDBF(winsys::Currency v) override { YDBF = v; }
    void SetZZHM(const std::string& v) override { ZZHM = v; }
    void SetZZLX(const std::string& v) override { ZZLX = v; }
    void SetNsrID(const std::string& v) override { NsrID = v; }
    // params carries the income item under the name SDXM; rows are the income rows the policy is
    // checked against. 0 when it passes, -1 otherwise.
    int Verify(svc::ITaxItems* rows, std::string& fieldName, const std::string& params, std::string& message) override;
    std::string GetGH() override { return GH; }
    void SetGH(const std::string& v) override { GH = v; }

    // The two conversions have to cover the same fields, or a value is lost on the way from a
    // download to a later deduction or export.
    insplat::ZbxPolicy ToPolicy() const;
    void FromPolicy(const insplat::ZbxPolicy& p);

    // Public on purpose of direct use: the property list binds to these members, and VerifyObjects
    // reads some of them when it writes its report.
    std::string PushtotaxID, NsrID, GJ, XM, ZZLX, ZZHM, SYSBM, SJXGSJ, BDSXRQ, BDZT, DKZT, GH;
    winsys::Currency NDBF, NDKDKBF, YDBF, YDKDKBF, BQKCJE;
};

// The storage is TSortItems'; this class adds typed access to policies and answers for the policy
// list interface in FindInterface.
class TZBXSYJKBXItems : public svcbase::TSortItems, public virtual svc::IZBXSYJKBXItems {
public:
    static std::string_view StaticClassName() { return "TZBXSYJKBXItems"; }
    int AddPolicy(svc::IZBXSYJKBXItem* item) override { return Add(item); }
    // The result can be null, so test it before use as the loops over this list do.
    svc::Ref<svc::IZBXSYJKBXItem> GetPolicy(int index) override;

protected:
    void* FindInterface(std::string_view iid) override;
};

// What LoadObjects copies into its filter: name, policy status, SYSBM and deduction status. It
// holds values and does no filtering itself.
class TZBXSYJKBXQueryCondition : public svcbase::TBusinessObject, public virtual svc::IZBXSYJKBXQueryCondition {
    SVC_CLASS(TZBXSYJKBXQueryCondition, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IZBXSYJKBXQueryCondition)
public:
    std::string GetBDZT() override { return BDZT; }
    std::string GetDKZT() override { return DKZT; }
    std::string GetSYSBM() override { return SYSBM; }
    std::string GetXM() override { return XM; }
    void SetBDZT(const std::string& v) override { BDZT = v; }
    void SetDKZT(const std::string& v) override { DKZT = v; }
    void SetSYSBM(const std::string& v) override { SYSBM = v; }
    void SetXM(const std::string& v) override { XM = v; }

    // A new condition is not neutral: it asks for status code "01" until BDZT is set to something
    // else, while the other three start empty.
    std::string XM, BDZT = "01", SYSBM, DKZT;
};

// Operations return 0 or -1 and leave the explanation in the error list. VerifyObjects and
// ImportToDKDJ also put their report there when they return 0, so a text in it is no sign of
// failure; go by the return value.
class TZBXSYJKBXManager : public svcbase::TBusinessObject, public virtual svc::IZBXSYJKBXManager {
    SVC_CLASS(TZBXSYJKBXManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IZBXSYJKBXManager)
public:
    TZBXSYJKBXManager();

    // The same object is returned each time, and the next operation may overwrite its text, so
    // read it right after the call it belongs to.
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    std::string GetOption() override;
    // Takes the text form that GetOption gives out and replaces the income tables with it.
    void SetOption(const std::string& lines) override;
    // items may come in null: a list is created once the download has succeeded. Otherwise the
    // given list is emptied and refilled.
    int DownLoadSYJKBXXX(svc::Ref<svc::IZBXSYJKBXItems>& items, svc::IProgressView* progress) override;
    // fbscsj is the declaration time, as "yyyy-MM-dd HH:mm:ss". Call this after the month's
    // declaration was accepted.
    int UpLoadSYJKBXXX(const std::string& fbscsj, svc::IProgressView* progress) override;
    // sdxm names the income item whose deduction is made. The report in the error list tells how
    // it went, on success too.
    int ImportToDKDJ(svc::IZBXSYJKBXItems* items, const std::string& sdxm, svc::IProgressView* progress) override;
    int LoadObjects(svc::Ref<svc::IZBXSYJKBXItems>& items, svc::IZBXSYJKBXQueryCondition* condition,
                    svc::IProgressView* progress) override;
    int ExportObjects(svc::IZBXSYJKBXItems* items, const std::string& fileName, svc::IProgressView* progress) override;
    int PrintObjects(svc::IZBXSYJKBXItems* items) override;
    // passed receives the policies that can be deducted and is created when null. params carries
    // the income item under SDXM.
    int VerifyObjects(svc::IZBXSYJKBXItems* items, svc::ITaxItems* rows, svc::Ref<svc::IZBXSYJKBXItems>& passed,
                      const std::string& params) override;
    std::string BDZTCodeToName(const std::string& code) override { return insplat::ZbxBDZTCodeToName(code); }
    std::string BDZTNameToCode(const std::string& name) override { return insplat::ZbxBDZTNameToCode(name); }
    std::string DKZTCodeToName(const std::string& code) override { return insplat::ZbxDKZTCodeToName(code); }
    std::string DKZTNameToCode(const std::string& name) override { return insplat::ZbxDKZTNameToCode(name); }
    // Entries are separated by CR LF with none after the last. The first one stands for all
    // statuses and is followed by the three single ones.
    std::string GetBDZTList() override { return "全部\r\n有效\r\n中止\r\n终止"; }
    svc::Ref<svc::IZBXSYJKBXQueryCondition> NewQueryCondition() override;
    svc::Ref<svc::IZBXSYJKBXItems> NewItems() override;
    svc::Ref<svc::IZBXSYJKBXItem> NewItem() override;

private:
    // Records a failure that has a text and returns -1 in any case.
    int Failed(int code, const std::string& message);

    svc::Ref<svc::IErrorInfo> error_;
    // The income tables the listing reads; they start with the defaults and change through
    // SetOption.
    insplat::ZbxIncomeTables tables_;
};

// The stored credential of one company, month and kind in service form. SaveSFPZInfo and
// LoadCurSFPZInfo copy it to and from the plain SfpzInfo field by field, so a new field needs a
// line in both.
class TZBXSFPZInfo : public svcbase::TBusinessObject, public virtual svc::IZBXSFPZInfo {
    SVC_CLASS(TZBXSFPZInfo, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IZBXSFPZInfo)
public:
    int GetKJYWRID() override { return KJYWRID; }
    int GetPZLX() override { return PZLX; }
    std::string GetSCSJ() override { return SCSJ; }
    std::string GetSDYF() override { return SDYF; }
    std::string GetSFPZ() override { return SFPZ; }
    int GetSFSC() override { return SFSC; }
    void SetKJYWRID(int v) override { KJYWRID = v; }
    void SetPZLX(int v) override { PZLX = v; }
    void SetSCSJ(const std::string& v) override { SCSJ = v; }
    void SetSDYF(const std::string& v) override { SDYF = v; }
    void SetSFPZ(const std::string& v) override { SFPZ = v; }
    void SetSFSC(int v) override { SFSC = v; }

    // PZLX starts at 0, which is kSfpzHealth, so a record for the pension kind must have it set to
    // 1 before it is saved.
    int KJYWRID = 0, PZLX = 0, SFSC = 0;
    std::string SDYF, SFPZ, SCSJ;
};

// Looks after the platform credentials: the download obtains and stores one, the load reads it
// back for the current company and month, and the save writes a record the caller filled. Its
// error list is its own and not shared with TZBXSYJKBXManager.
class TZBXZDDKManager : public svcbase::TBusinessObject, public virtual svc::IZBXZDDKManager {
    SVC_CLASS(TZBXZDDKManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IZBXZDDKManager)
public:
    TZBXZDDKManager();

    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    svc::Ref<svc::IZBXSFPZInfo> NewSFPZInfo() override;
    int SaveSFPZInfo(svc::IZBXSFPZInfo* info) override;
    // Returns 0 also when nothing is stored, in which case info keeps its values, or is a fresh
    // record if it came in null.
    int LoadCurSFPZInfo(int pzlx, svc::Ref<svc::IZBXSFPZInfo>& info) override;
    // password is the MD5 digest of the declaration password for CA type "0006" and empty
    // otherwise. pzlx is 0 for health and 1 for pension.
    int DownLoadSFPZInfo(const std::string& password, int pzlx, svc::IProgressView* progress) override;

private:
    svc::Ref<svc::IErrorInfo> error_;
};

// After an accepted withholding report (SB0603): J025 and J061 of its month
// with its declaration time, each unless that month's deductions of its kind
// were uploaded already.
class TInsplatDeclareHook : public svcbase::TBusinessObject, public virtual svc::IDeclareAcceptedHook {
    // Keeps no state: company, month and declaration time come in with the call, so the accepted
    // declaration need not be that of the current company.
    SVC_CLASS(TInsplatDeclareHook, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IDeclareAcceptedHook)
public:
    // sbsj is passed to both uploads as the declaration time. On -1 message holds the reasons of
    // one or both uploads.
    int AfterDeclareAccepted(int kjywrid, const std::string& sdyf, const std::string& bblb, const std::string& sbsj,
                             std::string& message) override;
};

}  // namespace tallyforge
