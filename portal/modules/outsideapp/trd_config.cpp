// Reading and writing the outside applications' description and
// configuration files. The files are GBK; values come out as UTF-8.
#include "portal/modules/outsideapp/trd_config.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <pugixml.hpp>

#include "platform/basalt/config.h"
#include "platform/winsys/keystore.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/xml_text.h"

namespace keelhub {
namespace {

std::string ChildText(const pugi::xml_node& node, const char* name) {
    return node ? winsys::Trim(node.child(name).text().get()) : std::string();
}

int ChildInt(const pugi::xml_node& node, const char* name, int def) {
    const pugi::xml_node c = node.child(name);
    if (!c) return def;
    return winsys::StrToIntDef(winsys::Trim(c.text().get()), def);
}

bool BoolText(const std::string& text, bool def) {
    const std::string t = winsys::AsciiLower(winsys::Trim(text));
    if (t.empty()) return def;
    if (t == "true") return true;
    if (t == "false") return false;
    int64_t n = 0;
    if (winsys::TryStrToInt64(t, n)) return n != 0;
    return def;
}

std::string Attr(const pugi::xml_node& node, const char* name) { return winsys::XmlUnescaped(node.attribute(name).value()); }

// Numbers wider than a field are cut to its width, as the records hold them.
template <typename T>
T Cut(int value) {
    return static_cast<T>(value);
}

std::string Cut255(const std::string& text) { return winsys::CutToGbkBytes(text, 255); }

// The registry path "ROOT\key\...\value" as the key store holds it.
std::string ReadRegistryPath(const std::string& path) {
    const size_t first = path.find('\\');
    const size_t last = path.rfind('\\');
    winsys::Hive hive;
    if (first == std::string::npos || !winsys::HiveFromName(path.substr(0, first), hive)) return {};
    const std::string key = path.substr(first + 1, last > first ? last - first - 1 : 0);
    const std::string name = path.substr(last + 1);
    if (auto s = winsys::keystore::ReadString(hive, key, name)) return *s;
    if (auto n = winsys::keystore::ReadInteger(hive, key, name)) return std::to_string(*n);
    return {};
}

std::string PathItem(const pugi::xml_node& sysinfo, const char* name) {
    const std::string v = winsys::XmlUnescaped(ChildText(sysinfo, name));
    if (!IsRegistryPath(v)) return v;
    const std::string value = IncludeBackslash(ReadRegistryPath(v));
    return value.empty() ? "\\" : value;
}

void ReadStep(const pugi::xml_node& step, TSysLoginStep& s, bool withAttributes) {
    if (withAttributes) {
        s.xpos = Cut<uint16_t>(step.attribute("xpos").as_int(0));
        s.ypos = Cut<uint16_t>(step.attribute("ypos").as_int(0));
        s.isclick = Cut<uint16_t>(step.attribute("isclick").as_int(0));
        s.cmdidex = Cut<uint16_t>(step.attribute("cmdidex").as_int(0));
    }
    const pugi::xml_node cap = step.child("wndcap");
    if (cap) {
        s.winname = Cut255(Attr(cap, "winname"));
        s.classname = Cut255(Attr(cap, "classname"));
    }
    s.delay = Cut<uint16_t>(ChildInt(step, "delay", 100));
    s.chwndcap = Cut255(winsys::XmlUnescaped(ChildText(step, "chwndcap")));
    s.chwnddepth = Cut<uint8_t>(ChildInt(step, "chwnddepth", 1));
    s.chwndclass = Cut255(winsys::XmlUnescaped(ChildText(step, "chwndclass")));
    s.chwndclassindex = Cut<uint16_t>(ChildInt(step, "chwndclassindex", 1));
    s.chwndclassText = Cut255(winsys::XmlUnescaped(ChildText(step, "chwndclassText")));
    if (withAttributes) s.inputType = ChildInt(step, "inputType", 1);
}

// A step list: "count" steps named step1..stepN; a missing step stays empty.
void ReadSteps(const pugi::xml_node& node, std::vector<TSysLoginStep>& steps, bool withAttributes) {
    const int count = std::max(0, node.attribute("count").as_int(0));
    steps.assign(static_cast<size_t>(count), TSysLoginStep{});
    for (int i = 1; i <= count; ++i) {
        const pugi::xml_node step = node.child(("step" + std::to_string(i)).c_str());
        if (step) ReadStep(step, steps[static_cast<size_t>(i - 1)], withAttributes);
    }
}

struct NodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

int MaxSupport3rdAppCount() {
    int64_t n = 8;
    if (!winsys::TryStrToInt64(winsys::Trim(basalt::GetSysConfigParam("SysCofig", "MaxSupport3rdAppCount", "8")), n))
        n = 8;
    return static_cast<int>(std::clamp<int64_t>(n, 0, 1000));
}

bool IsServerUserMode() {
    return winsys::AsciiLower(basalt::GetSysConfigParam("individuation", "TrdAppMgrMode", "local")) == "server";
}

std::string IncludeBackslash(std::string_view path) {
    std::string p = winsys::Trim(path);
    if (!p.empty() && p.back() != '\\' && p.back() != '/') p += '\\';
    return p;
}

bool ParseGbkFile(const std::string& file, pugi::xml_document& doc, std::string* error) {
    std::string bytes;
    if (!winsys::ReadFileBytes(winsys::ToNativePath(file), bytes)) {
        if (error) *error = "无法读取文件";
        return false;
    }
    // pugixml reads UTF-8; the declaration's GBK is not looked at.
    const std::string text = winsys::IsValidUtf8(bytes) ? bytes : winsys::GbkToUtf8(bytes);
    const pugi::xml_parse_result r =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) {
        if (error) *error = r.description();
        return false;
    }
    return true;
}

std::vector<std::string> ListFolderFiles(const std::string& folder, const std::string& ext) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file(ec) && name.size() > ext.size() &&
            winsys::SameText(name.substr(name.size() - ext.size()), ext))
            files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool IsRegistryPath(std::string_view text) {
    const std::string root = winsys::AsciiUpper(text.substr(0, text.find('\\')));
    return root == "HKEY_CURRENT_USER" || root == "HKEY_LOCAL_MACHINE" || root == "HKEY_CLASSES_ROOT" ||
           root == "HKEY_USERS";
}

