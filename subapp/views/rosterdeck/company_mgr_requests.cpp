// The company manager's requests to the tax authority: the HTTP client of
// the withholding services set to the acceptance server, the ticket switch
// of Beijing (6058) and Zhejiang (6071) that turns a start's ticket or
// account into a taxpayer number, and the company-information request 6002
// that carries a changed taxpayer number into the local company tables.
#include <zip.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pugixml.hpp>

#include "platform/basalt/runtime.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/xml_text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/dkdj_agent_files.h"
#include "subapp/services/helmforge/dkdj_request_xml.h"
#include "subapp/services/helmforge/dkdj_zip.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/rosterdeck/company_mgr.h"
#include "subapp/views/rosterdeck/roster_services.h"
#include "subapp/views/rosterdeck/view_hooks.h"

namespace rosterdeck {
namespace {
namespace fs = std::filesystem;

// Removes the files and folders of one exchange when it ends, whatever way.
struct ExchangeFiles {
    std::vector<std::string> paths;
    ~ExchangeFiles() {
        for (auto& p : paths) {
            std::error_code ec;
            fs::remove_all(p, ec);
        }
    }
    const std::string& Add(const std::string& p) {
        paths.push_back(p);
        return paths.back();
    }
};

// A text that may become part of a file name in the temporary folder:
// anything but letters, digits, "-" and "_" is replaced.
std::string FileNamePart(const std::string& text) {
    std::string out;
    for (unsigned char c : text) out += (std::isalnum(c) || c == '-' || c == '_') ? static_cast<char>(c) : '_';
    return out.empty() ? std::string("_") : out;
}

std::string TempFolder() { return winsys::IncludeTrailingSlash(globalvars::GetSubAppInfo()->GetTempPath()); }

std::string UniqueName() { return FileNamePart(globalvars::GetBaseFuncs()->CreateUniqueID()); }

std::string FileNameOf(const std::string& path) { return winsys::ExtractFileName(path); }

// Writes bytes into a file readable by the user alone (made so before
// anything is written into it).
bool WritePrivateFile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0;
    for (size_t done = 0; ok && done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    return ::close(fd) == 0 && ok;
}

// A zip holding one file under its own name.
bool ZipOneFile(const std::string& file, const std::string& zipPath) {
    int err = 0;
    zip_t* z = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    zip_source_t* src = zip_source_file(z, file.c_str(), 0, -1);
    if (!src || zip_file_add(z, FileNameOf(file).c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        if (src) zip_source_free(src);
        zip_discard(z);
        return false;
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        return false;
    }
    ::chmod(zipPath.c_str(), 0600);
    return true;
}

// The month before the current one, "YYYYMM".
std::string PriorMonth() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    int year = tm.tm_year + 1900, month = tm.tm_mon + 1;
    if (--month == 0) {
        month = 12;
        --year;
    }
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d%02d", year, month);
    return buf;
}

// The head of a taxML request of the ticket switch.
std::string SwitchRequestHead(const char* region) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML xsi:type=\"yhdlxxcx11111request\" bbh=\"String\" "
                       "xmlbh=\"String\" xmlmc=\"String\" xsi:schemaLocation=\"http://www.chinatax.gov.cn/dataspec/ "
                       "TaxMLBw_") +
           region +
           "_JY_11111_Request_V1.0.xsd\" xmlns=\"http://www.chinatax.gov.cn/dataspec/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
}

std::string FindFile(const std::vector<std::string>& files, const std::string& name) {
    for (auto& f : files)
        if (winsys::SameText(winsys::Trim(FileNameOf(f)), name)) return f;
    return {};
}

void ShowText(const std::string& text) { globalvars::GetUIService()->ShowMessage(text); }

}  // namespace

// ---- the HTTP client ----

