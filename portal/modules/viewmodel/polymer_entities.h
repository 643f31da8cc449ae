// The entity records of the view-model XML: every value of a file with its
// default already applied, the step between the XML and the view models.
// A new record is all zero, False and empty; the built-in defaults apply
// only where an element is read without a template.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace keelhub {

inline constexpr int32_t kWhite = 16777215;

struct TBackColorEntity {
    int32_t color = 0, gradientcolorstart = 0, gradientcolorend = 0;
};

struct TImageEntity {
    uint8_t halign = 0, valign = 0;
    int32_t width = 0, height = 0;
    std::string normal, disable, selected, focus;
    int32_t topmargin = 0, leftmargin = 0, rightmargin = 0, bottommargin = 0;
    int32_t NormalColor = 0, FocusColor = 0, SelectedColor = 0, DisableColor = 0;
    bool strentch = false, tile = false, visible = false, transparent = false;
};

struct TFontEntity {
    std::string name;
    int32_t size = 0, color = 0;
    bool bold = false, italic = false, underline = false;
};

struct TExecPropEntity {
    int32_t eventtype = 0;
    uint8_t apptype = 0;
    std::string appcode;
    uint8_t execmode = 0;
    std::vector<std::string> params;  // "name=value" texts in file order
};

struct TBaseActionEntity {
    bool visible = false, enabled = false;
    int32_t width = 0, height = 0;
    TBackColorEntity backcolor;
    TImageEntity backimage;
};

struct TContainerEntity : TBaseActionEntity {
    uint8_t halign = 0, valign = 0;
    int32_t top = 0, left = 0;
};

struct TActionEntity : TBaseActionEntity {
    std::string id, parentid, comment, displayname, hint;
    int32_t displayindex = 0, color = 0;
    int32_t topmargin = 0, leftmargin = 0, rightmargin = 0, bottommargin = 0;
    int32_t titletopmargin = 0, titleleftmargin = 0, titlerightmargin = 0, titlebottommargin = 0;
    bool alwaysdisplay = false, showspliter = false;
    int32_t iconlayout = 0;
    TFontEntity font;
    TExecPropEntity execprop;
    TImageEntity icon, submenusign;
};

// Entries unique by id (ignoring case); see AddEntry.
struct TActionListEntity {
    TContainerEntity container;
    std::vector<TActionEntity> entries;
    TActionEntity default_, arrow, spliter, morebutton, configbutton;
    std::string miniwindowskin;
    // True for the menus of a channel, false for a bar (a navigator panel,
    // the caption bar): decides which partner applications belong to it.
    bool isMenus = false;
    std::string channelId;  // menus only

    // Appends the entry unless its id is present; a duplicate is dropped
    // and logged. True when added.
    bool AddEntry(TActionEntity entry);
    // Swaps two entries; indexes outside the list do nothing.
    void Exchange(int a, int b);
};

struct TPolymerChannelEntity : TContainerEntity {
    std::string id, comment, view_module, menucfg, menuintfname;
    std::string exportname_init, exportname_show, exportname_free;
    std::string exportname_initCompany, exportname_freeCompany, defaultmenuid;
    bool windowDisplay = false, menubarVisible = true, toolbarVisible = false;
};

struct TPolymerChannelsEntity : TContainerEntity {
    std::vector<TPolymerChannelEntity> channels;
    std::string mainChannelId;
};

struct TPolymerNavigatebarEntity : TContainerEntity {
    TActionListEntity channelPanel, toolbarPanel, otherToolPanel, sysbarPanel;
    TImageEntity logo, leftBackground, centerBackground, rightBackground;
    // Set by a load whose root carries AppBannerClass; nullopt otherwise.
    std::optional<std::string> appBannerClass;
};

struct TPolymerBottombarEntity {
    TActionEntity expanded, collapsed;
    TImageEntity advtimage;
};

struct TPolymerMenubarEntity : TContainerEntity {
    TImageEntity caption, bodybar;
    TActionEntity captionaction;
    TActionListEntity captionbar;
    TPolymerBottombarEntity bottombar;
};

// A partner application offered as an entry.
struct TThirdEntity {
    std::string name, appCode, iconFile, belongChildView;
    bool visible = false;
    int32_t displayIndex = 0;
};

}  // namespace keelhub
