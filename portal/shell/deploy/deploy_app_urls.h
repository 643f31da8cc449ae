#pragma once
// The application URL list "AppComs\YYZX\AppUrls.json": the offered
// applications with their package URL, version and MD5, and the holder that
// finds an entry by product id or by application code.
#include <memory>
#include <string>
#include <vector>

namespace harrowport::deploy {

// One entry of "appUrls"; every value read as text ("" when absent).
class TJsonAppUrlsType {
public:
    TJsonAppUrlsType() = default;
    explicit TJsonAppUrlsType(std::string jsonObjectText);
    std::string Get(const std::string& key) const;
    void Set(const std::string& key, const std::string& value);
    bool IsNull() const { return text_.empty(); }
    std::string desc() const { return Get("desc"); }
    std::string url() const { return Get("url"); }
    std::string ver() const { return Get("ver"); }
    std::string md5() const { return Get("md5"); }
    std::string id() const { return Get("id"); }
    std::string appcode() const { return Get("appcode"); }
    std::string AppCenterID() const { return Get("AppCenterID"); }

private:
    std::string text_;  // the entry as compact JSON
};

class TAppUrlsHelper {
public:
    explicit TAppUrlsHelper(std::vector<std::string> candidates);
    virtual ~TAppUrlsHelper() = default;
    // (Re)loads the first candidate file that exists; false when none bound.
    bool LoadAppUrls();
    virtual const TJsonAppUrlsType* FindByID(const std::string& id);
    virtual const TJsonAppUrlsType* FindByAppCode(const std::string& appCode, std::string& id);
    size_t Count() const { return entries_.size(); }

protected:
    std::vector<std::unique_ptr<TJsonAppUrlsType>> entries_;

private:
    std::vector<std::string> candidates_;
};

}  // namespace harrowport::deploy
