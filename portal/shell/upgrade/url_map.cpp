// Upgrade URL rules: parsing the rule file and choosing the first rule that
// fits the installation's area, edition, frame, product versions and date.
#include "portal/shell/upgrade/url_map.h"

#include <ctime>

#include "platform/basalt/config.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/shell/pubroutines/shell_log.h"

namespace harrowport {

namespace {

bool ParseVersion(const std::string& version, int parts[3]) {
    std::string v = winsys::Trim(version);
    if (!v.empty() && (v[0] == 'V' || v[0] == 'v')) v.erase(0, 1);
    const std::vector<std::string> items = winsys::Split(v, '.', true);
    if (items.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        const std::string& p = items[i];
        if (p.empty() || p.size() > 9 || p.find_first_not_of("0123456789") != std::string::npos) return false;
        parts[i] = std::stoi(p);
        if (parts[i] >= 1000) return false;
    }
    return true;
}

std::string TodayText() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y%m%d", &tm);
    return buf;
}

// An empty piece (or an empty input) matches anything.
bool WildcardMatch(const std::string& piece, const std::string& input) {
    return piece.empty() || input.empty() || winsys::SameText(piece, input);
}

}  // namespace

std::string NormalizeVersion(const std::string& version) {
    int p[3];
    if (!ParseVersion(version, p)) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "V%02d.%03d.%03d", p[0], p[1], p[2]);
    return buf;
}

int CompareProductVersion(const std::string& a, const std::string& b) {
    int pa[3], pb[3];
    const bool va = ParseVersion(a, pa), vb = ParseVersion(b, pb);
    if (!va || !vb) return static_cast<int>(va) - static_cast<int>(vb);
    for (int i = 0; i < 3; ++i)
        if (pa[i] != pb[i]) return pa[i] < pb[i] ? -1 : 1;
    return 0;
}

void TProductVerLst::Parse(const std::string& text) {
    items_.clear();
    for (const std::string& raw : winsys::Split(text, ';', false)) {
        if (winsys::Trim(raw).empty()) continue;
        TProductVer v;
        v.Raw = raw;
        const auto eq = raw.find('=');
        v.Name = winsys::Trim(raw.substr(0, eq));
        const std::string range = eq == std::string::npos ? std::string() : raw.substr(eq + 1);
        const auto bar = range.find('_');
        if (bar == std::string::npos) {
            v.Low = winsys::Trim(range);
        } else {
            v.Low = winsys::Trim(range.substr(0, bar));
            v.High = winsys::Trim(range.substr(bar + 1));
        }
        items_.push_back(std::move(v));
    }
}

const TProductVer* TProductVerLst::Find(const std::string& name) const {
    for (const TProductVer& v : items_)
        if (winsys::SameText(v.Name, name)) return &v;
    return nullptr;
}

bool ProductVersionFits(const TProductVer& r, const TProductVer& i) {
    auto both = [](const std::string& a, const std::string& b) { return !a.empty() && !b.empty(); };
    if (both(i.Low, r.Low) && CompareProductVersion(i.Low, r.Low) < 0) return false;
    if (both(i.High, r.High) && CompareProductVersion(i.High, r.High) > 0) return false;
    if (both(i.Low, r.High) && CompareProductVersion(i.Low, r.High) > 0) return false;
    if (both(r.Low, i.High) && CompareProductVersion(r.Low, i.High) > 0) return false;
    return true;
}

std::string GetListValue(const std::string& spec, const std::string& key) {
    for (const std::string& item : winsys::Split(spec, ';', false)) {
        const auto eq = item.find('=');
        if (eq == std::string::npos || item.substr(0, eq) != key) continue;
        std::string value = item.substr(eq + 1);
        if (value.empty()) continue;
        value = winsys::ReplaceAll(value, "&eq%", "=", true);
        return winsys::ReplaceAll(value, "&lim%", ";", true);
    }
    return {};
}

