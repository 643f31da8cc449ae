// The installed-software search on this system's desktop entries.
#include "portal/modules/outsideapp/trd_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>
#include <random>
#include <stdexcept>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/partner_apps.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "platform/winsys/xml_text.h"
#include "portal/modules/outsideapp/program_icon.h"

namespace keelhub {
namespace {

namespace fs = std::filesystem;

std::string Item(const pugi::xml_node& n, const char* name) {
    return winsys::XmlUnescaped(winsys::Trim(n.child(name).text().get()));
}

std::string Lower(const std::string& s) { return winsys::AsciiLower(winsys::Trim(s)); }

bool IsExecutableFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

// A program named without folder, looked up on PATH.
std::string OnPath(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    for (const std::string& dir : winsys::Split(path ? path : "", ':', false)) {
        const fs::path p = fs::path(dir) / name;
        if (IsExecutableFile(p)) return p.string();
    }
    return name;
}

std::string Stamp() { return winsys::ToNativePath(winsys::InstallRoot() + "Temp/3rdSoftSearchLog.Log"); }

}  // namespace

TAutoSearch3rdPro::TAutoSearch3rdPro() { LoadSetup(&setupMessage); }

bool TAutoSearch3rdPro::FindFiles(const std::string& folder, std::vector<std::string>& list,
                                  const std::function<void(const std::string&)>& onMessage, bool recursive,
                                  const std::string& extension) {
    const std::string dir = winsys::IncludeTrailingSlash(folder);
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    if (ec) return false;
    for (; !ec && it != end && !cancelled_; it.increment(ec)) {
        const fs::path& p = it->path();
        if (onMessage) onMessage("正在搜索:" + dir);
        std::error_code kind;
        if (it->is_directory(kind)) {
            // Subfolders report nothing of their own: the clerk sees the folder asked for.
            if (recursive) FindFiles(p.string(), list, nullptr, true, extension);
        } else if (extension.empty() ? IsExecutableFile(p)
                                     : it->is_regular_file(kind) && Lower(p.extension().string()) == extension) {
            list.push_back(p.string());
            WriteSearchLog(p.string());
        }
    }
    return true;
}

bool TAutoSearch3rdPro::LoadSetup(std::string* message) {
    const std::string file = setupFile.empty() ? winsys::InstallRoot() + "AppComs/yyzx/3rdSearchSetup.xml" : setupFile;
    if (!winsys::FileExists(file)) return true;
    entries.clear();
    pugi::xml_document doc;
    std::string error;
    if (!ParseGbkFile(file, doc, &error)) {
        if (message) *message = "读取3rdSearchSetup时出错:" + error;
        return false;
    }
    for (const pugi::xml_node p : doc.document_element().child("T3rdPrograms").children()) {
        if (p.type() != pugi::node_element) continue;
        T3rdProInfo e;
        e.sysSimName = winsys::CutToGbkBytes(Item(p, "sysSimName"), 99);
        e.ButtonImage = winsys::CutToGbkBytes(Item(p, "ButtonImage"), 254);
        e.sysFullName = Lower(winsys::CutToGbkBytes(Item(p, "sysFullName"), 99));
        e.sysDisplayName = Lower(Item(p, "sysDisplayName"));
        e.BelongChildView = winsys::CutToGbkBytes(Item(p, "BelongChildView"), 100);
        e.DisplayIndex = winsys::StrToIntDef(Item(p, "DisplayIndex"), 0);
        e.ExeName = Lower(winsys::CutToGbkBytes(Item(p, "ExeName"), 99));
        e.ENABLE = winsys::SameText(Item(p, "ENABLE"), "true");
        e.startdelay = winsys::StrToIntDef(Item(p, "startdelay"), 500);
        e.info = winsys::Trim(p.child("info").text().get());
        const std::string front = Lower(Item(p, "BringToFront"));
        e.BringToFront = front == "true" || (front != "false" && winsys::StrToIntDef(front, 0) != 0);
        if (const pugi::xml_node script = p.child("syslogin");
            script && (script.first_child() || script.first_attribute())) {
            struct Writer : pugi::xml_writer {
                std::string out;
                void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
            } w;
            script.print(w, "", pugi::format_raw);
            e.syslogin = w.out;
        }
        entries.push_back(std::move(e));
    }
    return true;
}

int TAutoSearch3rdPro::MatchProgram(const std::string& productName, const std::string& exeName) const {
    WriteSearchLog(" find3rdSetup 1: " + exeName + "[" + productName + "]");
    for (size_t i = 0; i < entries.size(); ++i) {
        const T3rdProInfo& e = entries[i];
        if (e.ExeName != exeName) continue;
        if (productName.empty() || productName == "omni" ||
            (!e.sysFullName.empty() && productName.find(e.sysFullName) != std::string::npos)) {
            WriteSearchLog(" find3rdSetup 1:  Founed!");
            return static_cast<int>(i);
        }
    }
    WriteSearchLog(" find3rdSetup 1:  Can not Found!");
    return -1;
}

void TAutoSearch3rdPro::MarkIntegrated(const std::string& programFile, const std::string& productName) {
    if (!winsys::FileExists(programFile)) return;
    const std::string exe = Lower(winsys::ExtractFileName(programFile));
    const std::string product = Lower(productName);
    for (T3rdProInfo& e : entries)
        if (e.ExeName == exe && (product.empty() || product.find(e.sysFullName) != std::string::npos)) e.ENABLE = false;
}

const T3rdProInfo* TAutoSearch3rdPro::FindByFullName(const std::string& name) const {
    const std::string wanted = Lower(name);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->sysFullName == wanted) return &*it;
    return nullptr;
}

