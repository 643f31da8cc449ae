// IKjywrInfo: the record of one withholding agent (company): its master
// data, its department row and a few values from the portal. Its columns
// are published properties read by name (KJYWRID, KJYWRBM, BMBH, SBMS, …).
#pragma once
#include <string>

#include "contracts/services/business_object.h"
#include "contracts/services/error_info.h"
#include "platform/dormath/dormath.h"
#include "platform/winsys/money.h"

namespace svc {

// What the clerk is told before the portal changes the company's taxpayer
// number (old number, new number): the change closes the program.
inline constexpr const char* kTaxNumberChangeNotice =
    "尊敬的纳税人：\r\n        系统检测到您的纳税人识别号由%s变更为%s，税号的变更不会对您的业务数据（包括：已经输入完成的纳税人信息、"
    "扣缴报告表信息，已完成申报但是未扣款的数据，已完成申报但是未反馈的数据等）产生影响。\r\n"
    "纳税人识别号更换过程中软件将会自动关闭，请完成后重启软件。";

class IKjywrInfo : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{95A8C451-12D2-479B-B6A8-9ADED215A301}";
    virtual Ref<IErrorInfo> GetErrorInfo() = 0;

    virtual bool GetIsTemp() = 0;
    virtual bool GetSFTDHY() = 0;
    virtual winsys::Currency GetGSGBZE() = 0;
    virtual std::string GetBSRXM() = 0;
    virtual int GetKJYWRID() = 0;
    virtual std::string GetZGSWJG() = 0;
    virtual std::string GetCWFZR() = 0;
    virtual std::string GetJJLX() = 0;
    virtual std::string GetFRDB() = 0;
    virtual std::string GetDZXX() = 0;
    virtual std::string GetDJXH() = 0;
    virtual std::string GetLXDZ() = 0;
    virtual std::string GetDZBSZH() = 0;
    virtual std::string GetKJYWRBM() = 0;
    virtual std::string GetSWDJZH() = 0;
    virtual std::string GetYZBM() = 0;
    virtual std::string GetZGSWJGMC() = 0;
    virtual std::string GetHYMC() = 0;
    virtual std::string GetLXDH() = 0;
    virtual std::string GetJJLXMC() = 0;
    virtual std::string GetXSJGDM() = 0;
    virtual std::string GetKJYWRMC() = 0;
    virtual std::string GetHYDM() = 0;
    virtual bool GetSFSS() = 0;
    virtual std::string GetXZQH() = 0;
    virtual std::string GetDWLSGX_DM() = 0;
    virtual std::string GetZGSWSKFJ_DM() = 0;
    virtual std::string GetSSGLY_DM() = 0;
    virtual std::string GetXJHZBZ() = 0;
    virtual int GetGXBZ() = 0;
    virtual int GetNJBABZ() = 0;
    virtual std::string GetBZ() = 0;
    virtual std::string GetLXR() = 0;
    virtual std::string GetQQHM() = 0;
    virtual bool GetSFZC() = 0;

    // Setters marked tracked announce a change of a loaded record to the
    // listeners; direct ones store at once.
    virtual void SetKJYWRID(int v) = 0;
    virtual void SetCWFZR(const std::string& v) = 0;
    virtual void SetDJXH(const std::string& v) = 0;
    virtual void SetDZBSZH(const std::string& v) = 0;
    virtual void SetDZXX(const std::string& v) = 0;
    virtual void SetFRDB(const std::string& v) = 0;
    virtual void SetGSGBZE(winsys::Currency v) = 0;
    virtual void SetBSRXM(const std::string& v) = 0;
    virtual void SetHYDM(const std::string& v) = 0;
    virtual void SetHYMC(const std::string& v) = 0;
    virtual void SetJJLX(const std::string& v) = 0;
    virtual void SetJJLXMC(const std::string& v) = 0;
    virtual void SetKJYWRBM(const std::string& v) = 0;
    virtual void SetKJYWRMC(const std::string& v) = 0;
    virtual void SetLXDH(const std::string& v) = 0;
    virtual void SetLXDZ(const std::string& v) = 0;
    virtual void SetSFTDHY(bool v) = 0;
    virtual void SetSWDJZH(const std::string& v) = 0;
    virtual void SetXSJGDM(const std::string& v) = 0;
    virtual void SetYZBM(const std::string& v) = 0;
    virtual void SetZGSWJG(const std::string& v) = 0;
    virtual void SetZGSWJGMC(const std::string& v) = 0;
    virtual void SetSFSS(bool v) = 0;
    virtual void SetXZQH(const std::string& v) = 0;
    virtual void SetDWLSGX_DM(const std::string& v) = 0;
    virtual void SetZGSWSKFJ_DM(const std::string& v) = 0;
    virtual void SetSSGLY_DM(const std::string& v) = 0;
    virtual void SetXJHZBZ(const std::string& v) = 0;
    virtual void SetGXBZ(int v) = 0;
    virtual void SetNJBABZ(int v) = 0;
    virtual void SetIsTemp(bool v) = 0;
    virtual void SetBZ(const std::string& v) = 0;
    virtual void SetLXR(const std::string& v) = 0;
    virtual void SetQQHM(const std::string& v) = 0;
    virtual void SetSFZC(bool v) = 0;

