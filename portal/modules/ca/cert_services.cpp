// Certificate services of the security settings.
#include "portal/modules/ca/cert_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <pugixml.hpp>

#include "contracts/portal/task_library.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/log.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/window.h"
#include "portal/common/param_list.h"
#include "portal/modules/ca/crypt_types.h"
#include "portal/modules/ca/task_dll.h"
#include "portal/modules/company/agency_mgr.h"
#include "portal/modules/company/company_list_mgr.h"
#include "portal/modules/infra/base64.h"
#include "portal/modules/infra/file_utils.h"
#include "portal/modules/proc/module_subapp.h"

namespace keelhub {
namespace {

// Carries certificates and password changes between the settings forms, the tax task libraries and
// the crypt library. Requests are built as UTF-8 XML under a head that names GBK, converted,
// written to private temporary files and passed to a task; replies are unpacked into certificate
// files that the crypt library then stores. Inputs and outcomes travel in one parameter string,
// where failures usually leave their text under ResultMsgStr. The task runner, the temporary
// folder and the working folder are process-wide state. A configured export of a custom library
// can take the place of the task for downloads and password changes.
constexpr char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"GBK\"?>";

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    // For blank or empty text a is npos, and substr would throw on it, so that case returns early.
    // Once a is found, b is found too.
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Values are escaped: a password or name holding "<" or "&" must not break
// the request the server parses.
std::string XmlElement(const std::string& name, const std::string& value) {
    // Going byte by byte works on UTF-8, where the bytes of a multi-byte character are 0x80 or
    // above and cannot equal one of the four escaped signs. The element name is not escaped and
    // must be valid as passed.
    std::string v;
    for (char c : value) {
        switch (c) {
        case '<': v += "&lt;"; break;
        case '>': v += "&gt;"; break;
        case '&': v += "&amp;"; break;
        case '"': v += "&quot;"; break;
        default: v += c;
        }
    }
    return "<" + name + ">" + v + "</" + name + ">";
}

// An empty path or an unreadable file gives an empty string, so in the XML builders a missing
// certificate turns into an empty element rather than an error.
std::string FileBase64(const std::string& file) {
    std::string bytes;
    if (file.empty() || !winsys::ReadFileBytes(winsys::ToNativePath(file), bytes)) return {};
    return portal::Base64EncodeStr(bytes);
}

// The program folder is the working folder of the crypt calls that name
// files relative to it; the caller's is restored however the call ends.
class TAppFolderScope {
public:
    // The working folder belongs to the whole process, so relative paths in other threads shift
    // too while a scope lives. Keep its life to the one library call.
    TAppFolderScope() {
        char buf[4096];
        if (::getcwd(buf, sizeof buf)) old_ = buf;
        std::string app = winsys::ToNativePath(basalt::GetAppPath());
        // If the change fails the process is still in its old folder; clearing old_ then leaves
        // the destructor nothing to do.
        if (!app.empty() && ::chdir(app.c_str()) != 0) old_.clear();
    }
    ~TAppFolderScope() {
        if (!old_.empty() && ::chdir(old_.c_str()) != 0) basalt::WriteDebugLog("[TAppFolderScope] 无法恢复工作目录");
    }

private:
    std::string old_;
};

std::string Param(const std::string& p, const char* key) { return portal::GetParamListValue(p, key); }

CertTaskRunner g_taskRunner;

// Both task callers here, RunRequestTask and DownloadRevenueCertByTask, come through this
// function, so a runner set with SetCertTaskRunner replaces the real task for both.
int CertTask(const std::string& appCode, const std::string& task, const std::string& nsrsbh, std::string& params,
             std::string& result, const std::string& packageXml) {
    if (g_taskRunner) return g_taskRunner(appCode, task, nsrsbh, params, result, packageXml);
    return RunCertTask(appCode, task, nsrsbh, params, result, packageXml);
}

// The longest GBK prefix of at most max bytes that ends on a whole character.
std::string GbkPrefix(const std::string& gbk, size_t max) {
    size_t i = 0;
    while (i < gbk.size()) {
        // A byte from 0x81 up starts a two-byte character, unless it is the last byte. With one
        // ASCII letter, two Chinese characters (5 bytes) and max 4, i goes 0, 1, 3 and stops,
        // since 3 + 2 exceeds 4; the result is 3 bytes and no half character.
        size_t step = (static_cast<unsigned char>(gbk[i]) >= 0x81 && i + 1 < gbk.size()) ? 2 : 1;
        if (i + step > max) break;
        i += step;
    }
    return gbk.substr(0, i);
}

}  // namespace

// An empty function brings RunCertTask back.
void SetCertTaskRunner(CertTaskRunner runner) { g_taskRunner = std::move(runner); }

void WriteBackCertParams(const std::string& params, char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    std::string gbk = winsys::Utf8ToGbk(params);
    // One byte is kept for the terminator: with size 100, a list of 99 bytes is copied whole,
    // while one of 100 is replaced by a list holding just ResultMsgStr, cut to 99 bytes at most.
    // Cutting the full list instead could lose the message the caller wants to show.
    if (gbk.size() >= size)
        gbk = GbkPrefix(winsys::Utf8ToGbk(portal::SetParamListValue("", "ResultMsgStr", Param(params, "ResultMsgStr"))),
                        size - 1);
    std::memcpy(buffer, gbk.data(), gbk.size());
    buffer[gbk.size()] = '\0';
}

void ParseCryptInfoEx(const std::string& p, TCryptInfoEx& ex) {
    // The record is reset first, so nothing from an earlier parse survives.
    ex = TCryptInfoEx{};
    // The keys do not share one sense. Upload, download and the certificate settings stay on
    // unless their key is "1", while password change and revocation stay off unless theirs is "1".
    ex.UploadAllowed = Param(p, "notupcert") != "1";
    ex.DownloadAllowed = Param(p, "notdowncert") != "1";
    ex.CaPwdChangeAllowed = Param(p, "updateEncPwd") == "1";
    ex.RevokeAllowed = Param(p, "qxzs") == "1";
    ex.CertSettingsShown = Param(p, "NoConfigCert") != "1";
    ex.Description = Param(p, "DescInfo");
    ex.GenerateCaption = Param(p, "createCertCap");
    ex.DownloadFunc = Param(p, "DownloadRevenueCert");
    ex.PasswordFunc = Param(p, "changePassword");
    ex.ShowChangePasswordBtn = Param(p, "ShowChangePasswordBtn");
    ex.UploadFunc = Param(p, "uploadCert");
    ex.AppVerType = Param(p, "AppVerType");
    ex.CustomConfigFuncCode = Param(p, "CustomConfigFuncCode");
    ex.ForgetPwdFuncCode = Param(p, "ForgetPwdFuncCode");
    ex.ForgetPwdCaption = Param(p, "ForgetPwdCaption");
    if (ex.ForgetPwdCaption.empty()) ex.ForgetPwdCaption = "密码找回";
}

bool IsEditionListed(const std::string& list) {
    if (list.empty()) return true;
    // The commas added on both sides force whole entries to match: code 2 is not found in "12,3",
    // because ",2," does not occur in ",12,3,". Blanks around an entry are not stripped. An empty
    // list has already been accepted for every edition.
    return ("," + list + ",").find("," + basalt::GetAppVerTypeCode() + ",") != std::string::npos;
}

std::string GetSystemCryptConfigFile(const std::string& appCode) { return GetSubAppCryptConfigFile(appCode); }

// With a code, the path is returned whether or not the file exists. Without one, the first enabled
// sub-application that has both the task configuration and a crypt configuration supplies it, so
// the order of the enabled list decides; the result is empty when none qualifies.
std::string GetComponentCfgFile(const std::string& appCode) {
    auto folderOf = [](const std::string& code) {
        std::string f = basalt::GetSubAppPath(code);
        if (!f.empty() && f.back() != '/') f += '/';
        return f;
    };
    if (!appCode.empty()) return winsys::ToNativePath(folderOf(appCode) + "appcoms/Task/ComponentCfg.xml");
    for (const auto& code : basalt::GetEnabledSubAppCodeList()) {
        std::string task = winsys::ToNativePath(folderOf(code) + "appcoms/Task/ComponentCfg.xml");
        if (winsys::FileExists(task) && winsys::FileExists(folderOf(code) + "appcoms/crypt/cryptConfig.xml"))
            return task;
    }
    return {};
}

// An agency's code takes precedence over the company's own number. Anything from the first "@" on
// is dropped, so "123@ab" gives "123". Without a current company the result is empty.
std::string GetCertTaxNumber() {
    portal::TDataVO* company = basalt::GetCompanyInfoVO();
    std::string number;
    if (company) {
        if (auto* agency = company->getObjectAs<TBaseAgencyMgr>("DLJGXX")) number = agency->GetCode();
        if (number.empty()) number = company->getStringParameter("QYSBH", "");
    }
    size_t at = number.find('@');
    return at == std::string::npos ? number : number.substr(0, at);
}

bool QueryCryptInfo(const std::string& cfgFile, const std::string& cryptType, const std::string& nsrsbh,
                    std::string& info) {
    TAppFolderScope folder;
    return GetCryptManageDll().GetCryptInfo(cfgFile, cryptType, nsrsbh, info);
}

// params is read and written, and it comes before nsrsbh here but after it in the library call.
// The folder scope lasts until the library has returned.
bool CallGetCertFile(const std::string& cfgFile, const std::string& cryptType, std::string& params,
                     const std::string& nsrsbh) {
    TAppFolderScope folder;
    return GetCryptManageDll().GetCertFile(cfgFile, cryptType, nsrsbh, params);
}

bool CallSetCaFile(const std::string& cfgFile, const std::string& cryptType, std::string& params,
                   const std::string& nsrsbh) {
    bool ok;
    {
        // The inner block restores the working folder before pending events are processed, so
        // event handlers do not run in the program folder by accident of this call.
        TAppFolderScope folder;
        ok = GetCryptManageDll().SetCaFile(cfgFile, cryptType, nsrsbh, params);
    }
    // The library may have shown its own window: let the form repaint.
    winsys::ProcessPendingEvents();
    return ok;
}

namespace {
std::string g_certTempFolder;
}

// The folder must end with a slash, because file names are appended to it directly. An empty
// string returns to the default under the library path.
void SetCertTempFolder(const std::string& folder) { g_certTempFolder = folder; }

std::string CertTempFolder() {
    std::string folder = g_certTempFolder.empty() ? portal::GetLibraryPath() + "temp/" : g_certTempFolder;
    // The folder is created on each request for it, so callers can write into it straight away.
    winsys::ForcePrivateDirectories(folder);
    return folder;
}

// The taxpayer number in the name keeps the requests of different taxpayers from replacing one
// another.
std::string SecurityInfoRequestFile(const std::string& nsrsbh) {
    return CertTempFolder() + "taxML_NSRAQSZ_" + nsrsbh + ".xml";
}
std::string CertInfoRequestFile(const std::string& nsrsbh) {
    return CertTempFolder() + "taxML_NSRZSXX_" + nsrsbh + ".xml";
}

TCertTempFile::~TCertTempFile() { Remove(); }

// path_ is kept, so a second call, such as the destructor's after an early Remove, merely tries to
// unlink a file that is gone. The object deletes whatever file its path names, including one it
// did not write.
void TCertTempFile::Remove() {
    if (!path_.empty()) ::unlink(path_.c_str());
}

bool TCertTempFile::Write(const std::string& bytes) {
    bool ok = WritePrivateFile(path_, bytes);
    if (!ok) Remove();
    return ok;
}

bool WritePrivateFile(const std::string& path, const std::string& bytes) {
    // A file of the same name (from another user or a link) is not written
    // through: it goes first, and the new one is made private.
    ::unlink(path.c_str());
    // O_EXCL makes the open fail if something takes the name again after the unlink, and
    // O_NOFOLLOW refuses a link. Mode 0600 keeps the file to its owner, and O_CLOEXEC keeps the
    // descriptor out of programs started later.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than offered, so the loop goes on from done. An error or a
        // zero count ends it, and the short total then marks the failure.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    bool written = done == bytes.size();
    // close stands first so that the descriptor is released even after a short write, and because
    // it can itself report a write error.
    bool ok = ::close(fd) == 0 && written;
    // A partial file is not left for a later step to read as complete.
    if (!ok) ::unlink(path.c_str());
    return ok;
}

// The request object belongs to the caller, so the file outlives this call and goes when that
// object does. Task code 0 alone counts as success, and the result text is dropped; callers that
// need reply files use DownloadRevenueCertByTask's way.
bool RunRequestTask(TCertTempFile& request, const std::string& xml, const std::string& appCode,
                    const std::string& task, const std::string& nsrsbh, std::string& params) {
    if (!request.Write(winsys::Utf8ToGbk(xml))) {
        params = portal::SetParamListValue(params, "ResultMsgStr", "无法写入请求文件：" + request.Path());
        return false;
    }
    std::string result;
    return CertTask(appCode, task, nsrsbh, params, result, TBaseTaskDll::BuildFilePackageXml(request.Path(), "", "")) ==
           0;
}

bool GetFuncConfigEntry(const std::string& funcCode, std::string& exportName, std::string& moduleFile) {
    // Both outputs are cleared first and filled together after the module file is found, so a
    // false return leaves them empty and not half set.
    exportName.clear();
    moduleFile.clear();
    if (funcCode.empty()) return false;
    try {
        std::string name, stored;
        if (!basalt::GetFuncExportEntry(funcCode, name, stored)) return false;
        std::string file = winsys::FindModuleFile(winsys::ToNativePath(stored));
        if (file.empty()) return false;
        exportName = name;
        moduleFile = file;
        return true;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog("GetFuncConfigEntry[" + funcCode + "]: " + e.what());
        return false;
    }
}

bool ExecuteCustomFunc(const std::string& cryptType, const std::string& libPath, const std::string& exportName,
                       std::string& params) {
    // Only a library the installation brings may run: the name comes from
    // the crypt configuration, which a user can edit.
    std::string app = winsys::ToNativePath(basalt::GetAppPath());
    std::string stored = winsys::ToNativePath(libPath);
    // A relative path is taken from the program folder: lib/x.so under /opt/app becomes
    // /opt/app/lib/x.so. An absolute path stays as it is but must still pass the inside check
    // below.
    std::string wanted = !stored.empty() && stored.front() == '/' ? stored : winsys::JoinPath(app, stored);
    std::string file = winsys::FindModuleFile(wanted);
    // The check is made on the file that was found, which is the one loaded below, and not on the
    // configured name.
    if (file.empty() || !winsys::IsPathInside(app, file)) {
        params = portal::SetParamListValue(params, "ResultMsgStr", "加载[" + wanted + "]组件失败！");
        return false;
    }
    std::string gbk = winsys::Utf8ToGbk(params);
    // Equality is refused as well, because the terminating zero needs a byte: a buffer of N bytes
    // takes at most N - 1 bytes of parameters.
    if (gbk.size() >= portal::tasklib::kCustomFuncParamBytes) {
        params = portal::SetParamListValue(params, "ResultMsgStr", "调用[" + exportName + "]的参数过长。");
        return false;
    }
    std::string error;
    winsys::ModuleHandle module = winsys::LoadModule(file, &error);
    if (!module) {
        params = portal::SetParamListValue(params, "ResultMsgStr", "加载[" + file + "]组件失败！");
        return false;
    }
    auto fn = winsys::GetExportAs<portal::tasklib::CustomCryptFn>(module, exportName.c_str());
    if (!fn) {
        params = portal::SetParamListValue(params, "ResultMsgStr",
                                           "[" + winsys::ExtractFileName(file) + "]组件未实现[" + exportName + "]函数！");
        // Past a successful load, every way out has to release the module.
        winsys::FreeModule(module);
        return false;
    }
    // The buffer serves as input and output, so it has the full agreed size rather than the length
    // of the request; the reply may be longer.
    std::vector<char> buf(portal::tasklib::kCustomFuncParamBytes, '\0');
    std::memcpy(buf.data(), gbk.data(), gbk.size());
    bool ok = fn(winsys::Utf8ToGbk(cryptType).c_str(), buf.data()) != 0;
    // Forcing the last byte to zero makes strlen stop inside the buffer even if the function
    // filled it completely.
    buf.back() = '\0';
    // The list the function left behind replaces the caller's params, on failure too, so that its
    // message gets through.
    params = winsys::GbkToUtf8(std::string_view(buf.data(), std::strlen(buf.data())));
    winsys::FreeModule(module);
    return ok;
}

int RunCertTask(const std::string& appCode, const std::string& task, const std::string& nsrsbh, std::string& params,
                std::string& result, const std::string& packageXml) {
    std::string protocol = basalt::GetSubAppIndividuationParam(appCode, "ProtocolType", "");
    if (protocol.empty()) {
        // A missing protocol is also written to the sub-application's configuration, so the choice
        // is recorded there and not just assumed for this call.
        protocol = "plovaMessage";
        basalt::WriteIniValueStr(basalt::GetSubAppSysConfigFile(appCode), "individuation", "ProtocolType", protocol);
    }
    basalt::SubAppInfo* info = basalt::GetpSubAppInfo(appCode);
    std::string product = info ? info->productCode : std::string(), version = info ? info->version : std::string();
    // Just this exact value selects the J3 task; any other protocol goes to the base task library.
    if (protocol == "j3Message") {
        // This is a reference to a shared object that keeps its fields between calls, so all four
        // are set before each run. Without a current company the last two are emptied, which stops
        // an earlier company's values from being sent.
        TJ3Task& j3 = GetJ3Task();
        j3.ClientNo = product;
        j3.ClientVersion = version;
        portal::TDataVO* company = basalt::GetCompanyInfoVO();
        j3.Nsrsbh = company ? company->getStringParameter("QYSBH", "") : std::string();
        j3.DJXH = company ? company->getStringParameter("QYDJXH", "") : std::string();
        return j3.ExecuteTask(GetComponentCfgFile(appCode), task, nsrsbh, packageXml, result, params);
    }
    // The base library gets product and version inside the parameter list, so the caller's params
    // is rebuilt around its old content before the call.
    params = TBaseTaskDll::BuildTaskParams(product, version, "", params);
    return GetBaseTaskDll().ExecuteTask(GetComponentCfgFile(appCode), task, nsrsbh, packageXml, result, params);
}

// The taxpayer number and the crypt type are the sole variable parts; the other elements are sent
// with fixed or empty content. The caller converts the text to GBK before writing it.
std::string BuildCertDownloadRequest(const std::string& nsrsbh, const std::string& cryptType) {
    return std::string(kXmlHead) + "<REQUEST>" + XmlElement("NSRSBH", nsrsbh) + XmlElement("SSSQ", "000000") +
           XmlElement("SCRQ_Q", "") + XmlElement("SCRQ_Z", "") + XmlElement("QQWJ", "") + XmlElement("YHQBZ", "") +
           XmlElement("KZBZ", cryptType) + "</REQUEST>";
}

bool SaveCertReply(const std::string& replyFile, std::string& encFile, std::string& signFile) {
    try {
        std::string bytes;
        pugi::xml_document doc;
        if (!winsys::ReadFileBytes(winsys::ToNativePath(replyFile), bytes) || !doc.load_buffer(bytes.data(), bytes.size()))
            return false;
        // Empty names are filled in with default paths and handed back through the references, so
        // the caller learns where the files went.
        if (encFile.empty()) encFile = CertTempFolder() + "RevenueEncCertFile.dat";
        if (signFile.empty()) signFile = CertTempFolder() + "RevenueSignCertFile.dat";
        pugi::xml_node root = doc.document_element();
        // Trimming removes line breaks around the Base64 text. JMZS feeds the encryption file and
        // QMZS the signature file; mixing them up would store the wrong certificate under each
        // role.
        std::string qmzs = Trim(root.child("QMZS").text().get()), jmzs = Trim(root.child("JMZS").text().get());
        // The caller removes them once the crypt library has taken them.
        if (!WritePrivateFile(encFile, portal::Base64DecryptStr(jmzs)) ||
            !WritePrivateFile(signFile, portal::Base64DecryptStr(qmzs)))
            return false;
        return true;
    } catch (...) {
        // Exceptions of any kind count as a malformed reply, so the caller has one failure to
        // handle.
        return false;
    }
}

// With a single certificate the same content fills both elements and signFile is not read.
std::string BuildCertInfoXml(const std::string& cryptType, bool twoCerts, const std::string& encFile,
                             const std::string& signFile) {
    std::string enc = FileBase64(encFile);
    return std::string(kXmlHead) + "<ZSXX>" + XmlElement("ZSLX", cryptType) + XmlElement("JMZS", enc) +
           XmlElement("QMZS", twoCerts ? FileBase64(signFile) : enc) + "</ZSXX>";
}

std::string BuildSecurityInfoXml(const std::string& cryptType, const TCryptInfo& info, bool passwordChange,
                                 const std::string& nsrsbh) {
    const bool pwdType = info.MODE == "2" || info.MODE == "3";
    // Mode 1 gives "02", modes 2 and 3 give "01", and any other mode leaves the element empty.
    std::string ywlx = info.MODE == "1" ? "02" : pwdType ? "01" : "";
    std::string mm = XmlElement("CRYPT", cryptType);
    // A change request needs both the flag and a password mode. In mode 3, for example, it carries
    // XGBZ Y, the current password as OLDPASS, Extra3 as NEWPASS and the user name.
    if (passwordChange && pwdType) {
        mm += XmlElement("XGBZ", "Y") + XmlElement("OLDPASS", info.Password) + XmlElement("NEWPASS", info.Extra3);
        if (info.MODE == "3") mm += XmlElement("USERNAME", info.UserName);
    } else {
        // Without a change, both password elements carry the current password, and XGBZ N marks
        // the request as no change.
        mm += XmlElement("XGBZ", "N") + XmlElement("OLDPASS", info.Password) + XmlElement("NEWPASS", info.Password);
    }
    std::string jmzs, qmzs;
    // Certificates are sent in the password modes alone. A file that is not there leaves its
    // element empty, and unless CAISMULTI is "1" the encryption certificate stands in for the
    // signature one.
    if (pwdType) {
        if (!info.EncCertFile.empty() && winsys::FileExists(info.EncCertFile)) jmzs = FileBase64(info.EncCertFile);
        if (info.CAISMULTI != "1")
            qmzs = jmzs;
        else if (!info.SignCertFile.empty() && winsys::FileExists(info.SignCertFile))
            qmzs = FileBase64(info.SignCertFile);
    }
    return std::string(kXmlHead) + "<YWXX>" + XmlElement("YWLX", ywlx) + XmlElement("NSRSBH", nsrsbh) + "<MMXX>" +
           mm + "</MMXX><ZSXX>" + XmlElement("ZSLX", cryptType) + XmlElement("JMZS", jmzs) +
           XmlElement("QMZS", qmzs) + "</ZSXX></YWXX>";
}

bool DownloadRevenueCertByTask(const std::string& appCode, const std::string& cryptType, const std::string& encFile,
                               std::string& params, const std::string& signFile) {
    auto fail = [&](const std::string& msg) {
        params = portal::SetParamListValue(params, "ResultMsgStr", msg);
        return false;
    };
    const std::string nsrsbh = GetCertTaxNumber();
    TCertTempFile request(CertTempFolder() + "temprequest.xml");
    if (!request.Write(winsys::Utf8ToGbk(BuildCertDownloadRequest(nsrsbh, cryptType))))
        return fail("无法写入请求文件：" + request.Path());
    std::string package = TBaseTaskDll::BuildFilePackageXml(request.Path(), "", "");
    std::string result;
    // This return bypasses fail on purpose of the message: whatever text the task left in params
    // stays in place for the caller.
    if (CertTask(appCode, "downloadCert", nsrsbh, params, result, package) != 0) return false;
    std::vector<std::string> files;
    if (!TBaseTaskDll::ParseResultFiles(result, files)) return fail("解析反馈文件出现异常");
    if (files.empty()) return fail("没有找到反馈文件");
    // The request is no longer needed once the reply files are known, so it goes now instead of at
    // the end of the function.
    request.Remove();
    // Wrapping the reply path hands the file to this object, which deletes it on return. Further
    // reply files are not looked at.
    TCertTempFile reply(files.front());
    // SaveCertReply may change the names, so it works on copies and the caller's stay as passed.
    std::string enc = encFile, sign = signFile;
    if (!SaveCertReply(reply.Path(), enc, sign)) return fail("反馈文件不符合格式");
    return true;
}

bool DownloadRevenueCertRun(const std::string& appCodeIn, const std::string& cryptTypeIn, std::string& params) {
    std::string appCode = appCodeIn.empty() ? portal::GetModuleSubAppCode() : appCodeIn;
    std::string type = cryptTypeIn;
    // The stored type is looked up under a key made from the code: for A1 it is CrptyType_A1,
    // spelled this way in the parameter list.
    if (type.empty()) type = GetCryptTypeDef(IsCryptCommon(), appCode, Param(params, ("CrptyType_" + appCode).c_str()));
    auto fail = [&](const std::string& msg) {
        params = portal::SetParamListValue(params, "ResultMsgStr", msg);
        return false;
    };
    if (type.empty()) return fail("请在安全设置里设置加解密类型,才能下载服务器证书。");
    std::string cfgFile;
    basalt::SubAppInfo* frame = basalt::GetMainFrameInfo();
    // For the main frame, or with no code, the configuration is found through the crypt type; a
    // sub-application uses its own file. Codes are compared without regard to ASCII case.
    if (appCode.empty() || (frame && winsys::AsciiUpper(frame->appCode) == winsys::AsciiUpper(appCode)))
        GetCryptConfigFileByCryptType(type, appCode, cfgFile);
    else
        cfgFile = GetSystemCryptConfigFile(appCode);
    if (cfgFile.empty() || !winsys::FileExists(cfgFile)) return fail("没有找到加解密配置文件,无法下载。");
    std::string infoText;
    if (!QueryCryptInfo(cfgFile, type, GetCertTaxNumber(), infoText))
        return fail("获取加解密信息出现异常，系统出现故障。");
    TCryptInfo info;
    TCryptInfoEx ex;
    ParseCryptInfo(infoText, info);
    ParseCryptInfoEx(infoText, ex);
    // Both certificate files go when this run ends, also after a failure or
    // an exception.
    TCertTempFile enc(CertTempFolder() + "RevenueEncCertFile.dat"), sign(CertTempFolder() + "RevenueSignCertFile.dat");
    bool ok;
    // The custom way needs both a library and an export name; if either is missing, the download
    // task runs instead.
    if (!info.LibPath.empty() && !ex.DownloadFunc.empty()) {
        // The export is told through these two parameters where to put the certificates, the same
        // paths that are stored from and cleaned up below.
        params = portal::SetParamListValue(params, "EncCertFile", enc.Path());
        params = portal::SetParamListValue(params, "SignCertFile", sign.Path());
        ok = ExecuteCustomFunc(type, info.LibPath, ex.DownloadFunc, params);
    } else {
        ok = DownloadRevenueCertByTask(appCode, type, enc.Path(), params, sign.Path());
    }
    if (!ok) return fail(Param(params, "ResultMsgStr"));
    TCryptInfo revenue;
    // CAISMULTI "1" marks the signature certificate as separate from the encryption one, matching
    // the two files set next.
    revenue.CAISMULTI = revenue.MODE = "1";
    revenue.RevenueEncCertFile = enc.Path();
    revenue.RevenueSignCertFile = sign.Path();
    std::string store = BuildRevenueCertParams(revenue, "");
    // The library takes the certificates by path, so this call has to happen while enc and sign
    // are alive. Its error text comes back in store, not in params.
    if (!GetCryptManageDll().SetRevenueCAFile(cfgFile, type, store))
        return fail("保存服务器证书失败：" + Param(store, "ResultMsgStr"));
    return true;
}

// The caller puts the new password in Extra3 and leaves the current one in Password; message
// receives the text to show in either outcome.
bool ChangeCryptPassword(const std::string& appCode, const std::string& cryptType, TCryptInfoNew& record,
                         const std::string& nsrsbh, std::string& message) {
    std::string word = record.Info.DESC.empty() ? "密码" : record.Info.DESC;
    std::string params;
    bool ok;
    if (!record.Info.LibPath.empty() && !record.Ex.PasswordFunc.empty()) {
        params = portal::SetParamListValue(params, "OldPassword", record.Info.Password);
        params = portal::SetParamListValue(params, "NewPassword", record.Info.Extra3);
        ok = ExecuteCustomFunc(cryptType, record.Info.LibPath, record.Ex.PasswordFunc, params);
    } else {
        // The request holds both passwords: readable by the user alone and
        // gone when this step ends, however it ends.
        TCertTempFile request(SecurityInfoRequestFile(nsrsbh));
        ok = RunRequestTask(request, BuildSecurityInfoXml(cryptType, record.Info, true, nsrsbh), appCode,
                            "updateCryptInfo", nsrsbh, params);
    }
    if (!ok) {
        message = "修改" + word + "失败：" + Param(params, "ResultMsgStr");
        return false;
    }
    // The record changes only after the server or the custom library has accepted the new
    // password. Storing it earlier would leave a refused password in the local settings, out of
    // step with the one still in force.
    record.Info.Password = record.Info.Extra3;
    std::string stored = BuildCryptPasswordParams(record.Info, "");
    GetCryptManageDll().SetCryptParams(GetSystemCryptConfigFile(appCode), cryptType, nsrsbh, stored);
    message = "修改" + word + "成功。";
    return true;
}

}  // namespace keelhub
