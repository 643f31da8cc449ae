// Small helpers the container's units share: numbered messages of the
// installation's table, the container's log lines, and XML value readers
// with the configuration files' rules.
#pragma once
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace harrowport::cntr {

// A numbered message with its parameters (joined by the character 1); the
// number and parameters themselves when the table lacks it.
std::string Msg(int msgNo, const std::vector<std::string>& params);
void Log(const std::string& text);
void ErrorLog(const std::string& text);

// Why the module that carries a function or a view cannot be used.
enum class TModuleUnusable {
    NotInstalled,  // its file is missing, or no record declares it
    NotLoaded,     // the file is there but does not load
    NoRoutine,     // it loads but lacks the function's routine
};
// What the user reads then, by the names the user knows (the function's or
// view's display name, the module's name), never by the module's file.
std::string ModuleUnusableText(const std::string& display, const std::string& module, TModuleUnusable why);

// Trimmed text of the child element; def when missing.
std::string NodeText(const pugi::xml_node& parent, const char* name, const std::string& def = {});
// true/false in any case or a number (0 false); def when missing or neither.
bool NodeBool(const pugi::xml_node& parent, const char* name, bool def);
int NodeInt(const pugi::xml_node& parent, const char* name, int def);

// The menu bar title's left margin of a "MenuBarTitleLeftMargin" value; 66
// when it is empty or no number.
int MenuTitleMargin(const std::string& value);

}  // namespace harrowport::cntr
