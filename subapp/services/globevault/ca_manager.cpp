// The CA manager's certificate side: the type the portal reports, the type
// announced as SJJMFS, package encryption and decryption, and the crypt
// library of the type with its media routines and their fallbacks.
#include "subapp/services/globevault/ca_manager.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <vector>

#include <pugixml.hpp>

#include "contracts/services/base_funcs.h"
#include "contracts/services/db_mechanism.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/ui_service.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/globevault/file_keys.h"
#include "subapp/services/globevault/hub_parts.h"
#include "subapp/services/svcbase/service_module.h"

namespace globevault {
namespace {

std::mutex gCAMediaMutex;
CAMediaHooks& CAMedia() {
    static CAMediaHooks h;
    return h;
}

// Copies text into a caller's buffer of that size, cut to fit, zero-ended.
void CAToBuffer(std::vector<char>& buffer, const std::string& text) {
    std::memset(buffer.data(), 0, buffer.size());
    std::memcpy(buffer.data(), text.data(), std::min(text.size(), buffer.size() - 1));
}

std::string CAFromBuffer(const std::vector<char>& buffer) {
    return winsys::GbkToUtf8(std::string(buffer.data(), strnlen(buffer.data(), buffer.size())));
}

}  // namespace

void SetCAMediaHooks(CAMediaHooks hooks) {
    std::lock_guard l(gCAMediaMutex);
    CAMedia() = std::move(hooks);
}

const svcbase::PropList& TCAManager::StaticProps() { return Inherited::StaticProps(); }

TCAManager::TCAManager() {
    configPath_ = globalvars::GetSubAppInfo()->GetPath() + "AppComs/crypt/cryptConfig.xml";
    if (!winsys::FileExists(configPath_))
        svcbase::LogMessage("[TCAManager.Create][" + configPath_ + "]文件不存在，请检查。");
    try {
        GetCertType();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TCAManager.Create]") + e.what());
    }
}

TCAManager::~TCAManager() { FreeCADLL(); }

std::string TCAManager::GetCertType() {
    std::string type = globalvars::GetPlatformManager()->GetCertType();
    if (type != certType_) {
        certType_ = type;
        InitCADLL();
    }
    return certType_;
}

std::string TCAManager::GetEncryptType() {
    std::string type = GetCertType();
    if (type == "0006" || type == "0011" || type == "0012" || type == "0016" || type == "0017") return "0004";
    if (type == "0018") return globalvars::GetPlatformManager()->GetPlatformParam("SFCAYH") == "0" ? "0004" : "0018";
    return type;
}

std::string TCAManager::ResolveCryptLibrary(const std::string& certType, std::string& why) {
    why.clear();
    pugi::xml_document doc;
    if (!doc.load_file(winsys::ToNativePath(configPath_).c_str())) {
        why = "[TCAManager.InitCADLL]证书配置文件不存在或不合法：" + configPath_;
        return {};
    }
    std::string relative;
    bool found = false;
    for (pugi::xml_node c : doc.document_element().children("CRYPT")) {
        if (c.child_value("NAME") != certType) continue;
        relative = winsys::Trim(c.child_value("LIBPATH"));
        found = true;
        break;
    }
    if (!found) {
        why = "[TCAManager.InitCADLL]设置的证书类型[" + certType + "]在证书配置文件中找不到。";
        return {};
    }
    const std::string app = globalvars::GetPlatformManager()->GetAppPath();
    std::string path = winsys::ToNativePath(winsys::JoinPath(app, relative));
    // A library is taken only from inside the application folder: an
    // absolute path or "..", or a link out of the folder, is refused.
    if (relative.empty() || relative[0] == '/' || relative[0] == '\\' ||
        (relative.size() > 1 && relative[1] == ':') || !winsys::IsPathInside(app, path)) {
        why = "[TCAManager.InitCADLL]加密DLL不在程序目录内[" + relative + "]。";
        return {};
    }
    if (!winsys::FileExists(path)) {
        why = "[TCAManager.InitCADLL]加密DLL不存在[" + path + "]。";
        return {};
    }
    return path;
}

void TCAManager::InitCADLL() {
    try {
        FreeCADLL();
        if (!winsys::FileExists(configPath_)) return;
        std::string why;
        std::string path = ResolveCryptLibrary(certType_, why);
        if (path.empty()) {
            svcbase::LogMessage(why);
            return;
        }
        std::string error;
        library_ = winsys::LoadModule(path, &error);
        if (!library_) {
            svcbase::LogMessage("[TCAManager.InitCADLL]" + error);
            return;
        }
        selectRevenueFile_ = winsys::GetExportAs<SelectRevenueFileFn>(library_, "SelectRevenueFile");
        saveSBFileToMedia_ = winsys::GetExportAs<SaveSBFileToMediaFn>(library_, "SaveSBFileToMedia");
        getFKFileFromMedia_ = winsys::GetExportAs<GetFKFileFromMediaFn>(library_, "GetFKFileFromMedia");
        loaded_ = true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TCAManager.InitCADLL]") + e.what());
    }
}

