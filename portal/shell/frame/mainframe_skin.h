// The skin settings the main window reads and the values they are written
// in: colours as the skin files write them and whole numbers with defaults.
#pragma once
#include <QString>
#include <string>

#include "platform/vcl/graphics.h"

namespace harrowport {

// "$00BBGGRR", "$RRGGBB" or a decimal number; anything else gives def.
vcl::TColor MainFrameSkinColor(const std::string& text, vcl::TColor def);
// A style sheet giving the widgets the selector names that background.
QString MainFrameColorSheet(const char* cls, vcl::TColor c);
// The whole number the text is, else def.
int MainFrameIntDef(const std::string& text, int def);

// Set on the page buttons' panel while the tabs sit at the bottom.
inline constexpr char kTabsBelowProperty[] = "tabsBelow";

}  // namespace harrowport
