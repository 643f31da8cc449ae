// Gathers the unseen upgrade plates of the applications, writes the plate
// program's configuration from its template, runs the program and marks the
// shown version sections in each application's user configuration.
#include "portal/shell/plate/lorimer.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/common/date_time.h"
#include "portal/shell/startup/process_routines.h"

namespace harrowport {
namespace {

constexpr int kPlateButtonTop = 451;
constexpr int kPlateButtonSize = 15;
constexpr int kPlateButtonStep = 28;  // 15 wide and 13 between
constexpr int kPlateDefaultWidth = 730;
constexpr int kPlateShowNormal = 1;
constexpr char kLorimerParams[] = "--ConfigFile=LorimerConfig.xml --DisplayName=DisplayMain";

struct PlateApp {
    std::string code;
    std::string folder;   // the application's folder, trailing '/'
    std::string iniFile;  // its UpdatePlateConfig.ini
    std::string version;
};

portal::TDateTime PlateToday() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return portal::EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

bool PlateDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

bool PlateValidDate(int y, int m, int d) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

// The application record of a code; the main frame's own record when the
// code is the frame's and no sub-application record carries it.
const basalt::SubAppInfo* PlateAppInfo(const std::string& code) {
    if (const basalt::SubAppInfo* info = basalt::GetpSubAppInfo(code)) return info;
    const basalt::SubAppInfo* main = basalt::GetMainFrameInfo();
    if (main && winsys::SameText(main->appCode, code)) return main;
    return nullptr;
}

// The applications whose plate list exists, main frame first.
std::vector<PlateApp> PlateApps() {
    std::vector<std::string> codes;
    if (const basalt::SubAppInfo* main = basalt::GetMainFrameInfo()) codes.push_back(main->appCode);
    for (const std::string& c : basalt::GetEnabledSubAppCodeList()) codes.push_back(c);
    std::vector<PlateApp> apps;
    for (const std::string& code : codes) {
        const basalt::SubAppInfo* info = PlateAppInfo(code);
        if (!info) continue;
        PlateApp app;
        app.code = code;
        app.version = info->version;
        app.folder = winsys::IncludeTrailingSlash(winsys::ToNativePath(basalt::GetAppPath() + info->rootPath));
        app.iniFile = winsys::ToNativePath(app.folder + "UpdatePlateConfig.ini");
        if (!winsys::FileExists(app.iniFile)) continue;
        apps.push_back(std::move(app));
    }
    return apps;
}

bool PlateShown(const std::string& code, const std::string& section) {
    return basalt::GetSubAppUserConfigParam(code, "Lorimer", "HasShowed_" + section, "0") == "1";
}

// An absolute picture (a drive path, or a path from the root here) is used
// as it stands; any other is taken under the application's folder.
std::string PlatePicturePath(const std::string& folder, const std::string& value) {
    if (value.find(':') != std::string::npos || (!value.empty() && value[0] == '/'))
        return winsys::ToNativePath(value);
    return winsys::ToNativePath(folder + value);
}

// The picture's path as the plate program reads it: relative to its folder,
// in the stored form with '\'.
std::string PlateRelative(const std::string& folder, const std::string& picture) {
    std::filesystem::path rel =
        std::filesystem::path(picture).lexically_normal().lexically_relative(
            std::filesystem::path(folder).lexically_normal());
    if (rel.empty()) rel = picture;
    return winsys::ReplaceAll(rel.string(), "/", "\\");
}

std::string PlateFormatRect(int left) {
    return "[" + std::to_string(left) + "," + std::to_string(kPlateButtonTop) + "," + std::to_string(left) + "+" +
           std::to_string(kPlateButtonSize) + "," + std::to_string(kPlateButtonTop) + "+" +
           std::to_string(kPlateButtonSize) + "]";
}

void PlateAddAction(const std::shared_ptr<IXMLRectActionsType>& actions, const char* type, const char* action,
                    const std::string& content) {
    auto a = actions->Add();
    a->SetType(type);
    a->SetAction(action);
    a->SetContent(content);
}

}  // namespace

LorimerFiles GetLorimerFiles() {
    LorimerFiles f;
    f.folder = winsys::IncludeTrailingSlash(winsys::ToNativePath(basalt::GetAppPath() + "Startup/Lorimer"));
    f.program = winsys::ToNativePath(f.folder + "Lorimer.exe");
    f.templ = winsys::ToNativePath(f.folder + "TemplateConfig.xml");
    f.output = winsys::ToNativePath(f.folder + "LorimerConfig.xml");
    return f;
}

int CompareVersionText(const std::string& a, const std::string& b) {
    const std::vector<std::string> pa = winsys::Split(a, '.'), pb = winsys::Split(b, '.');
    for (size_t i = 0; i < pa.size() && i < pb.size(); ++i) {
        int c = 0;
        if (PlateDigits(pa[i]) && PlateDigits(pb[i])) {
            auto strip = [](const std::string& s) {
                size_t k = s.find_first_not_of('0');
                return k == std::string::npos ? std::string() : s.substr(k);
            };
            const std::string x = strip(pa[i]), y = strip(pb[i]);
            c = x.size() != y.size() ? (x.size() < y.size() ? -1 : 1) : x.compare(y);
        } else {
            c = winsys::AsciiUpper(pa[i]).compare(winsys::AsciiUpper(pb[i]));
        }
        if (c != 0) return c < 0 ? -1 : 1;
    }
    if (pa.size() == pb.size()) return 0;
    return pa.size() < pb.size() ? -1 : 1;
}

bool DeadLineToDate(const std::string& text, portal::TDateTime& date) {
    const std::string t = winsys::Trim(text);
    // The short date form of a Chinese system: year/month/day.
    const std::vector<std::string> parts = winsys::Split(t, '/');
    if (parts.size() == 3 && PlateDigits(parts[0]) && PlateDigits(parts[1]) && PlateDigits(parts[2]) &&
        parts[0].size() <= 4 && parts[1].size() <= 2 && parts[2].size() <= 2) {
        const int y = std::stoi(parts[0]), m = std::stoi(parts[1]), d = std::stoi(parts[2]);
        if (PlateValidDate(y, m, d)) {
            date = portal::EncodeDate(y, m, d);
            return true;
        }
    }
    if (t.size() < 10) return false;
    const std::string ys = t.substr(0, 4), ms = t.substr(5, 2), ds = t.substr(8, 2);
    if (!PlateDigits(ys) || !PlateDigits(ms) || !PlateDigits(ds)) return false;
    const int y = std::stoi(ys), m = std::stoi(ms), d = std::stoi(ds);
    if (!PlateValidDate(y, m, d)) return false;
    date = portal::EncodeDate(y, m, d);
    return true;
}

std::string ChooseVersionSection(const std::string& iniFile, const std::string& version) {
    winsys::IniFile ini(iniFile);
    std::vector<std::string> sections = ini.ReadSections();
    if (sections.empty()) return "";
    // Versions in numeric order, so that 3.10 comes after 3.9.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const std::string& x, const std::string& y) { return CompareVersionText(x, y) < 0; });
    const size_t dot = version.find('.');
    const std::string prefix = dot == std::string::npos ? std::string() : version.substr(0, dot);
    const portal::TDateTime today = PlateToday();
    for (auto it = sections.rbegin(); it != sections.rend(); ++it) {
        if (!winsys::StartsText(prefix, *it)) continue;
        if (CompareVersionText(version, *it) < 0) continue;
        const std::string deadline = ini.ReadString("DeadLine", *it, "");
        portal::TDateTime date = 0;
        if (!deadline.empty() && DeadLineToDate(deadline, date) && date < today) continue;
        return *it;
    }
    return "";
}

void AddPlatePage(bool fits, int pages, int pageNo, int left, const std::string& picture,
                  const std::shared_ptr<IXMLUpgradeConfigType>& config, const std::string& plateName) {
    const std::string n = std::to_string(pageNo);
    const std::string target = plateName.empty() ? "page" + n : plateName;
    if (fits) {
        auto rectDefs = config->GetRectDefs();
        auto go = rectDefs->Add();
        go->SetName("clickGoPage" + n);
        go->SetComment("第" + n + "页");
        go->GetRect()->SetContent(PlateFormatRect(left));
        auto goActions = go->GetRectActions();
        PlateAddAction(goActions, "click", "GoPage", target);
        PlateAddAction(goActions, "Image", "ShowImage", "Images\\GoPage_Normal.png");
        PlateAddAction(goActions, "mouseHover", "ShowImage", "Images\\GoPage_Hover.png");
        auto cur = rectDefs->Add();
        cur->SetName("currentPage" + n);
        cur->SetComment("当前页_" + n);
        cur->GetRect()->SetContent(PlateFormatRect(left));
        PlateAddAction(cur->GetRectActions(), "Image", "ShowImage", "Images\\GoPage_Hover.png");
    }
    if (!picture.empty() && winsys::FileExists(picture)) {
        auto def = config->GetPlateDefs()->Add();
        def->SetName(target);
        def->SetComment("第" + n + "页");
        def->SetType("image");
        def->SetDrawArea("false");
        def->SetAlphaX(12);
        def->SetAlphaY(12);
        def->SetContent(PlateRelative(GetLorimerFiles().folder, picture));
    }
    std::string rects = "clickClose";
    if (pageNo > 1) rects += ",clickPrevPage";
    if (pageNo < pages) rects += ",clickNextPage";
    for (int i = 1; i <= pages; ++i)
        rects += (i == pageNo ? ",currentPage" : ",clickGoPage") + std::to_string(i);
    if (pageNo == pages) rects += ",clickIKnow";
    auto plate = config->GetDisplay()->Get(0)->GetPlates()->Add();
    plate->SetName(target);
    plate->SetRects(rects);
}

bool RunLorimer(const std::vector<std::string>& pictures) {
    if (pictures.empty()) return false;
    const LorimerFiles files = GetLorimerFiles();
    std::shared_ptr<IXMLUpgradeConfigType> config = LoadUpgradeConfig(files.templ);
    if (!config) return false;
    const int count = static_cast<int>(pictures.size());
    const int pages = count + 1;
    const int width = winsys::StrToIntDef(winsys::Trim(config->GetDisplay()->Get(0)->GetWidth()), kPlateDefaultWidth);
    const int row = kPlateButtonStep * count + kPlateButtonSize;
    const bool fits = width >= row;
    const int left = fits ? (width - row) / 2 : 0;
    for (int page = 1; page <= count; ++page)
        AddPlatePage(fits, pages, page, left + kPlateButtonStep * (page - 1), pictures[page - 1], config, "");
    AddPlatePage(fits, pages, pages, left + kPlateButtonStep * count, "", config, "pageEnd");
    SaveUpgradeConfig(files.output, config);

    // Only the plate program of this installation is ever started.
    if (!winsys::IsPathInside(basalt::GetAppPath(), files.program)) {
        winsys::LogFailure("TLorimer", "RunLorimer", "plate program outside the installation refused: " + files.program);
        return false;
    }
    std::string error;
    if (WinExecAndWait32(files.program, kLorimerParams, error, kPlateShowNormal) == -1 && !error.empty()) {
        winsys::LogFailure("TLorimer", "RunLorimer", error);
        return false;
    }
    return true;
}

void ShowLorimer() {
    const LorimerFiles files = GetLorimerFiles();
    if (!winsys::DirectoryExists(files.folder) || !winsys::FileExists(files.program) ||
        !winsys::FileExists(files.templ))
        return;
    std::vector<std::string> pictures;
    const std::vector<PlateApp> apps = PlateApps();
    for (const PlateApp& app : apps) {
        const std::string section = ChooseVersionSection(app.iniFile, app.version);
        if (section.empty() || PlateShown(app.code, section)) continue;
        for (const auto& [key, value] : winsys::IniFile(app.iniFile).ReadSectionValues(section)) {
            if (!winsys::StartsText("Plate_", key)) continue;
            const std::string picture = PlatePicturePath(app.folder, value);
            if (winsys::FileExists(picture)) pictures.push_back(picture);
        }
    }
    if (pictures.empty()) return;
    // A program that never started showed nothing: the plates stay due.
    if (!RunLorimer(pictures)) return;
    for (const PlateApp& app : PlateApps()) {
        const std::string section = ChooseVersionSection(app.iniFile, app.version);
        if (section.empty()) continue;
        winsys::ForceDirectories(basalt::GetSubAppUserPath(app.code));
        if (!basalt::WriteIniValueStr(basalt::GetSubAppUserConfigFile(app.code), "Lorimer", "HasShowed_" + section, "1"))
            winsys::LogFailure("TLorimer", "ShowLorimer", "cannot mark " + app.code + " " + section + " as shown");
    }
}

}  // namespace harrowport
