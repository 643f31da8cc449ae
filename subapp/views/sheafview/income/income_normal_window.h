// TFrmIncomeNormalBase: the main income window. The income form with an
// operation bar of large buttons that mirror the tool buttons, the
// income-item switch menu, the tip line per item, the report submission
// button and the link back. It creates its controller from its function
// code through its class registry (filled by the creating export) and tells
// the window that opened it (the "Handle" of its parameters, only when that
// window is one of this process) when it goes.
#pragma once
#include <QMenu>
#include <string>

#include "contracts/services/named_class_list.h"
#include "subapp/views/sheafview/income/income_form_base.h"

namespace sheafview::income {

// Sent to the window that opened an income window when it is destroyed.
inline constexpr uint32_t kIncomeWindowGoneMsg = 0x5452;

class TFrmIncomeNormalBase : public TFrmIncomeBase {
    Q_OBJECT
public:
    explicit TFrmIncomeNormalBase(QWidget* owner = nullptr);
    ~TFrmIncomeNormalBase() override;

    // Published parts.
    QMenu* pmSDXM;
    QWidget* pnlbtn;
    kit::TPNGImageButtonEx* btnHide;
    QWidget* pnl_Operater;
    kit::TPNGImageButtonEx* btnSBBBS;
    viewfw::TITSSpeedButton* btn_Add;
    viewfw::TITSSpeedButton* btn_Modify;
    viewfw::TITSSpeedButton* btn_Del;
    viewfw::TITSSpeedButton* btn_Print;
    QWidget* pnl7;
    QLabel* lblReturn;
    viewfw::TITSSpeedButton* btn_Import;
    viewfw::TITSSpeedButton* btn_SDXM;
    QWidget* pnlOperaterRight;
    viewfw::TITSSpeedButton* btn_Export;
    viewfw::TITSSpeedButton* btn_Find;
    viewfw::TITSSpeedButton* btn_Advance;
    QWidget* pnlTipBk;
    QWidget* pnl18;

    // The function code to controller class registry.
    svc::INamedClassList* GetIncomeClassList() const { return classList_.get(); }
    // 0 with the controller made for the code; -1 with the reason in params
    // ("不支持的功能点[code]！" for a code without a class).
    int InitIncomeByFuncCode(const std::string& funcCode, std::string& params);
    winsys::HWND HostHandle() const { return hostHandle_; }

    void UpdateButtonState() override;
    void FormShow() override;
    void FormDestroy() override;

    void pmSDXMPopup();
    void pmiSDXMClick(QAction* entry);
    void btn_FindClick();
    void edtPageNumChange();
    void btnSBBBSClick();
    void ShowItemTip();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    svc::Ref<svc::INamedClassList> classList_;
    winsys::HWND hostHandle_ = 0;
    bool goneSent_ = false;
};

}  // namespace sheafview::income
