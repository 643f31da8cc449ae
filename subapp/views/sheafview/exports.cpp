// Sheafview (DKDJ/Sheafview.so): the withholding sub-application's taxpayer,
// reduction and insurance views and the Excel import wizard. Each view's Show
// export lives in its folder and runs the shared steps of show_routine.h;
// this unit holds the module's start block and the exports themselves.
#include "contracts/export.h"
#include "subapp/views/framework/module_start.h"
#include "subapp/views/sheafview/income/income_show.h"
#include "subapp/views/sheafview/incomemodes/cztf_se_dialog.h"
#include "subapp/views/sheafview/incomemodes/income_bzsb.h"
#include "subapp/views/sheafview/incomemodes/income_jysb.h"
#include "subapp/views/sheafview/insure/insurance_health_list.h"
#include "subapp/views/sheafview/insure/insurance_pension_list.h"
#include "subapp/views/sheafview/insure/insurance_platform_views.h"
#include "subapp/views/sheafview/jmxx/cjrjmtj.h"
#include "subapp/views/sheafview/jmxx/jmxx_main.h"
#include "subapp/views/sheafview/nsr/nsr_info_mgr.h"
#include "subapp/views/sheafview/query/sbb_query.h"
#include "subapp/views/sheafview/query/sbmx_query.h"
#include "subapp/views/sheafview/stats/fxmtj_main.h"
#include "subapp/views/sheafview/stats/srtj_main.h"

VIEWFW_MODULE_START_BLOCK()

// The taxpayer information manager ("人员信息采集", 101-01-00-00-00).
CORVANE_EXPORT void ShowNSRInfoMgr(winsys::HWND appHandle, int32_t reserved, char** params) {
    sheafview::ShowNSRInfoMgrView(appHandle, reserved, params);
}

// The reduction information view ("减免事项附表", 101-02-01-15-00).
CORVANE_EXPORT void ShowJMXX(winsys::HWND appHandle, int32_t reserved, char** params) {
    sheafview::ShowJMXXView(appHandle, reserved, params);
}

// The disabled persons' reduction statistics ("残疾人减免统计").
CORVANE_EXPORT void ShowCJRJMTJ(winsys::HWND appHandle, int32_t reserved, char** params) {
    sheafview::ShowCJRJMTJView(appHandle, reserved, params);
}

// The commercial health insurance list ("商业健康保险附表", 101-02-01-16-00).
CORVANE_EXPORT void ShowSYJKBXMain(winsys::HWND appHandle, int32_t reserved, char** params) {
    sheafview::insure::ShowSYJKBXMainView(appHandle, reserved, params);
}

// The tax-deferred pension insurance list ("税延养老保险附表", 101-02-01-17-00).
CORVANE_EXPORT void ShowSYYLBXMain(winsys::HWND appHandle, int32_t reserved, char** params) {
    sheafview::insure::ShowSYYLBXMainView(appHandle, reserved, params);
}

// The insurance platform's health insurance policies ("中保信商业健康保险", 101-02-06-01-00).
CORVANE_EXPORT void ShowZBXSYJKBX(winsys::HWND appHandle, int32_t reserved, char** params) {
    sheafview::insure::ShowZBXSYJKBXView(appHandle, reserved, params);
}

// The insurance platform's pension vouchers ("中保信税延养老保险", 101-02-06-02-00).
CORVANE_EXPORT void ShowZBXSYYLBX(winsys::HWND appHandle, int32_t reserved, char** params) {
    sheafview::insure::ShowZBXSYYLBXView(appHandle, reserved, params);
}

// The withholding report's income lists, by function code ("正常工资薪金收入",
// 101-02-01-01-00, and the other registered kinds).
CORVANE_EXPORT void ShowKJSB(winsys::HWND appHandle, int32_t reserved, char** params) {
    sheafview::income::ShowKJSBView(appHandle, reserved, params);
}

// The specific-industry wages ("特定行业工资薪金", 101-02-03-00-00).
CORVANE_EXPORT void ShowTDHY(winsys::HWND appHandle, int32_t reserved, char** params) {
    sheafview::income::ShowTDHYView(appHandle, reserved, params);
}

// The restricted-share transfers ("限售股转让所得", 101-02-02-00-00).
CORVANE_EXPORT void ShowXSG(winsys::HWND appHandle, int32_t reserved, char** params) {
    sheafview::income::ShowXSGView(appHandle, reserved, params);
}

// The standard-mode income entry view ("扣缴所得税报告表填写", 101-02-01-00-00).
CORVANE_EXPORT void ShowStandardMode(winsys::HWND appHandle, int32_t reserved, char** params) {
    sheafview::incomemodes::ShowStandardModeView(appHandle, reserved, params);
}

// The simple-mode income entry view (the normal wages of fill mode 1,
// 101-02-00-00-00).
CORVANE_EXPORT void ShowSimpleMode(winsys::HWND appHandle, int32_t reserved, char** params) {
    sheafview::incomemodes::ShowSimpleModeView(appHandle, reserved, params);
}

// The fiscal unified payroll's tax already paid ("财政统发已缴税额"), a modal
// dialog: nothing is written back.
CORVANE_EXPORT void ShowCZTFDYYJSE(winsys::HWND appHandle, int32_t reserved, char** params) {
    sheafview::incomemodes::ShowCZTFDYYJSEView(appHandle, reserved, params);
}

// The declaration overview query ("申报情况查询", the main view's cell
// "扣缴报告表查询", 106-01-00-00-00).
CORVANE_EXPORT void ShowQueryRep(winsys::HWND appHandle, int32_t reserved, char** params) {
    sheafview::query::ShowQueryRepView(appHandle, reserved, params);
}

// The declaration detail query ("申报明细查询", 106-04-00-00-00).
CORVANE_EXPORT void ShowQuerySbqk(winsys::HWND appHandle, int32_t reserved, char** params) {
    sheafview::query::ShowQuerySbqkView(appHandle, reserved, params);
}

// The personal income statistics ("个人收入统计", 106-02-00-00-00).
CORVANE_EXPORT void ShowGRSRTJ(winsys::HWND appHandle, int32_t reserved, char** params) {
    sheafview::stats::ShowGRSRTJView(appHandle, reserved, params);
}

// The statistics by income item and tax rate ("分项目分税率统计",
// 106-03-00-00-00).
CORVANE_EXPORT void ShowFXMFSLTJ(winsys::HWND appHandle, int32_t reserved, char** params) {
    sheafview::stats::ShowFXMFSLTJView(appHandle, reserved, params);
}
