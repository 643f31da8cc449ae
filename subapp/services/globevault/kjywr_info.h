// TKjywrInfo: the record of one withholding agent (company): its row of
// KJYWRXXB, its department row of KJYWRXXBMFB and a few portal values.
// Loads by identifier, code or tax number, saves in one transaction.
#pragma once
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "contracts/services/db_mechanism.h"
#include "contracts/services/kjywr_info.h"
#include "subapp/services/globevault/base_global_var.h"
#include "subapp/services/svcbase/date_time.h"

namespace globevault {

// A setter that announces the change of a loaded record: a temporary
// record, or the base applying queued changes, stores the field.
#define KJYWR_TRACKED(Type, Name, field, text)                                   \
public:                                                                           \
    void Set##Name(Type v) override {                                             \
        if (isTemp_ || Applying()) field = v;                                     \
        else SetPropValue(#Name, text);                                           \
    }                                                                             \
                                                                                  \
private:

#define KJYWR_TEXT(Name, field)                                                  \
public:                                                                           \
    std::string Get##Name() override { return field; }                           \
    KJYWR_TRACKED(const std::string&, Name, field, v)

#define KJYWR_INT(Name, field)                                                   \
public:                                                                           \
    int Get##Name() override { return field; }                                   \
    KJYWR_TRACKED(int, Name, field, std::to_string(v))

#define KJYWR_BOOL(Name, field)                                                  \
public:                                                                           \
    bool Get##Name() override { return field; }                                  \
    KJYWR_TRACKED(bool, Name, field, std::string(v ? "1" : "0"))

// Direct: stored at once.
#define KJYWR_DIRECT(Type, Name, field)                                          \
public:                                                                           \
    Type Get##Name() override { return field; }                                  \
    void Set##Name(std::conditional_t<std::is_class_v<Type>, const Type&, Type> v) override { field = v; } \
                                                                                  \
private:

class TKjywrInfo : public TBaseGlobalVar, public virtual svc::IKjywrInfo {
    SVC_CLASS(TKjywrInfo, TBaseGlobalVar)
    SVC_INTERFACES(svc::IKjywrInfo)

    KJYWR_INT(KJYWRID, kjywrid_)
    KJYWR_TEXT(KJYWRBM, kjywrbm_)
    KJYWR_TEXT(KJYWRMC, kjywrmc_)
    KJYWR_TEXT(DZBSZH, dzbszh_)
    KJYWR_TEXT(SWDJZH, swdjzh_)
    KJYWR_TEXT(ZGSWJG, zgswjg_)
    KJYWR_TEXT(ZGSWJGMC, zgswjgmc_)
    KJYWR_TEXT(DJXH, djxh_)
    KJYWR_BOOL(SFTDHY, sftdhy_)
    KJYWR_TEXT(LXDZ, lxdz_)
    KJYWR_TEXT(LXDH, lxdh_)
    KJYWR_TEXT(YZBM, yzbm_)
    KJYWR_TEXT(DZXX, dzxx_)
    KJYWR_TEXT(CWFZR, cwfzr_)
    KJYWR_TEXT(FRDB, frdb_)
    KJYWR_TEXT(HYDM, hydm_)
    KJYWR_TEXT(HYMC, hymc_)
    KJYWR_TEXT(JJLX, jjlx_)
    KJYWR_TEXT(JJLXMC, jjlxmc_)
    KJYWR_TRACKED(winsys::Currency, GSGBZE, gsgbze_, v.ToString(4))
    KJYWR_TEXT(BSRXM, bsrxm_)
    KJYWR_TEXT(XSJGDM, xsjgdm_)
    KJYWR_TEXT(DWLSGX_DM, dwlsgxDm_)
    KJYWR_TEXT(ZGSWSKFJ_DM, zgswskfjDm_)
    KJYWR_TEXT(SSGLY_DM, ssglyDm_)
    KJYWR_TEXT(XJHZBZ, xjhzbz_)
    KJYWR_TRACKED(bool, SFSS, sfss_, std::string(v ? "1" : "0"))
    KJYWR_TEXT(XZQH, xzqh_)
    KJYWR_INT(NJBABZ, njbabz_)
    KJYWR_INT(GXBZ, gxbz_)
    KJYWR_DIRECT(bool, IsTemp, isTemp_)
    KJYWR_BOOL(SFZC, sfzc_)
    KJYWR_TEXT(LXR, lxr_)
    KJYWR_TEXT(QQHM, qqhm_)
    KJYWR_TEXT(BZ, bz_)
    KJYWR_INT(NJLQBABZ, njlqbabz_)
    KJYWR_BOOL(SFZDGS, sfzdgs_)
    KJYWR_INT(SBMS, sbms_)
    KJYWR_DIRECT(bool, NeedDownLoad, needDownLoad_)
    KJYWR_BOOL(YXBZ, yxbz_)
    KJYWR_DIRECT(int, DJXHGHBZ, djxhghbz_)
    KJYWR_INT(FBMSBBABZ, fbmsbbabz_)
    KJYWR_TEXT(BMBH, bmbh_)
    KJYWR_TEXT(BMMC, bmmc_)
    KJYWR_BOOL(FBMSBSFQY, fbmsbsfqy_)
    KJYWR_TEXT(KJYWRBM_OLD, kjywrbmOld_)
    KJYWR_DIRECT(std::string, SWGLM, swglm_)
    KJYWR_DIRECT(int, SFTFDW, sftfdw_)
    KJYWR_DIRECT(std::string, ZGSWSKFJ_MC, zgswskfjMc_)
    KJYWR_DIRECT(std::string, KZZTDJLX_MC, kzztdjlxMc_)
    KJYWR_DIRECT(std::string, KZZTDJLX_DM, kzztdjlxDm_)
    KJYWR_DIRECT(double, DJRQ, djrq_)
    KJYWR_DIRECT(std::string, YHM, yhm_)
    KJYWR_DIRECT(int, ZCLY, zcly_)
    KJYWR_DIRECT(std::string, JDXZDM, jdxzdm_)
    KJYWR_DIRECT(double, GXSJ, gxsj_)
    KJYWR_DIRECT(std::string, BTFDWList, btfdwList_)
    KJYWR_DIRECT(std::string, NSRZTMC, nsrztmc_)

public:
    explicit TKjywrInfo(bool isTemp = true);