    // Empties every property and restores the defaults (NJBABZ, NJLQBABZ 1,
    // NeedDownLoad and YXBZ true, SFZC false).
    virtual void Clear() = 0;
    // Fills the record from the portal; 0, or -1.
    virtual int Init() = 0;
    virtual bool ExistKjywrByKJYWRID(int kjywrid) = 0;
    virtual bool ExistKjywrByKJYWRBM(const std::string& kjywrbm) = 0;
    virtual bool ExistKjywrBySWDJZH(const std::string& swdjzh) = 0;
    // Company row and department row in one transaction; 0 saved, -1 not.
    virtual int SaveKjywrInfo() = 0;
    // Loads by the record's own KJYWRID; 0, 3 not registered, -1.
    virtual int UpdateByKJYWRID() = 0;
    // 0 (also when the value is held already), -1 when the save failed.
    virtual int UpdateXSJGDM(const std::string& value) = 0;
    // Writes the record back to the portal; 0, or -1.
    virtual int CallBackToWriteKjywInfo(const std::string& params) = 0;

    virtual int GetNJLQBABZ() = 0;
    virtual void SetNJLQBABZ(int v) = 0;
    virtual bool GetSFZDGS() = 0;
    virtual int GetSBMS() = 0;
    virtual bool GetYXBZ() = 0;
    virtual bool GetNeedDownLoad() = 0;
    virtual void SetSFZDGS(bool v) = 0;
    virtual void SetSBMS(int v) = 0;
    virtual void SetYXBZ(bool v) = 0;
    virtual void SetNeedDownLoad(bool v) = 0;

    // Fills the record from the current row of an open query of the
    // company and department join; 0, or -1.
    virtual int UpdateKjywrInfoByQuery(dormath::IDBQuery* query) = 0;

    virtual int GetDJXHGHBZ() = 0;
    virtual void SetDJXHGHBZ(int v) = 0;
    virtual int GetFBMSBBABZ() = 0;
    virtual std::string GetBMBH() = 0;
    virtual std::string GetBMMC() = 0;
    virtual bool GetFBMSBSFQY() = 0;
    virtual std::string GetKJYWRBM_OLD() = 0;
    virtual void SetFBMSBBABZ(int v) = 0;
    virtual void SetBMBH(const std::string& v) = 0;
    virtual void SetBMMC(const std::string& v) = 0;
    virtual void SetFBMSBSFQY(bool v) = 0;
    virtual void SetKJYWRBM_OLD(const std::string& v) = 0;

    // The current withholding agent's registration type is one of the
    // listed codes (a part of the list text).
    virtual bool JJLXInList() = 0;
    virtual bool ExistKjywrByKJYWRBMAndBMBH(const std::string& kjywrbm, const std::string& bmbh, bool byDepartment) = 0;

    virtual std::string GetSWGLM() = 0;
    virtual void SetSWGLM(const std::string& v) = 0;
    virtual bool GetIsAdminInstitute() = 0;
    virtual void SetIsAdminInstitute(bool v) = 0;  // accepted, not read
    virtual int GetSFTFDW() = 0;
    virtual void SetSFTFDW(int v) = 0;
    virtual std::string GetZGSWSKFJ_MC() = 0;
    virtual void SetZGSWSKFJ_MC(const std::string& v) = 0;
    virtual std::string GetKZZTDJLX_DM() = 0;
    virtual void SetKZZTDJLX_DM(const std::string& v) = 0;
    virtual std::string GetKZZTDJLX_MC() = 0;
    virtual void SetKZZTDJLX_MC(const std::string& v) = 0;
    // Date-times as days since 1899-12-30.
    virtual double GetDJRQ() = 0;
    virtual void SetDJRQ(double v) = 0;
    virtual std::string GetYHM() = 0;
    virtual void SetYHM(const std::string& v) = 0;
    virtual int GetZCLY() = 0;
    virtual void SetZCLY(int v) = 0;
    virtual std::string GetJDXZDM() = 0;
    virtual void SetJDXZDM(const std::string& v) = 0;
    virtual double GetGXSJ() = 0;
    virtual void SetGXSJ(double v) = 0;
    virtual std::string GetBTFDWList() = 0;
    virtual void SetBTFDWList(const std::string& v) = 0;
    virtual std::string GetNSRZTMC() = 0;
    virtual void SetNSRZTMC(const std::string& v) = 0;
};

}  // namespace svc
