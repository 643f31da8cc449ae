// Numbered messages, log lines and XML readers of the container.
#include "portal/shell/frame/container_common.h"

#include "platform/basalt/message_table.h"
#include "platform/winsys/log.h"
#include "platform/winsys/text.h"

namespace harrowport::cntr {

std::string Msg(int msgNo, const std::vector<std::string>& params) {
    std::string joined;
    for (size_t i = 0; i < params.size(); ++i) {
        if (i) joined += basalt::kMessageParamSeparator;
        joined += params[i];
    }
    if (auto text = basalt::InstalledMessageText(msgNo, joined)) return *text;
    std::string text = "[" + std::to_string(msgNo) + "]";
    for (const auto& p : params) text += " " + p;
    return text;
}

std::string ModuleUnusableText(const std::string& display, const std::string& module, TModuleUnusable why) {
    const char* state = why == TModuleUnusable::NotInstalled ? "尚未安装"
                        : why == TModuleUnusable::NotLoaded  ? "未能加载"
                                                             : "未提供该功能";
    return "「" + display + "」所在的模块[" + module + "]" + state + "，该功能暂不能使用。";
}

void Log(const std::string& text) { winsys::LogLine(winsys::LogLevel::Info, text); }
void ErrorLog(const std::string& text) { winsys::LogLine(winsys::LogLevel::Error, text); }

std::string NodeText(const pugi::xml_node& parent, const char* name, const std::string& def) {
    pugi::xml_node n = parent.child(name);
    if (!n) return def;
    return winsys::Trim(n.text().get());
}

bool NodeBool(const pugi::xml_node& parent, const char* name, bool def) {
    pugi::xml_node n = parent.child(name);
    if (!n) return def;
    const std::string v = winsys::Trim(n.text().get());
    if (winsys::SameText(v, "true")) return true;
    if (winsys::SameText(v, "false")) return false;
    double d = 0;
    if (winsys::TryStrToFloat(v, d)) return d != 0;
    return def;
}

int MenuTitleMargin(const std::string& value) {
    int64_t v = 0;
    return winsys::TryStrToInt64(winsys::Trim(value), v) ? static_cast<int>(v) : 66;
}

int NodeInt(const pugi::xml_node& parent, const char* name, int def) {
    pugi::xml_node n = parent.child(name);
    if (!n) return def;
    double d = 0;
    if (winsys::TryStrToFloat(winsys::Trim(n.text().get()), d)) return static_cast<int>(d);
    return def;
}

}  // namespace harrowport::cntr