    // IKjywrInfo and IBaseGlobalVar (the same operations for both bases).
    svc::Ref<svc::IErrorInfo> GetErrorInfo() override { return TBaseGlobalVar::GetErrorInfo(); }
    int Init() override;
    void RegisterNotify(const std::string& n, svc::ChangeNotify cb) override { TBaseGlobalVar::RegisterNotify(n, cb); }
    void UnregisterNotify(const std::string& n) override { TBaseGlobalVar::UnregisterNotify(n); }
    void BeginUpdate() override { TBaseGlobalVar::BeginUpdate(); }
    void EndUpdate() override { TBaseGlobalVar::EndUpdate(); }
    void CancelUpdate() override { TBaseGlobalVar::CancelUpdate(); }
    void Clear() override;

    // In the tax-management mode these come from the portal.
    winsys::Currency GetGSGBZE() override;
    bool GetSFSS() override;
    bool GetIsAdminInstitute() override;
    void SetIsAdminInstitute(bool v) override { isAdminInstitute_ = v; }
    svcbase::TDateTime GetRegisteTime() { return registeTime_; }
    void SetRegisteTime(svcbase::TDateTime v) { registeTime_ = v; }

    bool ExistKjywrByKJYWRID(int kjywrid) override;
    bool ExistKjywrByKJYWRBM(const std::string& kjywrbm) override;
    bool ExistKjywrBySWDJZH(const std::string& swdjzh) override;
    bool ExistKjywrByKJYWRBMAndBMBH(const std::string& kjywrbm, const std::string& bmbh, bool byDepartment) override;
    int SaveKjywrInfo() override;
    int UpdateByKJYWRID() override;
    virtual int UpdateByKJYWRBM(const std::string& kjywrbm);
    virtual int UpdateBySWDJZH(const std::string& swdjzh);
    int UpdateXSJGDM(const std::string& value) override;
    int CallBackToWriteKjywInfo(const std::string& params) override;
    int UpdateKjywrInfoByQuery(dormath::IDBQuery* query) override;
    bool JJLXInList() override;

    // The key/value pairs that the write-back hands the portal as its base
    // data and its local tax data.
    using PortalData = std::vector<std::pair<std::string, std::string>>;
    PortalData BaseData();
    PortalData LocalTaxData();
    // The stored form of DZBSZH: the code followed by the account's suffix.
    std::string StoredDZBSZH() const;

private:
    int UpdateBy(const char* method, const char* condition, const dormath::Param& value, int notFound);
    bool Exists(const char* method, const char* sql, dormath::Params params, bool setError);
    bool SaveKJYWRZB(svc::IDBMechanism& con, std::vector<std::string>& otherCodes);
    bool SaveKJYWRFB(svc::IDBMechanism& con, const std::vector<std::string>& otherCodes);
    int DoCallBackToWriteQYJCXX(const std::string& params);
    int DoCallBackToWriteQYDSXX();
    void Fail(const std::string& method, const std::exception& e);

    int kjywrid_ = 0;
    std::string kjywrbm_, kjywrmc_, dzbszh_, swdjzh_, zgswjg_, zgswjgmc_, djxh_, lxdz_, lxdh_, yzbm_, dzxx_,
        cwfzr_, frdb_, hydm_, hymc_, jjlx_, jjlxmc_, bsrxm_, xsjgdm_, dwlsgxDm_, zgswskfjDm_, ssglyDm_, xjhzbz_,
        xzqh_, lxr_, qqhm_, bz_, bmbh_, bmmc_, kjywrbmOld_, swglm_, zgswskfjMc_, kzztdjlxMc_, kzztdjlxDm_, yhm_,
        jdxzdm_, btfdwList_, nsrztmc_;
    // The agency's service end date (DLB_DLFWDQSJ), kept for the company save.
    std::string dlfwdqsj_;
    bool sftdhy_ = false, sfss_ = false, isTemp_ = true, sfzc_ = false, sfzdgs_ = false, needDownLoad_ = true,
         yxbz_ = true, fbmsbsfqy_ = false, isAdminInstitute_ = false;
    winsys::Currency gsgbze_;
    int njbabz_ = 1, gxbz_ = 0, njlqbabz_ = 1, sbms_ = 0, djxhghbz_ = 0, fbmsbbabz_ = 0, sftfdw_ = 0, zcly_ = 0;
    svcbase::TDateTime djrq_ = 0, gxsj_ = 0, registeTime_ = 0;
};

}  // namespace globevault
