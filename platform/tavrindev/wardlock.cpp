// Stand-in of the portable device's guard library: the 45 exports the
// module library binds. The device is a folder (tavrin_folder.h); its
// taxpayers are Tavrin/Taxpayers.json ({"taxpayers":[...]}), written by way
// of a temporary file. Operations that need the real device answer -1.
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "contracts/export.h"
#include "contracts/portal/tavrin_device.h"
#include "contracts/values/func_params.h"
#include "platform/tavrindev/tavrin_folder.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace {

using portal::tavrin::kParamBufferBytes;

std::string WlText(void* buffer) {
    if (!buffer) return {};
    const char* p = static_cast<const char*>(buffer);
    size_t n = 0;
    while (n < kParamBufferBytes - 1 && p[n]) ++n;
    return std::string(p, n);
}

int WlFail(void* buffer, const std::string& message, int code) {
    tavrindev::PutReply(buffer, kParamBufferBytes, portal::SetFuncParamsValue("", "ResultMsgStr", message));
    return code;
}

// The taxpayer list; false when the file exists but cannot be read as one
// (it is then never rewritten).
bool WlLoad(nlohmann::json& list) {
    std::string file = tavrindev::TaxpayerFile();
    std::string text;
    if (!winsys::FileExists(file)) {
        list = nlohmann::json::array();
        return true;
    }
    if (!winsys::ReadFileBytes(file, text)) return false;
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("taxpayers") || !doc["taxpayers"].is_array()) return false;
    list = doc["taxpayers"];
    return true;
}

bool WlStore(const nlohmann::json& list) {
    nlohmann::json doc;
    doc["taxpayers"] = list;
    return winsys::WriteFileAtomic(tavrindev::TaxpayerFile(), doc.dump(1));
}

long WlFind(const nlohmann::json& list, const std::string& nsrsbh) {
    std::string key = winsys::AsciiUpper(nsrsbh);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].is_object() && winsys::AsciiUpper(list[i].value("nsrsbh", "")) == key) return static_cast<long>(i);
    return -1;
}

int WlChange(void* buffer, bool remove) {
    if (tavrindev::DeviceFolder().empty()) return WlFail(buffer, "未检测到Tavrin设备", -1);
    std::string params = WlText(buffer);
    std::string nsrsbh = portal::GetFuncParamsValue(params, "nsrsbh");
    if (nsrsbh.empty()) return WlFail(buffer, "纳税人识别号为空", -2);
    nlohmann::json list;
    if (!WlLoad(list)) return WlFail(buffer, "设备纳税人列表无法读取", -3);
    long at = WlFind(list, nsrsbh);
    if (remove) {
        if (at >= 0) list.erase(static_cast<size_t>(at));
    } else {
        nlohmann::json item = at >= 0 ? list[static_cast<size_t>(at)] : nlohmann::json::object();
        item["nsrsbh"] = nsrsbh;
        for (const char* key : {"nsrmc", "zonecode", "qyid"}) {
            std::string v = portal::GetFuncParamsValue(params, key);
            if (!v.empty() || !item.contains(key)) item[key] = v;
        }
        if (at >= 0)
            list[static_cast<size_t>(at)] = item;
        else
            list.push_back(item);
    }
    if (!WlStore(list)) return WlFail(buffer, "设备纳税人列表写入失败", -4);
    return 0;
}

}  // namespace

// Operations of the real device: not available in the stand-in.
#define WL_UNSUPPORTED_0(name) \
    CORVANE_EXPORT int name() { return -1; }
#define WL_UNSUPPORTED_1(name) \
    CORVANE_EXPORT int name(void*) { return -1; }
#define WL_UNSUPPORTED_2(name) \
    CORVANE_EXPORT int name(void*, void*) { return -1; }
#define WL_UNSUPPORTED_3(name) \
    CORVANE_EXPORT int name(void*, void*, void*) { return -1; }

