// Stand-in of the service component behind the invoice-receipt notice: one
// entry, the maker's request 6001 for a taxpayer and its products, answered
// from a configured JSON file ({"result": 0, "notice": "..."}; none: no
// notices). An answer that does not fit the caller's buffer is refused.
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "contracts/export.h"
#include "contracts/portal/invoice_notice.h"
#include "contracts/values/func_params.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"

namespace {

bool NtcPut(char* buffer, int size, const std::string& text) {
    if (!buffer || size <= 0 || text.size() + 1 > static_cast<size_t>(size)) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

CORVANE_EXPORT int NbglReq6001(const char* nsrsbh, const char* products, char* result, int resultSize, char* notice,
                               int noticeSize) {
    const std::string number = corvane::ArgString(nsrsbh), list = corvane::ArgString(products);
    winsys::LogLineTo("OrvixNotice", winsys::LogLevel::Info, "6001|nsrsbh=" + number + "|products=" + list);
    NtcPut(result, resultSize, "");
    NtcPut(notice, noticeSize, "");
    if (number.empty() || !nlohmann::json::parse(list, nullptr, false).is_array()) {
        NtcPut(result, resultSize, portal::SetFuncParamsValue("", "ResultMsgStr", "请求参数不正确"));
        return -1;
    }
    int code = 0;
    std::string text, message;
    std::string answer;
    if (winsys::ReadFileBytes(winsys::InstallRoot() + "AppComs/Main/InvoiceNoticeAnswer.json", answer)) {
        auto doc = nlohmann::json::parse(answer, nullptr, false);
        if (!doc.is_object()) {
            NtcPut(result, resultSize, portal::SetFuncParamsValue("", "ResultMsgStr", "服务应答不正确"));
            return -1;
        }
        code = doc.value("result", 0);
        text = doc.value("notice", "");
        message = doc.value("message", "");
    }
    std::string reply = portal::SetFuncParamsValue("", "ResultCode", std::to_string(code));
    if (!message.empty()) reply = portal::SetFuncParamsValue(reply, "ResultMsgStr", message);
    if (!NtcPut(result, resultSize, reply)) return -1;
    if (code != 0) return code;
    if (!NtcPut(notice, noticeSize, text)) {
        NtcPut(result, resultSize, portal::SetFuncParamsValue("", "ResultMsgStr", "通知超出缓冲区"));
        return -1;
    }
    return 0;
}
