// Upload and download of the outside-application users (tasks CQ04, CQ05).
#include "portal/modules/outsideapp/trd_user_exchange.h"

#include <sys/stat.h>
#include <unistd.h>

#include <pugixml.hpp>
#include <vector>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/passtext/stored_password.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/xml_text.h"
#include "portal/common/param_list.h"
#include "portal/modules/ca/task_dll.h"
#include "portal/modules/dbaccess/sim_ado_query.h"
#include "portal/modules/outsideapp/trd_config.h"
#include "portal/modules/outsideapp/trd_users.h"

namespace keelhub {
namespace {

constexpr const char* kExchangeCon = "MainAppCon";
constexpr const char* kNotConnected = "与服务器连接不通，请检查网络环境";

std::string TempFile(const char* name) { return winsys::ToNativePath(basalt::GetAppPath() + "Temp/" + name); }

std::string Line(const std::string& tag, const std::string& value) {
    return "<" + tag + ">" + value + "</" + tag + ">\r\n";
}

// The exchange files hold the company's users: readable by this user only.
bool WritePrivate(const std::string& file, const std::string& utf8) {
    winsys::ForceDirectories(winsys::ExtractFileDir(file));
    if (!winsys::WriteFileAtomic(file, winsys::Utf8ToGbk(utf8))) return false;
    ::chmod(file.c_str(), 0600);
    return true;
}

// A password of the data file: our own stored form comes back deciphered;
// a stored form of another installation cannot be read and gives an empty
// password (the operator is asked at the next login); any other text is the
// password as the server keeps it.
std::string ImportedPassword(const std::string& text) {
    if (text.empty()) return {};
    const std::string plain = passtext::DecodeStoredPassword(text);
    if (!plain.empty()) return plain;
    return winsys::StartsText("CVP1:", text) ? std::string() : text;
}

std::string AppOfProduct(const std::string& product) {
    if (product.empty()) return {};
    for (const std::string& code : basalt::GetALLSubAppCodeList()) {
        const basalt::SubAppInfo* info = basalt::GetpSubAppInfo(code);
        if (info && info->productCode == product) return code;
    }
    return {};
}

// The task parameters of the shell's current sub-application.
std::string ExchangeParams() {
    std::string code;
    basalt::SubAppInfo* app = nullptr;
    if (basalt::GetCurSubAppCode(code)) app = basalt::GetpSubAppInfo(code);
    if (!app) app = basalt::GetMainFrameInfo();
    return TBaseTaskDll::BuildTaskParams(app ? app->productCode : std::string(), app ? app->version : std::string(),
                                         "", "");
}

std::string ComponentCfg() { return winsys::ToNativePath(basalt::GetAppPath() + "AppComs/Task/ComponentCfg.xml"); }

// Runs one task with the request file; the request file is removed after.
int RunTask(const char* task, const std::string& company, const std::string& requestFile, std::string& reply,
            std::string& error) {
    TBaseTaskDll& dll = GetBaseTaskDll();
    std::string params;
    if (!dll.IsConnected(ComponentCfg(), "", params)) {
        RemoveExchangeFile(requestFile);
        error = kNotConnected;
        return -1;
    }
    params = ExchangeParams();
    const int code = dll.ExecuteTask(ComponentCfg(), task, company,
                                     TBaseTaskDll::BuildFilePackageXml(requestFile, "", ""), reply, params);
    RemoveExchangeFile(requestFile);
    if (code != 0) error = portal::GetParamListValue(params, "ResultMsgStr");
    return code;
}

}  // namespace

void RemoveExchangeFile(const std::string& file) {
    if (!file.empty()) ::unlink(file.c_str());
}

std::string UploadFilePath() { return TempFile("export.xml"); }

bool SendUploadFile(const std::string& company, const std::string& file, std::string& error) {
    std::string reply;
    return RunTask("CQ04", company, file, reply, error) == 0;
}

bool ExportUsers(const std::string& company, const std::string& file, std::string& error) {
    error = "没有需要上传的数据。";
    TSimAdoQuery rows;
    std::string dbError;
    if (!ExecSimAdoQuery(kExchangeCon, "select * from Orvix_CZY3RD where NSRSBH=?1", rows, dbError, true, {company}) ||
        rows.Eof())
        return false;
    TSimAdoQuery org;
    std::string nsrbm;
    if (ExecSimAdoQuery(kExchangeCon, "select * from Orvix_QYDSXX where NSRSBH=?1", org, dbError, true, {company}) &&
        !org.Eof())
        nsrbm = org.FieldByName("KJYWRBM")->AsString();
    std::string x = "<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<REQUEST>\r\n" + Line("NSRSBH", winsys::XmlEscaped(company)) +
                    Line("NSRBM", winsys::XmlEscaped(nsrbm)) + "<CPXXS>\r\n";
    int sent = 0;
    for (; !rows.Eof(); rows.Next()) {
        // A download finds a row's application by its product code; the users
        // of an outside application added by hand (a code of this computer
        // only, no product code) could never come back and stay here.
        const basalt::SubAppInfo* app = basalt::GetpSubAppInfo(rows.FieldByName("XT_DM")->AsString());
        if (!app || winsys::Trim(app->productCode).empty()) continue;
        ++sent;
        x += "<CPXX>\r\n";
        x += Line("CPDM", winsys::XmlEscaped(app->productCode));
        x += Line("MHYH", winsys::XmlEscaped(rows.FieldByName("CZY_DM")->AsString()));
        x += Line("ZXTYH", winsys::XmlEscaped(rows.FieldByName("A3RD_DM")->AsString()));
        x += Line("ZXTYHMC", winsys::XmlEscaped(rows.FieldByName("A3RD_MC")->AsString()));
        // The column holds the enciphered form; it leaves the computer as is.
        x += Line("ZXTYHMM", winsys::XmlEscaped(rows.FieldByName("A3RD_PWD")->AsString()));
        x += "</CPXX>\r\n";
    }
    x += "</CPXXS>\r\n</REQUEST>\r\n";
    if (sent == 0) return false;
    if (!WritePrivate(file, x)) {
        error = "无法写入上传文件：" + file;
        return false;
    }
    error.clear();
    return true;
}

bool WriteDownloadRequest(const std::string& company, const std::string& file) {
    return WritePrivate(file, "<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<REQUEST>\r\n" +
                                  Line("NSRSBH", winsys::XmlEscaped(company)) +
                                  "<SSSQ>000000</SSSQ>\r\n<SCRQ_Q></SCRQ_Q>\r\n<SCRQ_Z></SCRQ_Z>\r\n<QQWJ></QQWJ>\r\n"
                                  "<YHQBZ></YHQBZ>\r\n</REQUEST>\r\n");
}

std::string ReadDownloadFilePath(const std::string& reply) {
    pugi::xml_document doc;
    if (reply.empty() || !doc.load_string(reply.c_str())) return {};
    return winsys::Trim(doc.document_element().first_child().child("Files").first_child().text().get());
}

bool ImportUsers(const std::string& file, const std::string& company, std::string& error) {
    pugi::xml_document doc;
    if (!ParseGbkFile(winsys::ToNativePath(file), doc)) {
        error = "数据文件错误。";
        return false;
    }
    bool ok = true;
    std::vector<std::string> unknown;  // product codes of the users left out
    for (pugi::xml_node n : doc.document_element().child("CPXXS").children()) {
        TUserLoginparms u;
        u.CZY_DM = winsys::XmlUnescaped(winsys::Trim(n.child("MHYH").text().get()));
        const std::string product = winsys::XmlUnescaped(winsys::Trim(n.child("CPDM").text().get()));
        u.XT_DM = AppOfProduct(product);
        if (u.XT_DM.empty()) {
            // One user no application here can take does not cost the others.
            unknown.push_back(product);
            continue;
        }
        u.A3RD_DM = winsys::XmlUnescaped(winsys::Trim(n.child("ZXTYH").text().get()));
        u.A3RD_MC = winsys::XmlUnescaped(n.child("ZXTYHMC").text().get());
        u.A3RD_PWD = ImportedPassword(winsys::XmlUnescaped(n.child("ZXTYHMM").text().get()));
        u.isDefault = true;
        std::string dbError;
        const bool saved = MappingExists(u.CZY_DM, u.XT_DM, company) ? UpdateMapping(u, company, dbError)
                                                                     : InsertMapping(u, company, dbError);
        if (!saved) {
            error = "更新数据发生错误。";
            ok = false;
        }
    }
    if (!unknown.empty()) {
        std::string codes;
        for (const std::string& c : unknown) codes += (codes.empty() ? "" : "、") + (c.empty() ? std::string("空") : c);
        const std::string skipped = "数据文件错误：" + std::to_string(unknown.size()) + "个用户的产品代码[" + codes +
                                    "]没有对应的子系统，未导入，其余用户已导入。";
        error = ok ? skipped : error + skipped;
        ok = false;
    }
    return ok;
}

bool UploadUsers(const std::string& company, std::string& error) {
    const std::string file = UploadFilePath();
    return ExportUsers(company, file, error) && SendUploadFile(company, file, error);
}

bool DownloadUsers(const std::string& company, std::string& error) {
    const std::string request = TempFile("downyhxx.xml");
    if (!WriteDownloadRequest(company, request)) {
        error = "无法写入下载请求文件：" + request;
        return false;
    }
    std::string reply;
    if (RunTask("CQ05", company, request, reply, error) != 0) return false;
    const std::string data = ReadDownloadFilePath(reply);
    if (data.empty()) {
        error = "数据不存在。";
        return false;
    }
    const bool ok = ImportUsers(data, company, error);
    // The received file carries the users' passwords: it does not stay.
    RemoveExchangeFile(winsys::ToNativePath(data));
    return ok;
}

}  // namespace keelhub
