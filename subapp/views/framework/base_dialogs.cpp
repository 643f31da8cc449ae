// The dialog bases of the view modules.
#include "subapp/views/framework/base_dialogs.h"

#include <QShowEvent>
#include <exception>

#include "contracts/portal/view_module_exports.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/paths.h"
#include "portal/kit/kit_skin.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/ime_share.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/shell_routines.h"
#include "subapp/views/framework/skin_manage.h"

namespace viewfw {

namespace {
// Skins the dialogs when they show and when the shell reports a new skin. The first show reads the
// maximise button's state and joins the fields to the shared input method; then the kit's show
// handling runs and FormShow hands the dialog to the skin manager with the style from
// GetSkinStyle. ApplySkinScheme paints the fonts, title bar and bottom bar. The base dialog
// ignores the shell's skin message, while the withholding dialog answers it by running its
// ApplySkinScheme.
constexpr vcl::TColor kDlgClientColor = 16118255;
}

Tfrm_CustomDlgNew::Tfrm_CustomDlgNew(QWidget* owner) : kit::Tfrm_CustomDlgNew(owner) {
    // The handle is kept as a property of the widget, which is how FindWidgetOfHandle gets from a
    // window handle back to a widget.
    setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(Handle()));
}

winsys::LRESULT Tfrm_CustomDlgNew::WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    // Answering 0 ends the message here, so the kit's handler does not get it. Tfrm_DKDJCustomDlg
    // tests for it before calling this version.
    if (msg == kSkinChangedMsg) return 0;   // the dialog keeps the look it showed with
    return kit::Tfrm_CustomDlgNew::WndProc(msg, wParam, lParam);
}

void Tfrm_CustomDlgNew::showEvent(QShowEvent* e) {
    if (!shownOnce_) {
        shownOnce_ = true;
        // isHidden reads the button's own hidden state, not whether it is on screen. The answer is
        // taken once, so hiding or showing the button later does not change CanMaximize, which is
        // false until the first show.
        canMaximize_ = !sbtn_Max->isHidden();
        // The derived dialog's fields exist now.
        InstallSharedIme(this);
    }
    kit::Tfrm_CustomDlgNew::showEvent(e);
    // A spontaneous show comes from the window system, such as a restore from minimised, and does
    // not hand the dialog to the skin manager again. A show made by the program does, the second
    // time as well as the first.
    if (!e->spontaneous()) FormShow();
}

void Tfrm_CustomDlgNew::FormShow() { GetSkinManage().SetSkinTheme(this, true, GetSkinStyle()); }

void Tfrm_CustomDlgNew::ApplySkinScheme() {
    SetSchemeFontAndColour(this);
    pnl_Titile->SetBackgroundOptions(gclFormTitleBarBackImgStretch() ? unsigned(kit::poStretch) : 0u);
    try {
        std::string pic = gclFormTitleBarBackImg();
        // The name is tried as it stands first, then behind the application folder. The two are
        // joined without adding a separator.
        if (!pic.empty() && !winsys::FileExists(pic)) pic = GetAppPath() + pic;
        if (!pic.empty() && winsys::FileExists(pic)) {
            QImage img(QString::fromStdString(winsys::ToNativePath(pic)));
            // QImage reports a file it cannot decode by being null, not by throwing, so this test
            // is what keeps the old picture in that case.
            if (!img.isNull()) pnl_Titile->SetBackgroundPicture(img);
        }
    } catch (const std::exception&) {
        // The title bar keeps its picture when the file cannot be read.
    }
    lblSysTitle->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                   .arg(vcl::ToQColor(gclFormTitleFontColor()).name()));
    pnl_bottom->SetColor(gclFormBottomBarColor());
    SetSkinSchemeCtrls(this);
}

// ---- Tfrm_DKDJCustomDlg ----------------------------------------------------------

Tfrm_DKDJCustomDlg::Tfrm_DKDJCustomDlg(QWidget* owner) : Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frm_DKDJCustomDlg"));
    // The image is made before pnlDlgBackground, so it lies beneath it. Both fill pnl_client, and
    // the picture shows because the two panels above it are transparent.
    imgDlgBackground = new kit::TPlovaImage(pnl_client);
    imgDlgBackground->setObjectName(QStringLiteral("imgDlgBackground"));
    imgDlgBackground->setAttribute(Qt::WA_TransparentForMouseEvents);
    vcl::SetAlign(imgDlgBackground, vcl::alClient);
    pnlDlgBackground = new kit::TPlovaPanel(pnl_client);
    pnlDlgBackground->setObjectName(QStringLiteral("pnlDlgBackground"));
    pnlDlgBackground->SetTransparent(true);
    vcl::SetAlign(pnlDlgBackground, vcl::alClient);
    pnlDlgClient = new kit::TPlovaPanel(pnlDlgBackground);
    pnlDlgClient->setObjectName(QStringLiteral("pnlDlgClient"));
    pnlDlgClient->SetTransparent(true);
    vcl::SetAlign(pnlDlgClient, vcl::alClient);
    pnl_client->SetColor(kDlgClientColor);
    SetClientSize(769, 499);
    // The layout runs from the outside in, so that each parent has its size before its own
    // children are aligned to it.
    RealignBody();
    pnl_client->Realign();
    pnlDlgBackground->Realign();
}

void Tfrm_DKDJCustomDlg::ApplySkin() {
    kit::Tfrm_CustomDlgNew::ApplySkin();
    // Set after the kit's step, so that a colour given to pnl_client there does not last.
    pnl_client->SetColor(kDlgClientColor);
}

winsys::LRESULT Tfrm_DKDJCustomDlg::WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    if (msg == kSkinChangedMsg) {
        ApplySkinScheme();
        return 1;
    }
    return Tfrm_CustomDlgNew::WndProc(msg, wParam, lParam);
}

void Tfrm_DKDJCustomDlg::ApplySkinScheme() {
    // Counted before the try, so an application that fails part way counts too.
    ++skinApplications_;
    try {
        Tfrm_CustomDlgNew::ApplySkinScheme();
    } catch (const std::exception& e) {
        // What was painted before the exception stays. The exception ends here, so WndProc still
        // answers 1.
        svcbase::DebugLog(std::string("[Tfrm_DKDJCustomDlg.ApplySkinScheme]") + e.what());
    }
}

void Tfrm_DKDJCustomDlg::SetImeOnEnter(QWidget* sender) {
    auto* combo = qobject_cast<TITSComboBox*>(sender);
    if (!combo) return;
    // A combo in mode imChinese or imOpen ends as imOpen with the configured method name; one in
    // another mode ends as imClose with the English method. A sender that is null or not a
    // TITSComboBox is left alone.
    const uint8_t mode = ControlImeMode(combo);
    if (mode == imChinese || mode == imOpen) {
        std::string name;
        GetUserConfigParam("RunParameter", "SysIME", "-请选择-", name);
        SetControlIme(combo, imOpen, QString::fromStdString(name));
    } else {
        SetControlIme(combo, imClose, QStringLiteral("英语"));
    }
}

}  // namespace viewfw