WL_UNSUPPORTED_1(TavrinSetAppRun)
WL_UNSUPPORTED_1(TavrinAppsDBList)
WL_UNSUPPORTED_3(TavrinAppInitToLocal)
WL_UNSUPPORTED_3(TavrinAppRuning)
WL_UNSUPPORTED_3(TavrinAppReset)
WL_UNSUPPORTED_2(TavrinAppDataBack)
WL_UNSUPPORTED_2(TavrinAppDataRecover)
WL_UNSUPPORTED_2(TavrinAppCABack)
WL_UNSUPPORTED_3(TavrinAppCARecover)
WL_UNSUPPORTED_1(TavrinAppWireless)
WL_UNSUPPORTED_1(TavrinAppWIFI)
WL_UNSUPPORTED_3(TavrinControlShow)
WL_UNSUPPORTED_1(TavrinControlShowNew)
WL_UNSUPPORTED_2(TavrinSpecBaseSynLoaclMirror)
WL_UNSUPPORTED_1(TavrinNeedBaseSync)
WL_UNSUPPORTED_1(TavrinSTARZipUpdate)
WL_UNSUPPORTED_1(TavrinRunBsSoft)
WL_UNSUPPORTED_2(GetTavrinLocalAppPath)
WL_UNSUPPORTED_1(GetTavrinCBSDevice)
WL_UNSUPPORTED_2(TavrinSyncLocalDataToPub)
WL_UNSUPPORTED_1(TavrinAddLocalDBFileIndex)
WL_UNSUPPORTED_1(TavrinDataBaseRunMode)
WL_UNSUPPORTED_1(TavrinRunRepairTool)
WL_UNSUPPORTED_1(TavrinRemovableDisk)
WL_UNSUPPORTED_0(TavrinStartup)
WL_UNSUPPORTED_0(TavrinInsertUpdateEvent)
WL_UNSUPPORTED_0(TavrinExistUpdate)
// TavrinExistApp and TavrinAddApp: the package store (tavrin_app_store.cpp).
CORVANE_EXPORT int TavrinInstallApp(void*, void*, void*, void*, void*) { return -1; }
WL_UNSUPPORTED_1(TavrinAppMirrorPath)

CORVANE_EXPORT int TavrinAppsInfo(void* buffer) {
    if (tavrindev::DeviceFolder().empty()) return WlFail(buffer, "未检测到Tavrin设备", -1);
    tavrindev::PutReply(buffer, kParamBufferBytes, "");
    return 0;
}

// A fifth-generation device unless its static information says it is of
// the fourth ([TavrinInfo] Generation=4).
CORVANE_EXPORT int GetTavrin5Sign() {
    if (tavrindev::DeviceFolder().empty()) return 0;
    return tavrindev::StaticInfo("Generation", "5") == "4" ? 0 : 1;
}

// Removal of the folder device: its Tavrin/ folder goes away, or the safe
// eject leaves the marker "Tavrin/Ejected". One watch per process, whose
// notice is the one registered last (the login-time windows register before
// the main window, whose notice then takes over); it comes once, on the
// watch's own thread, with the text that notice's buffer holds then.
using WlRemovedFn = void (*)(const char* text);

CORVANE_EXPORT int TavrinUDiskMonit(void*, void* onRemoved, void* textBuffer) {
    static std::mutex lock;
    static bool watching = false;
    static WlRemovedFn notice = nullptr;
    static char* noticeText = nullptr;
    const std::string dev = tavrindev::DeviceFolder();
    if (dev.empty() || !onRemoved) return -1;
    {
        std::lock_guard<std::mutex> guard(lock);
        notice = reinterpret_cast<WlRemovedFn>(onRemoved);
        noticeText = static_cast<char*>(textBuffer);
        if (watching) return 0;
        watching = true;
    }
    std::remove((dev + "Tavrin/Ejected").c_str());
    std::thread([dev] {
        while (winsys::DirectoryExists(dev + "Tavrin") && !winsys::FileExists(dev + "Tavrin/Ejected"))
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        WlRemovedFn cb = nullptr;
        const char* text = nullptr;
        {
            std::lock_guard<std::mutex> guard(lock);
            cb = notice;
            text = noticeText;
        }
        cb(text ? text : "");
    }).detach();
    return 0;
}

CORVANE_EXPORT int TavrinPullOut(void*, void* buffer) {
    const std::string dev = tavrindev::DeviceFolder();
    if (dev.empty()) return WlFail(buffer, "未检测到Tavrin设备", -1);
    if (!winsys::WriteFileAtomic(dev + "Tavrin/Ejected", WlText(buffer))) return WlFail(buffer, "设备未能安全拔出", -2);
    return 0;
}

CORVANE_EXPORT int TavrinIsInsert() { return tavrindev::DeviceFolder().empty() ? 0 : 1; }

CORVANE_EXPORT int GetTavrinVersion(void* buffer) {
    if (tavrindev::DeviceFolder().empty()) {
        tavrindev::PutReply(buffer, portal::tavrin::kVersionBufferBytes, "");
        return -1;
    }
    std::string reply = portal::SetFuncParamsValue("", "Version", tavrindev::StaticInfo("Version", ""));
    return tavrindev::PutReply(buffer, portal::tavrin::kVersionBufferBytes, reply) ? 0 : -1;
}

