// The process-wide bags behind Basalt's getters. A bag is owned here when it
// was created here; an installed bag belongs to whoever installed it.
#include "platform/basalt/process_data.h"

#include <memory>
#include <mutex>

namespace basalt {
namespace {

class BagSlot {
public:
    portal::TDataVO* Get() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (installed_) return installed_;
        if (!own_) own_ = std::make_unique<portal::TDataVO>();
        return own_.get();
    }
    void Install(portal::TDataVO* vo) {
        std::lock_guard<std::mutex> lock(mutex_);
        installed_ = vo;
        if (vo) own_.reset();
    }

private:
    std::mutex mutex_;
    std::unique_ptr<portal::TDataVO> own_;
    portal::TDataVO* installed_ = nullptr;
};

BagSlot g_user, g_company, g_mainFrameBag;

}  // namespace

portal::TDataVO* GetUserInfoVO() { return g_user.Get(); }
portal::TDataVO* GetCompanyInfoVO() { return g_company.Get(); }
portal::TDataVO* GetMainFrameDataVO() { return g_mainFrameBag.Get(); }

void SetUserInfoVO(portal::TDataVO* vo) { g_user.Install(vo); }
void SetCompanyInfoVO(portal::TDataVO* vo) { g_company.Install(vo); }
void SetMainFrameDataVO(portal::TDataVO* vo) { g_mainFrameBag.Install(vo); }

}  // namespace basalt
