// The custom start-up points: the start-up process definition that the
// module library reads from "SysInitPrcoess.app", run stage by stage
// between the shell's milestones, with run-once nodes kept in a run record.
#pragma once
#include <memory>
#include <string>

#include "contracts/portal/sys_process_intf.h"

namespace harrowport {

// Stage codes the start-up sequence asks for.
enum TSysProcessStage {
    BeforeLogin = 0,
    BeforeGuide = 1,
    BeforeCompanySwitch = 2,
    BeforeMainForm = 4,
    AfterMainForm = 5,
};

// Milestone node ids.
inline constexpr const char* kNodeOrvixLogin = "OrvixLogin";
inline constexpr const char* kNodeOrvixGuide = "OrvixGuide";
inline constexpr const char* kNodeOrvixCommanySwitch = "OrvixCommanySwitch";
inline constexpr const char* kNodeOrvixMainForm = "OrvixMainForm";

// Size of the parameter buffer a custom point receives.
inline constexpr size_t kSysProcParamsBufferSize = 1024;

class TSysProcessMgr {
public:
    // Reads the definition through the view-model bridge (SysProcessFile()).
    TSysProcessMgr();
    // Uses the given definition (may be empty); runRecordFile is the INI of
    // run-once nodes (empty: RunRecordFile()).
    explicit TSysProcessMgr(svc::Ref<portal::ISysProcess> process, std::string runRecordFile = {});
    TSysProcessMgr(const TSysProcessMgr&) = delete;
    TSysProcessMgr& operator=(const TSysProcessMgr&) = delete;

    // True when a definition with at least one node was obtained.
    bool Loaded() const { return loaded_; }

    // -1: nothing ran, or the call failed or answered another code; 0: ran
    // and answered "0" (or was skipped by its run flag); 1: answered "1",
    // which ends the stage and asks the start-up to stop.
    int RunStage(int stage);
    int RunNodes(int first, int last, bool onlyCustom);
    int RunNodeAt(int index, bool onlyCustom);
    int RunNode(const svc::Ref<portal::ISysProcNode>& node);
    int IndexOfNode(const std::string& name);
    // The node of that id; empty when absent or nothing is loaded.
    svc::Ref<portal::ISysProcNode> FindProcNode(const std::string& name);

    // The installation's "Startup/appexc.ini".
    static std::string RunRecordFile();
    // The micro portal's folder (the installation folder without one) +
    // "SysInitPrcoess.app".
    static std::string SysProcessFile();

private:
    bool HasRun(const std::string& id) const;
    void MarkRun(const std::string& id) const;

    bool loaded_ = false;
    svc::Ref<portal::ISysProcess> process_;
    std::string runRecord_;
};

// The single instance, created on first use and kept until the process
// ends; ReleaseSysProcessMgr is a seam only tests need, to start afresh.
TSysProcessMgr* GetSysProcessMgr();
void ReleaseSysProcessMgr();

// The result code a custom point answered through the start-up sequence:
// true when the start-up must stop (the stage answered 1).
inline bool SysProcessStageStops(int stageResult) { return stageResult == 1; }

}  // namespace harrowport
