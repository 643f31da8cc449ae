// The company records beside the base record: the national-tax and local-tax
// rows in the portal's fixed-size layout, the extension texts too long for a
// record field, and the registration records the company service fills.
#pragma once
#include <string>

#include "portal/common/company_records.h"

namespace keelhub {

using portal::ShortText;

// National-tax record; every field is named after its Orvix_QYGSXX column,
// except the last text, which keeps a bank name too long for KKYH as a
// parameter string ("KKYH=...").
struct TCompanyGSInfo {
    ShortText<30> NSRSBH;
    ShortText<30> NSRBM;
    ShortText<80> NSRMC;
    ShortText<60> FDDBRMC;
    ShortText<60> DHHM;
    ShortText<6> YZBM;
    ShortText<200> ZCDZ;
    ShortText<200> YYDZ;
    ShortText<20> SSHY;
    ShortText<60> SSHYMC;
    ShortText<8> DJZCLX_DM;
    ShortText<20> NSRZT;
    ShortText<40> KKYH;
    ShortText<100> YHZH;
    ShortText<20> NSRLX;
    ShortText<20> XYDJ;
    ShortText<20> SSSWJG_DM;
    ShortText<80> SSSWJG_MC;
    ShortText<20> SSDLJG;
    ShortText<1> JKBZ;
    ShortText<20> ZDH;
    ShortText<20> SQR;
    ShortText<20> SMR;
    ShortText<20> KSSCJYRQ;
    ShortText<20> KSHLND;
    ShortText<20> KJZG;
    ShortText<50> ZJFMC;
    ShortText<20> ZJGSWDJH;
    ShortText<20> FZR;
    ShortText<50> JBZH;
    ShortText<50> FLZSH;
    ShortText<255> ICCARD;
    ShortText<20> QYLXDM;
    ShortText<50> QYLXMC;
    ShortText<20> GXSJ;
    ShortText<2> GXBZ;
    ShortText<255> LongTexts;
};

// Local-tax record; every field is named after its Orvix_QYDSXX column.
struct TCompanyDSInfo {
    ShortText<80> KJYWRMC;
    ShortText<20> KJYWRBM;
    ShortText<20> NSRSBH;
    ShortText<20> ZGSWJG;
    ShortText<80> ZGSWJGMC;
    ShortText<6> YZBM;
    ShortText<80> DZ;
    ShortText<32> DH;
    ShortText<50> DZXX;
    ShortText<40> CWFZR;
    ShortText<40> FRDB;
    ShortText<3> DJZCLX;
    ShortText<50> DJZCLXMC;
    ShortText<20> HY;
    ShortText<50> HYMC;
    ShortText<6> SBYF;
    ShortText<30> GSGBZE;
    ShortText<1> SFSS;
    ShortText<20> GXSJ;
    ShortText<2> GXBZ;
};

// Texts too long for a record field, carried beside the record.
struct TCompanyJCEx {
    std::string QYMC;
    std::string YYDZ;
    std::string ZCDZ;
    std::string BSYBGDH;  // the base row's BSYBGDH column (registered legal representative)
};
struct TCompanyGSEx {
    std::string NSRMC;
};
struct TCompanyDSEx {
    std::string KJYWRMC;
    std::string DZ;
};

// A new company's (or agency's) data as the guides and the company service
// fill them.
struct TUnitInfo {
    std::string QYID;
    std::string QYSBH;
    std::string QYMC;
    std::string QYLX;  // kept for the guides; not stored by the company core
    std::string XZQHDM;
    std::string ZCDZ;
    std::string SSSWJG;
    std::string HYDM;
    std::string HYMC;
};

// A user of a company (the tax clerk), members named as the account service
// names them.
struct TTaxPersonInfo {
    std::string userID;
    std::string IDCard;
    std::string mobile;
    std::string xm;
    std::string regionCode;
    std::string address;
    std::string PostIDList;
    std::string OrgIDList;
    std::string sfyz;
};

// The registration record of the company service and the guides.
struct TRegInfo {
    TUnitInfo Company;
    TUnitInfo Agency;
    TTaxPersonInfo TaxPerson;
};

// The company an automatic registration creates (login parameters "DLCS_").
struct TAutoRegCompany {
    std::string nsrsbh;
    std::string nsrmc;
    std::string swjgdm;
    std::string qytype_dm;
    std::string fddbrmc;
};

}  // namespace keelhub