int TAutoSearch3rdPro::CheckShortcut(const TShortcut& s) {
    WriteSearchLog((s.path.empty() ? s.target : s.path) + " -> 开始！\r\n" + s.target + "\r\n" + s.folder + "\r\n" +
                   s.arguments);
    // A desktop entry always names its program itself.
    WriteSearchLog("isNormalLink");
    if (OnMessage) OnMessage("开始搜索软件:" + s.target);
    const int i = MatchProgram(Lower(s.productName), Lower(winsys::ExtractFileName(s.target)));
    int result = -1;
    if (i >= 0) {
        T3rdProInfo& e = entries[static_cast<size_t>(i)];
        const bool already =
            std::find(foundIndexes.begin(), foundIndexes.end(), static_cast<size_t>(i)) != foundIndexes.end();
        if (already || !e.ENABLE) {
            WriteSearchLog(e.sysFullName + " -> Haveed！");
        } else {
            WriteSearchLog(e.sysFullName + " -> ADD！");
            e.foundFile = s.target;
            e.foundFolder = s.folder.empty() ? winsys::ExtractFileDir(s.target) : s.folder;
            e.foundParams = s.arguments;
            e.foundIcon = s.icon;
            e.found = true;
            result = i;
        }
    }
    WriteSearchLog("-------------------> 结束！\r\n\r\n");
    return result;
}

std::vector<std::string> TAutoSearch3rdPro::SearchFolders() {
    std::vector<std::string> folders;
    const char* home = std::getenv("HOME");
    const char* desktop = std::getenv("XDG_DESKTOP_DIR");
    if (desktop && *desktop)
        folders.push_back(desktop);
    else if (home)
        folders.push_back(std::string(home) + "/Desktop");
    if (home) folders.push_back(std::string(home) + "/.local/share/applications");
    folders.push_back("/usr/local/share/applications");
    folders.push_back("/usr/share/applications");
    return folders;
}

bool TAutoSearch3rdPro::ResolveDesktopEntry(const std::string& file, TShortcut& out) {
    std::string bytes;
    if (!winsys::ReadFileBytes(file, bytes)) return false;
    bool inEntry = false;
    std::string exec, name;
    out = TShortcut{};
    out.path = file;
    for (std::string line : winsys::Split(bytes, '\n', false)) {
        line = winsys::Trim(line);
        if (!line.empty() && line[0] == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry) continue;
        if (line.rfind("Exec=", 0) == 0)
            exec = line.substr(5);
        else if (line.rfind("Name=", 0) == 0)
            name = line.substr(5);
        else if (line.rfind("Path=", 0) == 0)
            out.folder = Lower(line.substr(5));
        else if (line.rfind("Icon=", 0) == 0)
            out.icon = winsys::Trim(line.substr(5));
    }
    std::vector<std::string> parts;
    // Field codes (%f, %u, ...) stand for what a launcher passes: left out.
    for (const std::string& p : winsys::SplitCommandLine(exec))
        if (!(p.size() == 2 && p[0] == '%')) parts.push_back(p);
    if (parts.empty()) return false;
    out.target = OnPath(parts[0]);
    for (size_t i = 1; i < parts.size(); ++i) out.arguments += (i > 1 ? " " : "") + parts[i];
    out.productName = Lower(name);
    return true;
}

