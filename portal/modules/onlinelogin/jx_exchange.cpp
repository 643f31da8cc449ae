// Private request files and the function executor call of the Jiangxi
// requests.
#include "portal/modules/onlinelogin/jx_exchange.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <pugixml.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/xml_text.h"
#include "portal/modules/ca/crypt_types.h"
#include "portal/modules/infra/file_utils.h"
#include "portal/modules/proc/shell_window.h"

namespace keelhub {
namespace {

std::mutex g_jxCryptMutex;
std::function<void()> g_jxCryptTypeInitializer;

void JxInitCurCompanyCryptType() {
    std::function<void()> init;
    {
        std::lock_guard<std::mutex> lock(g_jxCryptMutex);
        init = g_jxCryptTypeInitializer;
    }
    if (init) init();
    else InitCurCompanyCryptType();
}

}  // namespace

void SetJxCryptTypeInitializer(std::function<void()> initializer) {
    std::lock_guard<std::mutex> lock(g_jxCryptMutex);
    g_jxCryptTypeInitializer = std::move(initializer);
}

std::string JxTempFolder() {
    std::string folder = basalt::GetAppPath() + "temp/";
    if (!winsys::DirectoryExists(folder)) {
        winsys::ForceDirectories(folder);
        ::chmod(folder.c_str(), 0700);
    }
    return folder;
}

bool JxWritePrivateFile(const std::string& path, const std::string& text) {
    ::unlink(path.c_str());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(path.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return ::close(fd) == 0;
}

std::string JxFileEnvelope(const std::string& path) {
    return "<?xml version=\"1.0\" encoding=\"GBK\"?><Packages><Package><TargetName></TargetName><Files><File>" +
           winsys::XmlEscaped(path) + "</File></Files></Package></Packages>";
}

std::string JxFirstEnvelopeFile(const std::string& envelope) {
    pugi::xml_document doc;
    if (!doc.load_string(envelope.c_str())) return {};
    return doc.child("Packages").child("Package").child("Files").child("File").text().get();
}

TJxExchange JxExecute(const std::string& requestName, const std::string& envelope, const std::string& taxNumber) {
    TJxExchange out;
    std::string params = portal::SetFuncParamsValue("", "qqbh", requestName);
    params = portal::SetFuncParamsValue(params, "infiles", envelope);
    portal::TDataVO* company = basalt::GetCompanyInfoVO();
    const std::string savedTaxNumber = company->getStringParameter("QYSBH", "");
    company->setStringParameter("QYSBH", taxNumber);
    const std::string shown = params;
    try {
        JxInitCurCompanyCryptType();
        basalt::WriteDebugLog("begin ExecuteFunc Funcode:[" + std::string(kJxFuncCode) + "], Params:[" + shown + "]");
        out.executed = portal::ExecuteFuncStr(nullptr, kJxFuncCode, params);
        if (!out.executed) {
            basalt::WriteDebugLog("ExecuteFunc Faile Funcode:[" + std::string(kJxFuncCode) + "], Params:[" + shown + "]");
        } else {
            basalt::WriteDebugLog("End ExecuteFunc Funcode:[" + std::string(kJxFuncCode) + "], Params:[" + shown + "]");
            out.resultCode = portal::GetFuncParamsValue(params, "ResultCode");
            out.outfiles = portal::GetFuncParamsValue(params, "outfiles");
            out.resultMsg = portal::GetFuncParamsValue(portal::GetFuncParamsValue(params, "TaskParams"), "ResultMsgStr");
            basalt::WriteDebugLog(requestName + " Return TaskParams ResultCode:[" + out.resultCode +
                                  "],ResultMsgStr:[" + out.resultMsg + "]");
        }
    } catch (const std::exception& e) {
        out.executed = false;
        out.raised = true;
        out.error = e.what();
        basalt::WriteDebugLog("ExecuteFunc Exception Funcode:[" + std::string(kJxFuncCode) + "], Params:[" + shown +
                              "],err:[" + out.error + "]");
    }
    company->setStringParameter("QYSBH", savedTaxNumber);
    return out;
}

}  // namespace keelhub
