// TCZYManager: the operator (filer) record of the withholding database
// (table CZYXXB, one row): loaded at construction, validated, saved with
// bound values, and the password rule and check.
#pragma once
#include <string>

#include "contracts/services/czy_manager.h"
#include "subapp/services/svcbase/business_object.h"

namespace helmforge {

class TCZYManager : public svcbase::TBusinessObject, public virtual svc::ICZYManager {
    SVC_CLASS(TCZYManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ICZYManager)
public:
    TCZYManager();

    std::string GetXM() override { return XM_; }
    std::string GetSJ() override { return SJ_; }
    std::string GetGDDH() override { return GDDH_; }
    std::string GetGW() override { return PostName(GW_); }
    std::string GetLXDZ() override { return LXDZ_; }
    std::string GetMM() override { return MM_; }
    bool GetSFQY() override { return SFQY_; }
    void SetXM(const std::string& v) override { XM_ = v; }
    void SetSJ(const std::string& v) override { SJ_ = v; }
    void SetGDDH(const std::string& v) override { GDDH_ = v; }
    void SetGW(const std::string& postName) override { GW_ = GetGWCode(postName); }
    void SetLXDZ(const std::string& v) override { LXDZ_ = v; }
    void SetSFQY(bool v) override;
    bool GetSFJZMM() override { return SFJZMM_; }
    void SetSFJZMM(bool v) override { SFJZMM_ = v; }
    int GetGXBZ() override { return GXBZ_; }
    double GetGXSJ() override { return GXSJ_; }
    void SetGXBZ(int v) override { GXBZ_ = v; }
    void SetGXSJ(double v) override { GXSJ_ = v; }
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    std::string GetGWCodeList() override;
    std::string GetGWCode(const std::string& postName) override;
    std::string GetGWNameList() override;
    int SavePassword(const std::string& password) override;
    int CheckPasswordRule(const std::string& password) override;
    int SaveUserInfo() override;
    int VerifyUserInfo(std::string& fieldName) override;
    int CheckPassword(const std::string& password) override;
    std::string GetWYSBH() override { return WYSBH_; }
    void SetWYSBH(const std::string& v) override { WYSBH_ = v; }
    std::string GetYHM() override { return YHM_; }
    void SetYHM(const std::string& v) override { YHM_ = v; }
    int VerifyFilerContact(std::string& fieldName) override;
    std::string GetQQ() override { return QQ_; }
    void SetQQ(const std::string& v) override { QQ_ = v; }
    std::string GetGWZZ() override { return GWZZ_; }
    void SetGWZZ(const std::string& v) override { GWZZ_ = v; }

    int InitCZYXX();

private:
    static std::string PostName(const std::string& code);
    std::string GWNameProp() const { return PostName(GW_); }
    void SetGWNameProp(const std::string& v) { GW_ = GetGWCode(v); }
    std::string MMProp() const { return MM_; }
    std::string NameListProp() const;
    std::string CodeListProp() const;
    void SetSFQYProp(bool v) { SetSFQY(v); }
    int Fail(const std::string& method, const std::exception& e);
    bool CheckFixedPhone();

    std::string XM_, SJ_, GDDH_, GW_, LXDZ_, MM_;
    bool SFQY_ = false, SFJZMM_ = false;
    int GXBZ_ = 0;
    double GXSJ_ = 0;
    std::string WYSBH_, YHM_, QQ_, GWZZ_;
    bool exists_ = false;
    svc::Ref<svc::IErrorInfo> error_;
};

}  // namespace helmforge
