// The application centre's data: the products the server offers a company
// (table XT_YYZXB, filled by the export cpxxrk), the portal's installed
// products, the other makers' product list "AppComs/YYZX/3rdSoftList.xml",
// and the checks a downloaded package passes before it is opened.
#pragma once
#include <string>
#include <vector>

#include "portal/netkit/proxy_settings.h"

namespace keelhub {

class T3rdSoftMgnt;

// One card of the centre.
struct TCPXX {
    std::string nsrsbh, code, name, desc, version, md5, url, marks, picture;
    bool openByBrowser = false;
    std::string fileName;  // the product list's FILENAME
    bool thirdParty = false;
};

// Stores the server's product list for the company in one transaction:
// the company's rows are replaced by the products whose BZ holds the
// filter and whose URL is not blank. False, with the rows as they were,
// when the XML does not parse or a statement fails.
bool StoreProductList(const std::string& nsrsbh, const std::string& filter, const std::string& xml,
                      std::string* error = nullptr);
// Codes and versions of the stored products that are not installed, in
// code order; '' when none or the query fails.
std::string NewProductsText(const std::string& nsrsbh);
// cpxxrk: stores the list and raises the company's notice flag when the
// offer of new products changed (or always with [Yyzx] tx = "0").
bool StoreOfferAndNotify(const std::string& nsrsbh, const std::string& filter, const std::string& xml);

// The installed list and the not-installed list of the company; the other
// makers' products through the product manager given (one of its own when
// none is), whose programs the outside applications start count as installed.
void BuildProductLists(const std::string& nsrsbh, std::vector<TCPXX>& installed, std::vector<TCPXX>& notInstalled,
                       T3rdSoftMgnt* manager = nullptr);

// The proxy of a package download, from the main user configuration where
// the network settings leave it for the clerk: section "PortalNetWork" when
// [NetWork] ProxyUseType is set, else "NetWork". The password is stored as
// "(*)" + its scrambled form; one that does not read back is none.
netkit::TProxyInfor ReadDownloadProxy(const std::string& section);
std::string DownloadProxySection();

// An address of the form "X:\..." names a local file, which the centre
// never opens from a list.
bool IsLocalFileAddress(const std::string& url);
// The file name a download is stored under ('' when none can be had).
std::string DownloadFileName(const std::string& url, const TCPXX& product);
// The package's MD5 equals the list's digest (hexadecimal, any case). The
// installation's own list of other makers' products gives no digest; any
// other product without one fails.
bool PackageDigestMatches(const std::string& file, const TCPXX& product);

}  // namespace keelhub
