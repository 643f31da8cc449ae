// Facts about the current company and installation that the web, upgrade,
// sync and binding routines read: area and tax-office codes, the account
// service's companies, the frame's version and product codes. Thin readers
// over Basalt, OrvixLib and the account service.
#pragma once
#include <string>
#include <vector>

namespace keelhub::cnet {

// A value of the current company's bag; empty without one.
std::string CompanyValue(const std::string& name);
std::string UserValue(const std::string& name);
std::string MainFrameValue(const std::string& name);

// AppComs\Main\OrvixStatic.cfg [StaticInfo] areaCode as four digits
// (two characters + "00"; three: characters 2-3 + "00"; other lengths "").
std::string StaticAreaCode();
// Characters 2 to 5 of ZONECODE, else XZQHDM, else the static AreaCode.
std::string CompanyAreaCode();
// A two-character code gets "00" appended; otherwise the first four.
std::string JgAreaCode(const std::string& areaCode);
// The frame's inner version number (OrvixStatic.cfg [StaticInfo]
// InnerVerType, 1 when absent).
int FrameInnerVer();
// Inner version + static AreaCode, padded with "0" to eleven characters.
std::string DefaultSwjgdm();
// Odd length beginning with "1" or "2".
bool IsValidSwjgdm(const std::string& code);
// The company's tax office: SSSWJG of its Orvix_QYKZXX row, else ZONECODE
// of the company bag; empty when none.
std::string CompanySwjgdm(const std::string& qyid);

// Account service companies of type "10".
struct TAccountCompany {
    std::string qyid, nsrsbh, qymc;
};
bool AccountCompanies(std::vector<TAccountCompany>& list, std::string& error);
std::string NsrsbhListText();  // comma-separated
bool FirstCompany(std::string& nsrsbh, std::string& qyid);
std::string FirstAgentNsrsbh();
std::string FirstUserMobile();

// The main frame's product code; Basalt's product codes of every
// sub-application followed by it.
std::string MainFrameProductCode();
std::vector<std::string> AllProductCodes();
// The version text of a product (main frame or a sub-application).
std::string ProductVersionText(const std::string& productCode);

}  // namespace keelhub::cnet
