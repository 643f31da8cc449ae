// The function guide's configuration: the records of a guide file (faces
// with their look and buttons, steps with their texts and targets), the
// rules its attribute values follow, and the history of steps already seen.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "contracts/portal/function_nav.h"

namespace pugi {
class xml_node;
}

namespace harrowport::guide {

enum : uint8_t { VATop = 0, VAMid = 1, VABottom = 2 };
enum : uint8_t { HALeft = 0, HAMid = 1, HARight = 2 };
enum : uint8_t { RCForm = 0, RCMsgBox = 1, RCMsgArea = 2 };
enum : uint8_t { ENone = 0, EBeforeShow = 1, EWhenNext = 2 };

struct TNavFont {
    std::string Name = "宋体";
    int Size = 12;
    uint32_t Color = 0xFF000000;  // ARGB
};

struct TEdges {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct TParamsCfg {
    uint8_t VerAlign = 0, HorAlign = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    uint32_t KeyColor = 0;  // 0x00BBGGRR
    uint8_t AlphaBlend = 0;
    TEdges Margins, ExtendRect;
    TNavFont Font;
    uint8_t Visible = 0;
};

struct TContentCfg {
    std::string MaskImage;
    TParamsCfg Mask;
    std::string HighLightImage;
    TParamsCfg HighLight;
    std::string PointerImage;
    TParamsCfg Pointer;
    std::string MessageBoxImage;
    TParamsCfg Title;
    TParamsCfg MessageBox;
    TParamsCfg ScrollBar;
};

using TButtonCheck = portal::TNavButtonCheck;
using TButtonClick = portal::TNavButtonClick;

struct TButtonState {
    uint8_t State = 0;  // 0 normal, 1 hovered, 2 pressed
    std::string Action;
    int NaturalWidth = 0, NaturalHeight = 0;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    uint8_t Enabled = 1, Visible = 1;
    std::string Image;
    std::string Caption;
    uint8_t BuiltIn = 0;
    int Angle = 0;
    TButtonCheck OnCheck;
    TParamsCfg Layout;
    uint8_t Container = RCForm;
    TButtonClick OnClick;
};

struct TFaceConfig {
    std::string ID;
    TContentCfg Content;
    std::vector<TButtonState> Buttons;
};

struct TStepsCfg {
    std::string ID, FormID, Title, Message, URL;
    TContentCfg Content;
    std::string MenuPath;
    uint8_t ExecuteTime = ENone;
    std::string FindPath;
    int ShowFlag = 0;
    std::string FunCaption, DesktopIcoNav, ShowParams;
};

// The defaults every face starts from: the four pictures under the
// program's folder, a mask of opacity 100, a white see-through key and a
// centred highlight.
TContentCfg DefaultContent(const std::string& programFolder);

// Reads the attributes of guide files by their rules. The program folder
// and the configuration folder resolve pictures; FontInstalled decides
// whether a font name stays.
class TGuideReader {
public:
    TGuideReader(std::string programFolder, std::string configFolder);
    std::function<bool(const std::string& family)> FontInstalled;

    // Trimmed, "\n" made a line break; empty when absent.
    static std::string Text(const pugi::xml_node& node, const char* name);
    static void ReadInt(const pugi::xml_node& node, const char* name, int& field);
    // Up to four comma-separated integers; a part that is no number gives 0,
    // missing parts leave their field.
    static void ReadRect(const pugi::xml_node& node, const char* name, int* a, int* b, int* c, int* d);
    static void ReadAlign(const pugi::xml_node& node, const char* name, const char* const words[3], uint8_t& field);
    void ReadFont(const pugi::xml_node& node, TNavFont& font) const;
    // A picture: the configuration folder's (or the program folder's when it
    // has the same relative file), else the program folder's, else the
    // field stays.
    void ReadImage(const pugi::xml_node& node, const char* name, std::string& field) const;
    // The face's or the step's content children.
    void ReadContent(const pugi::xml_node& node, TContentCfg& content) const;
    void ReadButtons(const pugi::xml_node& node, std::vector<TButtonState>& buttons) const;

    const std::string& ProgramFolder() const { return programFolder_; }

private:
    std::string programFolder_, configFolder_;
};

extern const char* const kVerAlignWords[3];
extern const char* const kHorAlignWords[3];

// The guide's history: one INI section per guide, one key per step seen.
class TGuideHistory {
public:
    explicit TGuideHistory(std::string file = {}) : file_(std::move(file)) {}
    const std::string& File() const { return file_; }
    void SetFile(std::string file) { file_ = std::move(file); }
    std::set<std::string> Read(const std::string& guideId) const;
    void Write(const std::string& guideId, const std::string& stepId);
    // A section grown past 2,000 entries keeps only the given ids.
    void Prune(const std::string& guideId, const std::set<std::string>& keep);
    bool Delete();

private:
    std::string file_;
};

}  // namespace harrowport::guide
