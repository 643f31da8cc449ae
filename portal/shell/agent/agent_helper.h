// TCorvaneAgentHelper: decides whether the desktop agent is used, feeds it
// the online-help and tool groups, answers its clicks by running the
// entry's function (only functions the installation configures) and keeps
// its last tool list and parameters for the main window's assistant guide.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "portal/shell/agent/corvane_agent.h"
#include "portal/shell/agent/str_parse.h"

namespace harrowport::agent {

struct THelpItem {
    std::string ID = "None", Title;
    std::unique_ptr<TStrParse> Caption;
    std::string FuncCode, FunParams;
};

struct THelpGroup {
    int Mode = 1;
    std::string ID, Comment, FontName = "微软雅黑";
    int WaitTime = 4000, BoxWidth = 118, FontSize = 14, FontColor = 255;
    std::vector<THelpItem> Items;
    int Kind = 1;
};

// The tool list (a JSON array of {ID, Caption, Hint, Code, Params}) as the
// agent's group XML, every value escaped; empty when the data is shorter
// than 11 characters, no array, or holds no item.
std::string BuildToolsHelpXml(const std::string& data, const std::string& groupId);
// The agent's options of a group: {"RegInfo":[{Code, Title, ActType "4",
// Params}]} with commas of titles and captions as "#44".
std::string BuildAgentOptions(const THelpGroup& group);

class TCorvaneAgentHelper {
public:
    // The program folder's agent; the show decision is made on first use.
    explicit TCorvaneAgentHelper(std::unique_ptr<TAbstractCorvaneAgent> agent = nullptr);
    ~TCorvaneAgentHelper();

    bool IsShowHelpFloat();
    static bool AutoShowAgent();
    const std::string& GetAgentStylecode();
    static std::string SetAgentAreaCode(const std::string& params);

    // Loads the library when the float is shown and hands it the portal's
    // context and handlers.
    void LoadAgent(void* host, const std::string& contextParams);
    void InitMonitor(void* host, std::string& params);
    void AgentShowOnlineHelps(const std::string& xml, const std::string& groupId, int showMode);
    void AutoShow(int mode);
    void ClearOnlineHelps();
    void CloseAgent();
    // The program's end: the agent goes with it when its float is shown.
    void CloseAgentIfShown();
    int ExecAppRegFuncByCode(int a, int b, std::string& params, const std::string& code);
    void ChangeCorvaneAgentStyle(const std::string& topic, const std::string& value);
    void ChangeSGStyle();
    void StartAppMonitor(int a, int b);
    // The end of the start-up: when the float is shown, the agent starts
    // watching the programs and shows itself with no groups of help.
    void StartAfterStartup();
    // The look of frame "A01" (any style but "sg"): style "2" when the
    // installation's answer `vmboVisible` is "1", else "1".
    void ApplyFrameStyle(const std::string& frameCode, const std::function<std::string()>& vmboVisible);
    bool ParseOnlineHelps(const std::string& xml);
    void SendGroups(int mode, const std::string& groupId);
    void RemoveGroups(int mode);
    const std::vector<std::unique_ptr<THelpGroup>>& Groups() const { return groups_; }
    const std::string& FirstItemParams() const { return firstItemParams_; }

    // The active function tab (application code, function code, name);
    // false on the home tab or a tab without an application. The main window
    // sets it; a click of the agent names that tab in its use record.
    std::function<bool(std::string& appCode, std::string& funcCode, std::string& tabName)> ActiveTab;
    // The agent's events.
    int OnAgentItemClick(int a, const std::string& itemId, std::string& params);
    void OnAgentData(int kind, const std::string& data, std::string& params);
    // Runs the function of a code the installation configures; 0 when it
    // ran (or was no configured function: logged).
    static int ExecAppRegFunc(int a, const std::string& code, std::string& params);

    // The tools handler gets the tools XML; the tool-item handler a tool
    // item with its parameters.
    std::function<void(const std::string& xml)> ToolsHandler;
    std::function<void(const std::string& data, std::string& params)> ToolItemHandler;
    // The portal's context for the agent's own requests.
    std::function<std::string()> ContextParams;
    const std::string& ToolList() const { return toolList_; }
    const std::string& AgentParams() const { return agentParams_; }
    TAbstractCorvaneAgent* Agent() const { return agent_.get(); }

private:
    std::unique_ptr<TAbstractCorvaneAgent> agent_;
    std::vector<std::unique_ptr<THelpGroup>> groups_;
    std::string firstItemParams_, toolList_, agentParams_;
    int showDecided_ = -1;
    std::string style_;
    bool loaded_ = false;
};

// The process's helper, made on first use.
TCorvaneAgentHelper& GetAgentHelper();
// Whether the maker's assistant program is installed: the key store's
// HKEY_CURRENT_USER "Software\Corvane\vmbo2.0" names an existing file by
// InstalledPath and FileName.
bool AssistantProgramInstalled();
// Frees the process's helper. A seam for tests between cases: the program's
// helper lives until it ends.
void FreeAgentHelper();

}  // namespace harrowport::agent