// The device's user-data folder of a product: Tavrin/UserData/<product>/ of
// the device. A product code is letters and digits only.
CORVANE_EXPORT int GetTavrinUserDataPath(void* productCode, void* buffer) {
    std::string dev = tavrindev::DeviceFolder();
    if (dev.empty()) return WlFail(buffer, "未检测到Tavrin设备", -1);
    std::string product = WlText(productCode);
    bool plain = !product.empty();
    for (char c : product) plain = plain && std::isalnum(static_cast<unsigned char>(c));
    if (!plain) return WlFail(buffer, "产品编码无效", -2);
    std::string reply = portal::SetFuncParamsValue("", "UserDataPath", dev + "Tavrin/UserData/" + product + "/");
    return tavrindev::PutReply(buffer, kParamBufferBytes, reply) ? 0 : -1;
}

CORVANE_EXPORT int GetTavrinLocalMirrorPath(void* buffer) {
    std::string dev = tavrindev::DeviceFolder();
    if (dev.empty()) return WlFail(buffer, "未检测到Tavrin设备", -1);
    std::string mirror = tavrindev::StaticInfo("MirrorPath", dev + "Mirror/");
    std::string reply = portal::SetFuncParamsValue("", "LocalMirrorPath", mirror);
    return tavrindev::PutReply(buffer, kParamBufferBytes, reply) ? 0 : -1;
}

CORVANE_EXPORT int GetTavrinSerialNumber(void* buffer) {
    if (tavrindev::DeviceFolder().empty()) return WlFail(buffer, "未检测到Tavrin设备", -1);
    std::string reply = portal::SetFuncParamsValue("", "SerialNumber", tavrindev::StaticInfo("Sn", ""));
    return tavrindev::PutReply(buffer, kParamBufferBytes, reply) ? 0 : -1;
}

CORVANE_EXPORT int ChangTavrinCompanyInfo(void* buffer) {
    if (tavrindev::DeviceFolder().empty()) return WlFail(buffer, "未检测到Tavrin设备", -1);
    std::string params = WlText(buffer);
    if (portal::GetFuncParamsValue(params, "QYSBH_CHANGE") != "1") return 0;
    std::string from = portal::GetFuncParamsValue(params, "QYSBH_OLD");
    std::string to = portal::GetFuncParamsValue(params, "QYSBH_NEW");
    nlohmann::json list;
    if (!WlLoad(list)) return WlFail(buffer, "设备纳税人列表无法读取", -3);
    long at = WlFind(list, from);
    if (at < 0) return 0;
    list[static_cast<size_t>(at)]["nsrsbh"] = to;
    return WlStore(list) ? 0 : WlFail(buffer, "设备纳税人列表写入失败", -4);
}

// With nsrsbh: the list file when that taxpayer is on the device, no file
// otherwise. Without: the list file. The reply names it as taxpayerfile.
CORVANE_EXPORT int TavrinGetTaxpayer(void* buffer) {
    if (tavrindev::DeviceFolder().empty()) return WlFail(buffer, "未检测到Tavrin设备", -1);
    std::string nsrsbh = portal::GetFuncParamsValue(WlText(buffer), "nsrsbh");
    std::string file = tavrindev::TaxpayerFile();
    if (!nsrsbh.empty()) {
        nlohmann::json list;
        if (!WlLoad(list)) return WlFail(buffer, "设备纳税人列表无法读取", -3);
        if (WlFind(list, nsrsbh) < 0) return tavrindev::PutReply(buffer, kParamBufferBytes, "") ? 0 : -1;
    } else if (!winsys::FileExists(file)) {
        if (!WlStore(nlohmann::json::array())) return WlFail(buffer, "设备纳税人列表写入失败", -4);
    }
    std::string reply = portal::SetFuncParamsValue("", "taxpayerfile", file);
    return tavrindev::PutReply(buffer, kParamBufferBytes, reply) ? 0 : -1;
}

CORVANE_EXPORT int TavrinAddTaxpayer(void* buffer) { return WlChange(buffer, false); }
CORVANE_EXPORT int TavrinModifyTaxpayer(void* buffer) { return WlChange(buffer, false); }
CORVANE_EXPORT int TavrinDelTaxpayer(void* buffer) { return WlChange(buffer, true); }
