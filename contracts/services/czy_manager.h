// ICZYManager: the one operator (filer) record of the withholding
// sub-application's database (table CZYXXB): fields, posts, validation,
// the password rule and the stored password form.
#pragma once
#include <string>

#include "contracts/services/business_object.h"
#include "contracts/services/error_info.h"

namespace svc {

class ICZYManager : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{847FD422-DE46-450E-AED2-368BF7E2837E}";
    virtual std::string GetXM() = 0;
    virtual std::string GetSJ() = 0;
    virtual std::string GetGDDH() = 0;
    // The post name of the stored post code ("" for an unknown code).
    virtual std::string GetGW() = 0;
    virtual std::string GetLXDZ() = 0;
    virtual std::string GetMM() = 0;   // the stored password form
    virtual bool GetSFQY() = 0;
    virtual void SetXM(const std::string& v) = 0;
    virtual void SetSJ(const std::string& v) = 0;
    virtual void SetGDDH(const std::string& v) = 0;
    // Takes a post name and stores its code (empty for an unknown name).
    virtual void SetGW(const std::string& postName) = 0;
    virtual void SetLXDZ(const std::string& v) = 0;
    // True also clears SFJZMM.
    virtual void SetSFQY(bool v) = 0;
    virtual bool GetSFJZMM() = 0;
    virtual void SetSFJZMM(bool v) = 0;
    virtual int GetGXBZ() = 0;
    virtual double GetGXSJ() = 0;   // date-time (days since 1899-12-30)
    virtual void SetGXBZ(int v) = 0;
    virtual void SetGXSJ(double v) = 0;
    virtual Ref<IErrorInfo> GetLastError() = 0;
    virtual std::string GetGWCodeList() = 0;   // one code a line
    // The code of a post name ("02" for "办税员", "" when unknown).
    virtual std::string GetGWCode(const std::string& postName) = 0;
    virtual std::string GetGWNameList() = 0;   // one name a line
    // 0 or -1 (reason in the error list).
    virtual int SavePassword(const std::string& password) = 0;
    virtual int CheckPasswordRule(const std::string& password) = 0;
    virtual int SaveUserInfo() = 0;
    virtual int VerifyUserInfo(std::string& fieldName) = 0;
    virtual int CheckPassword(const std::string& password) = 0;
    virtual std::string GetWYSBH() = 0;
    virtual void SetWYSBH(const std::string& v) = 0;
    virtual std::string GetYHM() = 0;
    virtual void SetYHM(const std::string& v) = 0;
    virtual int VerifyFilerContact(std::string& fieldName) = 0;
    virtual std::string GetQQ() = 0;
    virtual void SetQQ(const std::string& v) = 0;
    virtual std::string GetGWZZ() = 0;
    virtual void SetGWZZ(const std::string& v) = 0;
};

}  // namespace svc
