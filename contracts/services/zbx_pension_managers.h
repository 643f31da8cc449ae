// The insurance information platform's tax-deferred pension services as the
// views reach them by GUID: the downloaded policies (their records, list and
// query condition) with download, listing, automatic deduction, export,
// print and upload.
#pragma once
#include <string>

#include "contracts/services/business_object.h"
#include "contracts/services/error_info.h"
#include "contracts/services/interface.h"
#include "contracts/services/items.h"
#include "contracts/services/tax_items.h"
#include "contracts/services/ui_service.h"
#include "platform/winsys/money.h"

namespace svc {

// One downloaded pension policy of a payee for the month (a row of
// SYYLBXMXB_ZBX). DKZT is worked out when loading; DKZTCaption is left
// empty (the views name the state through DKZTCodeToName).
class IZBXSYYLBXItem : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{5F57FDAF-5DF8-483B-8BC0-72EBB1084B8C}";
    virtual std::string GetBDZT() = 0;
    virtual std::string GetBSJYM() = 0;
    virtual std::string GetDKZT() = 0;
    virtual std::string GetDKZTCaption() = 0;
    virtual std::string GetGJ() = 0;
    virtual std::string GetJFQQ() = 0;
    virtual std::string GetJFQZ() = 0;
    virtual winsys::Currency GetNDBF() = 0;
    virtual std::string GetNsrID() = 0;
    virtual std::string GetPushtotaxID() = 0;
    virtual std::string GetSBKCYF() = 0;
    virtual std::string GetSJXGSJ() = 0;
    virtual std::string GetSYYLZHBH() = 0;
    virtual std::string GetXM() = 0;
    virtual winsys::Currency GetYDBF() = 0;
    virtual std::string GetZZHM() = 0;
    virtual std::string GetZZLX() = 0;
    virtual winsys::Currency GetBQKCJE() = 0;
    virtual void SetBQKCJE(winsys::Currency v) = 0;
    virtual void SetBDZT(const std::string& v) = 0;
    virtual void SetBSJYM(const std::string& v) = 0;
    virtual void SetDKZT(const std::string& v) = 0;
    virtual void SetGJ(const std::string& v) = 0;
    virtual void SetJFQQ(const std::string& v) = 0;
    virtual void SetJFQZ(const std::string& v) = 0;
    virtual void SetNDBF(winsys::Currency v) = 0;
    virtual void SetNsrID(const std::string& v) = 0;
    virtual void SetPushtotaxID(const std::string& v) = 0;
    virtual void SetSBKCYF(const std::string& v) = 0;
    virtual void SetSJXGSJ(const std::string& v) = 0;
    virtual void SetSYYLZHBH(const std::string& v) = 0;
    virtual void SetXM(const std::string& v) = 0;
    virtual void SetYDBF(winsys::Currency v) = 0;
    virtual void SetZZHM(const std::string& v) = 0;
    virtual void SetZZLX(const std::string& v) = 0;
    // 0 when the policy may be deducted against the income rows of the
    // income item named by the key SDXM of params; -1 with field and message.
    virtual int Verify(ITaxItems* rows, std::string& fieldName, const std::string& params, std::string& message) = 0;
    virtual winsys::Currency GetYDPJBF() = 0;
    virtual void SetYDPJBF(winsys::Currency v) = 0;
    virtual std::string GetGH() = 0;
    virtual void SetGH(const std::string& v) = 0;
};

class IZBXSYYLBXItems : public virtual IItems {
public:
    static constexpr const char* kIID = "{0928B6CA-E6FE-4A91-B1F4-D6D07AA31757}";
    // Appends the policy; its index.
    virtual int AddPolicy(IZBXSYYLBXItem* item) = 0;
    // Empty outside the list.
    virtual Ref<IZBXSYYLBXItem> GetPolicy(int index) = 0;
};

// XM, SYYLZHBH and BSJYM match a part of the text; DKZT "0"/"1" keeps only
// the policies of that deduction state, empty all.
class IZBXSYYLBXQueryCondition : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{C1515B19-748C-40F6-A94B-98F219B317C5}";
    virtual std::string GetDKZT() = 0;
    virtual std::string GetSYYLZHBH() = 0;
    virtual std::string GetXM() = 0;
    virtual std::string GetBSJYM() = 0;
    virtual void SetBSJYM(const std::string& v) = 0;
    virtual void SetDKZT(const std::string& v) = 0;
    virtual void SetSYYLZHBH(const std::string& v) = 0;
    virtual void SetXM(const std::string& v) = 0;
};

// Operations answer 0 on success and -1 with the reason in GetLastError.
class IZBXSYYLBXManager : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{07FC53A7-DF05-4086-AD30-EEA796E48C8A}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    // The income tables whose QTSYYLBX decides the deduction state, one
    // "code=table" per line ("0101=ZCGZXJMXB\r\n…"). SetOption keeps only
    // lines naming one of the system's income tables.
    virtual std::string GetOption() = 0;
    virtual void SetOption(const std::string& lines) = 0;
    // J060: the current month's policies, stored and handed back (items
    // created when empty).
    virtual int DownLoadSYYLBXXX(Ref<IZBXSYYLBXItems>& items, IProgressView* progress) = 0;
    // J061: the month's deductions, with fbscsj ("yyyy-MM-dd HH:mm:ss") the
    // time of the accepted declaration they follow; a month is sent once.
    virtual int UpLoadSYYLBXXX(const std::string& fbscsj, IProgressView* progress) = 0;
    // "自动扣除" into the income rows of the income item sdxm; the report is
    // the error list's message afterwards.
    virtual int ImportToDKDJ(IZBXSYYLBXItems* items, const std::string& sdxm, IProgressView* progress) = 0;
    virtual int LoadObjects(Ref<IZBXSYYLBXItems>& items, IZBXSYYLBXQueryCondition* condition,
                            IProgressView* progress) = 0;
    virtual int ExportObjects(IZBXSYYLBXItems* items, const std::string& fileName, IProgressView* progress) = 0;
    virtual int PrintObjects(IZBXSYYLBXItems* items, IProgressView* progress) = 0;
    virtual int VerifyObjects(IZBXSYYLBXItems* items, ITaxItems* rows, Ref<IZBXSYYLBXItems>& passed,
                              const std::string& params) = 0;
    virtual std::string DKZTCodeToName(const std::string& code) = 0;
    virtual std::string DKZTNameToCode(const std::string& name) = 0;
    virtual Ref<IZBXSYYLBXQueryCondition> NewQueryCondition() = 0;
    virtual Ref<IZBXSYYLBXItems> NewItems() = 0;
    virtual Ref<IZBXSYYLBXItem> NewItem() = 0;
};

}  // namespace svc