bool ReplaceTextFile(const std::string& file, const std::string& text) {
    const std::string native = winsys::ToNativePath(file);
    winsys::ForceDirectories(winsys::ExtractFileDir(native));
    return winsys::WriteFileAtomic(native, text);
}

bool Load3rdAppInfo(const std::string& file, std::string& message, T3rdAppInfo& info) {
    pugi::xml_document doc;
    const pugi::xml_node root = ParseGbkFile(file, doc) ? doc.document_element() : pugi::xml_node();
    if (!root) {
        message = "加载第三方系统配置文件[" + file + "]出错。";
        return false;
    }
    info.version = Cut255(ChildText(root, "VERSION"));
    info.name = Cut255(winsys::XmlUnescaped(ChildText(root, "SUBAPPNAME")));
    info.code = Cut255(ChildText(root, "SUBAPPCODE"));
    info.rootPath = IncludeBackslash(Cut255(ChildText(root, "ROOTPATH")));
    info.icon = ChildText(root, "ICON");
    info.desc = ChildText(root, "DESC");
    info.enable = winsys::SameText(ChildText(root, "ENABLE"), "TRUE") || ChildText(root, "ENABLE") == "1";
    info.visible = winsys::SameText(ChildText(root, "VISIBLE"), "TRUE") || ChildText(root, "VISIBLE") == "1";
    return true;
}

bool Load3rdAppInfoList(std::vector<T3rdAppInfo>& list, std::string& message) {
    list.clear();
    const std::vector<std::string> files =
        ListFolderFiles(winsys::ToNativePath(winsys::InstallRoot() + "AppComs/Main/"), ".trd");
    const size_t max = static_cast<size_t>(MaxSupport3rdAppCount());
    for (const std::string& f : files) {
        if (list.size() >= max) break;
        T3rdAppInfo info;
        if (!Load3rdAppInfo(f, message, info)) return false;
        if (info.enable) list.push_back(std::move(info));
    }
    return true;
}

