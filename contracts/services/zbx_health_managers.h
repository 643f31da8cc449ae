// The insurance information platform's health insurance services as the
// views reach them by GUID: the downloaded policies (their records, list and
// query condition) with download, listing, automatic deduction, export,
// print and upload, and the identity credential that platform requests carry.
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

// One downloaded policy of a payee for the month (a row of SYJKBXMXB_ZBX).
class IZBXSYJKBXItem : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{B0F666F1-A57D-47FA-B89F-56E8AABD7800}";
    virtual std::string GetBDSXRQ() = 0;
    virtual std::string GetBDZT() = 0;
    virtual winsys::Currency GetBQKCJE() = 0;
    virtual std::string GetDKZT() = 0;
    virtual winsys::Currency GetNDBF() = 0;
    virtual std::string GetPushtotaxID() = 0;
    virtual std::string GetSYSBM() = 0;
    virtual std::string GetXM() = 0;
    virtual winsys::Currency GetYDBF() = 0;
    virtual std::string GetZZHM() = 0;
    virtual std::string GetZZLX() = 0;
    // Captions of the policy and deduction states ("有效", "未抵扣" …).
    virtual std::string GetBDZTCaption() = 0;
    virtual std::string GetDKZTCaption() = 0;
    virtual std::string GetNsrID() = 0;
    virtual std::string GetGJ() = 0;
    virtual winsys::Currency GetNDKDKBF() = 0;
    virtual std::string GetSJXGSJ() = 0;
    virtual winsys::Currency GetYDKDKBF() = 0;
    virtual void SetNDKDKBF(winsys::Currency v) = 0;
    virtual void SetSJXGSJ(const std::string& v) = 0;
    virtual void SetYDKDKBF(winsys::Currency v) = 0;
    virtual void SetGJ(const std::string& v) = 0;
    virtual void SetBDSXRQ(const std::string& v) = 0;
    virtual void SetBDZT(const std::string& v) = 0;
    virtual void SetBQKCJE(winsys::Currency v) = 0;
    virtual void SetDKZT(const std::string& v) = 0;
    virtual void SetNDBF(winsys::Currency v) = 0;
    virtual void SetPushtotaxID(const std::string& v) = 0;
    virtual void SetSYSBM(const std::string& v) = 0;
    virtual void SetXM(const std::string& v) = 0;
    virtual void SetYDBF(winsys::Currency v) = 0;
    virtual void SetZZHM(const std::string& v) = 0;
    virtual void SetZZLX(const std::string& v) = 0;
    virtual void SetNsrID(const std::string& v) = 0;
    // 0 when the policy may be deducted against the income rows of the
    // income item named by the key SDXM of params; -1 with field and message.
    virtual int Verify(ITaxItems* rows, std::string& fieldName, const std::string& params, std::string& message) = 0;
    virtual std::string GetGH() = 0;
    virtual void SetGH(const std::string& v) = 0;
};

class IZBXSYJKBXItems : public virtual IItems {
public:
    static constexpr const char* kIID = "{5AF7AAE7-8D9B-4AEB-8D3F-9E8701E29634}";
    // Appends the policy; its index.
    virtual int AddPolicy(IZBXSYJKBXItem* item) = 0;
    // Empty outside the list.
    virtual Ref<IZBXSYJKBXItem> GetPolicy(int index) = 0;
};

// XM and SYSBM match a part of the text; BDZT "00" or empty lists every
// state; DKZT "0"/"1" keeps only the policies of that deduction state.
class IZBXSYJKBXQueryCondition : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{6DD9F194-1785-407C-B918-32FC7D073602}";
    virtual std::string GetBDZT() = 0;
    virtual std::string GetDKZT() = 0;
    virtual std::string GetSYSBM() = 0;
    virtual std::string GetXM() = 0;
    virtual void SetBDZT(const std::string& v) = 0;
    virtual void SetDKZT(const std::string& v) = 0;
    virtual void SetSYSBM(const std::string& v) = 0;
    virtual void SetXM(const std::string& v) = 0;
};

