// The upgrade URL rules of "UpdateUrlRule.cfg": one rule per line, pieces
// split at "|" (area code, inner version type, frame code, product
// versions, date range, URL and its links). The first rule that fits the
// installation names the manual upgrade package's link.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace harrowport {

// "V" + the three parts of a version "[V]a.b.c" (each below 1,000) as
// "aa.bbb.ccc" with every part padded so that the texts order as the
// numbers do; anything else gives the empty text.
std::string NormalizeVersion(const std::string& version);
// <0, 0, >0 as a is before, equal to or after b; the parts are compared as
// numbers ("3.10.1" comes after "V03.2.001"); an empty normal form first.
int CompareProductVersion(const std::string& a, const std::string& b);

struct TProductVer {
    std::string Raw, Name, Low, High;
};

class TProductVerLst {
public:
    // "name=low_high;..." (empty items skipped; without "_" only the low).
    void Parse(const std::string& text);
    // The first item of that name, case ignored; null when none.
    const TProductVer* Find(const std::string& name) const;
    const std::vector<TProductVer>& Items() const { return items_; }

private:
    std::vector<TProductVer> items_;
};

// Whether the installed product's versions fit the rule's range.
bool ProductVersionFits(const TProductVer& rule, const TProductVer& installed);

// A value of the rule's URL "key=value;" items: the first item of
// exactly that key with a non-empty value; "&eq%" and "&lim%" (any case)
// stand for "=" and ";".
std::string GetListValue(const std::string& spec, const std::string& key);

struct TURLRule {
    std::string Line;
    std::vector<std::string> Pieces;
    std::string AreaCode, InnerVerType, FrameCode, ProductVers, DateRange, URLSpec;
    bool HasProductPiece = false;
    TProductVerLst Products;
    std::string DateBegin, DateEnd;
    std::string Dx, Wt;

    explicit TURLRule(const std::string& line);
};

struct TURLMapInputs {
    std::string AreaCode, FrameCode, InnerVerType, ProductVers;
};

class TURLMap {
public:
    // Today as "yyyymmdd"; tests replace it.
    std::function<std::string()> Today;

    explicit TURLMap(TURLMapInputs inputs);
    // Rules from the text of a rule file (already UTF-8) or from the file
    // itself (GBK; a missing file gives none).
    void LoadText(const std::string& text);
    void LoadFile(const std::string& path);
    // The first rule that fits; null when none.
    const TURLRule* Match() const;
    bool Matches(const TURLRule& rule) const;
    const std::vector<std::unique_ptr<TURLRule>>& Rules() const { return rules_; }

private:
    TURLMapInputs inputs_;
    bool hasProducts_ = false;
    TProductVerLst products_;
    std::vector<std::unique_ptr<TURLRule>> rules_;
};

// The rule file: "UpdateUrlRule.cfg" of the first sub-application of
// [SysCofig] PriorityRuleRulSubApp ("a|b") that has one, else the program
// folder's.
std::string GetUpdateUrlRuleFile();

struct TMatchedURL {
    std::string URL, Dx, Wt;
};
// The matched rule's URL text and its "dx" and "wt" links; all empty
// when nothing fits. today: "yyyymmdd" (empty: the local date).
TMatchedURL GetMatchedURL(const std::string& areaCode, const std::string& frameCode, const std::string& innerVerType,
                          const std::string& productVers, const std::string& ruleFile = GetUpdateUrlRuleFile(),
                          const std::string& today = {});

}  // namespace harrowport