int TWebLoginAction::Find(const std::string& caption) const {
    int found = caption.empty() && !captions.empty() ? 0 : -1;
    for (size_t i = 0; i < captions.size(); ++i)
        if (winsys::SameText(captions[i], caption)) return static_cast<int>(i);
    return found;
}

std::string TWebLoginAction::GetAction(const std::string& caption) const {
    const int i = Find(caption);
    return i < 0 ? std::string() : actions[static_cast<size_t>(i)];
}
std::string TWebLoginAction::GetScript(const std::string& caption) const {
    const int i = Find(caption);
    return i < 0 ? std::string() : scripts[static_cast<size_t>(i)];
}
std::string TWebLoginAction::GetUrl(const std::string& caption) const {
    const int i = Find(caption);
    return i < 0 ? std::string() : urls[static_cast<size_t>(i)];
}

T3rdPartConfig::T3rdPartConfig() = default;

std::string T3rdPartConfig::ConfigFile() const {
    const std::string name = code + "3rdPartCfg.xml";
    const std::string preinstalled = winsys::InstallRoot() + "AppModules/" + code + "/AppComs/" + name;
    if (winsys::FileExists(preinstalled)) return preinstalled;
    std::string folder = "AppModules/" + code + "Trd/";
    T3rdAppInfo info;
    std::string ignored;
    const std::string trd = winsys::InstallRoot() + "AppComs/Main/" + code + "AppComs.trd";
    if (winsys::FileExists(trd) && Load3rdAppInfo(trd, ignored, info) && !info.rootPath.empty()) folder = info.rootPath;
    return winsys::InstallRoot() + IncludeBackslash(folder) + "AppComs\\" + name;
}

void T3rdPartConfig::ResetAfterFailedLoad() {
    apppartname.clear();
    apppath.clear();
    entrypath.clear();
    runparams.clear();
    visittype = 10;
    webmode = 0;
    loginsetting = true;
    users.clear();
}

bool T3rdPartConfig::LoadByCode(std::string& message) {
    if (!winsys::Trim(code).empty() && LoadFromFile(ConfigFile(), message)) return true;
    if (winsys::Trim(code).empty()) message = "配置文件不存在。";
    ResetAfterFailedLoad();
    return false;
}

