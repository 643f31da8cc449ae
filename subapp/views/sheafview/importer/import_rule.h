// TImportRuleObject: the column rule of one import key and file kind, kept in
// the user configuration (section "DRXXGZ": the text files' rule under the
// key, the workbooks' under the key followed by "EXCEL") as "1|" or "0|"
// (the file has a title line or not) followed by the captions of the file's
// columns joined by "|".
#pragma once
#include <string>

namespace sheafview {

class TImportRuleObject {
public:
    std::string Key;
    std::string Rule;
    bool HasTitleLine = false;

    void SetRule(const std::string& key, const std::string& rule, bool hasTitleLine);
    // The stored form; empty for an empty rule.
    std::string GetRuleString() const;

    // Read the stored rule of the key into the object and answer the stored
    // text; a configuration that cannot be read counts as no rule. An empty
    // key does nothing.
    std::string ReadTextRule(const std::string& key);
    std::string ReadExcelRule(const std::string& key);
    // Set and store the rule; false (nothing written) for an empty rule or
    // when the configuration could not be written.
    bool SaveTextRule(bool hasTitleLine, const std::string& rule, const std::string& key);
    bool SaveExcelRule(bool hasTitleLine, const std::string& rule, const std::string& key);

private:
    std::string ReadRule(const std::string& key, bool excel);
    bool SaveRule(bool hasTitleLine, const std::string& rule, const std::string& key, bool excel);
};

// The rule text a manager's import reads: "1|" when the file's first row is
// a title line the import skips, "0|" when that row is data, then the rule.
std::string ImportRuleParam(bool hasTitleLine, const std::string& rule);

}  // namespace sheafview
