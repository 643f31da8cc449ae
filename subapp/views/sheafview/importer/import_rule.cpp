// The import rule of a key, read from and written to the user configuration.
#include "subapp/views/sheafview/importer/import_rule.h"

#include <exception>

#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"

namespace sheafview {

// Holds one import rule in memory and carries it to and from the user configuration as a flag, a
// bar and the column captions. Reading and saving both go through SetRule, so the object reflects
// the key, rule and flag handled last. The text and workbook variants differ only in the
// configuration calls that ReadRule and SaveRule pick by their excel argument.
void TImportRuleObject::SetRule(const std::string& key, const std::string& rule, bool hasTitleLine) {
    Key = key;
    Rule = rule;
    HasTitleLine = hasTitleLine;
}

// Unlike GetRuleString, this keeps the flag when the rule is empty: true and "" give "1|".
std::string ImportRuleParam(bool hasTitleLine, const std::string& rule) {
    return (hasTitleLine ? "1|" : "0|") + rule;
}

std::string TImportRuleObject::GetRuleString() const {
    if (Rule.empty()) return {};
    return (HasTitleLine ? "1|" : "0|") + Rule;
}

std::string TImportRuleObject::ReadRule(const std::string& key, bool excel) {
    if (key.empty()) return {};
    std::string stored;
    try {
        auto config = globalvars::GetUserConfig();
        stored = excel ? config->ReadExcelImportRule(key) : config->ReadImportRule(key);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TImportRuleObject.ReadRule]") + e.what());
        stored.clear();
    }
    std::string rule;
    bool title = false;
    if (!stored.empty()) {
        // The flag and its bar take the first two characters: "1|*A|B|" gives a title line and the
        // rule "*A|B|". A stored text of two characters or fewer leaves the rule empty.
        title = stored[0] == '1';
        rule = stored.size() > 2 ? stored.substr(2) : std::string();
    }
    // This also runs after a failed read, so the rule of a previous key does not linger in the
    // object.
    SetRule(key, rule, title);
    return stored;
}

std::string TImportRuleObject::ReadTextRule(const std::string& key) { return ReadRule(key, false); }
std::string TImportRuleObject::ReadExcelRule(const std::string& key) { return ReadRule(key, true); }

bool TImportRuleObject::SaveRule(bool hasTitleLine, const std::string& rule, const std::string& key, bool excel) {
    if (rule.empty()) return false;
    // GetRuleString below builds the stored text from the members, so they are set first. They
    // keep the new rule even when the write fails.
    SetRule(key, rule, hasTitleLine);
    try {
        auto config = globalvars::GetUserConfig();
        const std::string stored = GetRuleString();
        if (excel) config->WriteExcelImportRule(key, stored);
        else config->WriteImportRule(key, stored);
        // The configuration's writes answer nothing: a rule that did not
        // reach the file must not pass for saved.
        return (excel ? config->ReadExcelImportRule(key) : config->ReadImportRule(key)) == stored;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TImportRuleObject.SaveRule]") + e.what());
        return false;
    }
}

bool TImportRuleObject::SaveTextRule(bool hasTitleLine, const std::string& rule, const std::string& key) {
    return SaveRule(hasTitleLine, rule, key, false);
}
bool TImportRuleObject::SaveExcelRule(bool hasTitleLine, const std::string& rule, const std::string& key) {
    return SaveRule(hasTitleLine, rule, key, true);
}

}  // namespace sheafview
