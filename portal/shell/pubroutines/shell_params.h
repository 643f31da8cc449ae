// Plain parameter texts ("name=value;" items, no escapes), list splitting,
// hex text, and the visibility rules of menus over function codes.
#pragma once
#include <string>
#include <vector>

namespace harrowport {

// Value of the item whose name is exactly `name` (a name that only ends in
// it, such as "qyid" for "id", does not match), up to the next ';' or the
// end; empty when the name is empty or absent.
void GetPlainParamValue(const std::string& text, const std::string& name, std::string& value);
// Replaces the value of the item named exactly `name`, or appends
// name=value; when there is none; an empty name changes nothing.
void SetPlainParamValue(std::string& text, const std::string& name, const std::string& value);
// The same on 16-bit text.
void SetFuncParamsValueW(std::u16string& text, const std::u16string& name, const std::u16string& value);
// Trims the text and appends every piece between separators, empty pieces
// and the remainder after the last separator included.
void SplitToList(const std::string& text, std::vector<std::string>& list, char separator);
// Every byte as two upper-case hex digits.
void StrToHexStr(const std::string& text, std::string& hex);

// 0, 1 or 2 for a menu's "checkAuthfunccodes"/"reffunccodes" settings: 2 when
// the checked code is disabled in an "A02"/"A03" frame or every known listed
// code is disabled, 1 when a listed code is enabled, else 0.
int GetFuncCodesState(const std::string& funcCode, const std::string& codeList, bool check);
// 0, 1 or 2 for "defunccodes"/"reffunccodes". Any-mode: 1 when a listed code
// is enabled, 2 when every counted code is disabled. All-mode: 2 when every
// counted code is enabled, 1 when some is. Unconfigured codes count as
// disabled only with unconfiguredDisabled.
int GetFuncCodesEnableState(const std::string& funcCode, const std::string& codeList, bool check,
                            bool unconfiguredDisabled, bool allMode);

}  // namespace harrowport
