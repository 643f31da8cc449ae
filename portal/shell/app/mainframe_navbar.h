// Where the container's navigation-bar and menu-bar loads end: the banner
// of the navigator's class in the main window, filled through the
// navigation dispatch, and the left column's menu bar presenter.
#pragma once
#include <string>

#include "contracts/portal/view_model_intf.h"

namespace harrowport {

// The banner of the model's AppBannerClass (the standard banner when empty
// or unregistered) takes the model with the navigation dispatch as its
// handler; channel selections run through the container. False without a
// main window or banner.
bool MainFrameNavBarSink(const svc::Ref<portal::INavigatorViewModel>& model, const std::string& folder);
// The left column's menu bar presenter builds the menu bar from the model;
// false without a main window or presenter.
bool MainFrameMenuBarSink(const svc::Ref<portal::IMenuBarViewModel>& model, const std::string& folder);
// Hands both sinks to the container (SetNavBarSinks).
void WireMainFrameNavBars();
// An entry of a view model that a module page draws itself: whether the
// navigation dispatch shows it, and running it through the container as a
// channel button runs, with `params` set over its own parameters.
bool NavEntryShown(portal::IAction* action);
bool NavRunEntry(portal::IAction* action, const std::string& params);

}  // namespace harrowport
