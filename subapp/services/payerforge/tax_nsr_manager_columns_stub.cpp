// Stand-ins for the taxpayer manager's column texts until their own file
// (tax_nsr_manager_columns.cpp) replaces this one: each reports that the
// conversion is not available and converts nothing.
#include <stdexcept>

#include "subapp/services/payerforge/tax_nsr_manager.h"

namespace payerforge {
namespace {
// These members are also defined in tax_nsr_manager_columns.cpp, so a program can link only one of
// the two files.
constexpr const char* kNsrColumnsMissing = "人员信息的列文本转换功能未提供。";
}

// The getters report through errors_ and return an empty text, so a caller that looks only at the
// text sees a blank column.
std::string TTaxNsrManager::GetTextByCaption(svc::INsrItem*, const std::string&) {
    errors_->SetError(svc::err::kUnexpected, kNsrColumnsMissing);
    return {};
}
std::string TTaxNsrManager::GetTextByColumn(svc::INsrItem*, int) {
    errors_->SetError(svc::err::kUnexpected, kNsrColumnsMissing);
    return {};
}
std::string TTaxNsrManager::GetTextByPropName(svc::INsrItem*, const std::string&) {
    errors_->SetError(svc::err::kUnexpected, kNsrColumnsMissing);
    return {};
}
// The setters throw, since they return nothing by which a caller could notice that the value was
// not stored.
void TTaxNsrManager::SetValueByCaption(svc::INsrItem*, const std::string&, const std::string&) {
    throw std::runtime_error(kNsrColumnsMissing);
}
void TTaxNsrManager::SetValueByColumn(svc::INsrItem*, int, const std::string&) {
    throw std::runtime_error(kNsrColumnsMissing);
}
void TTaxNsrManager::SetValueByPropName(svc::INsrItem*, const std::string&, const std::string&) {
    throw std::runtime_error(kNsrColumnsMissing);
}
// The text is cleared first, so that the caller does not go on showing what the variable held
// before.
void TTaxNsrManager::GetColumnDisplayText(svc::INsrItem*, svc::IColumnInfo*, std::string& text) {
    text.clear();
    errors_->SetError(svc::err::kUnexpected, kNsrColumnsMissing);
}
// Throws and does not return false, so the missing conversion is not mistaken for a text that was
// turned down.
bool TTaxNsrManager::ApplyColumnText(svc::INsrItem*, svc::IColumnInfo*, const std::string&) {
    throw std::runtime_error(kNsrColumnsMissing);
}
// An empty name is the whole answer here and in the next function; neither sets an error.
std::string TTaxNsrManager::GetSBZTNameByCode(int) { return {}; }
std::string TTaxNsrManager::GetRZZTNameByCode(int) { return {}; }

}  // namespace payerforge
