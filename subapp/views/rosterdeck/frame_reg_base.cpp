// The registration step base frame.
#include "subapp/views/rosterdeck/frame_reg_base.h"

#include <QPixmap>
#include <exception>

#include "platform/basalt/skin.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/kit/kit_skin.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/rosterdeck/form_parts.h"

namespace rosterdeck {

// Gives the wizard's steps their common look, a white frame with a picture column, and carries
// company steps through registration. The constructor leaves the frame hidden, and a step's
// SaveInfo ends in RegisterStep, which runs the service calls, the step's two callbacks and the
// wizard's signal in a fixed order. Exceptions are logged and not passed on.
TFrameRegBase::TFrameRegBase(QWidget* owner) : QFrame(owner) {
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    // A Windows font 19 pixels high counts the whole cell; its em is 14.
    setFont(kit::MakeFont("微软雅黑", 14, true));
    imgLeft = parts::Picture(this, "imgLeft", QRect(41, 20, 210, 260), QColor(0xE6, 0xF0, 0xFA));
    // The picture column shows the installation's registration picture.
    try {
        const std::string images = winsys::IncludeTrailingSlash(globalvars::GetSubAppInfo()->GetImagesPath());
        const QPixmap picture(parts::Q(winsys::ToNativePath(images + "Register/imgLeft.png")));
        // QPixmap is null when the file cannot be read; the coloured box then stays and the path
        // is logged.
        if (!images.empty() && !picture.isNull()) imgLeft->setPixmap(picture);
        else svcbase::LogMessage("[TFrameRegBase] 注册向导图片缺失：" + images + "Register/imgLeft.png");
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrameRegBase]") + e.what());
    }
    hide();
}

void TFrameRegBase::LoadInfo() { basalt::SetSkinSchemeCtrls(this); }

QLabel* TFrameRegBase::Intro(const QString& text) {
    QLabel* l = parts::Label(this, "lblIntro", text, QRect(280, 0, 560, 22));
    l->setWordWrap(true);
    l->raise();
    return l;
}

bool TFrameRegBase::RegisterStep(const TRegisteRequest& request,
                                 const std::function<void(svc::IKjywrInfo*)>& beforeNotice,
                                 const std::function<void(svc::IKjywrInfo*)>& afterNotice) {
    // Tells a failure before registration from one after it. Once the company exists, an exception
    // still answers true, so the wizard moves on instead of letting the clerk register the same
    // company again.
    bool registered = false;
    try {
        svc::Ref<svc::IKjywrInfo> company = RegisterCompany(request);
        if (!company) return false;
        registered = true;
        MakeCurrentAgent(company.get());
        // Both callbacks may be empty, and calling an empty std::function throws.
        if (beforeNotice) beforeNotice(company.get());
        emit CompanyRegistered(company.get());
        if (afterNotice) afterNotice(company.get());
        LoginRegistered(company.get());
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage("[" + std::string(ClassName()) + ".SaveInfo]" + e.what());
        return registered;
    }
}

}  // namespace rosterdeck
