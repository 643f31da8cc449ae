// The area difference engine: folder search, difference XML files, file
// copies and the state file of each sub-application.
#include "portal/shell/difference/difference_impl.h"

#include <pugixml.hpp>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/xml_text.h"

namespace harrowport {

namespace fs = std::filesystem;

namespace {

// Applies the difference files of one sub-application for an area code. ApplyDifference asks
// NeedDiff whether the recorded state still fits, walks the folders from general to specific
// through ApplyAllFolders, and writes the new state once everything has succeeded. The Find
// functions turn a folder into its matching frame, type, edition or product subfolder, or an empty
// string; ApplyDiffXml then reads the XML files there, setting parameters through the host and
// copying files with CopyDiffFile. Later folders override earlier ones, so the order of the walk
// decides the result. The area code and the custom frame folders are kept in the engine between
// calls.
std::string DiffTrim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::string DiffUpper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool DiffSameText(const std::string& a, const std::string& b) { return DiffUpper(a) == DiffUpper(b); }

bool DiffStartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Pieces are trimmed and empty ones dropped, so a list of separators and blanks alone gives an
// empty vector.
std::vector<std::string> DiffSplit(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t p = s.find(sep, start);
        std::string piece = DiffTrim(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (!piece.empty()) out.push_back(piece);
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}

// A stored relative path below a native folder, matched to the letter case on disk.
std::string DiffJoin(const std::string& base, const std::string& rel) {
    std::string s = base;
    if (!s.empty() && s.back() != '/' && s.back() != '\\') s += '/';
    s += rel;
    std::string n = winsys::ToNativePath(s);
    while (n.size() > 1 && n.back() == '/') n.pop_back();
    return n;
}

// The value of a key of a "key=value;" text, the key compared ignoring case.
std::string DiffParamValue(const std::string& params, const std::string& key) {
    for (const auto& pair : DiffSplit(params, ';')) {
        auto eq = pair.find('=');
        if (eq != std::string::npos && DiffSameText(DiffTrim(pair.substr(0, eq)), key)) return pair.substr(eq + 1);
    }
    return {};
}

// The whole trimmed text has to be a number in range: "12a", an empty text and an overflow return
// false and leave out untouched.
bool DiffToInt(const std::string& s, int64_t& out) {
    std::string t = DiffTrim(s);
    if (t.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (errno || *end) return false;
    out = v;
    return true;
}

std::string DiffFormat(const char* fmt, const std::string& a, const std::string& b = {}) {
    std::string out = fmt;
    auto p = out.find("%s");
    if (p != std::string::npos) out.replace(p, 2, a);
    // The second search starts behind the inserted text, so a "%s" inside a file name is not taken
    // for the next placeholder.
    p = out.find("%s", p == std::string::npos ? 0 : p + a.size());
    if (p != std::string::npos) out.replace(p, 2, b);
    return out;
}

}  // namespace

TDifferenceImpl::TDifferenceImpl(IDifferenceHost& host, const std::string& areaCode, bool asIs) : host_(host) {
    int inner = host_.FrameInnerVer();
    // Anything other than 2 or 3 counts as type 1.
    innerVerType_ = inner == 3 ? 3 : inner == 2 ? 2 : 1;
    std::string ini = DiffJoin(winsys::ToNativePath(host_.AppPath()), "Difference.ini");
    std::string list = winsys::FileExists(ini) ? winsys::IniFile(ini).ReadString("SysCofig", "NoInheritAreaCodeList", "") : "";
    noInherit_ = DiffSplit(list, '|');
    // An absent or empty list falls back to one prefix, so ListAreaDirs has at least one to
    // compare with.
    if (noInherit_.empty()) noInherit_ = {"4403"};
    SetAreaCode(areaCode, asIs);
}

void TDifferenceImpl::SetAreaCode(const std::string& code, bool asIs) {
    // The empty check is needed because substr(1) throws on an empty string.
    areaCode_ = asIs || code.empty() ? code : code.substr(1);
}

TDifferenceImpl::Folders TDifferenceImpl::FoldersOf(const std::string& code) {
    TDiffSubAppInfo info;
    Folders f;
    // For a code the host does not know, the defaults below are used and hasParams is cleared,
    // which keeps ApplyDiffXml from setting parameters for it.
    if (!host_.GetSubAppInfo(code, info)) {
        info = TDiffSubAppInfo{};
        info.hasParams = false;
    }
    f.path = winsys::ToNativePath(info.path);
    f.differRoot = DiffJoin(f.path, info.differDir.empty() ? "AppComs\\difference\\" : info.differDir);
    f.cookie = DiffJoin(f.path, info.cookieFile.empty() ? "cookie.ini" : info.cookieFile);
    f.version = info.version;
    f.xmlNames = DiffSplit(info.differXml.empty() ? "SysDifference.xml" : info.differXml, ',');
    f.hasParams = info.hasParams;
    return f;
}

// One of the configured XML names is enough. The Find functions rely on this test, so a folder
// that exists but holds none of them is treated as absent.
bool TDifferenceImpl::HasDiffXml(const Folders& f, const std::string& folder) {
    if (folder.empty() || !winsys::DirectoryExists(folder)) return false;
    for (const auto& name : f.xmlNames)
        if (winsys::FileExists(DiffJoin(folder, name))) return true;
    return false;
}

// A GDSVer of 1 to 3 in the parameter text wins. After that, frame type 3 holds for all
// sub-applications, while with types 1 and 2 a sub-application's own configuration file may name
// another type.
int TDifferenceImpl::GetUserType(const std::string& code, const std::string& params) {
    int64_t gds = 0;
    if (DiffToInt(DiffParamValue(params, "GDSVer"), gds) && gds >= 1 && gds <= 3) return static_cast<int>(gds);
    if (code.empty() || innerVerType_ == 3) return innerVerType_;
    TDiffSubAppInfo info;
    if (host_.GetSubAppInfo(code, info)) {
        std::string cfg = DiffJoin(winsys::ToNativePath(info.path), "AppComs\\OrvixStatic.cfg");
        if (winsys::FileExists(cfg))
            return winsys::IniFile(cfg).ReadInteger("StaticInfo", "InnerVerType", innerVerType_) & 0xFF;
    }
    return innerVerType_;
}

// Without a state file the texts read as empty and the user type as 1, so a first run normally
// finds a difference in one of these comparisons.
bool TDifferenceImpl::NeedDiff(const std::string& code, const std::string& params) {
    Folders f = FoldersOf(code);
    winsys::IniFile state(f.cookie);
    if (f.version != state.ReadString("Difference", "lastVersion", "")) return true;
    if ((GetUserType(code, params) & 0xFF) != (state.ReadInteger("Difference", "lastUserType", 1) & 0xFF)) return true;
    if (host_.RealFrameCode() != state.ReadString("Difference", "lastFrameCode", "")) return true;
    if (host_.AppVerTypeCode() != state.ReadString("Difference", "lastAppVerType", "")) return true;
    std::string last = state.ReadString("Difference", "lastRevenueCode", "");
    if (areaCode_ == last) return false;
    // Two area codes count as equal when they agree up to the longest folder key that matches
    // either. With "1101" as the longest key, 110101 and 110102 both shorten to "1101" and nothing
    // needs to be done; a folder "110102" raises the length to 6 and makes them differ.
    size_t n = static_cast<size_t>(
        std::max(LongestKeyLength(f.differRoot, areaCode_), LongestKeyLength(f.differRoot, last)));
    return areaCode_.substr(0, n) != last.substr(0, n);
}

std::vector<std::pair<std::string, std::string>> TDifferenceImpl::ListAreaDirs(const std::string& root,
                                                                                const std::string& codeIn) {
    std::string code = codeIn.empty() ? areaCode_ : codeIn;
    std::string prefix;
    // The first listed prefix that the code starts with switches inheritance off for the broader
    // folders.
    for (const auto& p : noInherit_)
        if (DiffStartsWith(code, p)) {
            prefix = p;
            break;
        }
    std::vector<std::string> names;
    std::error_code ec;
    // A missing or unreadable root sets ec, which ends the loop and gives an empty list instead of
    // an exception.
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!DiffSameText(name, "default")) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::pair<std::string, std::string>> kept;
    for (const auto& name : names) {
        // The key is the name up to the first '-', or the whole name without one: "1101-x" gives
        // "1101".
        std::string key = name.substr(0, name.find('-'));
        if (key.empty()) continue;
        // Normally a folder applies when its key is a prefix of the code, so 110101 takes "11" and
        // "1101". With the prefix "4403" the key has to start with it too: 440305 takes "4403" and
        // "440305" but not "44".
        bool keep = prefix.empty() ? DiffStartsWith(code, key) : DiffStartsWith(key, prefix) && DiffStartsWith(code, key);
        if (keep) kept.emplace_back(key, name);
    }
    // Shorter keys come first so that narrower areas are applied later and override broader ones.
    // The stable sort keeps folders with keys of equal length in name order, independent of the
    // order on disk.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.first.size() < b.first.size(); });
    return kept;
}

int TDifferenceImpl::LongestKeyLength(const std::string& root, const std::string& code) {
    auto list = ListAreaDirs(root, code);
    // The list is sorted by key length, so the last entry has the longest key. Without a match,
    // six characters are compared.
    return list.empty() ? 6 : static_cast<int>(list.back().first.size());
}

void TDifferenceImpl::LoadCustomFrameDirs() {
    // Set before the file is looked for, so a missing file is not searched again by this engine.
    customLoaded_ = true;
    std::string file = winsys::ToNativePath(host_.SubAppSysConfigFile(host_.MicroPortalCode()));
    if (file.empty() || !winsys::FileExists(file)) return;
    // The entry has the form "code=folder|code=folder"; pairs without '=' are ignored.
    for (const auto& pair : DiffSplit(winsys::IniFile(file).ReadString("Diff", "CustomFrameDir", ""), '|')) {
        auto eq = pair.find('=');
        if (eq != std::string::npos) customFrames_.emplace_back(DiffTrim(pair.substr(0, eq)), DiffTrim(pair.substr(eq + 1)));
    }
}

std::string TDifferenceImpl::CustomFrameDir(const std::string& code) {
    for (const auto& [app, folder] : customFrames_)
        if (DiffSameText(app, code) && !folder.empty()) return folder;
    return {};
}

// Returns the name of the frame folder below base, not its path, and needs just the folder to
// exist: an XML file may lie deeper. A custom folder replaces the frame code, and if it is missing
// the real frame code is not tried. A03 falls back to A02.
std::string TDifferenceImpl::FramePart(const std::string& code, const Folders&, const std::string& base) {
    std::string custom = CustomFrameDir(code);
    std::string frame = custom.empty() ? host_.RealFrameCode() : custom;
    if (!frame.empty() && winsys::DirectoryExists(DiffJoin(base, frame))) return frame;
    if (frame == "A03" && winsys::DirectoryExists(DiffJoin(base, "A02"))) return "A02";
    return {};
}

std::string TDifferenceImpl::FindFrameDir(const std::string& code, const Folders& f, const std::string& base) {
    std::string frame = host_.RealFrameCode();
    std::string dir = DiffJoin(base, frame);
    if (!winsys::DirectoryExists(dir) && frame == "A03") dir = DiffJoin(base, "A02");
    std::string custom = CustomFrameDir(code);
    // A custom folder replaces the frame folder outright, including the A02 fallback, even when it
    // turns out to hold no XML.
    if (!custom.empty()) {
        dir = DiffJoin(base, custom);
        host_.Log("新差异化目录：" + custom + "|" + code);
    }
    // With neither a frame code nor a custom folder, dir is base itself. Returning it would make
    // ApplyAllFolders apply the same XML a second time, so the result is empty.
    return !frame.empty() || !custom.empty() ? (HasDiffXml(f, dir) ? dir : std::string()) : std::string();
}

namespace {
// Types other than 2 and 3 share the folder of type 1.
const char* DiffTypeFolder(int userType) { return userType == 3 ? "Revenue" : userType == 2 ? "DS_Differ" : "GS_Differ"; }
}  // namespace

// With withFrame the type folder is looked for below the frame folder, as in base/A02/GS_Differ;
// without it, directly below base, which is how ApplyDirTree calls it from inside a tree.
std::string TDifferenceImpl::FindTypeDir(const std::string& code, const Folders& f, const std::string& base,
                                         int userType, bool withFrame) {
    std::string dir = base;
    if (withFrame) {
        std::string part = FramePart(code, f, base);
        if (part.empty()) return {};
        dir = DiffJoin(base, part);
    }
    dir = DiffJoin(dir, DiffTypeFolder(userType));
    return HasDiffXml(f, dir) ? dir : std::string();
}

std::string TDifferenceImpl::FindVerTypeDir(const std::string& code, const Folders& f, const std::string& base,
                                            int userType, bool withTypeAndFrame) {
    std::string edition = host_.AppVerTypeCode();
    const char* folder = edition == "100" ? "Agency" : edition == "50" ? "Mul" : edition == "10" ? "Normal" : nullptr;
    // Other edition codes have no folder of their own.
    if (!folder) return {};
    std::string dir = base;
    if (withTypeAndFrame) {
        std::string part = FramePart(code, f, base);
        if (part.empty()) return {};
        dir = DiffJoin(base, part);
        std::string typed = DiffJoin(dir, DiffTypeFolder(userType));
        // The type folder is optional: if it exists, the edition folder is searched inside it,
        // otherwise next to it. For type 1 and edition "10" that is A02/GS_Differ/Normal or
        // A02/Normal.
        if (winsys::DirectoryExists(typed)) dir = typed;
    }
    dir = DiffJoin(dir, folder);
    return HasDiffXml(f, dir) ? dir : std::string();
}

// The keys of zxtcplb.ini name subfolders, their values the product codes they cover. The folder
// chosen is the one whose value covers the installed products with the shortest text.
std::string TDifferenceImpl::FindProductDir(const std::string& code, const Folders& f, const std::string& base,
                                            bool withFrame) {
    std::string dir = base;
    if (withFrame) {
        std::string part = FramePart(code, f, base);
        if (part.empty()) return {};
        dir = DiffJoin(base, part);
    }
    std::string ini = DiffJoin(dir, "zxtcplb.ini");
    if (!winsys::FileExists(ini)) return {};
    struct Product {
        std::string code;
        std::vector<std::string> alternatives;
    };
    std::vector<Product> products;
    std::string baseCode = host_.BaseAppCode();
    for (const auto& app : host_.SubAppCodes()) {
        TDiffSubAppInfo info;
        // The base application is left out, as are sub-applications without a product code, since
        // they would put no usable condition on an entry.
        if (app == baseCode || !host_.GetSubAppInfo(app, info) || info.productCode.empty()) continue;
        Product p{info.productCode, {}};
        std::string zxtlb = DiffJoin(winsys::ToNativePath(info.path), "zxtlb.ini");
        if (winsys::FileExists(zxtlb)) p.alternatives = DiffSplit(winsys::IniFile(zxtlb).ReadString("system", "cpxx", ""), '|');
        products.push_back(p);
    }
    std::string chosen, chosenValue;
    bool found = false;
    for (const auto& [key, value] : winsys::IniFile(ini).ReadSectionValues("system")) {
        bool qualifies = true;
        for (const auto& p : products) {
            // The products of the base application and of the portal need not appear in an entry.
            if (p.code == host_.BaseAppProductCode() || DiffSameText(p.code, host_.PortalProductCode())) continue;
            bool has = DiffUpper(value).find(p.code) != std::string::npos;
            // An alternative from the sub-application's own zxtlb.ini satisfies the entry just as
            // its product code does.
            for (const auto& alt : p.alternatives) has = has || value.find(alt) != std::string::npos;
            if (!has) {
                qualifies = false;
                break;
            }
        }
        // The shortest value is the tightest fit: with P1 and P2 installed, "P1,P2" beats
        // "P1,P2,P3", and "P1" alone does not qualify. On equal length the earlier entry stays.
        // The found flag is needed because an empty value can qualify when no product sets a
        // condition.
        if (qualifies && (!found || value.size() < chosenValue.size())) {
            found = true;
            chosen = key;
            chosenValue = value;
        }
    }
    if (!found) return {};
    std::string out = DiffJoin(dir, chosen);
    return HasDiffXml(f, out) ? out : std::string();
}

bool TDifferenceImpl::ApplyDifference(const std::string& code, bool force, const std::string& params, unsigned options,
                                      bool& changed) {
    changed = false;
    bool need = NeedDiff(code, params) || force;
    // Without a need, files are not copied again, but the parameters are still set on this run.
    if (!need) options &= ~static_cast<unsigned>(kDiffFiles);
    // The custom folders come from the micro portal's configuration and are loaded on first use by
    // a sub-application other than the base and the micro portal.
    if (code != host_.BaseAppCode() && code != host_.MicroPortalCode() && !customLoaded_) LoadCustomFrameDirs();
    Folders f = FoldersOf(code);
    std::string zone;
    bool ok = ApplyAllFolders(code, f, zone, params, options);
    // The state is recorded after a complete success only, so a failed run leaves the old values
    // and NeedDiff can ask for it again next time. The chain stops at the first failed write, and
    // changed then stays false.
    if (need && ok) {
        winsys::ForceDirectories(winsys::ExtractFileDir(f.cookie));
        winsys::IniFile state(f.cookie);
        bool written = state.WriteString("Difference", "lastVersion", f.version) &&
                       state.WriteString("Difference", "lastRevenueCode", areaCode_) &&
                       state.WriteString("Difference", "lastFrameCode", host_.RealFrameCode()) &&
                       state.WriteString("Difference", "lastDirZonecode", zone) &&
                       state.WriteInteger("Difference", "lastUserType", GetUserType(code, params) & 0x7F) &&
                       state.WriteString("Difference", "lastAppVerType", host_.AppVerTypeCode());
        changed = written;
    }
    return ok;
}

bool TDifferenceImpl::ApplyAllFolders(const std::string& code, const Folders& f, std::string& zoneKey,
                                      const std::string& params, unsigned options) {
    const std::string& root = f.differRoot;
    bool hasDefault = HasDiffXml(f, DiffJoin(root, "default"));
    std::vector<std::pair<std::string, std::string>> list;
    if (!areaCode_.empty()) list = ListAreaDirs(root, areaCode_);
    // The general folder leads the list with an empty key, which switches off the ZCODE check.
    // Without XML in "default", the root takes its place. This entry also keeps the list from
    // being empty, which list.back() below depends on.
    list.insert(list.begin(), {"", hasDefault ? "default" : ""});
    int userType = GetUserType(code, params);
    bool ok = true;
    auto folderOf = [&](const std::pair<std::string, std::string>& e) {
        return e.second.empty() ? root : DiffJoin(root, e.second);
    };
    for (const auto& e : list) {
        std::string folder = folderOf(e);
        // The call stands before "&& ok" so that it still runs after an earlier failure; swapped,
        // the first error would skip the remaining folders.
        ok = ApplyDiffXml(code, f, folder, options, e.first) && ok;
        std::string frame = FindFrameDir(code, f, folder);
        if (!frame.empty()) ok = ApplyDiffXml(code, f, frame, options, e.first) && ok;
    }
    // Subfolder kinds for ApplyDirTree: 2 product, 8 type, 16 edition. The frame bit 4 is left out
    // because the folders found below already lie inside a frame folder.
    const unsigned treeSet = 2 | 8 | 16;
    // This second pass starts after the first has finished with all areas, so a type folder of
    // "11" overrides the plain files of "1101". At each level a type folder comes before a product
    // folder, and an edition folder is tried when both are missing.
    for (const auto& e : list) {
        std::string folder = folderOf(e);
        std::string t = FindTypeDir(code, f, folder, userType, true);
        std::string p = t.empty() ? FindProductDir(code, f, folder, true) : std::string();
        if (!t.empty()) {
            ok = ApplyDirTree(code, f, t, treeSet, userType, options, e.first) && ok;
        } else if (!p.empty()) {
            ok = ApplyDirTree(code, f, p, treeSet, userType, options, e.first) && ok;
        } else {
            std::string v = FindVerTypeDir(code, f, folder, userType, true);
            if (!v.empty()) ok = ApplyDiffXml(code, f, v, options, e.first) && ok;
        }
    }
    // The key of the narrowest area folder applied, or empty when just the general one was used;
    // it is stored as lastDirZonecode.
    if (ok) zoneKey = list.back().first;
    return ok;
}

// Applies the folder's own XML first and then goes depth first into its subfolders, so deeper
// settings override. The order frame, type, edition, product decides which sibling has the last
// word. The descent ends where no subfolder holds an XML file, and the zone key is handed down
// unchanged.
bool TDifferenceImpl::ApplyDirTree(const std::string& code, const Folders& f, const std::string& folder,
                                   unsigned subFolders, int userType, unsigned options, const std::string& zoneKey) {
    bool ok = ApplyDiffXml(code, f, folder, options, zoneKey);
    std::vector<std::string> next;
    if (subFolders & 4) next.push_back(FindFrameDir(code, f, folder));
    if (subFolders & 8) next.push_back(FindTypeDir(code, f, folder, userType, false));
    if (subFolders & 16) next.push_back(FindVerTypeDir(code, f, folder, userType, false));
    if (subFolders & 2) next.push_back(FindProductDir(code, f, folder, false));
    for (const auto& dir : next)
        if (!dir.empty()) ok = ApplyDirTree(code, f, dir, subFolders, userType, options, zoneKey) && ok;
    return ok;
}

bool TDifferenceImpl::ApplyDiffXml(const std::string& code, const Folders& f, const std::string& folder,
                                   unsigned options, const std::string& zoneKey) {
    bool ok = true;
    for (const auto& name : f.xmlNames) {
        std::string file = DiffJoin(folder, name);
        // A folder may hold just some of the configured names, so a missing file is no error.
        if (!winsys::FileExists(file)) continue;
        try {
            pugi::xml_document doc;
            auto parsed = doc.load_file(file.c_str());
            if (!parsed) {
                host_.Log(DiffFormat("差异化配置文件[%s]有错误[err:%s]！", file, parsed.description()));
                return false;
            }
            pugi::xml_node root = doc.document_element();
            std::string zcode = DiffTrim(root.attribute("ZCODE").value());
            // An area's XML has to repeat the key of its folder in ZCODE: below "1101-x" it must
            // be "1101". A mismatch ends the folder before this file sets or copies anything, and
            // later names are not read.
            if (!zoneKey.empty() && !DiffSameText(zoneKey, zcode)) {
                host_.Log(DiffFormat("差异化配置文件[%s]配置有误：目标位置[%s]！", file, "ZCODE"));
                return false;
            }
            auto text = [](pugi::xml_node n, const char* child) { return DiffTrim(winsys::XmlUnescaped(n.child_value(child))); };
            if ((options & kDiffParameters) && f.hasParams) {
                for (auto p : root.child("DIFF-PARAMETERS").children("DIFF-PARAMETER")) {
                    try {
                        TDiffParamValue v;
                        std::string type = DiffUpper(text(p, "TYPE")), value = text(p, "VALUE");
                        // The raw text is kept beside the converted value for each type.
                        v.text = value;
                        if (type == "INTEGER") {
                            v.kind = TDiffParamValue::Integer;
                            // Text that is not a whole number becomes 0 rather than an error.
                            if (!DiffToInt(value, v.integer)) v.integer = 0;
                        } else if (type == "BOOLEAN") {
                            v.kind = TDiffParamValue::Boolean;
                            int64_t n = 0;
                            // "true" in either letter case or a number other than 0 counts as
                            // true: "1" and "-1" do, "yes" does not.
                            v.boolean = DiffSameText(value, "true") || (DiffToInt(value, n) && n != 0);
                        } else if (type == "FLOAT") {
                            v.kind = TDiffParamValue::Float;
                            char* end = nullptr;
                            v.number = value.empty() ? 0 : std::strtod(value.c_str(), &end);
                            // For an empty value strtod is not called and end stays null, which
                            // also leads to 0, as does trailing text such as "1.5x".
                            if (!end || *end) v.number = 0;
                        }
                        // An exception here costs one parameter: it is logged, the result turns
                        // false and the loop goes on with the next.
                        host_.SetParam(code, text(p, "NAME"), v);
                    } catch (const std::exception&) {
                        host_.Log(DiffFormat("差异化配置文件[%s]配置有误：目标位置[%s]！", file, "DIFF-PARAMETER"));
                        ok = false;
                    }
                }
            }
            if (options & kDiffFiles) {
                for (auto d : root.child("DIFF-FILES").children("DIFF-FILE")) {
                    try {
                        // Both outcomes of a failure, a false return and an exception, let the
                        // remaining files be copied.
                        if (!CopyDiffFile(code, f, folder, text(d, "NAME"), text(d, "TYPE"), text(d, "TARGETDIR"))) {
                            host_.Log(DiffFormat("处理差异化配置文件[%s]发生错误：拷贝文件失败！", file));
                            ok = false;
                        }
                    } catch (const std::exception&) {
                        host_.Log(DiffFormat("差异化配置文件[%s]配置有误：目标位置[%s]！", file, "DIFF-FILE"));
                        ok = false;
                    }
                }
            }
        } catch (...) {
            // Catches what the inner handlers do not, such as errors outside the two loops; the
            // remaining XML names of this folder are then skipped.
            host_.Log(DiffFormat("解析差异化配置文件[%s]发生未知错误！", file));
            return false;
        }
    }
    return ok;
}

bool TDifferenceImpl::CopyDiffFile(const std::string& code, const Folders& f, const std::string& sourceFolder,
                                   const std::string& name, const std::string& type, const std::string& targetDir) {
    // Copies stay inside the sub-application's folder and take their sources
    // from the difference folder: a drive path or ".." is refused.
    std::string target = targetDir.empty() ? f.path : DiffJoin(f.path, targetDir);
    std::string source = DiffJoin(sourceFolder, name);
    std::string dest = DiffJoin(target, name);
    // An empty name is refused as well, because source would then be the difference folder itself.
    // Target and dest are tested separately since name may contain a path of its own.
    if (name.empty() || targetDir.find(':') != std::string::npos || !winsys::IsPathInside(f.path, target) ||
        !winsys::IsPathInside(sourceFolder, source) || !winsys::IsPathInside(f.path, dest)) {
        host_.Log("拷贝差异化文件" + dest + "失败,LastErr:" + std::to_string(EACCES));
        return false;
    }
    std::error_code ec;
    // "0" means a single file; other values, an empty one included, mean a folder.
    if (type != "0") {
        fs::create_directories(target, ec);
        // An error from creating the target is dropped because the copy that follows reports the
        // failure that counts.
        ec.clear();
        if (!fs::is_directory(source) ||
            (fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec), ec)) {
            host_.Log("拷贝差异化目录" + source + "失败");
            return false;
        }
        return true;
    }
    if (!fs::is_regular_file(source)) {
        host_.Log("找不到差异化文件" + source);
        return false;
    }
    // The parent of dest is created rather than target, since name may contain subfolders.
    fs::create_directories(fs::path(dest).parent_path(), ec);
    // A new copy under a temporary name renamed over the old file: readers
    // see the old or the new file, never half of one.
    std::string tmp = dest + ".~tmp";
    // Removes a temporary file left by an interrupted copy.
    fs::remove(tmp, ec);
    bool ok = fs::copy_file(source, tmp, fs::copy_options::overwrite_existing, ec) && !ec;
    if (ok) {
        // copy_file carries over the source's permissions, so a read-only source would leave a
        // read-only file; the owner's write permission is added before the rename. A failure here
        // is ignored, as rename sets ec anew.
        fs::permissions(tmp, fs::perms::owner_write, fs::perm_options::add, ec);
        fs::rename(tmp, dest, ec);
        ok = !ec;
    }
    // If the copy or the rename fails, the destination is overwritten directly, without the
    // temporary name, and ec then holds the outcome of this second attempt for the log.
    if (!ok) {
        fs::remove(tmp, ec);
        ok = fs::copy_file(source, dest, fs::copy_options::overwrite_existing, ec) && !ec;
    }
    if (ok)
        host_.Log("CopyFile: AreaCode:" + areaCode_ + ", subApp:" + code + ",diffDir:" + sourceFolder + ", [src:" + source +
                  "] [dest:" + dest + "]");
    else
        host_.Log("拷贝差异化文件" + dest + "失败,LastErr:" + std::to_string(ec.value()));
    return ok;
}

}  // namespace harrowport