bool T3rdPartConfig::LoadFromFile(const std::string& file, std::string& message) {
    if (!winsys::FileExists(file)) {
        message = "配置文件不存在。";
        return false;
    }
    pugi::xml_document doc;
    std::string parseError;
    if (!ParseGbkFile(file, doc, &parseError)) {
        message = "解析文件" + file + "出错：" + parseError;
        return false;
    }
    const pugi::xml_node root = doc.document_element();
    const pugi::xml_node sys = root.child("sysinfo");
    if (!sys) {
        message = "配置文件格式不正确。";
        return false;
    }
    apppartname = winsys::XmlUnescaped(ChildText(sys, "apppartname"));
    visittype = ChildInt(sys, "visittype", 10);
    webmode = ChildInt(sys, "webmode", 0);
    apppath = PathItem(sys, "apppath");
    entrypath = winsys::XmlUnescaped(ChildText(sys, "entrypath"));
    runparams = winsys::XmlUnescaped(ChildText(sys, "runparams"));
    absolutepath = ChildText(sys, "absolutepath") != "0";
    otherdll = winsys::XmlUnescaped(ChildText(sys, "otherdll"));
    otherfunc = winsys::XmlUnescaped(ChildText(sys, "otherfunc"));
    startpath = PathItem(sys, "startpath");
    catype = winsys::XmlUnescaped(ChildText(sys, "catype"));
    bybrowser = ChildText(sys, "bybrowser") == "1";
    info = ChildText(sys, "info");
    bringToFront =
        BoolText(ChildText(sys, "BringToFront"), false) || winsys::StrToIntDef(ChildText(sys, "BringToFront"), 0) != 0;
    loginsetting = BoolText(winsys::XmlUnescaped(ChildText(sys, "loginsetting")), true);
    startdelay = ChildInt(sys, "startdelay", 500);

    webActions = {};
    for (const pugi::xml_node a : sys.child("webloginactions").children()) {
        if (a.type() != pugi::node_element) continue;
        webActions.captions.push_back(Attr(a, "caption"));
        webActions.actions.push_back(Attr(a, "action"));
        webActions.scripts.push_back(Attr(a, "script"));
        webActions.urls.push_back(Attr(a, "url"));
    }
    if (const pugi::xml_node parms = root.child("loginparms")) {
        for (int i = 0; i < 3; ++i) {
            const pugi::xml_node p = parms.child(("otherparm" + std::to_string(i + 1)).c_str());
            if (!p) continue;
            int64_t type = 0;
            if (!winsys::TryStrToInt64(winsys::Trim(p.attribute("type").value()), type)) {
                message = "解析文件" + file + "出错：'" + std::string(p.attribute("type").value()) +
                          "' is not a valid integer value";
                return false;
            }
            otherParams[i] = {Cut255(Attr(p, "name")), Cut255(Attr(p, "format")), Attr(p, "value"),
                              static_cast<int32_t>(type)};
        }
    }
    if (const pugi::xml_node list = root.child("tagwndlist")) {
        tagWnds.clear();
        const int count = std::max(0, list.attribute("count").as_int(0));
        pugi::xml_node child = list.first_child();
        for (int i = 0; i < count; ++i, child = child.next_sibling()) {
            if (!child) {
                message = "解析节点[tagwndlist]出错：List index out of bounds (" + std::to_string(i) + ")";
                return false;
            }
            tagWnds.push_back(Attr(child, "winname") + "=" + Attr(child, "classname"));
        }
    }
    if (const pugi::xml_node init = root.child("tagwndinit")) ReadSteps(init, wndInitSteps, false);
    if (const pugi::xml_node login = root.child("syslogin")) ReadSteps(login, loginSteps, true);
    return true;
}

bool T3rdPartConfig::CreateConfigFile() {
    const std::string file = winsys::InstallRoot() + "AppModules/" + code + "Trd/AppComs/" + code + "3rdPartCfg.xml";
    auto item = [](const char* name, const std::string& value) {
        return "<" + std::string(name) + ">" + value + "</" + name + ">\r\n";
    };
    std::string t = "<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<root>\r\n<sysinfo>\r\n";
    t += item("apppartname", winsys::XmlEscaped(apppartname)) + item("visittype", std::to_string(visittype)) +
         item("webmode", std::to_string(webmode)) + item("apppath", winsys::XmlEscaped(apppath)) +
         item("entrypath", winsys::XmlEscaped(entrypath)) + item("runparams", winsys::XmlEscaped(runparams)) +
         item("loginsetting", loginsetting ? "True" : "False") +
         item("startdelay", std::to_string(std::max(startdelay, 500))) +
         item("BringToFront", bringToFront ? "-1" : "0");
    if (!info.empty()) t += item("info", info);
    t += "</sysinfo>\r\n<loginparms>\r\n";
    for (int n = 0; n < 3; ++n) {
        const TOtherLoginparm& p = otherParams[n];
        t += "<otherparm" + std::to_string(n + 1) + " name=\"" + winsys::XmlEscaped(p.name) + "\" format=\"" +
             winsys::XmlEscaped(p.format) + "\" type=\"" + std::to_string(p.type) + "\" value=\"" + winsys::XmlEscaped(p.value) +
             "\"/>\r\n";
    }
    t += "</loginparms>\r\n<tagwndlist "
         "count=\"0\">\r\n</tagwndlist>\r\n<tagwndinit "
         "count=\"0\">\r\n</tagwndinit>\r\n";
    t += loginScript.empty() ? "<syslogin count=\"0\" >\r\n</syslogin>\r\n" : loginScript;
    t += "</root>";
    ReplaceTextFile(file, winsys::Utf8ToGbk(t));
    return true;
}

