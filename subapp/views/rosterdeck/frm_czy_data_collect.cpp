// The operator data dialog.
#include "subapp/views/rosterdeck/frm_czy_data_collect.h"

#include <QMouseEvent>
#include <exception>
#include <memory>

#include "platform/basalt/runtime.h"
#include "portal/kit/kit_skin.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/rosterdeck/ref_object.h"
#include "subapp/views/rosterdeck/roster_services.h"

namespace rosterdeck {

namespace {
// Lets the clerk fill in or correct the filer's own data and stores them. The constructor builds a
// body without the usual title and bottom panels and fills it from the stored record.
// btnSaveClick, reached by the button or by Return, hands the fields to SaveCollectedFiler and
// closes the dialog with Accepted only when that reports no error. The two entry points differ:
// ShowCollectDialog opens the dialog unconditionally, while the collector first looks whether the
// operator has a name.
constexpr int kCollectWidth = 560, kCollectHeight = 399;
}

Tfrm_CZYDataCollect::Tfrm_CZYDataCollect(QWidget* owner) : Tfrm_DKDJCustomDlg(owner) {
    setObjectName(QStringLiteral("frm_CZYDataCollect"));
    setWindowTitle(QStringLiteral("办税人员基本信息"));
    pnl_Titile->hide();
    pnl_bottom->hide();
    SetClientSize(kCollectWidth, kCollectHeight);
    RealignBody();
    QWidget* body = pnl_client;
    QLabel* heading = parts::Label(body, "lblTitle", QStringLiteral("办税人员基本信息"), QRect(24, 14, 400, 30));
    heading->setFont(kit::MakeFont("微软雅黑", 21, true, true));
    heading->installEventFilter(this);
    QLabel* close = parts::CloseControl(body, "img_Close", kCollectWidth);
    // eventFilter recognises the close control and the heading by object name, so renaming a label
    // without changing the filter leaves its click without effect.
    close->installEventFilter(this);
    QLabel* intro = parts::Label(body, "lblIntro",
                          QStringLiteral("为厘清征纳双方责任，降低纳税人及办税人员在办税过程中涉及的税务风险，保障纳税人合"
                                         "法权益，请您如实填写以下基本信息："),
                          QRect(24, 50, 512, 44));
    intro->setWordWrap(true);
    parts::Picture(body, "imgLeft", QRect(24, 104, 4, 176), QColor(0x5E, 0x97, 0xDC));
    filer.Build(body, 60, 104);
    btnSave = parts::Button(body, "btnSave", QStringLiteral("保存"), QRect((kCollectWidth - 130) / 2, 318, 130, 42));
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
    parts::WatchEditsForReturn(body, this);
    // Comes last because LoadStored fills fields that filer.Build has to create first.
    FormCreate();
}

// A failing load is logged and goes no further, so the dialog still opens and the data can be
// typed by hand.
void Tfrm_CZYDataCollect::FormCreate() {
    try {
        filer.LoadStored();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_CZYDataCollect.FormCreate]") + e.what());
    }
}

void Tfrm_CZYDataCollect::showEvent(QShowEvent* e) {
    Tfrm_DKDJCustomDlg::showEvent(e);
    basalt::CloseSplash();
    activateWindow();
    filer.edt_XM->setFocus();
}

bool Tfrm_CZYDataCollect::CheckInput() { return filer.CheckInput(); }

// The check's result comes back as a TInputError; a refusal or an exception leaves the dialog open
// with its input.
void Tfrm_CZYDataCollect::btnSaveClick() {
    svcbase::MethodTrace t("Tfrm_CZYDataCollect.btnSaveClick");
    try {
        TInputError e = SaveCollectedFiler(filer.Input());
        parts::ShowRefusal(e, filer.Fields());
        if (e.Ok()) done(QDialog::Accepted);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_CZYDataCollect.btnSaveClick]") + e.what());
    }
}

bool Tfrm_CZYDataCollect::eventFilter(QObject* o, QEvent* e) {
    if (parts::IsReturnKey(e)) {
        btnSaveClick();
        return true;
    }
    // The cast to QMouseEvent is valid only after the type test, which && evaluates first.
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (o->objectName() == QLatin1String("img_Close")) {
            done(QDialog::Rejected);
            return true;
        }
        if (o->objectName() == QLatin1String("lblTitle")) {
            pnl_TitileMouseDown();
            return true;
        }
    }
    return Tfrm_DKDJCustomDlg::eventFilter(o, e);
}

bool ShowCollectDialog() {
    std::unique_ptr<Tfrm_CZYDataCollect> dlg(new Tfrm_CZYDataCollect());
    return dlg->ShowModal() == QDialog::Accepted;
}

namespace {

class TOperatorCollector final : public TRefObject<svc::IDKDJOperatorCollector> {
public:
    // False covers three cases: a name is already stored, the clerk closed the dialog, or an
    // exception was caught and logged. The int argument is neither read nor changed.
    bool CollectOperator(int&) override {
        svcbase::MethodTrace t("Tfrm_CZYDataCollect.Collect");
        try {
            if (!CZYManager()->GetXM().empty()) return false;
            std::unique_ptr<Tfrm_CZYDataCollect> dlg(new Tfrm_CZYDataCollect(kit::ApplicationWindow()));
            // Whether the filer was saved, not merely asked for.
            return dlg->ShowModal() == QDialog::Accepted;
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[Tfrm_CZYDataCollect.Collect]") + e.what());
            return false;
        }
    }
};

}  // namespace

svc::Ref<svc::IDKDJOperatorCollector> NewOperatorCollector() {
    return svc::Ref<svc::IDKDJOperatorCollector>(new TOperatorCollector());
}

}  // namespace rosterdeck
