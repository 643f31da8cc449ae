// Addresses that send the user, already identified, to the maker's web
// services: the Brannock sign-on address, the service address with the
// enciphered client identity, and the web address with a JSON description
// of the company and its products; and opening such addresses.
#pragma once
#include <string>

namespace keelhub {

// Unreserved bytes stay; blank "+" (flag) or "%20"; others "%XX" upper case.
std::string UrlEncode(const std::string& text, bool blankAsPlus);
std::string BuildBrannockLoginParam(const std::string& qyid, const std::string& nsrsbh);
// The client identity text of a company sent to the maker's services.
std::string BuildClientIdentity(const std::string& nsrsbh);
std::string GetServiceWebUrl(const std::string& qyid, const std::string& nsrsbh);
std::string GetCpbmList();
// The JSON text (before enciphering) and the whole address.
std::string BuildCompanyWebJson(const std::string& nsrsbh, const std::string& nsrmc, const std::string& areaCode,
                                const std::string& cpbm, const std::string& theme, const std::string& params);
std::string BuildCompanyWebUrl(const std::string& nsrsbh, const std::string& nsrmc, const std::string& areaCode,
                               const std::string& cpbm, const std::string& theme, const std::string& params);
// The exports' work: the address opened (through the shell's browser, or
// the system's); false when nothing could be opened.
bool OpenKjzfURLBrowser(const std::string& params, std::string* url = nullptr);
bool OpenURLByCorvaneBrowser(const std::string& params);

}  // namespace keelhub
