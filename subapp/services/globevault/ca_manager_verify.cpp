// The CA manager's checks with the tax authority: the declaration password
// (6028 on the acceptance server, J039, J030 whether one is set, J031 its
// change) and the online-user check (6071 with its enciphered request file
// and the answer file jyjg.xml). Passwords travel as the peer expects them
// and are never written to a log; request files are private and removed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "contracts/services/base_funcs.h"
#include "contracts/services/global_vars.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/net_manager.h"
#include "contracts/services/sub_app_info.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/globevault/ca_manager.h"
#include "subapp/services/globevault/file_keys.h"
#include "subapp/services/globevault/net_package.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"

namespace globevault {
namespace {

constexpr const char* kCAVerifyNamespace = "http://www.chinatax.gov.cn/dataspec/";

std::string CAVerifyMember(const nlohmann::json& j, const char* name) {
    if (!j.is_object() || !j.contains(name) || j[name].is_null()) return {};
    return j[name].is_string() ? j[name].get<std::string>() : j[name].dump();
}

bool CAVerifyServerFailure(int r) { return r == -1 || r == 8001 || r == 9001 || r == 9002 || r == 9999; }

std::string CAVerifyAgentDJXH() {
    auto agent = globalvars::GetKjywrInfo();
    if (!agent) throw std::runtime_error("没有当前扣缴义务人。");
    return agent->GetDJXH();
}

// Writes a new private file (0600), replacing an older one of that name.
void CAVerifyWritePrivate(const std::string& path, const std::string& bytes) {
    ::unlink(path.c_str());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("创建请求报文失败：" + path);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("写入请求报文失败：" + path);
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

// Removes the files it holds when it goes, whatever path the caller takes.
class CAVerifyFiles {
public:
    ~CAVerifyFiles() {
        for (const auto& f : files_) {
            std::error_code ec;
            std::filesystem::remove(f, ec);
        }
    }
    std::string Add(const std::string& path) {
        files_.push_back(path);
        return path;
    }

private:
    std::vector<std::string> files_;
};

// A JSON service exchange: 0 with the answer, else the service's error text.
int CAVerifyPostJson(const char* service, const nlohmann::json& request, std::string& answer, std::string& error) {
    auto net = globalvars::GetNetManagerJson();
    if (!net) throw std::runtime_error("创建JSON网络管理接口失败！");
    auto info = net->NewNetInfo(service);
    int r = -1;
    if (info) {
        info->SetRequestText(request.dump());
        r = net->HttpPost(info.get());
        answer = info->GetResponseText();
    }
    if (r != 0) error = net->GetLastError()->GetErrorMsg();
    return r;
}

}  // namespace

int TCAManager::VerifySbmm(const std::string& password, std::string& message) {
    svcbase::MethodTrace trace("TfrmSbmm.VerifySbmm");
    try {
        message.clear();
        auto net = globalvars::GetGlobalVars()->GetNetManagerEx();
        if (!net) throw std::runtime_error("创建网络管理接口失败！");
        auto info = net->NewNetInfo("6028");
        if (!info) {
            message = net->GetLastError()->GetErrorMsg();
            return -1;
        }
        info->GetHead()->SetSBMM(PasswordDigest(password));
        int r = net->HttpPost(info.get());
        if (r == 1 || r == 2 || CAVerifyServerFailure(r)) {
            message = net->GetLastError()->GetErrorMsg();
            return r == 1 ? 2 : r == 2 ? 3 : -1;
        }
        needVerify_ = false;
        return 0;
    } catch (const std::exception& e) {
        message = std::string("[TfrmSbmm.VerifySbmm]") + e.what();
        svcbase::LogMessage(message);
        return -1;
    }
}

int TCAManager::Verify_JSWT(const std::string& password, std::string& message) {
    svcbase::MethodTrace trace("TCAManager.Verify_JSWT");
    try {
        message.clear();
        nlohmann::ordered_json j;
        j["djxh"] = CAVerifyAgentDJXH();
        j["password"] = PasswordDigest(password);
        std::string answer;
        if (CAVerifyPostJson("J039", j, answer, message) != 0) return -1;
        nlohmann::json a = nlohmann::json::parse(answer, nullptr, false);
        if (a.is_discarded() || !a.is_object()) {
            message = "局端反馈信息缺失。";
            return -1;
        }
        std::string type = CAVerifyMember(a, "type");
        if (type == "SUCCESS") {
            needVerify_ = false;
            return 0;
        }
        if (type == "ERROR") message = CAVerifyMember(a, "errorMessage");
        return -1;
    } catch (const std::exception& e) {
        message = std::string("[TCAManager.Verify_JSWT]") + e.what();
        svcbase::LogMessage(message);
        return -1;
    }
}

int TCAManager::CheckSFSZSBMM(bool& isSet, std::string& message, svc::IInterface*) {
    svcbase::MethodTrace trace("TCAManager.CheckSFSZSBMM");
    isSet = false;
    message.clear();
    try {
        nlohmann::ordered_json j;
        j["djxh"] = CAVerifyAgentDJXH();
        j["yblsh"] = globalvars::GetBaseFuncs()->CreateUniqueID();
        std::string answer;
        if (CAVerifyPostJson("J030", j, answer, message) != 0) return -1;
        nlohmann::json a = nlohmann::json::parse(answer, nullptr, false);
        if (a.is_discarded() || !a.is_object()) {
            svcbase::LogMessage("[TCAManager.CheckSFSZSBMM]局端返回信息不合法");
            return -1;
        }
        isSet = a.contains("data") && CAVerifyMember(a["data"], "mmzt") == "1";
        return 0;
    } catch (const std::exception& e) {
        message = std::string("[TCAManager.CheckSFSZSBMM]") + e.what();
        svcbase::LogMessage(message);
        return -1;
    }
}

int TCAManager::ChangeSBMM(const std::string& oldPassword, const std::string& newPassword, svc::IInterface*,
                           std::string& message) {
    svcbase::MethodTrace trace("TCAManager.ChangeSBMM");
    message.clear();
    try {
        nlohmann::ordered_json j;
        j["djxh"] = CAVerifyAgentDJXH();
        j["yblsh"] = globalvars::GetBaseFuncs()->CreateUniqueID();
        j["oldsbmm"] = PasswordDigest(oldPassword);
        j["newsbmm"] = PasswordDigest(newPassword);
        std::string answer;
        if (CAVerifyPostJson("J031", j, answer, message) != 0) return -1;
        nlohmann::json a = nlohmann::json::parse(answer, nullptr, false);
        if (a.is_discarded() || !a.is_object()) {
            svcbase::LogMessage("[TCAManager.ChangeSBMM]局端返回信息不合法");
            return -1;
        }
        if (CAVerifyMember(a, "errorCode") == "10043") {
            message = CAVerifyMember(a, "errorMessage");
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        message = std::string("[TCAManager.ChangeSBMM]") + e.what();
        svcbase::LogMessage(message);
        return -1;
    }
}

int TCAManager::Verify_ZJWSYH(const std::string& user, const std::string& password, std::string& message) {
    svcbase::MethodTrace trace("TCAManager.Verify_ZJWSYH");
    try {
        message.clear();
        auto funcs = globalvars::GetBaseFuncs();
        std::string temp = winsys::ToNativePath(globalvars::GetSubAppInfo()->GetTempPath());
        winsys::ForceDirectories(temp);
        // The request holds the password: every file made from it is private
        // and removed when the exchange is over.
        CAVerifyFiles files;
        const std::string xml = files.Add(winsys::JoinPath(temp, "TaxMLBw_ZJDS_JY_6071_Request_V1.0.xml"));
        try {
            CAVerifyWritePrivate(
                xml, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML xsi:type=\"yhdlxxcx11111request\" "
                                 "bbh=\"String\" xmlbh=\"String\" xmlmc=\"String\" xsi:schemaLocation=\"") +
                         kCAVerifyNamespace + " TaxMLBw_ZJDS_JY_11111_Request_V1.0.xsd\" xmlns=\"" +
                         kCAVerifyNamespace + "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n<name>" +
                         funcs->XMLText(user) + "</name><password>" + funcs->XMLText(password) +
                         "</password><mobile></mobile>\r\n</taxML>");
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TCAManager.DoGenerateRpt_ZJWSYH]") + e.what());
            message = "组织请求报文出错。";
            return -1;
        }
        const std::string base = winsys::JoinPath(
            temp, "Request_6071_" + svcbase::FormatDateTime("yyyymmddhhnnss", svcbase::Now()) + "_" +
                      funcs->CreateUniqueID().substr(0, 8));
        const std::string zip = files.Add(base + ".dat");
        std::string why;
        if (!ZipNetFiles({xml}, zip, &why)) {
            message = "系统异常，压缩报文失败。";
            return -1;
        }
        ::chmod(zip.c_str(), 0600);
        const std::string enc = files.Add(base + "_Encrpt.dat");
        if (!funcs->EncryptDataFile(zip, enc, 0, DataFileKey())) {
            message = "加密失败。";
            return -1;
        }
        ::chmod(enc.c_str(), 0600);

        auto net = globalvars::GetGlobalVars()->GetNetManagerEx();
        if (!net) throw std::runtime_error("创建网络管理接口失败！");
        auto info = net->NewNetInfo("6071");
        if (!info) {
            message = net->GetLastError()->GetErrorMsg();
            return -1;
        }
        auto list = info->GetRequestFiles();
        auto item = list->NewItem();
        item->SetFileName(winsys::ExtractFileName(enc));
        item->SetFilePath(enc);
        list->Add(item.get());
        int r = net->HttpPost(info.get());
        if (CAVerifyServerFailure(r)) {
            message = net->GetLastError()->GetErrorMsg();
            return -1;
        }
        std::string answerFile;
        auto answers = info->GetResponseFiles();
        for (int i = 0; i < answers->GetCount() && answerFile.empty(); ++i)
            if (winsys::SameText(winsys::Trim(answers->GetItem(i)->GetFileName()), "jyjg.xml"))
                answerFile = answers->GetItem(i)->GetFilePath();
        pugi::xml_document doc;
        if (answerFile.empty() || !doc.load_file(winsys::ToNativePath(answerFile).c_str())) {
            message = "局端反馈文件缺失。";
            return -1;
        }
        pugi::xml_node result = doc.document_element().child("yhdlxxcx");
        if (winsys::Trim(result.child_value("rtncode")) == "1") {
            std::string nsrsbh = winsys::Trim(result.child("yhxxlb").child("yhxx").child_value("nsrsbh"));
            message = funcs->SetParamValue(message, "NSRSBH", nsrsbh);
            needVerify_ = false;
            return 0;
        }
        message = winsys::Trim(result.child_value("rtnmesg"));
        return -1;
    } catch (const std::exception& e) {
        message = std::string("[TCAManager.Verify_ZJWSYH]") + e.what();
        svcbase::LogMessage(message);
        return -1;
    }
}

}  // namespace globevault
