// The view-model XML loader: turns the deciphered text of a navigator,
// channels, menus or menu bar file into its entity record, applying each
// list's template entry and the built-in defaults; adds partner entries and
// orders menus by display index.
#pragma once
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "portal/modules/viewmodel/polymer_entities.h"

namespace keelhub {

class TXMLLoader {
public:
    // Texts that are not well-formed XML throw XmlValueError (the caller
    // decides how the failure crosses the module boundary); the other
    // failures answer False, keeping what was read before them.
    bool LoadNavigator(TPolymerNavigatebarEntity& record, std::string_view xml);
    bool LoadChannels(TPolymerChannelsEntity& record, std::string_view xml);
    bool LoadMenus(TActionListEntity& record, std::string_view xml);
    // Errors while reading reach the caller.
    void LoadMenuBar(TPolymerMenubarEntity& record, std::string_view xml);
    // Adds the partner applications that belong to the list (a bar: those
    // without a child view; menus: those of the list's channel).
    bool LoadPartnerEntries(TActionListEntity& list, const TActionEntity& templ);
    // Orders the entries of each parent by display index, leaving entries of
    // other parents in place.
    static void SortMenus(TActionListEntity& record);

    // Element readers, public for the tests.
    static TActionEntity BuiltInDefaultEntry();
    static TImageEntity BuiltInDefaultImage();
    static TBackColorEntity BuiltInDefaultColor();
    static TFontEntity BuiltInDefaultFont();
    static TBackColorEntity ReadColor(const pugi::xml_node& node, const TBackColorEntity* templ);
    static TImageEntity ReadImage(const pugi::xml_node& node, const TImageEntity* templ);
    static TFontEntity ReadFont(const pugi::xml_node& node, const TFontEntity& templ);
    static TExecPropEntity ReadExecProp(const pugi::xml_node& node, const TExecPropEntity& templ);
    static void ReadContainer(const pugi::xml_node& node, TContainerEntity& c);
    // Reads an entry element against templ (null: the built-in defaults); a
    // missing element leaves entry unchanged.
    static void ReadEntry(const pugi::xml_node& node, const TActionEntity* templ, TActionEntity& entry);
    // container, default, the decoration entries, miniwindowskin when asked
    // for, then the entries under "buttons".
    static void ReadEntryList(const pugi::xml_node& node, TActionListEntity& list, bool withMiniSkin);
};

// The module's one loader, created on first use.
TXMLLoader& GetXMLLoader();

}  // namespace keelhub