void TCompanyMgr::SetNetParam() {
    auto hub = globalvars::GetGlobalVars();
    auto client = hub->GetHttpClient();
    auto pm = hub->GetPlatformManager();
    std::string host, path;
    int port = 0, timeout = 0;
    if (pm->GetAcceptServerAddress(hub->GetSubAppInfo()->GetCode(), host, path, port, timeout)) {
        host = winsys::Trim(host);
        // Any letter case of "https" is TLS: "HTTPS://" must not go in clear.
        bool tls = winsys::StartsText("https", host);
        client->SetUseTLS(tls);
        if (tls) client->SetTLSMode(2);
        client->SetServer(0, host + ":" + std::to_string(port) + "/" + winsys::Trim(path), port, timeout, 0, 0);
    } else {
        svcbase::LogMessage("[" + std::string(ClassName()) + ".SetNetParam]没有子系统" +
                            hub->GetSubAppInfo()->GetCode() + "的受理服务器地址");
    }
    svc::ProxySettings proxy;
    if (pm->GetProxySettings(proxy) && proxy.enabled)
        client->SetProxy(proxy.mode, proxy.user, proxy.port, 120, proxy.password, proxy.server);
    client->SetMaxAnswerBytes(globalvars::AnswerLimitBytes());
    // The authorities the installation trusts besides the system's.
    std::string ca = winsys::IniFile(winsys::ToNativePath(winsys::IncludeTrailingSlash(hub->GetSubAppInfo()->GetDKDJPath()) +
                                                          "GSCORE/Globevault.ini"))
                         .ReadString("Network", "CAFile", "");
    if (!ca.empty()) client->SetCAFile(ca);
}

int TCompanyMgr::TestConnection() {
    svcbase::MethodTrace t(std::string(ClassName()) + ".TestConnection");
    try {
        SetNetParam();
        auto client = globalvars::GetHttpClient();
        client->TestConnection();
        return client->GetLastErrorCode();
    } catch (const std::exception& e) {
        Fail("TestConnection", e.what());
        // An unknown outcome is no connection.
        return -1;
    }
}

// ---- the ticket switch ----

void TCompanyMgr::SwitchInfoToNSRSBH(svc::ISwitchInfo* info, bool decrypt, std::string& nsrsbh) {
    svcbase::MethodTrace t("TCompanyMgr.SwitchInfoToNSRSBH");
    nsrsbh.clear();
    if (!info) return;
    if (!info->GetNsrsbh().empty()) {
        nsrsbh = info->GetNsrsbh();
        return;
    }
    std::string code = GetSwitchActionCode();
    if (code.empty()) {
        svcbase::LogMessage("TCompanyMgr.SwitchInfoToNSRSBH 请求ID不能空。");
        return;
    }
    auto stop = [&](const std::string& text) {
        basalt::CloseSplash();
        ShowText(text);
    };
    try {
        auto hub = globalvars::GetGlobalVars();
        auto funcs = hub->GetBaseFuncs();
        if (TestConnection() != 0) return stop("连接税务局受理服务器失败！");
        // Every file of the exchange (the request holds the clerk's account
        // in Zhejiang) is the user's alone and goes when the exchange ends.
        ExchangeFiles files;
        std::string request;
        bool made = DoGenerateSwitchRpt(info, request);
        if (!request.empty()) files.Add(request);
        if (!made) return stop("组织请求报文出错！");
        std::string temp = TempFolder();
        std::string zipped = files.Add(temp + "Request_" + code + "_" + UniqueName() + ".dat");
        if (!ZipOneFile(request, zipped)) return stop("系统异常，压缩报文失败！");
        std::string work = files.Add(temp + UniqueName());
        fs::create_directories(work);
        std::string sealed = files.Add(winsys::ChangeFileExt(zipped, "") + "_Encrpt.dat");
        // The installation's one data-file cipher (mode 0) serves the switch too.
        if (!funcs->EncryptDataFile(zipped, sealed, 0, hub->GetDataFileKey())) return stop("加密失败！");
        ::chmod(sealed.c_str(), 0600);

        auto client = hub->GetHttpClient();
        auto form = client->NewFormEncoder();
        form->AddFormField("cpbm", hub->GetSubAppInfo()->GetProductCode());
        form->AddFormField("ACTION_CODE", code);
        form->AddFormField("GSClient", "1");
        auto answer = client->NewResponse();
        if (!form->AddFile("DATA", sealed) || !client->PostForm(form.get(), answer.get(), 0))
            return stop("获取局端请求失败！");
        std::string answerCode = answer->GetFieldValue("ACTION_CODE");
        if (answerCode == "9999") return stop("局端反馈信息错误！");
        std::string body = files.Add(temp + "Response_" + FileNamePart(answerCode) + "_" + UniqueName() + ".dat");
        if (!answer->SaveBodyToFile(body)) return stop("获取局端请求失败！");
        std::string package = body;
        if (decrypt) {
            package = files.Add(winsys::ChangeFileExt(body, "") + "_Decrpt.dat");
            if (!funcs->DecryptDataFile(body, package, 0, hub->GetDataFileKey())) return stop("文件解密失败！");
        }
        std::vector<std::string> unpacked;
        std::string why;
        if (!helmforge::UnzipToFolder(package, work, "", unpacked, why, globalvars::AnswerLimitBytes())) {
            svcbase::LogMessage("[TCompanyMgr.SwitchInfoToNSRSBH]" + why);
            return stop("系统异常，解压缩失败！");
        }
        DoParseSwitchResponseFile(unpacked, nsrsbh);
    } catch (const std::exception& e) {
        nsrsbh.clear();
        Fail("SwitchInfoToNSRSBH", e.what());
    }
}