bool TAutoSearch3rdPro::Search() {
    cancelled_ = false;
    if (entries.empty()) return false;
    std::remove(Stamp().c_str());
    foundIndexes.clear();
    std::vector<std::string> desktopFiles, programs;
    for (const std::string& f : SearchFolders()) {
        const size_t before = desktopFiles.size();
        FindFiles(f, desktopFiles, OnMessage, true, ".desktop");
        if (desktopFiles.size() > before && OnMessage) OnMessage("搜索目录" + f + "结束");
        if (cancelled_) break;
    }
    for (const std::string& f : winsys::Split(basalt::GetSysConfigParam("3rdSearch", "Folders", ""), ';', false)) {
        if (cancelled_) break;
        if (!winsys::Trim(f).empty()) FindFiles(winsys::ToNativePath(winsys::Trim(f)), programs, OnMessage, false, "");
    }
    const int total = static_cast<int>(desktopFiles.size() + programs.size());
    if (!cancelled_) {
        if (OnMessage) OnMessage("开始搜索软件...");
        if (OnProgress) OnProgress(0, total);
    }
    int j = 0;
    auto take = [&](const TShortcut& s) {
        if (OnProgress) OnProgress(j, total);
        const int i = CheckShortcut(s);
        if (i >= 0) {
            foundIndexes.push_back(static_cast<size_t>(i));
            if (OnFound) OnFound(entries[static_cast<size_t>(i)]);
        }
        ++j;
    };
    for (const std::string& f : desktopFiles) {
        if (cancelled_) break;
        TShortcut s;
        if (ResolveDesktopEntry(f, s))
            take(s);
        else {
            if (OnProgress) OnProgress(j, total);
            WriteSearchLog(f + " -> 失败！");
            WriteSearchLog("-------------------> 结束！\r\n\r\n");
            ++j;
        }
    }
    for (const std::string& f : programs) {
        if (cancelled_) break;
        take(TShortcut{f, winsys::ExtractFileDir(f), "", ""});
    }
    if (cancelled_) {
        if (OnMessage) OnMessage("搜索已被取消！");
        return true;
    }
    if (OnMessage) OnMessage("搜索软件结束,共找到" + std::to_string(foundIndexes.size()) + "套新安装软件！");
    if (OnProgress) OnProgress(total, total);
    if (OnFinish) OnFinish();
    return true;
}

void T3rdSoftMgnt::LoadProductList(const std::string& file) {
    if (!winsys::FileExists(winsys::ToNativePath(file))) return;
    products.clear();
    pugi::xml_document doc;
    if (!ParseGbkFile(file, doc)) {
        basalt::InfoMsgBox("读取XML出错！请检查" + winsys::ToNativePath(file));
        return;
    }
    for (const pugi::xml_node p : doc.document_element().children()) {
        if (p.type() != pugi::node_element) continue;
        T3rdProMgnt m;
        m.SYSFULLNAME = winsys::CutToGbkBytes(Item(p, "SYSFULLNAME"), 99);
        m.DOWNLOADPATH = Item(p, "DOWNLOADPATH");
        m.DESCRIPT = winsys::AsciiLower(Item(p, "DESCRIPT"));
        m.VER = winsys::AsciiLower(winsys::CutToGbkBytes(Item(p, "VER"), 99));
        m.LASTDATE = winsys::CutToGbkBytes(Item(p, "LASTDATE"), 49);
        m.FILESIZE = winsys::CutToGbkBytes(Item(p, "FILESIZE"), 99);
        const std::string byIe = Lower(Item(p, "OpenByIE"));
        m.OpenByIE = byIe == "true" || (byIe != "false" && winsys::StrToIntDef(byIe, 0) != 0);
        m.FILENAME = Item(p, "FILENAME");
        if (const T3rdProInfo* entry = FindByFullName(m.SYSFULLNAME)) {
            m.setupEntry = static_cast<int>(entry - entries.data());
            m.integrated = !entry->ENABLE;
            m.ButtonImage = entry->ButtonImage;
        }
        products.push_back(std::move(m));
    }
}

const T3rdProMgnt& T3rdSoftMgnt::getSoftItem(int index) const {
    if (index < 0 || index >= ProductCount()) throw std::out_of_range("T3rdSoftMgnt.getSoftItem 下标越界！");
    return products[static_cast<size_t>(index)];
}

const T3rdProMgnt* T3rdSoftMgnt::FindByDownloadPath(const std::string& text) const {
    for (const T3rdProMgnt& m : products)
        if (winsys::SameText(m.DOWNLOADPATH, text)) return &m;
    return nullptr;
}

std::string T3rdSoftMgnt::ReadEntryPath(const std::string& rootPath, const std::string& code) {
    const std::string file = winsys::InstallRoot() + IncludeBackslash(rootPath) + "AppComs\\" + code + "3rdPartCfg.xml";
    if (!winsys::FileExists(winsys::ToNativePath(file))) return {};
    pugi::xml_document doc;
    std::string error;
    if (!ParseGbkFile(file, doc, &error)) {
        basalt::InfoMsgBox("加载3rdPartCfg.xml时出错:" + error);
        return {};
    }
    return Item(doc.document_element().child("sysinfo"), "entrypath");
}

