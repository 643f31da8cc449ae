// The function description of the person data collection.
#include "subapp/views/sheafview/nsr/frm_gnsm_view.h"

#include <QKeyEvent>
#include <exception>
#include <memory>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/user_config.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/sheafview/nsr/nsr_dialogs.h"

namespace sheafview {

namespace {

constexpr const char* kGNSMSection = "ShowGNSMView";

struct TGNSMLine {
    const char* name;
    const char* text;
    bool heading;
};
const TGNSMLine kGNSMLines[] = {
    {"Label2", "◆背景介绍：", true},
    {"Label3",
     "根据国家税务总局要求，原【Quellmark】现已升级为【Tessaline】。为更好的帮助广大扣缴义务人准确办税，系统在【人员信息采集"
     "】功能中提供了身份验证功能。该功能目前正在试运行，即使存在身份信息验证不通过情形，也不会影响您的正常申报，系统验证结果当前仅"
     "供参考，请您自行核对员工身份信息，确保申报信息的真实准确。",
     false},
    {"Label4", "◆功能说明：", true},
    {"Label5", "1、可以通过【添加】、【修改】和【导入】等功能，进行人员信息的采集，采集人员的\"报送状态\"默认为\"待报送\"。",
     false},
    {"Label1",
     "2、采集完成后，需要点击【报送】按钮自动将所有\"待报送\"的员工信息提交到局端，并稍后点击【获取反馈】按钮获取报送结果。",
     false},
    {"Label6",
     "3、报送成功后，局端将对居民身份证件进行验证（其他类型证件的验证会陆续增加），未验证时，状态为\"验证中\"，验证后，系统会自动"
     "获取到验证结果，无需您进行另外的操作。由于涉及跨省数据及外部门信息的对接，系统反馈时间可能较长，请您耐心等待局端系统反馈。",
     false},
    {"Label7",
     "4、\"身份验证状态\"为\"未通过\"的员工，不会影响您的业务办理，但根据政策要求，需要您自行核对和修正错误信息，如已影响到扣缴明细申"
     "报准确性的，请您注意办理更正申报。",
     false},
    {"Label8", "5、在系统中，从未报送登记过，且\"人员状态\"为\"非正常\"（即离退人员）的人员无需进行报送。", false},
};

std::string GNSMAgentKey() {
    auto agent = globalvars::GetKjywrInfo();
    return "IsShowGNSMView" + std::to_string(agent ? agent->GetKJYWRID() : 0);
}

}  // namespace

TfrmGNSMView::TfrmGNSMView(QWidget* owner) : viewfw::Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frmGNSMView"));
    setWindowTitle(QStringLiteral("【人员信息采集】功能说明"));
    SetSysTitle(QStringLiteral("【人员信息采集】功能说明"));
    SetClientSize(640, 470);
    RealignBody();
    QWidget* body = pnl_client;
    int y = 16;
    for (const TGNSMLine& line : kGNSMLines) {
        auto* l = new QLabel(QString::fromUtf8(line.text), body);
        l->setObjectName(QString::fromLatin1(line.name));
        l->setWordWrap(true);
        QFont f = l->font();
        f.setBold(line.heading);
        l->setFont(f);
        const int height = line.heading ? 24 : l->heightForWidth(590) > 0 ? l->heightForWidth(590) + 4 : 48;
        l->setGeometry(24, y, 590, height);
        y += height + 6;
    }
    btnClose = new viewfw::TITSSpeedButton(pnl_bottom);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->SetCaption(QStringLiteral("关闭"));
    btnClose->setGeometry(536, 11, 80, 30);
    btnClose->OnClick = [this](QObject*) { accept(); };
}

void TfrmGNSMView::showEvent(QShowEvent* e) {
    viewfw::Tfrm_CustomDlgNew::showEvent(e);
    btnClose->setFocus();
}

void TfrmGNSMView::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    viewfw::Tfrm_CustomDlgNew::keyPressEvent(e);
}

void ShowGNSMView(bool firstTimeOnly) {
    svcbase::MethodTrace trace("ShowGNSMView");
    try {
        auto user = globalvars::GetUserConfig();
        if (firstTimeOnly && user && !user->ReadUserValue(kGNSMSection, GNSMAgentKey(), "").empty()) return;
        {
            std::unique_ptr<TfrmGNSMView> dlg(new TfrmGNSMView());
            dlg->ShowModal();
        }
        if (user) user->WriteUserValue(kGNSMSection, GNSMAgentKey(), "1");
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

}  // namespace sheafview