void TCAManager::FreeCADLL() {
    loaded_ = false;
    selectRevenueFile_ = nullptr;
    saveSBFileToMedia_ = nullptr;
    getFKFileFromMedia_ = nullptr;
    if (library_) {
        winsys::FreeModule(library_);
        library_ = nullptr;
    }
}

bool TCAManager::Encrypt(const std::string& source, const std::string& target, std::string& message) {
    svcbase::MethodTrace trace("TCAManager.Encrypt");
    try {
        message.clear();
        std::string type = winsys::Trim(GetCertType());
        if (type.empty()) {
            message = "加密类型没有设置！";
            svcbase::LogMessage(message);
            return false;
        }
        std::string why;
        if (globalvars::GetPlatformManager()->EncryptFile(configPath_, type, source, target, why)) return true;
        if (why == "NoErrorMsg") {
            message.clear();
            return false;
        }
        message = why.empty() ? std::string("系统异常，加密失败！") : why;
        svcbase::LogMessage(message);
        return false;
    } catch (const std::exception& e) {
        message = std::string("[TCAManager.Encrypt]") + e.what();
        svcbase::LogMessage(message);
        return false;
    }
}

bool TCAManager::Dncrypt(const std::string& type, const std::string& source, std::string& message,
                         const std::string& target) {
    svcbase::MethodTrace trace("TCAManager.Dncrypt");
    try {
        message.clear();
        std::string t = winsys::Trim(type);
        if (t.empty()) {
            message = "局端返回的解密类型没有设置！";
            return false;
        }
        int64_t n = 0;
        if (!winsys::TryStrToInt64(t, n)) throw std::invalid_argument("'" + t + "' is not a valid integer value");
        bool ok;
        if (n < 5) {
            ok = globalvars::GetBaseFuncs()->DecryptDataFile(source, target, 0, DataFileKey());
        } else {
            std::string why;
            ok = globalvars::GetPlatformManager()->DecryptFile(configPath_, t, source, target, why);
        }
        if (!ok) message = "系统异常，解密失败！";
        return ok;
    } catch (const std::exception& e) {
        message = std::string("[TCAManager.Dncrypt]") + e.what();
        svcbase::LogMessage(message);
        return false;
    }
}

bool TCAManager::SelectRevenueFile(std::string& path, std::string& shown, std::string& third) {
    svcbase::MethodTrace trace("TCAManager.SelectRevenueFile");
    try {
        GetCertType();
        if (!selectRevenueFile_) {
            // Without the certificate type's own chooser the clerk picks the
            // import file in an open dialog; it is also the text shown.
            auto ui = globalvars::GetUIService();
            std::string chosen;
            if (!ui || !ui->OpenFileDialog("选择配置表信息导入文件", "ZIP文件|*.zip", chosen) || chosen.empty())
                return false;
            path = chosen;
            shown = path;
            return true;
        }
        std::vector<char> a(255), b(255), c(1024);
        CAToBuffer(a, winsys::Utf8ToGbk(path));
        CAToBuffer(b, winsys::Utf8ToGbk(shown));
        CAToBuffer(c, winsys::Utf8ToGbk(third));
        bool chosen = selectRevenueFile_(a.data(), b.data(), c.data()) != 0;
        path = CAFromBuffer(a);
        shown = CAFromBuffer(b);
        third = CAFromBuffer(c);
        return chosen;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TCAManager.SelectRevenueFile]") + e.what());
        return false;
    }
}

int TCAManager::GetFKFileFromMedia(std::string& path, std::string& second) {
    svcbase::MethodTrace trace("TCAManager.GetFKFileFromMedia");
    try {
        GetCertType();
        if (!getFKFileFromMedia_) {
            // Without the certificate type's own chooser the clerk picks the
            // file from the medium in an open dialog.
            auto ui = globalvars::GetUIService();
            std::string chosen;
            if (!ui || !ui->OpenFileDialog("打开", "压缩文件(*.ZIP)|*.ZIP", chosen) || chosen.empty()) return -1;
            path = chosen;
            return 0;
        }
        std::vector<char> a(255), b(1024);
        CAToBuffer(a, winsys::Utf8ToGbk(path));
        CAToBuffer(b, winsys::Utf8ToGbk(second));
        int r = getFKFileFromMedia_(a.data(), b.data());
        path = CAFromBuffer(a);
        second = CAFromBuffer(b);
        return r == 0 ? 0 : -1;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TCAManager.GetFKFileFromMedia]") + e.what());
        return -1;
    }
}