std::string NewApplicationCode() {
    std::mt19937 rng(std::random_device{}());
    basalt::ThirdAppInfo known;
    for (int attempt = 0; attempt < 2600; ++attempt) {
        const std::string code =
            std::string(1, static_cast<char>('A' + rng() % 26)) + static_cast<char>('0' + rng() % 10);
        if (!winsys::FileExists(winsys::InstallRoot() + "AppComs/Main/" + code + "AppComs.trd") &&
            !basalt::GetpSubAppInfo(code) && !basalt::Getp3rdAppInfo(code, known))
            return code;
    }
    return {};
}

bool WriteDescriptionFile(const std::string& code, const std::string& name, const T3rdProInfo* entry,
                          const std::string& programFile, const std::string& programFolder) {
    const std::string root = "AppModules\\" + code + "Trd\\";
    std::string icon;
    if (entry && !entry->ButtonImage.empty()) {
        const std::string from = winsys::ToNativePath(winsys::InstallRoot() + entry->ButtonImage);
        const std::string file = winsys::ExtractFileName(winsys::ReplaceAll(entry->ButtonImage, "\\", "/"));
        const std::string to = winsys::ToNativePath(winsys::InstallRoot() + root + "Image/" + file);
        std::error_code ec;
        fs::create_directories(winsys::ExtractFileDir(to), ec);
        if (winsys::FileExists(from) && fs::copy_file(from, to, fs::copy_options::skip_existing, ec) && !ec)
            icon = "Image\\" + file;
    }
    if (icon.empty() && !winsys::Trim(programFile).empty()) {
        std::string program = winsys::ToNativePath(winsys::Trim(programFile));
        if (program[0] != '/')
            program = winsys::ToNativePath(winsys::JoinPath(programFolder, program));
        if (SaveProgramIcon(program, winsys::ToNativePath(winsys::InstallRoot() + root + "Image/trd.ico")))
            icon = "Image\\trd.ico";
    }
    std::string trd =
        "<?xml version=\"1.0\" encoding=\"GBK\"?><SUBAPP><VERSION>V1.0.000</VERSION>"
        "<FRAMELOWVERSION>V1.2.000</FRAMELOWVERSION><SUBAPPNAME>" +
        winsys::XmlEscaped(name) + "</SUBAPPNAME><SUBAPPCODE>" + code + "</SUBAPPCODE><ROOTPATH>" + root + "</ROOTPATH>";
    if (!icon.empty()) trd += "<ICON>" + icon + "</ICON>";
    trd += "<ENABLE>TRUE</ENABLE><VISIBLE>TRUE</VISIBLE>";
    if (entry)
        trd += "<BELONGCHILDVIEW>" + winsys::XmlEscaped(entry->BelongChildView) + "</BELONGCHILDVIEW><DISPLAYINDEX>" +
               std::to_string(entry->DisplayIndex) + "</DISPLAYINDEX><DESC>" + winsys::XmlEscaped(entry->sysFullName) +
               "</DESC>";
    trd += "</SUBAPP>";
    return ReplaceTextFile(winsys::InstallRoot() + "AppComs/Main/" + code + "AppComs.trd", winsys::Utf8ToGbk(trd));
}

bool AddSearchedApplication(const T3rdProInfo& entry, std::string& code, std::string& message) {
    code.clear();
    message.clear();
    // A nameless application is refused quietly: nobody is looking.
    if (winsys::Trim(entry.sysSimName).empty()) return false;
    code = NewApplicationCode();
    if (code.empty()) {
        message = "没有可用的第三方系统编码。";
        return false;
    }
    if (!WriteDescriptionFile(code, entry.sysSimName, &entry, entry.foundFile, entry.foundFolder)) {
        message = "配置信息保存失败。";
        return false;
    }
    T3rdPartConfig c;
    c.code = code;
    c.apppartname = entry.sysSimName;
    c.visittype = 10;
    c.loginsetting = true;
    c.apppath = IncludeBackslash(entry.foundFolder);
    c.entrypath = entry.foundFile;
    c.runparams = entry.foundParams;
    c.loginScript = entry.syslogin;
    c.info = entry.info;
    c.startdelay = entry.startdelay;
    c.bringToFront = entry.BringToFront;
    return c.CreateConfigFile();
}

void MarkIntegratedApplications(TAutoSearch3rdPro& search) {
    std::vector<T3rdAppInfo> apps;
    std::string message;
    if (!Load3rdAppInfoList(apps, message)) return;
    for (const T3rdAppInfo& a : apps) {
        T3rdPartConfig c;
        c.code = a.code;
        if (c.LoadByCode(message)) search.MarkIntegrated(c.entrypath);
    }
}

}  // namespace keelhub
