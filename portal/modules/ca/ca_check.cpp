// The CA common check over the task library (XJCACHECK), the local list of
// tax offices and the CA control. PINs never reach a log.
#include "portal/modules/ca/ca_check.h"

#include <sys/stat.h>

#include <exception>
#include <pugixml.hpp>
#include <sstream>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"
#include "portal/modules/infra/base64.h"
#include "portal/modules/ca/soft_ca_device.h"
#include "portal/modules/ca/task_dll.h"

namespace keelhub {
namespace {

constexpr const char* kFactoryPin = "51736042";
constexpr const char* kDriverMissing = "驱动识别错误，请先安装证书驱动。";
constexpr const char* kCancelled = "用户操作已取消。";
constexpr const char* kPinWrongPhrase = "打开加密设备时验证用户口令";
constexpr const char* kPinWrongText = "密码错误，请输入正确的密码";
constexpr const char* kHolderName = "_CACommonCheck";

TCaUserInterface& CaUi() {
    static TCaUserInterface ui;
    return ui;
}

CaTaxOfficeLookup& TaxOfficeLookup() {
    static CaTaxOfficeLookup lookup;
    return lookup;
}

void CaDebug(const std::string& text) { basalt::WriteDebugLog(text); }

// Replaces the phrase wherever it occurs, ignoring ASCII case.
std::string ReplaceNoCase(const std::string& text, const std::string& what, const std::string& with) {
    std::string up = winsys::AsciiUpper(text), w = winsys::AsciiUpper(what), out;
    size_t pos = 0;
    for (size_t at; (at = up.find(w, pos)) != std::string::npos; pos = at + w.size())
        out += text.substr(pos, at - pos) + with;
    return out + text.substr(pos);
}

bool SameNumber(const std::string& a, const std::string& b) {
    return !a.empty() && !b.empty() && winsys::AsciiUpper(a) == winsys::AsciiUpper(b);
}

// An old-style 15-character number lies inside the unified 18-character one
// of the same company, so a certificate issued under it still counts; a
// shorter piece of the number is no taxpayer's number.
constexpr size_t kOldStyleNumberLength = 15;

bool CertNumberMatches(const std::string& n, const std::string& nsrsbh, const TNsrCACheckInfo& st) {
    if (SameNumber(n, nsrsbh) || SameNumber(n, st.OldNsrsbh) || SameNumber(n, st.NewNsrsbh)) return true;
    return n.size() >= kOldStyleNumberLength &&
           winsys::AsciiUpper(nsrsbh).find(winsys::AsciiUpper(n)) != std::string::npos;
}

std::string DefaultTaxOffice(const std::string& nsrsbh) {
    portal::TDataVO* vo = basalt::GetCompanyInfoVO();
    if (!vo || !SameNumber(vo->getStringParameter("QYSBH", ""), nsrsbh)) return {};
    return vo->getStringParameter("SWJGDM", "");
}

// The stored object that keeps the process's one check alive.
class TCACheckHolder : public portal::TObject {
public:
    svc::Ref<portal::ICACommonCheck> check;
};

// Product code and version of the sub-application that owns this module.
void OwnerProduct(std::string& productCode, std::string& version) {
    const basalt::SubAppModuleInfo* m =
        basalt::GetSubAppMoudleByPath(winsys::ModuleFileName(reinterpret_cast<const void*>(&OwnerProduct)));
    if (!m) return;
    if (basalt::SubAppInfo* info = basalt::GetpSubAppInfo(m->appCode)) {
        productCode = info->productCode;
        version = info->version;
    }
}

}  // namespace

void SetCaUserInterface(TCaUserInterface ui) { CaUi() = std::move(ui); }
bool HasCaUserInterface() { return static_cast<bool>(CaUi().showNotice); }
void SetCaTaxOfficeLookup(CaTaxOfficeLookup lookup) { TaxOfficeLookup() = std::move(lookup); }

TCACheck_XJ::TCACheck_XJ() {
    basalt::SubAppInfo* frame = basalt::GetMainFrameInfo();
    std::string code = frame ? frame->appCode : std::string();
    enabled_ = basalt::GetSubAppSysConfigParam(code, "CAValidate", "Enabled", "0") == "1";
}

int32_t TCACheck_XJ::QueryInterface(std::string_view iid, void** out) {
    return portal::QueryIntfOf<portal::ICACommonCheck>(this, iid, out);
}

TNsrCACheckInfo& TCACheck_XJ::State(const std::string& nsrsbh) {
    std::string key = winsys::AsciiUpper(nsrsbh);
    auto it = states_.find(key);
    if (it == states_.end()) {
        it = states_.emplace(key, TNsrCACheckInfo{}).first;
        it->second.Nsrsbh = nsrsbh;
    }
    return it->second;
}

const TNsrCACheckInfo* TCACheck_XJ::StateOf(const std::string& nsrsbh) const {
    auto it = states_.find(winsys::AsciiUpper(nsrsbh));
    return it == states_.end() ? nullptr : &it->second;
}

bool TCACheck_XJ::IsControlRegistered() { return ca::TCryptCtl::IsRegistered(); }

int TCACheck_XJ::CheckDZ_ZJCa(const std::string& nsrsbh, const std::string& pin, bool reset, std::string& message) {
    int result = -1;
    message.clear();
    CaDebug("begin  CheckDZ_ZJCa Nsrsbh:[" + nsrsbh + "]");
    auto finish = [&](int r) {
        CaDebug("End  CheckDZ_ZJCa  Msg:[" + message + "]");
        return r;
    };
    if (!IsControlRegistered()) {
        message = kDriverMissing;
        return finish(-2);
    }
    CaDebug("  CheckDZ_ZJCa  1");
    ca::TCryptCtl ctl;
    try {
        CaDebug("  CheckDZ_ZJCa  2");
        int ret = ctl.OpenDevice("", "", 1, pin);
        CaDebug("  CheckDZ_ZJCa  OpenDevice Ret:[" + std::to_string(ret) + "]");
        if (ctl.ErrCode() != 0) {
            message = ctl.ErrMsg();
            if (ctl.ErrCode() == ca::TCryptCtl::kErrNoDevice) result = -2;
            basalt::Info("0", "OpenDevice error:[" + std::to_string(ctl.ErrCode()) + "]" + message);
            if (message.find(kPinWrongPhrase) != std::string::npos)
                message = ReplaceNoCase(message, kPinWrongPhrase, kPinWrongText);
            ctl.CloseDevice();
            return finish(result);
        }
        CaDebug("  CheckDZ_ZJCa  3");
        if (ctl.ReadCert(2, 4194304), ctl.ErrCode() != 0) {
            message = ctl.ErrMsg();
            basalt::Info("0", "ReadCert error:[" + std::to_string(ctl.ErrCode()) + "]" + message);
            ctl.CloseDevice();
            return finish(result);
        }
        std::string cert = ctl.strResult();
        CaDebug("  CheckDZ_ZJCa  4");
        if (ctl.GetCertInfo(cert, 71), ctl.ErrCode() != 0) {
            message = ctl.ErrMsg();
            basalt::Info("0", "GetCertInfo error:[" + std::to_string(ctl.ErrCode()) + "]" + message);
            ctl.CloseDevice();
            return finish(result);
        }
        CaDebug("  CheckDZ_ZJCa  5");
        std::string n = ctl.strResult();
        TNsrCACheckInfo& st = State(nsrsbh);
        // The device must hold this taxpayer's certificate: the same number,
        // its old-style number, or the previous or new number the server named.
        if (!CertNumberMatches(n, nsrsbh, st)) {
            message = "当前USBKEY纳税人识别号[" + n + "]与当前登录的纳税人识别号不符，请检查。";
            ctl.CloseDevice();
            return finish(-1);
        }
        CaDebug("  CheckDZ_ZJCa  6");
        if (reset && !st.DefaultPinChanged && pin == kFactoryPin) {
            try {
                CaDebug("  CheckDZ_ZJCa  7");
                ctl.ChangePinEx();
                CaDebug("  CheckDZ_ZJCa  8");
                st.DefaultPinChanged = true;
                if (ctl.ErrCode() == 0) {
                    message = "修改密码成功！";
                    ctl.CloseDevice();
                    return finish(-1);
                }
                message = ctl.ErrMsg();
                if (message.find("放弃操作") != std::string::npos) {
                    CaDebug("  CheckDZ_ZJCa  9");
                } else {
                    basalt::Info("0", "ChangePinEx error:[" + std::to_string(ctl.ErrCode()) + "]" + message);
                    message = ReplaceNoCase(message, "修改口令", kPinWrongText);
                    ctl.CloseDevice();
                    return finish(-1);
                }
            } catch (const std::exception&) {
                message = "修改密码失败！";
                ctl.CloseDevice();
                return finish(-1);
            }
        }
        CaDebug("  CheckDZ_ZJCa  10");
        message.clear();
        ctl.CloseDevice();
        return finish(0);
    } catch (const std::exception& e) {
        message = "总局CA调用失败。如需帮助，请点击申报软件右上角的\"在线客服\"进行在线咨询。";
        basalt::Info("0", std::string("总局CA调用失败 原因：") + e.what());
        ctl.CloseDevice();
        return finish(result);
    }
}

bool TCACheck_XJ::SignData(const std::string& nsrsbh, const std::string& pin, std::string& data,
                           std::string& signature, std::string& certificate, std::string& message) {
    CaDebug("begin  SignData nsrsbh:[" + nsrsbh + "]");
    bool ok = false;
    message.clear();
    if (!IsControlRegistered()) {
        // The control cannot be made without its driver.
        basalt::Info("0", "CreateOleObject [Cryp_Ctl.CryptCtl],Exception :[驱动未安装]");
        message = kDriverMissing;
    } else {
        ca::TCryptCtl ctl;
        CaDebug("  SignData 0 ");
        // The control reports its failures as codes; anything it throws past
        // them still ends as a message for the user and a closed device.
        try {
            CaDebug("  SignData 1 ");
            if (ctl.OpenDevice("", "", 1, pin), ctl.ErrCode() != 0) {
                message = ctl.ErrMsg();
                basalt::Info("0", "OpenDevice error:[" + std::to_string(ctl.ErrCode()) + "]" + message);
                if (message.find(kPinWrongPhrase) != std::string::npos)
                    message = ReplaceNoCase(message, kPinWrongPhrase, kPinWrongText);
            } else if (CaDebug("  SignData 2 "), ctl.ReadCert(2, 4194304), ctl.ErrCode() != 0) {
                message = "ReadCert error:[" + std::to_string(ctl.ErrCode()) + "]" + ctl.ErrMsg();
                basalt::Info("0", message);
            } else {
                CaDebug("  SignData 3 ");
                certificate = ctl.strResult();
                CaDebug("  SignData 3.1 ");
                // What is signed, and what the caller sends on, is the data's
                // Base64 text.
                data = portal::Base64EncodeStr(data);
                CaDebug("  SignData 4 ");
                ctl.GetCertInfo(certificate, 71);
                TNsrCACheckInfo& st = State(nsrsbh);
                std::string n = ctl.ErrCode() == 0 ? ctl.strResult() : std::string();
                if (!CertNumberMatches(n, nsrsbh, st)) {
                    message = "当前USBKEY纳税人识别号[" + n + "]与当前登录的纳税人识别号不符，请检查。";
                } else if (ctl.signData(data, static_cast<int>(data.size()), "SHA1withRSA", "", 0),
                           CaDebug("  SignData 5 "), ctl.ErrCode() != 0) {
                    std::string why = "Sign error:[" + std::to_string(ctl.ErrCode()) + "]" + ctl.ErrMsg();
                    message = "证书签名失败。" + why;
                    basalt::Info("0", why);
                } else {
                    CaDebug("  SignData 6 ");
                    signature = portal::Base64EncodeStr(ctl.strResult());
                    ok = true;
                    CaDebug("  SignData 7 ");
                }
            }
        } catch (const std::exception& e) {
            message = "增值税发票系统升级版证书调用失败。";
            basalt::Info("0", std::string("增值税发票系统升级版证书调用失败原因：") + e.what());
        }
        ctl.CloseDevice();
    }
    CaDebug("End  SignData nsrsbh:[" + nsrsbh + "] Err:[" + message + "]");
    return ok;
}

bool TCACheck_XJ::IsInLocalCAList(const std::string& nsrsbh) {
    std::string file = winsys::ToNativePath(basalt::GetAppPath() + "CA_SWJGDM.dat");
    if (!winsys::FileExists(file)) {
        CaDebug("未找到本地的CA校验名单文件[" + file + "]！");
        return false;
    }
    try {
        CaTaxOfficeLookup lookup = TaxOfficeLookup() ? TaxOfficeLookup() : CaTaxOfficeLookup(DefaultTaxOffice);
        std::string code = lookup(nsrsbh);
        if (code.empty()) return false;
        CaDebug("获取到当前税号[" + nsrsbh + "]对应的所属税务机关代码为：[" + code + "]");
        std::string bytes;
        winsys::ReadFileBytes(file, bytes);
        std::istringstream in(bytes);
        for (std::string line; std::getline(in, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            if (SameNumber(line, code)) {
                CaDebug("当前税号[" + nsrsbh + "]对应的所属税务机关代码为：[" + code +
                        "]，在CA校验名单中，在线校验是否进行CA验证请求将取消！");
                return true;
            }
        }
    } catch (const std::exception& e) {
        CaDebug(std::string("校验税号是否在本地CA名单内方法出现异常，错误信息[") + e.what() + "]");
    }
    return false;
}

bool TCACheck_XJ::IsValidateCAFromServer(const std::string& nsrsbh, std::string& oldNsrsbh, std::string& newNsrsbh) {
    serverError_.clear();
    if (IsInLocalCAList(nsrsbh)) return true;
    oldNsrsbh.clear();
    newNsrsbh.clear();
    bool result = true;  // a server that cannot be asked leaves CA required
    std::string tempDir = winsys::ToNativePath(basalt::GetAppPath() + "temp");
    std::string reqFile = winsys::JoinPath(tempDir, "TY19EQUEST.xml");
    pugi::xml_document req;
    req.append_child("REQUEST").append_child("DJXH").text().set(nsrsbh.c_str());
    std::ostringstream reqText;
    req.save(reqText, "", pugi::format_raw, pugi::encoding_utf8);
    winsys::ForceDirectories(tempDir);
    if (!winsys::WriteFileAtomic(reqFile, reqText.str())) {
        serverError_ = "无法写入CA校验请求文件。";
    } else {
        ::chmod(reqFile.c_str(), 0600);
        std::string envelope = TBaseTaskDll::BuildFilePackageXml(reqFile, "", "");
        TJ3Task& task = GetJ3Task();
        std::string product, version;
        OwnerProduct(product, version);
        task.CustomerPassword.clear();
        task.AppAuthType = "1";
        if (!product.empty()) task.ClientNo = product;
        if (!version.empty()) task.ClientVersion = version;
        task.Nsrsbh = nsrsbh;
        task.DJXH = nsrsbh;
        task.ApplicationId = "CorvaneClient";
        std::string reply, params;
        int code = task.DataTransmit(winsys::ToNativePath(basalt::GetAppPath() + "AppComs/Task/ComponentCfg.xml"),
                                     "XJCACHECK", nsrsbh, envelope, 0, 0, reply, params);
        if (code == 1000) code = 0;
        ::unlink(reqFile.c_str());
        if (code != 0) {
            serverError_ = portal::GetParamListValue(params, "ResultMsgStr");
            if (serverError_.empty()) serverError_ = "CA校验请求失败[" + std::to_string(code) + "]";
        } else if (reply.empty()) {
            serverError_ = "校验失败，数据未返回";
        } else {
            pugi::xml_document env, ans;
            std::string path, bytes;
            if (env.load_string(reply.c_str()))
                path = env.document_element().first_child().child("Files").first_child().text().get();
            if (path.empty() || !winsys::ReadFileBytes(winsys::ToNativePath(path), bytes) ||
                !ans.load_buffer(bytes.data(), bytes.size())) {
                serverError_ = "解析服务端返回文件失败";
            } else {
                pugi::xml_node root = ans.document_element();
                result = std::string(root.child("TYBZ").text().get()) == "N";
                if (root.child("oldNsrsbh")) oldNsrsbh = root.child("oldNsrsbh").text().get();
                if (root.child("newNsrsbh")) newNsrsbh = root.child("newNsrsbh").text().get();
            }
        }
    }
    if (!serverError_.empty()) basalt::Info("0", "IsValidateCAFromServer nsr:[" + nsrsbh + "] " + serverError_);
    CaDebug("IsValidateCAFromServer nsr:[" + nsrsbh + "],Result:[" + (result ? "True" : "False") + "], oldNsr:[" +
            oldNsrsbh + "],newNsr:[" + newNsrsbh + "]");
    return result;
}

bool TCACheck_XJ::CheckNsrCAState(const std::string& nsrsbh) {
    if (!enabled_) return false;
    current_ = &State(nsrsbh);
    if (!current_->ServerAsked) {
        if (CaUi().splashStatus) CaUi().splashStatus("检查纳税人CA状态");
        bool r = IsValidateCAFromServer(nsrsbh, current_->OldNsrsbh, current_->NewNsrsbh);
        current_->CARequired = r;
        current_->UseCA = r;
        current_->ServerAsked = true;
        if (CaUi().closeSplash) CaUi().closeSplash();
    }
    return forcedNotice_ ? current_->CARequired : current_->UseCA;
}

bool TCACheck_XJ::PromptPin(const std::string& title, const std::string& nsrsbh, std::string& pin) {
    if (!CaUi().promptPin) return false;
    return CaUi().promptPin(title, "CA将对您的操作提供安全保护。请输入税号[" + nsrsbh + "]对应的CA证书密码", pin);
}

int TCACheck_XJ::CAValidateLogin(const std::string& nsrsbh, std::string& p) {
    CaDebug("begin  CAValidateLogin Nsrsbh:[" + nsrsbh + "],aFuncParams:[" + p + "]");
    int result = -1;
    forcedNotice_ = portal::GetParamListValue(p, "NeedCANoticeForce") == "1";
    const bool reset = portal::GetParamListValue(p, "ResetPwd") != "0";
    const bool askPin = portal::GetParamListValue(p, "NeedInputPWD") != "0";
    [&] {
        if (!enabled_) {
            result = 0;
            return;
        }
        CaDebug("fCheckCA  1");
        if (!CheckNsrCAState(nsrsbh)) {
            result = 0;
            return;
        }
        TNsrCACheckInfo& st = *current_;
        CaDebug("fCheckCA  2");
        if (!st.NoticeAnswered || forcedNotice_) {
            int answer = CaUi().showNotice ? CaUi().showNotice() : kCaNoticeCancel;
            if (answer == kCaNoticeUseCA) {
                st.UseCA = true;
                st.NoticeAnswered = true;
            } else if (answer == kCaNoticeOrdinary) {
                st.UseCA = false;
                st.NoticeAnswered = true;
                result = 0;
                return;
            } else {
                st.NoticeAnswered = false;
                p = portal::SetParamListValue(p, "ResultMsgStr", kCancelled);
                return;
            }
        }
        CaDebug("fCheckCA  3");
        if (!st.UseCA) return;
        CaDebug("fCheckCA  4");
        std::string pin;
        if (!st.Pin.empty() && !askPin) {
            pin = st.Pin;
        } else if (!PromptPin("CA登录验证", nsrsbh, pin)) {
            p = portal::SetParamListValue(p, "ResultMsgStr", kCancelled);
            return;
        }
        CaDebug("fCheckCA  5 before CheckDZ_ZJCa ");
        result = 1;
        try {
            std::string message;
            int r = CheckDZ_ZJCa(nsrsbh, pin, reset, message);
            if (r == 0) {
                result = 0;
                CaDebug("fCheckCA  6 CheckDZ_ZJCa OK ");
                st.Pin = pin;
            } else {
                st.Pin.clear();
                p = portal::SetParamListValue(p, "ResultMsgStr", message);
                CaDebug("fCheckCA  CheckDZ_ZJCa Err Msg:[" + message + "] ");
                if (r == -2 && forcedNotice_) {
                    result = -1;
                    p = portal::SetParamListValue(p, "ResultMsgStr", "");
                    if (CaUi().showDriverHelp) CaUi().showDriverHelp();
                }
            }
        } catch (const std::exception& e) {
            p = portal::SetParamListValue(p, "ResultMsgStr", "系统异常，未通过验证");
            basalt::Info("0", std::string("fCheckCA  CheckDZ_ZJCa Exception :[") + e.what() + "] ");
        }
    }();
    forcedNotice_ = false;
    CaDebug("End  CAValidateLogin Nsrsbh:[" + nsrsbh + "],aFuncParams:[" + p + "]");
    return result;
}

int TCACheck_XJ::CASignData(const std::string& nsrsbh, std::string& data, std::string& signature,
                            std::string& certificate, std::string& p) {
    CaDebug("begin CASignData nsrsbh:[" + nsrsbh + "] ");
    int result = -1;
    p = portal::SetParamListValue(p, "isSignData", "0");
    [&] {
        CaDebug("CASignData  1");
        if (!enabled_ || !CheckNsrCAState(nsrsbh)) {
            result = 0;
            return;
        }
        CaDebug("CASignData  2");
        TNsrCACheckInfo& st = *current_;
        if (!st.UseCA) return;
        std::string pin = st.Pin;
        CaDebug(std::string("CASignData  3  pinCode isEmpty [") + (pin.empty() ? "True" : "False") + "]");
        if (pin.empty() && !PromptPin("CA签名", nsrsbh, pin)) {
            p = portal::SetParamListValue(p, "ResultMsgStr", kCancelled);
            return;
        }
        CaDebug("CASignData  4  before SignData nsrbh:[" + nsrsbh + "]");
        try {
            std::string message;
            if (SignData(nsrsbh, pin, data, signature, certificate, message)) {
                result = 0;
                p = portal::SetParamListValue(p, "isSignData", "1");
                st.Pin = pin;
            } else {
                st.Pin.clear();
                p = portal::SetParamListValue(p, "ResultMsgStr", message);
            }
            CaDebug("CASignData  5  after SignData nsrbh:[" + nsrsbh + "] Result:[" + std::to_string(result) + "]");
        } catch (const std::exception& e) {
            p = portal::SetParamListValue(p, "ResultMsgStr", "[4]系统异常，CA签名失败");
            CaDebug("SignData Error..nsrbh:[" + nsrsbh + "],err:[" + e.what() + "] ");
        }
    }();
    CaDebug("End CASignData nsrsbh:[" + nsrsbh + "] ");
    return result;
}

bool GetCACommonCheck(portal::ICACommonCheck** out) {
    if (!out) return false;
    *out = nullptr;
    portal::TDataVO* vo = basalt::GetMainFrameDataVO();
    if (!vo) return false;
    auto* holder = vo->getObjectAs<TCACheckHolder>(kHolderName);
    if (!holder) {
        holder = new TCACheckHolder;
        holder->check = svc::Ref<portal::ICACommonCheck>(new TCACheck_XJ);
        vo->setObjectParameter(kHolderName, holder);
    }
    *out = holder->check.get();
    (*out)->AddRef();
    return true;
}

void FreeCACommonCheck() {
    portal::TDataVO* vo = basalt::GetMainFrameDataVO();
    if (!vo) return;
    auto* holder = vo->getObjectAs<TCACheckHolder>(kHolderName);
    vo->delParameter(kHolderName);
    delete holder;
}

}  // namespace keelhub
