// IFunctionNavInterface: the shell's function guide, an overlay that walks
// the user through the steps of a guide file on a target window. The shell
// hands it out through its export "GetFunNavigation"; modules only use it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "contracts/services/interface.h"

namespace portal {

class IFunctionNavInterface;

// A custom button's action: the guide, the action and caption of the
// button, and a text the handler may fill (not used afterwards).
using TNavButtonClick = std::function<void(IFunctionNavInterface* sender, const std::string& action,
                                           const std::string& caption, std::string& text)>;
// Whether a button is shown; it may change the caption.
using TNavButtonCheck = std::function<bool(const std::string& action, std::string& caption)>;
// May replace the page a step's web button opens (a non-empty newUrl).
using TNavURLHook = std::function<void(IFunctionNavInterface* sender, const std::string& url, std::string& newUrl)>;

// Placement and look of one element of the guide (mask, arrow, message box,
// highlight, title). Colours are Windows colour values (0x00BBGGRR).
struct TNavParams {
    uint8_t VerAlign = 0, HorAlign = 0;  // 0 top/left, 1 middle, 2 bottom/right
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
    int32_t KeyColor = 0;
    uint8_t AlphaBlend = 0;
    int32_t Margins[4] = {0, 0, 0, 0};     // left, top, right, bottom
    int32_t ExtendRect[4] = {0, 0, 0, 0};  // left, top, right, bottom
    std::string FontName;
    int32_t FontSize = 0;
    int32_t FontColor = 0;
};

// A button added to the message box: its action and caption, the area it is
// placed in (0 the whole target, 1 the message box picture, 2 the message
// text area), its placement, font and picture (three states stacked; empty
// for the guide's own button picture).
struct TNavButton {
    std::string Action, Caption;
    uint8_t Container = 0, VerAlign = 0, HorAlign = 0;
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
    std::string FontName;
    int32_t FontSize = 0;
    int32_t FontColor = 0;
    uint8_t Enabled = 1, Visible = 1;
    std::string Image;
    TNavButtonCheck OnCheck;
    TNavButtonClick OnClick;
};

class IFunctionNavInterface : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{0E900BF8-1F69-4AAD-A2D6-9266960DAC42}";
    virtual std::string GetLastError() = 0;
    // The ID of the loaded guide file (its history section).
    virtual std::string GetGuideID() = 0;
    virtual TNavButtonClick GetOnButtonClick() = 0;
    // The handler of custom button actions.
    virtual void SetOnButtonClick(TNavButtonClick handler) = 0;
    virtual std::string GetTitle() = 0;
    virtual void SetTitle(const std::string& text) = 0;
    virtual std::string GetMessage() = 0;
    virtual void SetMessage(const std::string& text) = 0;
    // The guide-wide check of the buttons that are not built in.
    virtual void SetButtonFilter(TNavButtonCheck filter) = 0;
    virtual TNavButtonCheck GetButtonFilter() = 0;
    virtual TNavURLHook GetURLHook() = 0;
    virtual void SetURLHook(TNavURLHook hook) = 0;
    // True while a guide runs on this overlay.
    virtual bool IsRunning() = 0;
    // Attaches the overlay to a window (a QWidget*), which it then follows.
    virtual void SetTarget(void* control) = 0;
    // A left click in the middle of the highlight.
    virtual void ClickHighlight() = 0;
    // Loads the faces and steps of a guide file; false with GetLastError.
    virtual bool parseConfig(const std::string& folder, const std::string& fileName) = 0;
    // Shows the first step on the target set before.
    virtual void Start() = 0;
    // Ends the guide and unloads its file.
    virtual void Stop() = 0;
    // Allows showing, attaches to the window and shows the first step.
    virtual void StartOn(void* control) = 0;
    virtual void NextStep() = 0;
    virtual void PriorStep() = 0;
    // The picture (taken only when the file exists) and parameters of the
    // mask, the arrow, the message box, the highlight and the title.
    virtual void SetMaskLayer(const std::string& file, const TNavParams& params) = 0;
    virtual void SetPointer(const std::string& file, const TNavParams& params) = 0;
    virtual void SetMessageBox(const std::string& file, const TNavParams& params) = 0;
    virtual void SetHighLight(const std::string& file, const TNavParams& params) = 0;
    virtual void SetTitleStyle(const TNavParams& params) = 0;
    // False, and nothing added, when the button's picture does not exist.
    virtual bool AddButton(const TNavButton& button) = 0;
    // Removes the buttons added, not the built-in scroll buttons.
    virtual void ClearButtons() = 0;
    virtual void HighlightControl(void* control) = 0;
    // In the target's coordinates.
    virtual void SetHighlightRect(int x, int y, int width, int height) = 0;
    virtual bool HighlightByPath(const std::string& findPath) = 0;
    virtual void SetHighlightLayout(int x, int y, int width, int height, uint8_t verAlign, uint8_t horAlign) = 0;
    // Renews the layout and draws.
    virtual void Refresh() = 0;
    // Shows the overlay with what was set through this interface, no steps.
    virtual void ShowOn(void* control) = 0;
    // The control under the mouse: its class path, FindPath, the MenuPath of
    // the menu item there (empty elsewhere) and its name path.
    virtual void GetControlUnderCursor(std::string& classPath, std::string& findPath, std::string& menuPath,
                                       std::string& namePath) = 0;
    virtual bool LoadStepsFile(const std::string& folder, const std::string& fileName, int& count) = 0;
    virtual bool LoadSteps(const std::string& xml, int& count) = 0;

protected:
    ~IFunctionNavInterface() = default;
};

// The extension whose steps the owner may filter by their "key=value;"
// parameters (the assistant's guides).
class IFunctionNavInterfaceEx : public virtual IFunctionNavInterface {
public:
    static constexpr const char* kIID = "{3D0BE0CE-B60B-4D65-9DD4-EAEBE52B03C2}";
    using AgentFilter = std::function<bool(const std::string& showParams)>;
    virtual void SetAgentFilter(AgentFilter filter) = 0;
    virtual AgentFilter GetAgentFilter() = 0;

protected:
    ~IFunctionNavInterfaceEx() = default;
};

}  // namespace portal