void TCompanyMgr_BJ::FetchNSRSBHByParam(std::string& nsrsbh) {
    svcbase::MethodTrace t("TCompanyMgr_BJ.FetchNSRSBHByParam");
    auto hub = globalvars::GetGlobalVars();
    auto pm = hub->GetPlatformManager();
    nsrsbh = pm->GetStartParam("nsrsbh");
    if (!nsrsbh.empty()) {
        svcbase::LogMessage(svcbase::Format("外部传入了NSRSBH:[%s]", nsrsbh));
        return;
    }
    auto manager = DKDJManager();
    auto info = manager ? manager->NewSwitchInfo() : nullptr;
    if (!info) return;
    info->SetTicket(pm->GetStartParam("ticket"));
    SwitchInfoToNSRSBH(info.get(), false, nsrsbh);
    // The ticket is a credential: its value stays out of the log.
    svcbase::LogMessage(svcbase::Format("根据Tickect[%s]获取到的NSRSBH:[%s]", "***", nsrsbh));
    hub->GetUserConfig()->WriteUserValue("CurrentNsrsbh_BJ", "CurrentNsrsbh", nsrsbh);
}

bool TCompanyMgr_BJ::DoGenerateSwitchRpt(svc::ISwitchInfo* info, std::string& fileName) {
    fileName = TempFolder() + "TaxMLBw_BJDS_JY_" + GetSwitchActionCode() + "_Request_V1.0.xml";
    std::string body = "<ticket>" + winsys::XmlAttrEscaped(info->GetTicket()) + "</ticket>";
    return WritePrivateFile(fileName, SwitchRequestHead("BJDS") + "\r\n" + body + "\r\n</taxML>");
}

bool TCompanyMgr_ZJ::DoGenerateSwitchRpt(svc::ISwitchInfo* info, std::string& fileName) {
    fileName = TempFolder() + "TaxMLBw_ZJDS_JY_" + GetSwitchActionCode() + "_Request_V1.0.xml";
    std::string body = "<name>" + winsys::XmlAttrEscaped(info->GetFirstText()) + "</name><password>" +
                       winsys::XmlAttrEscaped(info->GetSecondText()) + "</password><mobile></mobile>";
    return WritePrivateFile(fileName, SwitchRequestHead("ZJDS") + "\r\n" + body + "\r\n</taxML>");
}

void TCompanyMgr_BJ::DoParseSwitchResponseFile(const std::vector<std::string>& files, std::string& nsrsbh) {
    nsrsbh.clear();
    std::string file = FindFile(files, "sb_head.xml");
    if (file.empty()) {
        ShowText("局端反馈文件缺失。");
        return;
    }
    pugi::xml_document doc;
    if (!helmforge::LoadPeerXml(file, doc)) {
        ShowText("局端反馈信息错误！");
        return;
    }
    pugi::xml_node ggcw = doc.find_node([](pugi::xml_node n) { return std::string_view(n.name()) == "GGCW"; });
    if (winsys::Trim(ggcw.child_value("GGCWDM")) != "7000") {
        ShowText(winsys::Trim(ggcw.child_value("GGCWXX")));
        return;
    }
    nsrsbh = winsys::Trim(ggcw.parent().child_value("NSRSBH"));
}

