// The taxpayer manager's column texts: the routing over its own column
// definitions, handed to the column-text rules, which find department and
// category names through the registered managers.
#include <stdexcept>

#include "subapp/services/payerforge/nsr_column_texts.h"
#include "subapp/services/payerforge/tax_nsr_manager.h"

namespace payerforge {

// Each call builds a fresh TNsrColumnTexts, so nothing carries over from one conversion to the
// next; the shared state is columns_, which DoInitColumnInfos loads. The text stays empty unless
// the rules fill it, and with no catch here an exception reaches the caller.
std::string TTaxNsrManager::GetTextByCaption(svc::INsrItem* item, const std::string& caption) {
    std::string text;
    TNsrColumnTexts().GetTextByCaption(columns_.get(), item, caption, text);
    return text;
}

std::string TTaxNsrManager::GetTextByColumn(svc::INsrItem* item, int column) {
    std::string text;
    TNsrColumnTexts().GetTextByColumn(columns_.get(), item, column, text);
    return text;
}

std::string TTaxNsrManager::GetTextByPropName(svc::INsrItem* item, const std::string& propName) {
    std::string text;
    TNsrColumnTexts().GetTextByPropName(columns_.get(), item, propName, text);
    return text;
}

// There is no result to test: a text the rules cannot take shows only if they throw, so callers
// that take user input need their own catch.
void TTaxNsrManager::SetValueByCaption(svc::INsrItem* item, const std::string& caption, const std::string& text) {
    TNsrColumnTexts().SetValueByCaption(columns_.get(), item, caption, text);
}

void TTaxNsrManager::SetValueByColumn(svc::INsrItem* item, int column, const std::string& text) {
    TNsrColumnTexts().SetValueByColumn(columns_.get(), item, column, text);
}

void TTaxNsrManager::SetValueByPropName(svc::INsrItem* item, const std::string& propName, const std::string& text) {
    TNsrColumnTexts().SetValueByPropName(columns_.get(), item, propName, text);
}

// Works on the column object passed in and does not consult columns_, as ApplyColumnText does too.
void TTaxNsrManager::GetColumnDisplayText(svc::INsrItem* item, svc::IColumnInfo* column, std::string& text) {
    TNsrColumnTexts().GetColumnDisplayText(item, column, text);
}

bool TTaxNsrManager::ApplyColumnText(svc::INsrItem* item, svc::IColumnInfo* column, const std::string& text) {
    return TNsrColumnTexts().ApplyColumnText(item, column, text);
}

// The namespace qualifier is needed: inside the class the bare name finds this member, which would
// then call itself without end.
std::string TTaxNsrManager::GetSBZTNameByCode(int code) { return payerforge::GetSBZTNameByCode(code); }
std::string TTaxNsrManager::GetRZZTNameByCode(int code) { return payerforge::GetRZZTNameByCode(code); }

}  // namespace payerforge
