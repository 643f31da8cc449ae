// Installation checks, drive probes, the portal version type and the
// company hooks. Drives are folders here: the device probes read the
// configured device folders and sysfs instead of volume IOCTLs.
#include "portal/shell/upkeep/install_checks.h"

#include <sys/statvfs.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <vector>

#include <pugixml.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/block_device.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/ciphers/scrambler.h"
#include "portal/shell/pubroutines/shell_log.h"

namespace harrowport {

namespace {

std::mutex g_probeMutex;
TDriveProbes g_probeOverrides;

std::vector<std::string> ConfiguredDeviceFolders() {
    const char* env = std::getenv("CORVANE_USB_FOLDERS");
    return env ? winsys::Split(env, ':', false) : std::vector<std::string>{};
}

bool SysfsRemovable(const std::string& path) {
    return winsys::BlockDeviceOnUsb(path) || winsys::BlockDeviceRemovableFlag(path) == 1;
}

bool SystemIsRemovablePath(const std::string& path) {
    for (const auto& folder : ConfiguredDeviceFolders())
        if (winsys::IsPathInside(folder, path)) return true;
    return SysfsRemovable(path);
}

std::string LetterFolder(const std::string& letter) {
    if (letter.empty()) return {};
    return winsys::DriveRoot(winsys::AsciiUpper(letter)[0]);
}

bool SystemIsUsbDrive(const std::string& letter) {
    std::string root = LetterFolder(letter);
    if (root.empty() || root == winsys::kRefusedDriveRoot) return false;
    for (const auto& folder : ConfiguredDeviceFolders())
        if (winsys::IsPathInside(folder, root)) return true;
    return winsys::BlockDeviceOnUsb(root);
}

int64_t SystemVolumeSize(const std::string& letter) {
    std::string root = LetterFolder(letter);
    struct statvfs st {};
    if (root.empty() || ::statvfs(root.c_str(), &st) != 0) return 0;
    return static_cast<int64_t>(st.f_blocks) * static_cast<int64_t>(st.f_frsize);
}

TDriveProbes CurrentProbes() {
    std::lock_guard<std::mutex> lock(g_probeMutex);
    TDriveProbes p{SystemIsRemovablePath, SystemIsUsbDrive, SystemVolumeSize};
    if (g_probeOverrides.isRemovablePath) p.isRemovablePath = g_probeOverrides.isRemovablePath;
    if (g_probeOverrides.isUsbDrive) p.isUsbDrive = g_probeOverrides.isUsbDrive;
    if (g_probeOverrides.volumeSize) p.volumeSize = g_probeOverrides.volumeSize;
    return p;
}

std::string Folder(std::string folder) {
    if (folder.empty()) folder = orvix::GetAppPath();
    return winsys::IncludeTrailingSlash(folder);
}

}  // namespace

void SetDriveProbes(TDriveProbes probes) {
    std::lock_guard<std::mutex> lock(g_probeMutex);
    g_probeOverrides = std::move(probes);
}

bool IsUsbDrive(const std::string& letter) { return CurrentProbes().isUsbDrive(letter); }
int64_t GetVolumeSize(const std::string& letter) { return CurrentProbes().volumeSize(letter); }
bool IsRemovablePath(const std::string& path) { return CurrentProbes().isRemovablePath(path); }

TExecInitExam::TExecInitExam(std::string installFolder) : folder_(Folder(std::move(installFolder))) {}

bool TExecInitExam::Check(bool& runsFromRemovable, std::string* refusal) {
    runsFromRemovable = false;
    if (refusal) refusal->clear();
    std::string marker = winsys::ToNativePath(folder_ + "UpdateCtrl.ini");
    if (winsys::FileExists(marker)) {
        int restart = basalt::ReadIniValueInt(marker, "Control", "ReStartExe", 0);
        std::error_code ec;
        std::filesystem::remove(marker, ec);
        if (restart == 0) return false;
    }

    std::string kind = "DISK";
    std::string staticFile = winsys::ToNativePath(folder_ + "AppComs\\Main\\OrvixStatic.cfg");
    try {
        std::string stored = basalt::ReadIniValueStr(staticFile, "StaticInfo", "EXECDEVICETYPE", "");
        if (!stored.empty()) {
            kind = ciphers::DecryptStr(stored);
            if (kind.size() > 255) kind.resize(255);
        }
    } catch (const std::exception& e) {
        LogDebugText(std::string("70017016") + '\x01' + staticFile + "\r\n原因：" + e.what());
        kind = "DISK";
    }

    bool removable = IsRemovablePath(folder_);
    if (kind == "DISK") {
        if (removable && refusal)
            *refusal = "本软件安装为在本机磁盘上运行，不能从移动存储设备启动，请在本机磁盘上安装后再使用。";
        return !removable;
    }
    if (kind == "USB") {
        runsFromRemovable = removable;
        return true;
    }
    if (refusal) *refusal = "安装配置中的运行设备类型[" + kind + "]无效（应为DISK或USB），程序不能启动。";
    return false;
}

bool CheckSystemInit(bool& runsFromRemovable, std::string* refusal) {
    TExecInitExam exam;
    return exam.Check(runsFromRemovable, refusal);
}

int GetPortalVerType(const std::string& folder, const std::function<std::string(const std::string&)>& configFileOf) {
    std::string base = Folder(folder);
    std::string staticFile = winsys::ToNativePath(base + "AppComs\\Main\\OrvixStatic.cfg");
    if (basalt::ReadIniValueInt(staticFile, "StaticInfo", "UserType", 0) == 1) return 3;
    int inner = basalt::ReadIniValueInt(staticFile, "StaticInfo", "InnerVerType", 0);
    if (inner == 1 || inner == 2) return inner;

    pugi::xml_document doc;
    std::string table = winsys::ToNativePath(base + "AppComs\\Main\\PortalVer.cfg");
    if (!doc.load_file(table.c_str())) return 1;
    struct TInfo {
        std::string name, ver;
    };
    std::vector<TInfo> infos;
    for (auto node : doc.document_element().children())
        if (node.type() == pugi::node_element)
            infos.push_back({node.attribute("name").as_string(), node.attribute("ver").as_string()});

    bool v1 = false, v2 = false;
    for (const auto& code : basalt::GetALLSubAppCodeList()) {
        std::string file = configFileOf ? configFileOf(code) : code + ".app";
        for (const auto& info : infos) {
            if (!winsys::SameText(info.name, file)) continue;
            if (info.ver == "1") v1 = true;
            if (info.ver == "2") v2 = true;
            break;
        }
    }
    return v2 && !v1 ? 2 : 1;
}

void ExecOherProc(const std::string& companyId, const std::string& taxpayerNo) {
    try {
        std::string base = Folder({});
        std::string list = winsys::ToNativePath(base + "AppComs\\Main\\otherProc.xml");
        if (!winsys::FileExists(list) || winsys::Trim(taxpayerNo).empty()) return;
        pugi::xml_document doc;
        if (!doc.load_file(list.c_str())) return;
        for (auto node : doc.document_element().children()) {
            if (node.type() != pugi::node_element) continue;
            std::string name = node.attribute("name").as_string();
            std::string proc = node.attribute("proc").as_string();
            if (name.empty()) continue;
            std::string file = winsys::FindModuleFile(winsys::ToNativePath(base + name));
            if (file.empty()) continue;
            if (!winsys::IsPathInside(base, file)) {
                LogDebugText("ExecOherProc: 拒绝安装目录以外的库[" + name + "]");
                continue;
            }
            std::string error;
            winsys::ModuleHandle module = winsys::LoadModule(file, &error);
            if (!module) {
                LogDebugText("ExecOherProc: " + error);
                continue;
            }
            if (auto hook = proc.empty() ? nullptr : winsys::GetExportAs<TOtherProcHook>(module, proc.c_str())) {
                std::vector<char> buffer(portal::kExportBufferSize, '\0');
                char* p = buffer.data();
                if (!hook(basalt::GetMainFrameHandle(), companyId.c_str(), taxpayerNo.c_str(), &p)) {
                    buffer.back() = '\0';
                    LogDebugText("ExecOherProc " + proc + ": " +
                                 portal::GetFuncParamsValue(buffer.data(), "ResultMsgStr"));
                }
            }
            winsys::FreeModule(module);
        }
    } catch (...) {
    }
}

}  // namespace harrowport