int TCAManager::SaveSBFileToMedia(svc::IStringList* files, std::string& message) {
    svcbase::MethodTrace trace("TCAManager.SaveSBFileToMedia");
    try {
        message.clear();
        GetCertType();
        if (saveSBFileToMedia_) {
            std::string list;
            for (int i = 0; files && i < files->Count(); ++i) list += files->Get(i) + "\r\n";
            std::vector<char> m(1024);
            int r = saveSBFileToMedia_(winsys::Utf8ToGbk(list).c_str(), m.data());
            message = CAFromBuffer(m);
            return r;
        }
        CAMediaHooks hooks;
        {
            std::lock_guard l(gCAMediaMutex);
            hooks = CAMedia();
        }
        // Without stand-ins the clerk picks the folder in the user interface's
        // folder dialog, and the file manager shows the folder of the last file.
        if (!hooks.chooseFolder)
            hooks.chooseFolder = [](std::string& chosen) {
                auto ui = globalvars::GetUIService();
                return ui && ui->SelectFolderDialog("选择目录", chosen) && !chosen.empty();
            };
        if (!hooks.showFile)
            hooks.showFile = [](const std::string& file) {
                std::string error;
                if (winsys::ShellExecute("", winsys::ExtractFileDir(file), "", "", &error) < 0)
                    svcbase::LogMessage("[TCAManager.SaveSBFileToMedia]" + error);
            };
        std::string folder;
        if (!hooks.chooseFolder(folder)) return -1;
        std::string last;
        for (int i = 0; files && i < files->Count(); ++i) {
            std::string source = winsys::ToNativePath(files->Get(i));
            std::string target = winsys::JoinPath(folder, winsys::ExtractFileName(source));
            std::error_code ec;
            std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, ec);
            if (ec) throw std::runtime_error("复制申报文件失败：" + source);
            message += "\r\n" + target;
            last = target;
        }
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL("SELECT * FROM SBCXRZB WHERE SDYF = ? AND KJYWRID = ?",
                        {globalvars::GetSBInfo()->GetSDYF(), int64_t(globalvars::GetKjywrInfo()->GetKJYWRID())})) {
            message = "TCAManager.SaveSBFileToMedia查询数据库错误。" + message;
            return -1;
        }
        if (q->Eof()) {
            message = "介质申报文件导出成功，请尽快带至税局大厅完成申报。" + message;
        } else {
            message = "介质申报文件导出成功。请使用最新介质包进行申报，否则会造成申报数据不一致！" + message;
            if (hooks.showFile && !last.empty()) hooks.showFile(last);
        }
        return 0;
    } catch (const std::exception& e) {
        message = std::string("[TCAManager.SaveSBFileToMedia]") + e.what();
        svcbase::LogMessage(message);
        return -1;
    }
}

int TCAManager::CheckPasswordRule(const std::string& password, std::string& message) {
    message.clear();
    const char* rule = "密码8-20位，由字母、数字和符号中的至少两种组成。";
    std::string bytes = winsys::Utf8ToGbk(password);
    if (bytes.size() < 8 || bytes.size() > 20) {
        message = rule;
        return -1;
    }
    bool digit = false, letter = false, symbol = false;
    for (unsigned char c : bytes) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            letter = true;
        else
            symbol = true;
    }
    if (int(digit) + int(letter) + int(symbol) < 2) {
        message = rule;
        return -1;
    }
    return 0;
}

std::string TCAManager::PasswordDigest(const std::string& password) {
    std::string bytes = winsys::Utf8ToGbk(password);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_md5(), nullptr);
    std::string hex;
    char buf[3];
    for (unsigned int i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", md[i]);
        hex += buf;
    }
    return hex;
}

void RegisterCAManagerPart() {
    RegisterHubPart(part::kCAManager,
                    [] { return svc::Ref<svc::IInterface>(static_cast<svc::ICAManager*>(new TCAManager())); });
}

namespace {
// The hub makes its CA manager from this maker.
struct RegisterCAManagerAtStart {
    RegisterCAManagerAtStart() { RegisterCAManagerPart(); }
} gRegisterCAManagerAtStart;
}  // namespace

}  // namespace globevault
