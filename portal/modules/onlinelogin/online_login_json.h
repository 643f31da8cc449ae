// JSON helpers the online logins share: reading a member as text, a member
// that holds a JSON object or a JSON text of one, and filling company
// records from the tax servers' company elements.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "contracts/values/company_records.h"

namespace keelhub {

// A string member's text, a number's or Boolean's text; empty otherwise.
std::string LoginJsonText(const nlohmann::json& obj, const char* key);
// The member as a value: an object or array as it stands, a string parsed
// as JSON. Raises nlohmann::json::exception when a string is no JSON.
nlohmann::json LoginJsonValue(const nlohmann::json& obj, const char* key);
// A record from a single-sign-on company element ("nsrsbhGs" etc.); the
// tax number is taxNumberKey's value, else "nsrsbhGs"'s.
portal::TCompanyAllInfo CompanyFromSsoElement(const nlohmann::json& e, const char* taxNumberKey = "nsrsbhGs");

}  // namespace keelhub
