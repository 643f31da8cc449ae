// Plain parameter texts and menu visibility of the shell.
#include "portal/shell/pubroutines/shell_params.h"

#include "platform/orvixlib/orvix_funcs.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/text.h"

namespace harrowport {
namespace {

// Position of the "=" of the item named exactly `name`: the name must start
// the text or follow a ';'. npos when absent.
template <typename Str>
size_t FindItemAssign(const Str& text, const Str& name) {
    Str probe = name;
    probe.push_back('=');
    size_t from = 0;
    while (true) {
        size_t at = text.find(probe, from);
        if (at == Str::npos) return Str::npos;
        if (at == 0 || text[at - 1] == ';') return at + name.size();
        from = at + 1;
    }
}

template <typename Str>
void SetItem(Str& text, const Str& name, const Str& value) {
    if (name.empty()) return;
    size_t eq = FindItemAssign(text, name);
    if (eq == Str::npos) {
        text += name;
        text.push_back('=');
        text += value;
        text.push_back(';');
        return;
    }
    size_t end = text.find(';', eq);
    if (end == Str::npos) end = text.size();
    text.replace(eq + 1, end - eq - 1, value);
}

std::vector<std::string> ListCodes(const std::string& codeList) {
    std::vector<std::string> codes;
    size_t start = 0;
    while (start <= codeList.size()) {
        size_t comma = codeList.find(',', start);
        if (comma == std::string::npos) comma = codeList.size();
        std::string item = codeList.substr(start, comma - start);
        if (!item.empty()) codes.push_back(item);
        start = comma + 1;
    }
    return codes;
}

}  // namespace

void GetPlainParamValue(const std::string& text, const std::string& name, std::string& value) {
    value.clear();
    if (name.empty()) return;
    size_t eq = FindItemAssign(text, name);
    if (eq == std::string::npos) return;
    size_t end = text.find(';', eq);
    value = text.substr(eq + 1, (end == std::string::npos ? text.size() : end) - eq - 1);
}

void SetPlainParamValue(std::string& text, const std::string& name, const std::string& value) {
    SetItem(text, name, value);
}

void SetFuncParamsValueW(std::u16string& text, const std::u16string& name, const std::u16string& value) {
    SetItem(text, name, value);
}

void SplitToList(const std::string& text, std::vector<std::string>& list, char separator) {
    std::string t = winsys::Trim(text);
    size_t start = 0;
    while (true) {
        size_t sep = t.find(separator, start);
        if (sep == std::string::npos) {
            list.push_back(t.substr(start));
            return;
        }
        list.push_back(t.substr(start, sep - start));
        start = sep + 1;
    }
}

void StrToHexStr(const std::string& text, std::string& hex) {
    static const char kDigits[] = "0123456789ABCDEF";
    hex.clear();
    hex.reserve(text.size() * 2);
    for (unsigned char c : text) {
        hex.push_back(kDigits[c >> 4]);
        hex.push_back(kDigits[c & 0x0F]);
    }
}

int GetFuncCodesState(const std::string& funcCode, const std::string& codeList, bool check) {
    if (check) {
        const orvix::TFuncNode* node = orvix::GetFuncConfigHash(orvix::ConvertToFuncCode(funcCode));
        std::string frame = orvix::GetFrameAppCode();
        if (node && !node->GetENABLE() && (frame == "A02" || frame == "A03")) return 2;
    }
    if (codeList.empty()) return 0;
    int known = 0, disabled = 0;
    for (const std::string& code : ListCodes(codeList)) {
        const orvix::TFuncNode* node = orvix::GetFuncConfigHash(orvix::ConvertToFuncCode(code));
        if (!node) continue;
        ++known;
        if (node->GetENABLE()) return 1;
        ++disabled;
    }
    return (known > 0 && known == disabled) ? 2 : 0;
}

int GetFuncCodesEnableState(const std::string& funcCode, const std::string& codeList, bool check,
                            bool unconfiguredDisabled, bool allMode) {
    if (check && !funcCode.empty()) {
        const orvix::TFuncNode* node = orvix::GetFuncConfigHash(orvix::ConvertToFuncCode(funcCode));
        if ((node && !node->GetENABLE()) || (!node && unconfiguredDisabled)) return 2;
    }
    if (codeList.empty()) return 0;
    int total = 0, enabled = 0, disabled = 0;
    for (const std::string& code : ListCodes(codeList)) {
        const orvix::TFuncNode* node = orvix::GetFuncConfigHash(orvix::ConvertToFuncCode(code));
        if (node) {
            ++total;
            node->GetENABLE() ? ++enabled : ++disabled;
        } else if (unconfiguredDisabled) {
            ++total;
            ++disabled;
        }
    }
    if (!allMode) {
        if (enabled > 0) return 1;
        return (total > 0 && disabled == total) ? 2 : 0;
    }
    if (total > 0 && enabled == total) return 2;
    return enabled > 0 ? 1 : 0;
}

}  // namespace harrowport
