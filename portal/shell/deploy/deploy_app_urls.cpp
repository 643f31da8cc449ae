// The application URL list: read in the system code page (GBK), parsed with
// nlohmann-json, entries kept as compact JSON objects whose values read as text.
#include "portal/shell/deploy/deploy_app_urls.h"

#include <nlohmann/json.hpp>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace harrowport::deploy {

namespace {

std::string AppUrlsValueText(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
    return v.dump();  // a number or Boolean reads as its text form
}

}  // namespace

TJsonAppUrlsType::TJsonAppUrlsType(std::string jsonObjectText) : text_(std::move(jsonObjectText)) {}

std::string TJsonAppUrlsType::Get(const std::string& key) const {
    if (text_.empty()) return {};
    auto j = nlohmann::json::parse(text_, nullptr, false);
    if (!j.is_object() || !j.contains(key)) return {};
    return AppUrlsValueText(j[key]);
}

void TJsonAppUrlsType::Set(const std::string& key, const std::string& value) {
    auto j = text_.empty() ? nlohmann::json::object() : nlohmann::json::parse(text_, nullptr, false);
    if (!j.is_object()) j = nlohmann::json::object();
    j[key] = value;
    text_ = j.dump();
}

TAppUrlsHelper::TAppUrlsHelper(std::vector<std::string> candidates) : candidates_(std::move(candidates)) {
    LoadAppUrls();
}

bool TAppUrlsHelper::LoadAppUrls() {
    entries_.clear();
    for (const auto& file : candidates_) {
        if (!winsys::FileExists(file)) continue;
        std::string bytes;
        if (!winsys::ReadFileBytes(winsys::ToNativePath(file), bytes)) return false;
        std::string text = winsys::IsValidUtf8(bytes) ? bytes : winsys::GbkToUtf8(bytes);
        auto root = nlohmann::json::parse(text, nullptr, false);
        if (!root.is_object()) return false;
        if (root.contains("appUrls") && root["appUrls"].is_array()) {
            for (const auto& item : root["appUrls"]) {
                if (item.is_object()) entries_.push_back(std::make_unique<TJsonAppUrlsType>(item.dump()));
            }
        }
        return true;
    }
    return false;
}

const TJsonAppUrlsType* TAppUrlsHelper::FindByID(const std::string& id) {
    for (const auto& e : entries_) {
        if (winsys::SameText(e->id(), id)) return e.get();
    }
    return nullptr;
}

const TJsonAppUrlsType* TAppUrlsHelper::FindByAppCode(const std::string& appCode, std::string& id) {
    id.clear();
    for (const auto& e : entries_) {
        if (winsys::SameText(e->appcode(), appCode)) {
            id = e->id();
            return e.get();
        }
    }
    return nullptr;
}

}  // namespace harrowport::deploy
