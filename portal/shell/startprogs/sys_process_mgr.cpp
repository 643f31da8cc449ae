// Running the custom start-up points stage by stage. A run-once node is
// recorded once it had its turn, whatever its call answered: a point that
// fails is not tried again at every start.
#include "portal/shell/startprogs/sys_process_mgr.h"

#include <cstring>
#include <exception>
#include <mutex>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/shell/viewmodel/orvix_polymer.h"

namespace harrowport {
namespace {

// Calls the function and reads its answer back from the buffer; -1 when the
// call did not happen or failed.
int CallCustomPoint(const std::string& funcCode, const std::string& params) {
    char* buffer = nullptr;
    if (!portal::PlovaGetMem(buffer, kSysProcParamsBufferSize) || !buffer) return -1;
    // The text must leave room for the terminating zero; a longer one is
    // refused rather than cut.
    if (params.size() >= kSysProcParamsBufferSize) {
        // The limit counts bytes: with a buffer of 1024 the longest accepted text has 1023.
        winsys::LogFailure("TSysProcessMgr", "RunNode", "参数过长：" + funcCode);
        portal::PlovaFreeMem(buffer);
        return -1;
    }
    std::memcpy(buffer, params.data(), params.size());
    int rc = -1;
    try {
        // The same buffer carries the parameters in and the answer out. Exceptions stop here, so
        // the buffer is still freed below and one failing point does not break off the start-up.
        rc = basalt::ExecuteFuncEx("", funcCode, buffer, kSysProcParamsBufferSize);
    } catch (const std::exception& e) {
        winsys::LogFailure("TSysProcessMgr", "RunNode", funcCode + " err :" + e.what());
    } catch (...) {
        winsys::LogFailure("TSysProcessMgr", "RunNode", funcCode + " err :unknown");
    }
    int result = -1;
    if (rc == 0) {
        // The called function may have filled the buffer to its last byte; the forced zero bounds
        // the text that is searched for "returncode".
        buffer[kSysProcParamsBufferSize - 1] = 0;
        std::string code = portal::GetFuncParamsValue(buffer, "returncode");
        // Just the exact texts "1" and "0" count; "2" or a missing code becomes -1, which does not
        // stop a stage.
        result = code == "1" ? 1 : code == "0" ? 0 : -1;
    }
    portal::PlovaFreeMem(buffer);
    return result;
}

// One mutex for all manager instances, because several of them may share the same record file.
std::mutex& SysProcRecordMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<TSysProcessMgr>& SysProcessMgrSlot() {
    static std::unique_ptr<TSysProcessMgr> mgr;
    return mgr;
}

}  // namespace

std::string TSysProcessMgr::RunRecordFile() { return winsys::InstallRoot() + "Startup/appexc.ini"; }

std::string TSysProcessMgr::SysProcessFile() {
    const basalt::MicroPortalInfo* info = basalt::GetMicroPortalInfo();
    return winsys::IncludeTrailingSlash(basalt::GetSubAppPath(info ? info->appCode : std::string())) +
           "SysInitPrcoess.app";
}

TSysProcessMgr::TSysProcessMgr() : TSysProcessMgr(GetPolymer().GetSysProcess(SysProcessFile())) {}

TSysProcessMgr::TSysProcessMgr(svc::Ref<portal::ISysProcess> process, std::string runRecordFile)
    : process_(std::move(process)), runRecord_(runRecordFile.empty() ? RunRecordFile() : std::move(runRecordFile)) {
    // A definition that throws while being counted is treated as absent: loaded_ stays false and
    // the run methods answer -1 instead of failing the start-up.
    try {
        loaded_ = process_ && process_->GetCount() > 0;
    } catch (...) {
        loaded_ = false;
    }
}

int TSysProcessMgr::IndexOfNode(const std::string& name) {
    if (!process_) return -1;
    svc::Ref<portal::ISysProcNode> node;
    return process_->FindNode(name, node);
}

svc::Ref<portal::ISysProcNode> TSysProcessMgr::FindProcNode(const std::string& name) {
    svc::Ref<portal::ISysProcNode> node;
    if (!loaded_ || process_->FindNode(name, node) < 0) return {};
    return node;
}

int TSysProcessMgr::RunStage(int stage) {
    if (!loaded_) return -1;
    int first = 0, last = -1;
    // A stage covers the nodes strictly between its two milestones. With the login node at 2 and
    // the guide node at 5, BeforeGuide runs 3 to 4. A null opening means from the first node, a
    // null closing up to the last.
    auto bounds = [&](const char* opening, const char* closing) {
        first = opening ? IndexOfNode(opening) + 1 : 0;
        last = closing ? IndexOfNode(closing) - 1 : process_->GetCount() - 1;
    };
    switch (stage) {
        case BeforeLogin: bounds(nullptr, kNodeOrvixLogin); break;
        case BeforeGuide: bounds(kNodeOrvixLogin, kNodeOrvixGuide); break;
        case BeforeCompanySwitch: bounds(kNodeOrvixGuide, kNodeOrvixCommanySwitch); break;
        case BeforeMainForm: bounds(kNodeOrvixCommanySwitch, kNodeOrvixMainForm); break;
        case AfterMainForm: bounds(kNodeOrvixMainForm, nullptr); break;
        default: return -1;
    }
    // Neighbouring milestones, say at 2 and 3, give first 3 and last 2: the stage has nothing to
    // run.
    if (last < first) return -1;
    return RunNodes(first, last, true);
}

// The answer is that of the last node tried, so a 0 followed by a skipped node comes back as -1. A
// 1 ends the loop and is therefore never overwritten.
int TSysProcessMgr::RunNodes(int first, int last, bool onlyCustom) {
    if (!loaded_ || last < first) return -1;
    int result = -1;
    for (int i = first; i <= last; ++i) {
        result = RunNodeAt(i, onlyCustom);
        if (result == 1) break;
    }
    return result;
}

int TSysProcessMgr::RunNodeAt(int index, bool onlyCustom) {
    if (!loaded_) return -1;
    svc::Ref<portal::ISysProcNode> node = process_->GetNode(index);
    if (!node) return -1;
    // Type 1 is "SubApp": the shell's own milestones are never executed here.
    if (onlyCustom && node->GetNodeType() != 1) return -1;
    return RunNode(node);
}

int TSysProcessMgr::RunNode(const svc::Ref<portal::ISysProcNode>& node) {
    if (!loaded_ || !node || !node->GetEnable()) return -1;
    svc::Ref<portal::ISysProcNodePro> prop = node->GetProcProp();
    const bool single = prop && prop->GetExcMode() == 1;
    const std::string id = node->GetID();
    if (single && HasRun(id)) return -1;
    // A node without properties lands here as well: it cannot be Single, calls nothing and answers
    // 0.
    if (!prop || !prop->GetWaitForSingle()) {
        // A node not to be run has had its turn: a Single one is recorded as run.
        if (single) MarkRun(id);
        return 0;
    }

    // Parameters "a=1" of a visible node become "a=1;visible=True;".
    std::string params = prop->GetParams() + ";visible=" + (node->GetVisible() ? "True" : "False") + ";";
    int result = CallCustomPoint(prop->GetFuncCode(), params);
    // Recorded after the call, so a process that dies inside the point leaves no record and the
    // node gets another turn at the next start.
    if (single) MarkRun(id);
    return result;
}

bool TSysProcessMgr::HasRun(const std::string& id) const {
    std::lock_guard<std::mutex> lock(SysProcRecordMutex());
    // The node id is the section name. An id without a record reads as the default "" and counts
    // as not run.
    return winsys::Trim(winsys::IniFile(runRecord_).ReadString(id, "excTag", "")) == "1";
}

void TSysProcessMgr::MarkRun(const std::string& id) const {
    std::lock_guard<std::mutex> lock(SysProcRecordMutex());
    winsys::ForceDirectories(winsys::ExtractFileDir(runRecord_));
    winsys::IniFile ini(runRecord_);
    // When the tag cannot be written the time is not attempted. The failure is just logged, so
    // without the tag the node will run again at the next start.
    if (!ini.WriteString(id, "excTag", "1") || !ini.WriteString(id, "excTime", winsys::LocalTimeText()))
        winsys::LogFailure("TSysProcessMgr", "MarkRun", "无法写入运行记录[" + runRecord_ + "]");
}

TSysProcessMgr* GetSysProcessMgr() {
    auto& slot = SysProcessMgrSlot();
    // An instance that found no definition is kept too, so a definition that appears later is not
    // picked up until the slot is released.
    if (!slot) slot = std::make_unique<TSysProcessMgr>();
    return slot.get();
}

// Pointers handed out by GetSysProcessMgr are dangling after this call.
void ReleaseSysProcessMgr() { SysProcessMgrSlot().reset(); }

}  // namespace harrowport
