#include "portal/modules/appcentre/yyzx_business.h"

#include <algorithm>
#include <memory>
#include <pugixml.hpp>

#include "platform/basalt/config.h"
#include "platform/ciphers/scrambler.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/xml_text.h"
#include "portal/common/shell_utils.h"
#include "portal/modules/companynet/companynet_settings.h"
#include "portal/modules/dbaccess/sim_ado_query.h"
#include "portal/modules/outsideapp/trd_config.h"
#include "portal/modules/outsideapp/trd_search.h"

namespace keelhub {
namespace {

constexpr const char* kCon = "MainAppCon";

std::vector<std::string> InstalledProductCodes() {
    std::vector<std::string> codes;
    for (const std::string& app : basalt::GetALLSubAppCodeList())
        if (const basalt::SubAppInfo* info = basalt::GetpSubAppInfo(app))
            if (!info->productCode.empty()) codes.push_back(info->productCode);
    return codes;
}

bool IsInstalled(const std::vector<std::string>& codes, const std::string& code) {
    return std::any_of(codes.begin(), codes.end(), [&](const std::string& c) { return winsys::SameText(c, code); });
}

// A card of the other makers' product list.
TCPXX CardOf(const T3rdProMgnt& m) {
    TCPXX c;
    c.name = m.SYSFULLNAME;
    c.url = m.DOWNLOADPATH;
    c.desc = m.DESCRIPT;
    c.version = m.VER;
    c.picture = m.ButtonImage;
    c.openByBrowser = m.OpenByIE;
    c.fileName = m.FILENAME;
    c.thirdParty = true;
    return c;
}

}  // namespace

bool StoreProductList(const std::string& nsrsbh, const std::string& filter, const std::string& xml,
                      std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str())) return fail("产品列表不是有效的XML");
    std::string err;
    if (!basalt::DBBeginTrans(kCon, err)) return fail(err);
    TSimAdoQuery q;
    bool ok = ExecSimAdoQuery(kCon, "delete from XT_YYZXB where NSRSBH=?1", q, err, false, {nsrsbh});
    for (const pugi::xml_node p : doc.document_element().children()) {
        if (!ok) break;
        if (p.type() != pugi::node_element) continue;
        auto a = [&](const char* name) { return std::string(p.attribute(name).value()); };
        // An empty filter occurs nowhere.
        if (filter.empty() || a("BZ").find(filter) == std::string::npos || winsys::Trim(a("URL")).empty()) continue;
        ok =
            ExecSimAdoQuery(kCon,
                            "insert into XT_YYZXB(NSRSBH,CPBM,CPMC,CPMS,CPBB,CPDZ,CPZY) values "
                            "(?1,?2,?3,?4,?5,?6,?7)",
                            q, err, false, {nsrsbh, a("CODE"), a("NAME"), a("DESC"), a("VERSION"), a("URL"), a("MD5")});
    }
    std::string ignored;
    if (!ok) {
        basalt::DBRollbackTrans(kCon, ignored);
        return fail(err);
    }
    if (!basalt::DBCommitTrans(kCon, err)) {
        basalt::DBRollbackTrans(kCon, ignored);
        return fail(err);
    }
    return true;
}

std::string NewProductsText(const std::string& nsrsbh) {
    TSimAdoQuery q;
    std::string err, text;
    if (!ExecSimAdoQuery(kCon, "select * from XT_YYZXB where NSRSBH=?1 order by CPBM", q, err, true, {nsrsbh}))
        return {};
    const std::vector<std::string> installed = InstalledProductCodes();
    for (; !q.Eof(); q.Next()) {
        const std::string code = q.FieldByName("CPBM")->AsString();
        if (!IsInstalled(installed, code)) text += code + q.FieldByName("CPBB")->AsString();
    }
    return text;
}

bool StoreOfferAndNotify(const std::string& nsrsbh, const std::string& filter, const std::string& xml) {
    const std::string before = NewProductsText(nsrsbh);
    const bool result = StoreProductList(nsrsbh, filter, xml);
    const std::string after = NewProductsText(nsrsbh);
    if (!after.empty() &&
        (winsys::AsciiUpper(before) != winsys::AsciiUpper(after) || ReadMainUserConfigStr("Yyzx", "tx") == "0"))
        SetYyzxFlag(nsrsbh, true);
    return result;
}