TURLRule::TURLRule(const std::string& line) : Line(line) {
    Pieces = winsys::Split(winsys::Trim(line), '|', true);
    const size_t n = Pieces.size();
    if (n >= 2) AreaCode = Pieces[0];
    if (n >= 3) InnerVerType = Pieces[1];
    if (n >= 4) FrameCode = Pieces[2];
    if (n >= 5) {
        ProductVers = Pieces[3];
        HasProductPiece = true;
        Products.Parse(ProductVers);
    }
    if (n >= 6) {
        DateRange = Pieces[4];
        const auto bar = DateRange.find('_');
        if (bar == std::string::npos) {
            DateEnd = winsys::Trim(DateRange);
        } else {
            DateBegin = winsys::Trim(DateRange.substr(0, bar));
            DateEnd = winsys::Trim(DateRange.substr(bar + 1));
        }
    }
    if (n >= 1) URLSpec = Pieces[n - 1];
    Dx = GetListValue(URLSpec, "dx");
    Wt = GetListValue(URLSpec, "wt");
}

TURLMap::TURLMap(TURLMapInputs inputs) : Today(TodayText), inputs_(std::move(inputs)) {
    if (!inputs_.ProductVers.empty()) {
        hasProducts_ = true;
        products_.Parse(inputs_.ProductVers);
    }
}

void TURLMap::LoadText(const std::string& text) {
    for (std::string line : winsys::Split(text, '\n', true)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (winsys::Trim(line).empty()) continue;
        rules_.push_back(std::make_unique<TURLRule>(line));
    }
}

void TURLMap::LoadFile(const std::string& path) {
    std::string bytes;
    if (path.empty() || !winsys::ReadFileBytes(winsys::ToNativePath(path), bytes)) return;
    LoadText(winsys::IsValidUtf8(bytes) ? bytes : winsys::GbkToUtf8(bytes));
}

bool TURLMap::Matches(const TURLRule& rule) const {
    if (!hasProducts_) return false;
    if (!winsys::SameText(rule.AreaCode, inputs_.AreaCode)) return false;
    if (!WildcardMatch(rule.InnerVerType, inputs_.InnerVerType)) return false;
    if (!WildcardMatch(rule.FrameCode, inputs_.FrameCode)) return false;
    if (!rule.HasProductPiece) return false;
    for (const TProductVer& r : rule.Products.Items()) {
        const TProductVer* i = products_.Find(r.Name);
        if (!i || !ProductVersionFits(r, *i)) return false;
    }
    if (winsys::Trim(rule.DateRange).empty()) return true;
    const std::string today = Today();
    if (!rule.DateBegin.empty() && today < rule.DateBegin) return false;
    if (!rule.DateEnd.empty() && rule.DateEnd < today) return false;
    return true;
}

const TURLRule* TURLMap::Match() const {
    for (const auto& rule : rules_)
        if (Matches(*rule)) return rule.get();
    return nullptr;
}

std::string GetUpdateUrlRuleFile() {
    const std::string codes = basalt::GetSysConfigParam("SysCofig", "PriorityRuleRulSubApp", "");
    for (const std::string& raw : winsys::Split(codes, '|', false)) {
        const std::string code = winsys::Trim(raw);
        if (code.empty()) continue;
        const std::string file = basalt::GetSubAppPath(code) + "UpdateUrlRule.cfg";
        if (winsys::FileExists(file)) return file;
    }
    return basalt::GetAppPath() + "UpdateUrlRule.cfg";
}

TMatchedURL GetMatchedURL(const std::string& areaCode, const std::string& frameCode, const std::string& innerVerType,
                          const std::string& productVers, const std::string& ruleFile, const std::string& today) {
    TMatchedURL out;
    try {
        TURLMap map({areaCode, frameCode, innerVerType, productVers});
        if (!today.empty()) map.Today = [today] { return today; };
        map.LoadFile(ruleFile);
        if (const TURLRule* rule = map.Match()) out = {rule->URLSpec, rule->Dx, rule->Wt};
    } catch (const std::exception& e) {
        LogDebugText("GetMatchedURL Err AreaCode:" + areaCode + ",Framecode:" + frameCode + ",GDVer:" + innerVerType +
                     ",ProductVers:" + productVers + ",err:" + e.what() + " :");
        out = {};
    }
    return out;
}

}  // namespace harrowport