namespace {

// The document as GBK text with its declaration.
bool SaveGbk(const pugi::xml_document& doc, const std::string& file) {
    struct Writer : pugi::xml_writer {
        std::string out;
        void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
    } w;
    doc.save(w, "", pugi::format_raw | pugi::format_no_declaration);
    return ReplaceTextFile(file, winsys::Utf8ToGbk("<?xml version=\"1.0\" encoding=\"GBK\"?>" + w.out));
}

void SetChildText(pugi::xml_node node, const char* name, const std::string& text) {
    if (pugi::xml_node c = node.child(name)) c.text().set(text.c_str());
}

}  // namespace

bool T3rdPartConfig::SaveChanges(std::string& message) {
    const std::string cfg = ConfigFile();
    const std::string trd = winsys::InstallRoot() + "AppComs/Main/" + code + "AppComs.trd";
    if (!winsys::FileExists(cfg) || !winsys::FileExists(trd)) {
        message = "配置文件不存在。";
        return false;
    }
    pugi::xml_document desc;
    std::string error;
    if (!ParseGbkFile(trd, desc, &error)) {
        message = "修改文件" + trd + "出错：" + error;
        return false;
    }
    pugi::xml_node name = desc.document_element().child("SUBAPPNAME");
    if (!name) {
        message = "配置文件格式不正确。";
        return false;
    }
    name.text().set(winsys::XmlEscaped(apppartname).c_str());
    if (!SaveGbk(desc, trd)) {
        message = "修改文件" + trd + "出错：无法写入";
        return false;
    }
    pugi::xml_document doc;
    if (!ParseGbkFile(cfg, doc, &error)) {
        message = "修改文件" + cfg + "出错：" + error;
        return false;
    }
    pugi::xml_node sys = doc.document_element().child("sysinfo");
    if (!sys) {
        message = "配置文件格式不正确。";
        return false;
    }
    SetChildText(sys, "apppartname", winsys::XmlEscaped(apppartname));
    SetChildText(sys, "visittype", std::to_string(visittype));
    SetChildText(sys, "webmode", std::to_string(webmode));
    SetChildText(sys, "apppath", winsys::XmlEscaped(apppath));
    SetChildText(sys, "entrypath", winsys::XmlEscaped(entrypath));
    SetChildText(sys, "runparams", winsys::XmlEscaped(runparams));
    SetChildText(sys, "loginsetting", loginsetting ? "True" : "False");
    if (!SaveGbk(doc, cfg)) {
        message = "修改文件" + cfg + "出错：无法写入";
        return false;
    }
    return true;
}

void T3rdPartConfig::UpdateUser(const TUserLoginparms& user) {
    if (user.isDefault)
        for (auto& u : users)
            if (u.A3RD_DM != user.A3RD_DM) u.isDefault = false;
    for (auto& u : users)
        if (u.A3RD_DM == user.A3RD_DM) {
            u.A3RD_MC = user.A3RD_MC;
            u.A3RD_PWD = user.A3RD_PWD;
            u.loginMode = user.loginMode;
            u.isDefault = user.isDefault;
            return;
        }
}

void T3rdPartConfig::DeleteUser(const std::string& userCode) {
    auto it = std::find_if(users.begin(), users.end(), [&](const auto& u) { return u.A3RD_DM == userCode; });
    if (it != users.end()) users.erase(it);
}

void WriteSearchLog(const std::string& text) {
    const std::string folder = winsys::ToNativePath(winsys::InstallRoot() + "Temp/");
    winsys::ForceDirectories(folder);
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm tm{};
    const time_t secs = tv.tv_sec;
    localtime_r(&secs, &tm);
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d: ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(tv.tv_usec / 1000));
    const std::string line = winsys::Utf8ToGbk(stamp + text) + "\r\n";
    const int fd = ::open((folder + "3rdSoftSearchLog.Log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    (void)!::write(fd, line.data(), line.size());
    ::close(fd);
}

}  // namespace keelhub
