// The company records beside the base record: the extension texts too long
// for a record field of the national-tax and local-tax rows (which are
// contracts/values/company_records.h), and the registration records the
// company service fills.
#pragma once
#include <string>

#include "contracts/values/company_records.h"

namespace keelhub {

using portal::ShortText;
using portal::TCompanyDSInfo;
using portal::TCompanyGSInfo;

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