// Operations answer 0 on success and -1 with the reason in GetLastError.
class IZBXSYJKBXManager : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{0C1AFAD7-922A-4A94-878F-E93918046D9A}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    // The income tables whose QTSYJKBX decides the deduction state, one
    // "code=table" per line ("0101=ZCGZXJMXB\r\n…"). SetOption keeps only
    // lines naming one of the system's income tables.
    virtual std::string GetOption() = 0;
    virtual void SetOption(const std::string& lines) = 0;
    // J024: the current month's policies, stored and handed back (items
    // created when empty).
    virtual int DownLoadSYJKBXXX(Ref<IZBXSYJKBXItems>& items, IProgressView* progress) = 0;
    // J025: the month's deductions, with fbscsj ("yyyy-MM-dd HH:mm:ss") the
    // time of the accepted declaration they follow.
    virtual int UpLoadSYJKBXXX(const std::string& fbscsj, IProgressView* progress) = 0;
    // "自动扣除" into the income rows of the income item sdxm; the report is
    // the error list's message afterwards.
    virtual int ImportToDKDJ(IZBXSYJKBXItems* items, const std::string& sdxm, IProgressView* progress) = 0;
    virtual int LoadObjects(Ref<IZBXSYJKBXItems>& items, IZBXSYJKBXQueryCondition* condition,
                            IProgressView* progress) = 0;
    virtual int ExportObjects(IZBXSYJKBXItems* items, const std::string& fileName, IProgressView* progress) = 0;
    virtual int PrintObjects(IZBXSYJKBXItems* items) = 0;
    virtual int VerifyObjects(IZBXSYJKBXItems* items, ITaxItems* rows, Ref<IZBXSYJKBXItems>& passed,
                              const std::string& params) = 0;
    virtual std::string BDZTCodeToName(const std::string& code) = 0;
    virtual std::string BDZTNameToCode(const std::string& name) = 0;
    virtual std::string DKZTCodeToName(const std::string& code) = 0;
    virtual std::string DKZTNameToCode(const std::string& name) = 0;
    // "全部\r\n有效\r\n中止\r\n终止".
    virtual std::string GetBDZTList() = 0;
    // BDZT "01", the rest empty.
    virtual Ref<IZBXSYJKBXQueryCondition> NewQueryCondition() = 0;
    virtual Ref<IZBXSYJKBXItems> NewItems() = 0;
    virtual Ref<IZBXSYJKBXItem> NewItem() = 0;
};

// The identity credential of a company, month and kind (PZLX 0 health,
// 1 pension), with the state of the month's upload.
class IZBXSFPZInfo : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{18B6251A-9C1B-441F-BF75-2C7AB2EDA281}";
    virtual int GetKJYWRID() = 0;
    virtual int GetPZLX() = 0;
    virtual std::string GetSCSJ() = 0;
    virtual std::string GetSDYF() = 0;
    virtual std::string GetSFPZ() = 0;
    virtual int GetSFSC() = 0;
    virtual void SetKJYWRID(int v) = 0;
    virtual void SetPZLX(int v) = 0;
    virtual void SetSCSJ(const std::string& v) = 0;
    virtual void SetSDYF(const std::string& v) = 0;
    virtual void SetSFPZ(const std::string& v) = 0;
    virtual void SetSFSC(int v) = 0;
};

class IZBXZDDKManager : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{5C89130C-B51C-437E-8EEC-45DA35184CD5}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    virtual Ref<IZBXSFPZInfo> NewSFPZInfo() = 0;
    // Replaces the stored row of the record's company, month and kind.
    virtual int SaveSFPZInfo(IZBXSFPZInfo* info) = 0;
    // The current company's and month's row of the kind (info created when
    // empty); 0 also when there is none.
    virtual int LoadCurSFPZInfo(int pzlx, Ref<IZBXSFPZInfo>& info) = 0;
    // J059. password: the MD5 digest of the declaration password when the
    // company's CA type is "0006", else empty.
    virtual int DownLoadSFPZInfo(const std::string& password, int pzlx, IProgressView* progress) = 0;
};

}  // namespace svc
