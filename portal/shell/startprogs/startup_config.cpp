// Reading the start-up program configuration files.
#include "portal/shell/startprogs/startup_config.h"

#include <pugixml.hpp>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/xml_text.h"

namespace harrowport {
namespace {

// A missing element and an empty one both come back as "", because pugixml answers an absent child
// with a null handle whose text reads as empty.
std::string StartupChildText(const pugi::xml_node& entry, const char* name) {
    return winsys::Trim(entry.child(name).text().get());
}

// Empty or unreadable means true.
bool StartupBool(const pugi::xml_node& entry, const char* name) {
    std::string t = StartupChildText(entry, name);
    if (winsys::SameText(t, "false")) return false;
    if (winsys::SameText(t, "true")) return true;
    // Other numbers count by being non-zero: "0" is false and "11" is true, while "no" fails to
    // parse and ends up true.
    int64_t v = 0;
    if (winsys::TryStrToInt64(t, v)) return v != 0;
    return true;
}

}  // namespace

bool TStartupConfig::LoadFolder(const std::string& folder, std::string& message) {
    // Emptied before anything is read, so a main file that cannot be loaded leaves no entries from
    // an earlier folder behind.
    list_.clear();
    const std::string dir = winsys::IncludeTrailingSlash(folder) + "Startup/";
    if (!LoadFile(dir + "StartupConfig.xml", message)) return false;
    const std::string common = dir + "StartupConfig_Common.xml";
    // A missing common file is no error. One that fails to parse makes the whole load answer
    // false, although the main file's entries are already in the list.
    if (winsys::FileExists(common)) return LoadFile(common, message);
    return true;
}

bool TStartupConfig::LoadFile(const std::string& file, std::string& message) {
    const std::string path = winsys::ToNativePath(file);
    if (!winsys::FileExists(path)) {
        message = "配置文件[" + file + "]不存在。";
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    if (!parsed) {
        message = "解析文件" + file + "出错：" + parsed.description();
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        message = "配置文件格式不正确。";
        return false;
    }
    // Tag names are not looked at: each element directly under the root becomes one entry, in file
    // order.
    for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        TAppExtInfo info;
        // The configuration writer escaped the entities twice: once more here.
        info.name = winsys::XmlUnescaped(StartupChildText(e, "appname"));
        info.entryPath = winsys::XmlUnescaped(StartupChildText(e, "entrypath"));
        info.runParams = winsys::XmlUnescaped(StartupChildText(e, "runparams"));
        info.frameCode = winsys::XmlUnescaped(StartupChildText(e, "framecode"));
        info.alwaysExc = StartupBool(e, "alwaysexc");
        info.waitForSingle = StartupBool(e, "waitforsingle");
        info.runOnTavrin = StartupBool(e, "runontavrin");
        info.runOccasion = winsys::StrToIntDef(StartupChildText(e, "exerunoccasion"), 0);
        const std::string& p = info.entryPath;
        // The length is tested first because size() - 4 would wrap for a shorter path and make
        // substr throw. "Tool.EXE" matches, "run.bat" does not. p refers into info, so this has to
        // come before the move below.
        info.isExe = p.size() >= 4 && winsys::SameText(p.substr(p.size() - 4), ".exe");
        list_.push_back(std::move(info));
    }
    return true;
}

void TStartupConfig::AddDefaultBackupEntry() {
    TAppExtInfo existing;
    if (FindByName(kOrvixDBBackup, existing)) return;
    TAppExtInfo info;
    info.name = kOrvixDBBackup;
    info.entryPath = "Drovemere.exe";
    info.alwaysExc = true;
    info.waitForSingle = false;
    info.isExe = true;
    // Moment 2 is never asked for: the entry runs only once its preparation
    // moves it to a real moment.
    info.runOccasion = 2;
    info.runOnTavrin = false;
    list_.push_back(std::move(info));
}

// The first match in load order wins, so a main-file entry hides a common one of the same name.
// Without a match info keeps its former value.
bool TStartupConfig::FindByName(const std::string& name, TAppExtInfo& info) const {
    for (const auto& e : list_)
        if (winsys::SameText(e.name, name)) {
            info = e;
            return true;
        }
    return false;
}

}  // namespace harrowport