void BuildProductLists(const std::string& nsrsbh, std::vector<TCPXX>& installed, std::vector<TCPXX>& notInstalled,
                       T3rdSoftMgnt* manager) {
    installed.clear();
    notInstalled.clear();
    const std::vector<std::string> codes = InstalledProductCodes();
    for (const std::string& app : basalt::GetALLSubAppCodeList()) {
        const basalt::SubAppInfo* info = basalt::GetpSubAppInfo(app);
        if (!info || info->productCode.empty()) continue;
        TCPXX c;
        c.code = info->productCode;
        c.name = info->appName;
        c.version = info->version;
        // The introduction of the application's about file.
        if (!info->configFile.empty())
            c.desc = ReadAboutText(winsys::ToNativePath(winsys::JoinPath(basalt::GetSubAppPath(app), info->configFile)));
        installed.push_back(std::move(c));
    }
    std::unique_ptr<T3rdSoftMgnt> own;
    if (!manager) own = std::make_unique<T3rdSoftMgnt>();
    T3rdSoftMgnt& products = manager ? *manager : *own;
    // A search setup that does not read says so once, as the search does.
    if (!products.setupMessage.empty()) {
        basalt::InfoMsgBox(products.setupMessage);
        products.setupMessage.clear();
    }
    // The programs the portal's outside applications start are integrated.
    std::vector<T3rdAppInfo> apps;
    std::string message;
    Load3rdAppInfoList(apps, message);
    for (const T3rdAppInfo& a : apps)
        products.MarkIntegrated(winsys::ToNativePath(T3rdSoftMgnt::ReadEntryPath(a.rootPath, a.code)));
    products.LoadProductList(winsys::InstallRoot() + "AppComs/YYZX/3rdSoftList.xml");
    for (const T3rdProMgnt& m : products.products)
        if (m.integrated) installed.push_back(CardOf(m));
    TSimAdoQuery q;
    std::string err;
    if (ExecSimAdoQuery(kCon, "select * from XT_YYZXB where NSRSBH=?1", q, err, true, {nsrsbh}))
        for (; !q.Eof(); q.Next()) {
            TCPXX c;
            c.nsrsbh = nsrsbh;
            c.code = q.FieldByName("CPBM")->AsString();
            if (IsInstalled(codes, c.code)) continue;
            c.name = q.FieldByName("CPMC")->AsString();
            c.desc = q.FieldByName("CPMS")->AsString();
            c.version = q.FieldByName("CPBB")->AsString();
            c.md5 = q.FieldByName("CPZY")->AsString();
            c.url = q.FieldByName("CPDZ")->AsString();
            notInstalled.push_back(std::move(c));
        }
    for (const T3rdProMgnt& m : products.products)
        if (!m.integrated) notInstalled.push_back(CardOf(m));
}

netkit::TProxyInfor ReadDownloadProxy(const std::string& section) {
    netkit::TProxyInfor info;
    info.ProxyEnable = ReadMainUserConfigStr(section, "ProxyEnable") == "1";
    info.ProxyMode = static_cast<uint8_t>(winsys::StrToIntDef(ReadMainUserConfigStr(section, "ProxyMode"), 0));
    info.ProxyServer = ReadMainUserConfigStr(section, "ProxyServer");
    info.ProxyPort = winsys::StrToIntDef(ReadMainUserConfigStr(section, "ProxyPort"), 80);
    info.ProxyAuthor = ReadMainUserConfigStr(section, "ProxyAuthor") == "1";
    info.ProxyUser = ReadMainUserConfigStr(section, "ProxyUser");
    std::string password = ReadMainUserConfigStr(section, "ProxyPassword");
    if (password.rfind("(*)", 0) == 0) password.erase(0, 3);
    if (!password.empty()) {
        try {
            info.ProxyPassword = winsys::CutToGbkBytes(ciphers::DecryptStr(password), 255);
        } catch (const std::exception&) {
            info.ProxyPassword.clear();
        }
    }
    return info;
}

std::string DownloadProxySection() {
    const std::string useType = ReadMainUserConfigStr("NetWork", "ProxyUseType");
    return !useType.empty() && useType != "-1" ? netkit::kPortalProxySection : netkit::kBusinessProxySection;
}

bool IsLocalFileAddress(const std::string& url) {
    const std::string u = winsys::Trim(url);
    return u.size() >= 3 && u[1] == ':' && u[2] == '\\';
}

std::string DownloadFileName(const std::string& url, const TCPXX& product) {
    std::string name;
    for (const std::string& piece : winsys::Split(winsys::Trim(url), '/', false)) name = piece;
    if (!url.empty() && url.back() == '/') name.clear();
    if (product.thirdParty) {
        const size_t dot = name.rfind('.');
        const std::string ext = dot == std::string::npos ? std::string() : winsys::Trim(name.substr(dot));
        if (name.find('?') != std::string::npos || ext.empty() || ext.size() > 5) name = product.fileName;
    }
    if (name.empty()) name = product.fileName;
    // Only a plain file name: nothing that leaves the download folder.
    if (name.find_first_of("/\\?*:") != std::string::npos || name == "." || name == "..") return {};
    return winsys::Trim(name);
}

bool PackageDigestMatches(const std::string& file, const TCPXX& product) {
    const std::string digest = winsys::Trim(product.md5);
    if (digest.empty()) return product.thirdParty;
    const std::string actual = portal::GetFileMD5(file);
    return !actual.empty() && winsys::SameText(actual, digest);
}

}  // namespace keelhub