void TCompanyMgr_ZJ::DoParseSwitchResponseFile(const std::vector<std::string>& files, std::string& nsrsbh) {
    nsrsbh.clear();
    std::string file = FindFile(files, "jyjg.xml");
    if (file.empty()) {
        basalt::CloseSplash();
        ShowText("局端反馈文件缺失。");
        return;
    }
    pugi::xml_document doc;
    if (!helmforge::LoadPeerXml(file, doc)) {
        basalt::CloseSplash();
        ShowText("局端反馈信息错误！");
        return;
    }
    pugi::xml_node query = doc.find_node([](pugi::xml_node n) { return std::string_view(n.name()) == "yhdlxxcx"; });
    if (winsys::Trim(query.child_value("rtncode")) == "1") {
        basalt::CloseSplash();
        ShowText(winsys::Trim(query.child_value("rtnmesg")));
        return;
    }
    nsrsbh = winsys::Trim(query.child("yhxxlb").child("yhxx").child_value("nsrsbh"));
}

// ---- the company information 6002 ----

bool TCompanyMgr::UpdateNSRSBHWhenThirdPartCall(const std::string& nsrsbh) {
    svcbase::MethodTrace t("TCompanyMgr.UpdateNSRSBHWhenThirdPartCall");
    const char* kRuleFile = "规则文件信息不正确：未找到扣缴义务人信息文件。";
    try {
        auto hub = globalvars::GetGlobalVars();
        ExchangeFiles files;
        std::string temp = TempFolder();
        std::string request =
            files.Add(temp + "6002_" + FileNamePart(nsrsbh) + "_" + UniqueName() + ".xml");
        helmforge::RequestHeadFields f{nsrsbh, "", nsrsbh, PriorMonth(), "", "25", hub->GetSubAppInfo()->GetVersion()};
        if (!helmforge::WriteGbkFile(request, helmforge::BuildAgentInfoRequest(f)))
            throw std::runtime_error("请求文件[" + FileNameOf(request) + "]写入失败。");
        auto net = hub->GetNetManager();
        auto info = net->NewNetInfo("6002");
        bool sent = false;
        if (info) {
            auto head = info->GetHead();
            head->SetSENDER(nsrsbh);
            head->SetXJHZBZ("N");
            head->SetZZDJXH("");
            head->SetSWJGDM("");
            head->SetDZBSZHH("");
            head->SetDJXHHZBZ("");
            head->SetTAG("QYXGXX=Y");
            auto item = info->GetRequestFiles()->NewItem();
            item->SetFileName(winsys::ChangeFileExt(FileNameOf(request), ".zip"));
            item->SetFilePath(request);
            info->GetRequestFiles()->Add(item.get());
            head->SetZIPFILENAME(item->GetFileName());
            sent = net->HttpPost(info.get()) == 0;
        }
        if (!sent) {
            svcbase::LogMessage("网络获取企业信息失败。");
            auto error = net->GetLastError();
            if (auto& show = ViewHooks().showErrorInfo) show("获取企业信息", error.get(), "关闭");
            else ShowText(error ? error->GetErrorMsg() : std::string("获取企业信息失败。"));
            return false;
        }

        std::string jbxx;
        auto answers = info->GetResponseFiles();
        for (int i = 0; answers && i < answers->GetCount() && jbxx.empty(); ++i) {
            auto item = answers->GetItem(i);
            if (!item || !winsys::SameText(item->GetFileName().empty() ? FileNameOf(item->GetFilePath())
                                                                        : item->GetFileName(),
                                           "qyjbxx.zip"))
                continue;
            std::string dat = files.Add(temp + UniqueName() + ".dat");
            if (!hub->GetBaseFuncs()->DecryptDataFile(item->GetFilePath(), dat, 0, hub->GetDataFileKey())) {
                svcbase::LogMessage("解析企业信息文件失败。");
                ShowText("解析企业信息文件失败。");
                return false;
            }
            // The archive comes from outside: its entries stay inside their folder.
            std::string folder = files.Add(temp + UniqueName());
            std::vector<std::string> unpacked;
            std::string why;
            if (!helmforge::UnzipToFolder(dat, folder, "", unpacked, why, globalvars::AnswerLimitBytes())) {
                svcbase::LogMessage("解压缩企业信息文件失败。" + why);
                ShowText("解压缩企业信息文件失败。");
                return false;
            }
            jbxx = FindFile(unpacked, "jbxx.xml");
        }
        if (jbxx.empty() || !fs::exists(jbxx)) {
            svcbase::LogMessage("网络获取企业基础信息失败。");
            ShowText("获取企业信息失败。");
            return false;
        }

        pugi::xml_document doc;
        if (!helmforge::LoadPeerXml(jbxx, doc))
            throw std::runtime_error("当前获取的企业信息异常，无法保存，请联系主管税务机关处理。");
        pugi::xml_node root = doc.document_element();
        if (!root.child("SB_KJYWRJBXX")) {
            svcbase::LogMessage(kRuleFile);
            ShowText(kRuleFile);
            return false;
        }
        auto db = hub->GetDKDJConnection();
        for (pugi::xml_node child : root.children()) {
            if (child.type() != pugi::node_element) continue;
            if (!child.child("BTXX")) {
                svcbase::LogMessage(kRuleFile);
                ShowText(kRuleFile);
                return false;
            }
            pugi::xml_node rows = child.child("JCXX") ? child.child("JCXX") : child;
            pugi::xml_node row = rows.child("ROW");
            std::string kjywrbm = winsys::Trim(row.attribute("KJYWRBM").value());
            std::string swdjzh = winsys::Trim(row.attribute("SWDJZH").value());
            std::string djxh = winsys::Trim(row.attribute("DJXH").value());
            if (kjywrbm.empty() || swdjzh.empty() || djxh.empty() || (swdjzh != nsrsbh && kjywrbm != nsrsbh))
                continue;
            const char* kFind = "SELECT KJYWRBM FROM KJYWRXXB WHERE DJXH = ?";
            auto q = db->NewQuery();
            if (!q->OpenSQL(kFind, {djxh})) {
                svcbase::LogMessage(std::string("SQL ERROR: ") + kFind);
                ShowText("获取企业信息失败");
                return false;
            }
            if (q->Eof()) continue;
            std::string local = q->GetFields()->FieldByName("KJYWRBM")->AsString();
            q->Close();
            if (local != kjywrbm)
                svcbase::LogMessage("获取的企业旧税号[" + kjywrbm + "]和本地数据库的[" + local + "]不一致");
            // Both tables take the new number, or neither does.
            bool own = !db->InTransaction();
            if (own) db->BeginTrans();
            auto cmd = db->NewCommand();
            bool ok = cmd->ExecSQL("UPDATE KJYWRXXB SET KJYWRBM = ? WHERE KJYWRBM = ?", {swdjzh, local}) &&
                      cmd->ExecSQL("UPDATE KJYWRXXBMFB SET KJYWRBM = ? WHERE KJYWRBM = ?", {swdjzh, local});
            if (own) {
                if (ok) db->Commit();
                else db->Rollback();
            }
            if (!ok) {
                svcbase::LogMessage("SQL ERROR: UPDATE KJYWRXXB/KJYWRXXBMFB SET KJYWRBM " + cmd->GetLastError());
                ShowText("更换扣缴义务人税号失败。");
                return false;
            }
            // Only a stored change moves the portal to the company.
            hub->GetPlatformManager()->SwitchPortalCompany(local);
        }
        return true;
    } catch (const std::exception& e) {
        Fail("UpdateNSRSBHWhenThirdPartCall", e.what());
        ShowText(e.what());
        return false;
    }
}

}  // namespace rosterdeck
