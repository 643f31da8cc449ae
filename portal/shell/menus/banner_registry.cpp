// Banner-class registry: classes by name (ignoring case), with the shell's
// own banners (the standard, the title-image and the Brisavel one) always
// known.
#include <mutex>
#include <vector>

#include <cctype>
#include "portal/shell/menus/banner_intf.h"
#include "portal/shell/menus/banner_brisavel.h"
#include "portal/shell/menus/banner_standard.h"
#include "portal/shell/menus/banner_title_image.h"

namespace harrowport {

namespace {
// Maps class names to factory functions in one process-wide vector guarded by a mutex. A creation
// request is first resolved to a registered name, then looked up for its factory, and the factory
// runs after the lock is released. Entries are only appended, never replaced or removed.
struct BannerClassEntry {
    std::string name;
    TBannerClass make;
};

// Not recursive, so a function holding it must not call another one that locks; CreateAppBanner
// therefore calls its two helpers without holding it.
std::mutex g_bannerClassMutex;

// The local static is built on the first call, so a registration made during static initialisation
// elsewhere still finds the built-in entries. Callers hold the mutex while they use the reference.
std::vector<BannerClassEntry>& BannerClasses() {
    // The shell's own variants; each registers when this registry starts.
    static std::vector<BannerClassEntry> classes{
        {kAppStandardBannerClass, [](QWidget* owner) -> std::unique_ptr<IAppBannerIntf> {
             return std::make_unique<TAppStandardBanner>(owner);
         }},
        {kSHAppBannerClass, [](QWidget* owner) -> std::unique_ptr<IAppBannerIntf> {
             return std::make_unique<TSHAppBanner>(owner);
         }},
        {kGDAppBannerClass, [](QWidget* owner) -> std::unique_ptr<IAppBannerIntf> {
             return std::make_unique<TGDAppBanner>(owner);
         }},
        {kBrisavelAppBannerClass, [](QWidget* owner) -> std::unique_ptr<IAppBannerIntf> {
             return std::make_unique<TBrisavelAppBanner>(owner);
         }}};
    return classes;
}

// The casts to unsigned char keep std::tolower defined for bytes above 127.
bool BannerNameEquals(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

bool RegisterBannerClass(const std::string& className, TBannerClass bannerClass) {
    if (className.empty() || !bannerClass) return false;
    // Held over both the scan and the append, so two threads cannot both add the same name.
    std::lock_guard<std::mutex> lock(g_bannerClassMutex);
    for (const auto& e : BannerClasses())
        if (BannerNameEquals(e.name, className)) return false;
    BannerClasses().push_back({className, std::move(bannerClass)});
    return true;
}

// Hands out a copy of the factory, which stays valid if a later registration reallocates the
// vector.
TBannerClass GetBannerClassByName(const std::string& className) {
    std::lock_guard<std::mutex> lock(g_bannerClassMutex);
    for (const auto& e : BannerClasses())
        if (BannerNameEquals(e.name, className)) return e.make;
    return {};
}

std::string ResolveBannerClassName(const std::string& className) {
    std::lock_guard<std::mutex> lock(g_bannerClassMutex);
    if (!className.empty()) {
        for (const auto& e : BannerClasses())
            if (BannerNameEquals(e.name, className)) return e.name;
    }
    return kAppStandardBannerClass;
}

std::unique_ptr<IAppBannerIntf> CreateAppBanner(const std::string& className, QWidget* owner) {
    TBannerClass make = GetBannerClassByName(ResolveBannerClassName(className));
    if (!make) return std::make_unique<TAppStandardBanner>(owner);
    return make(owner);
}

}  // namespace harrowport
