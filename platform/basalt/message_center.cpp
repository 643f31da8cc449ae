// The process's message centre slot and what the message lists share about
// a message that runs a function (see message_center.h).
#include "platform/basalt/message_center.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/winsys/text.h"

namespace basalt {

namespace {

// Guards the slot behind CenterSlot, so the installed centre can be replaced while other threads
// fetch it; CenterSlot takes no lock itself and must be called with this one held.
std::mutex g_centerLock;

std::shared_ptr<IMessageCenter>& CenterSlot() {
    static std::shared_ptr<IMessageCenter> center;
    return center;
}

int Base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Strict Base64: whole groups of four, "=" only at the end; false otherwise.
bool DecodeBase64(const std::string& text, std::string& out) {
    // Each group of four digits makes a 24-bit number, cut into three bytes; each "=" drops one
    // byte from the last group. "MDE=" gives "01". On false, out may hold the groups decoded so
    // far.
    out.clear();
    if (text.empty() || text.size() % 4 != 0) return false;
    for (size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int pads = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding counts only as the third or fourth character of the last group; elsewhere
            // "=" fails as a digit. A digit after padding, as in "AB=C", fails below.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                v[k] = 0;
                ++pads;
                continue;
            }
            if (pads > 0) return false;
            v[k] = Base64Digit(c);
            if (v[k] < 0) return false;
        }
        const uint32_t n = (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
        out += char((n >> 16) & 0xFF);
        if (pads < 2) out += char((n >> 8) & 0xFF);
        if (pads < 1) out += char(n & 0xFF);
    }
    return true;
}

}  // namespace

TMessageInfo* TMessageInfos::Find(const std::string& msgID) {
    // An empty id finds nothing, even if an item of the page has no id.
    if (msgID.empty()) return nullptr;
    for (auto& m : items)
        if (m.msgID == msgID) return &m;
    return nullptr;
}

void SetMessageCenter(std::shared_ptr<IMessageCenter> center) {
    std::lock_guard<std::mutex> lock(g_centerLock);
    CenterSlot() = std::move(center);
}

std::shared_ptr<IMessageCenter> GetMessageCenter() {
    std::lock_guard<std::mutex> lock(g_centerLock);
    // Returns a shared owner, so the caller's centre stays alive if another is installed
    // meanwhile.
    return CenterSlot();
}

// "MDEwMTEtMDEtMDE=" gives "01011-01-01". Decoded bytes can be anything, so the length and
// character check keeps other text out of the function runner and the log. Letters pass too.
std::string XtbgFuncCode(const std::string& content) {
    std::string decoded;
    if (!DecodeBase64(winsys::Trim(content), decoded)) return {};
    const std::string code = winsys::Trim(decoded);
    if (code.empty() || code.size() > 64) return {};
    for (char c : code) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
        if (!ok) return {};
    }
    return code;
}

bool RunXtbgMessage(const TMessageInfo& message, size_t bufferSize) {
    const std::string code = XtbgFuncCode(message.content);
    if (code.empty()) {
        WriteDebugLog("[xtbg] 消息[" + message.msgID + "]的内容不是功能代码，已忽略");
        return false;
    }
    // The message only names a function; whether it may run is decided by the installation's
    // configuration, so this check has to come before ExecuteFuncEx.
    if (!IsFuncCodeConfigured(code)) {
        WriteDebugLog("[xtbg] 消息[" + message.msgID + "]的功能点[" + code + "]未在本安装的功能配置中，已忽略");
        return false;
    }
    // At least one byte, so that data() points at real, zeroed storage when bufferSize is 0.
    std::vector<char> buffer(bufferSize ? bufferSize : 1, '\0');
    return ExecuteFuncEx("", code, buffer.data(), buffer.size()) == 0;
}

std::string ReadStateJson(const std::string& msgID, const std::string& bizCode) {
    // The ordered type keeps the keys in the order they are set. Id "42" with code "tcfk" gives
    // [{"ID":42,"BizCode":"tcfk","State":1,"StateType":0}]; an id that is no number stays a
    // string.
    nlohmann::ordered_json state;
    int64_t id = 0;
    if (winsys::TryStrToInt64(msgID, id)) state["ID"] = id;
    else state["ID"] = msgID;
    state["BizCode"] = bizCode;
    state["State"] = 1;
    state["StateType"] = 0;
    return nlohmann::ordered_json::array({state}).dump();
}

bool RunTcfkMessage(IMessageCenter& center, const TMessageInfo& message, size_t bufferSize) {
    std::vector<char> buffer(bufferSize ? bufferSize : 1, '\0');
    if (ExecuteFuncEx("", kFeedbackFuncCode, buffer.data(), buffer.size()) != 0) return false;
    // The page has already run, so a failed marking is logged and the result stays true.
    if (center.UpdateMessageStates(ReadStateJson(message.msgID, message.bizCode)) != 0)
        WriteDebugLog("[tcfk] 消息[" + message.msgID + "]未能标为已读：" + center.GetLastErrorMsg());
    return true;
}

}  // namespace basalt
