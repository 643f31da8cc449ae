// The view models the exports hand out: each root view model extended with
// the entity record it is loaded from. Loading fills the record with the XML
// loader and copies it into the view model (fully for the navigator, a
// shorter copy for the menus and the menu bar).
#pragma once
#include <string>
#include <string_view>

#include "portal/modules/viewmodel/child_view_impl.h"
#include "portal/modules/viewmodel/polymer_entities.h"
#include "portal/modules/viewmodel/view_model_impl.h"

namespace keelhub {

class TOrvixNavigatorViewModelWrapper : public TNavigatorViewModel {
public:
    // False, with the view model as it was, when the file does not load.
    bool LoadNavigatorView(std::string_view xml, bool loadPartners);
    const TPolymerNavigatebarEntity& Record() const { return record_; }

private:
    TPolymerNavigatebarEntity record_;
};

// One object for every channel in turn, over the module's menus record.
class TMenusViewModelWrapper : public TMenusViewModel {
public:
    // The menu list is emptied first, so a failed load leaves it empty.
    bool LoadMenusView(std::string_view xml, const std::string& channelId, bool loadPartners);
};

class TOrvixMenubarViewModelWrapper : public TMenuBarViewModel {
public:
    // Errors while reading or copying reach the caller.
    void LoadMenuBarView(std::string_view xml);

private:
    TPolymerMenubarEntity record_;
};

// The child views built from every channel the module has read so far. At
// most one exists at a time: the last release frees it, and the next
// request builds a new one.
class TOrvixChildViewModelWrapper : public TChildViews {
public:
    ~TOrvixChildViewModelWrapper() override;
    // The current list, created when none is held.
    static svc::Ref<TOrvixChildViewModelWrapper> Obtain();
    // Adds the file's channels to the module's channels record and rebuilds
    // the list from all of them.
    bool LoadChildViews(std::string_view xml);
};

// The module's one menus record and one channels record (created on first
// use, kept until the module library unloads).
TActionListEntity& ModuleMenusRecord();
TPolymerChannelsEntity& ModuleChannelsRecord();

}  // namespace keelhub
