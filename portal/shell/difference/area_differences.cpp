// The framework's difference operations over the area difference engine.
#include "portal/shell/difference/area_differences.h"

#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"

namespace harrowport {

namespace {

// Picks the area code and the sub-applications for a difference run, feeds them one at a time to a
// TDifferenceImpl and has the frame refresh what depends on the outcome. The first difference
// prefers the area code recorded in a sub-application's state file, while the second works one out
// from the company values and the parameter text. Both run through ApplyAreaDifferences, which
// reports failure and change separately, and InitChangesSunApp reuses the second for the codes of
// an update. Options travel as one "key=value;" text, searched here with the key's letter case
// ignored.
std::string AreaDiffValue(const std::string& params, const std::string& key) {
    size_t start = 0;
    while (start <= params.size()) {
        size_t end = params.find(';', start);
        std::string pair = params.substr(start, end == std::string::npos ? std::string::npos : end - start);
        auto eq = pair.find('=');
        if (eq != std::string::npos) {
            std::string k = pair.substr(0, eq);
            bool same = k.size() == key.size();
            for (size_t i = 0; same && i < k.size(); ++i)
                same = std::tolower(static_cast<unsigned char>(k[i])) == std::tolower(static_cast<unsigned char>(key[i]));
            if (same) return pair.substr(eq + 1);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

// Empty pieces are dropped but blanks are kept: "A,,B" gives A and B, while "A, B" gives a second
// code that starts with a space.
std::vector<std::string> AreaDiffSplitCodes(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t p = text.find(',', start);
        std::string code = text.substr(start, p == std::string::npos ? std::string::npos : p - start);
        if (!code.empty()) out.push_back(code);
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}

std::string AreaDiffTail(const std::string& s) { return s.empty() ? s : s.substr(1); }

}  // namespace

std::string Utf8Left(const std::string& text, size_t count) {
    size_t i = 0, n = 0;
    while (i < text.size() && n < count) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: 0xC3 >> 5 is 6, so that character takes two bytes. A
        // byte that fits no pattern counts as one character, which keeps the loop moving.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        i += len;
        ++n;
    }
    return text.substr(0, std::min(i, text.size()));
}

std::vector<std::string> DiffScopeCodes(IAreaDiffFrame& frame, int scope, const std::string& params) {
    std::vector<std::string> codes;
    switch (scope) {
    case kDiffAll:
        codes = frame.SubAppCodes();
        // The base application goes last, so its parameters and files are applied after those of
        // the sub-applications.
        codes.push_back(frame.BaseAppCode());
        break;
    case kDiffBaseApp:
        codes.push_back(frame.BaseAppCode());
        break;
    case kDiffSubApps:
        codes = frame.SubAppCodes();
        break;
    case kDiffMicroPortal:
        if (!frame.MicroPortalCode().empty()) codes.push_back(frame.MicroPortalCode());
        break;
    case kDiffNamed:
        codes = AreaDiffSplitCodes(AreaDiffValue(params, "SubAppCodes"));
        break;
    default:
        break;
    }
    return codes;
}

// A failing code turns the result false but does not stop the loop, so changed can be true
// together with a false result.
bool ApplyAreaDifferences(IAreaDiffFrame& frame, int scope, unsigned options, const std::string& params,
                          bool& changed, bool useLastArea, const std::string& area) {
    changed = false;
    TDifferenceImpl engine(frame, area, true);
    bool result = true;
    int applied = 0;
    for (const auto& code : DiffScopeCodes(frame, scope, params)) {
        TDiffSubAppInfo info;
        if (code.empty() || !frame.GetSubAppInfo(code, info)) continue;
        std::string codeArea = area;
        bool asIs = true;
        if (useLastArea) {
            std::string cookie = winsys::ToNativePath(winsys::JoinPath(info.path, info.cookieFile));
            std::string last =
                winsys::FileExists(cookie) ? winsys::IniFile(cookie).ReadString("Difference", "lastRevenueCode", "") : "";
            if (!last.empty()) {
                codeArea = last;
                // A recorded code of 11 characters loses its first one in SetAreaCode:
                // "14403000000" is used as "4403000000". Other lengths are taken whole.
                asIs = last.size() != 11;
            }
        }
        // The engine is shared by the whole loop, so the code is set again in each round;
        // otherwise a sub-application without a recorded code would run with its predecessor's.
        engine.SetAreaCode(codeArea, asIs);
        bool codeChanged = false;
        if (!engine.ApplyDifference(code, false, params, options, codeChanged))
            result = false;
        else if (codeChanged)
            ++applied;
    }
    changed = applied > 0;
    return result;
}

bool doFirstDiffer(IAreaDiffFrame& frame) {
    bool changed = false;
    bool result =
        ApplyAreaDifferences(frame, kDiffAll, kDiffFiles | kDiffParameters, "", changed, true, frame.StaticAreaCode());
    if (changed) frame.ReloadConfigFiles();
    return result;
}

// GDS_SWGGDM and ZONECODE lose their first character, so "14403" gives "4403", while XZQHDM is
// used whole. With USEAREACODE at "1" the two later company values are not consulted.
std::string SecondDifferAreaCode(IAreaDiffFrame& frame, const std::string& params) {
    std::string area;
    std::string gds = frame.CompanyValue("GDS_SWGGDM");
    if (frame.UseAreaCodeParam() == "1") {
        area = gds.empty() ? frame.StaticAreaCode() : AreaDiffTail(gds);
    } else if (!AreaDiffTail(gds).empty()) {
        area = AreaDiffTail(gds);
    } else if (!AreaDiffTail(frame.CompanyValue("ZONECODE")).empty()) {
        area = AreaDiffTail(frame.CompanyValue("ZONECODE"));
    } else if (!frame.CompanyValue("XZQHDM").empty()) {
        area = frame.CompanyValue("XZQHDM");
    } else {
        area = frame.StaticAreaCode();
    }
    // A RevenueCode in the parameter text overrides whatever was found above and is used without
    // dropping a character.
    std::string revenue = AreaDiffValue(params, "RevenueCode");
    return revenue.empty() ? area : revenue;
}

bool doSecondDiffer(IAreaDiffFrame& frame, const std::string& params) {
    std::string area = SecondDifferAreaCode(frame, params);
    int scope = AreaDiffValue(params, "DiffType") == "IndivSubApp" ? kDiffNamed : kDiffAll;
    bool changed = false;
    bool result = ApplyAreaDifferences(frame, scope, kDiffFiles | kDiffParameters, params, changed, false, area);
    if (changed) {
        frame.ReloadConfigFiles();
        frame.ReinitGlobalParameters();
        frame.ReInitAppNetConfig();
    }
    // Titles are set again for the full list, even when nothing changed or the run was limited to
    // named codes. They are cut by characters, so a multi-byte one is not split.
    std::vector<std::string> codes = frame.SubAppCodes();
    codes.push_back(frame.BaseAppCode());
    for (const auto& code : codes) {
        TDiffSubAppInfo info;
        if (!frame.GetSubAppInfo(code, info)) continue;
        frame.SetSubAppTitle(code, Utf8Left(frame.IndividuationTitle(code, info.title), 100));
    }
    return result;
}

bool InitChangesSunApp(IAreaDiffFrame& frame) {
    std::vector<std::string> codes;
    std::string error;
    if (!frame.DynLoadSubAppInfo(codes, error)) {
        frame.Log("[InitChangesSunApp] DynLoadSubAppInfo: " + error);
        return false;
    }
    frame.ChangeDBC(codes, true);
    std::string joined, lines;
    for (const auto& c : codes) {
        joined += (joined.empty() ? "" : ",") + c;
        lines += c + "\r\n";
    }
    // The result is not looked at: messages are loaded even after a failed difference. With no
    // codes the list is empty and the named scope processes nothing.
    doSecondDiffer(frame, "DiffType=IndivSubApp;SubAppCodes=" + joined + ";");
    if (!frame.LoadMessagesProc(codes, error)) {
        frame.Log("[InitChangesSunApp] LoadMessagesProc: " + error);
        return false;
    }
    frame.CheckIndivSubAppUpgrade(lines);
    return true;
}

}  // namespace harrowport
