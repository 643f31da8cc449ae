// The filer record dialog.
#include "subapp/views/echodesk/filer_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <exception>

#include "platform/winsys/text.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/echodesk/echodesk_services.h"

namespace echodesk {

namespace {


// Shows a modal form for the operator's name, phones, post and address, and stores them through
// the operator manager. The constructor builds the inputs and fills the post list, which FormShow
// needs in order to select the recorded post by its text. The save button and the Enter key both
// lead to btnLeftClick, which copies the inputs to the manager, checks them, saves, and only then
// closes the dialog with Accepted. Escape is swallowed, and a refused save leaves the form open
// for another try.
QStringList Lines(const std::string& text) {
    QStringList out;
    for (const auto& line : winsys::Split(winsys::ReplaceAll(text, "\r", ""), '\n', false)) out << Q(line);
    return out;
}

}  // namespace

TfrmAddBSRY::TfrmAddBSRY() : viewfw::Tfrm_DKDJCustomDlg(nullptr) {
    setObjectName(QStringLiteral("frmAddBSRY"));
    setWindowTitle(QStringLiteral("办税人员信息备案"));
    SetSysTitle(QStringLiteral("办税人员信息备案"));
    SetClientSize(470, 401);
    RealignBody();
    sbtn_Close->hide();
    auto* intro = new QLabel(pnlDlgClient);
    intro->setObjectName(QStringLiteral("lbl9"));
    intro->setWordWrap(true);
    intro->setGeometry(15, 10, 440, 90);
    intro->setText(QStringLiteral(
        "    根据《国家税务总局关于推行实名办税的意见》（税总发〔2016〕111号）和《国家税务总局关于发布<纳税信用管理办法"
        "（试行）>的公告)》（2014年第40号），为优化纳税服务，促进税法遵从，加快社会诚信体系建设，请您如实填写以下基本信息："));
    auto* panel = new QWidget(pnlDlgClient);
    panel->setStyleSheet(QStringLiteral("background:white;"));
    panel->setGeometry(15, 105, 440, 230);
    int y = 15;
    // Places one row and moves y down by 42, so the order of the calls below is the order on
    // screen: tops at 15, 57, 99, 141 and 183, the last ending at 211 inside the 230-pixel panel.
    // setParent hands the input to the panel, which then owns it.
    auto row = [&](const char* caption, bool required, QWidget* input) {
        auto* l = new QLabel(QString::fromUtf8(caption), panel);
        l->setStyleSheet(QStringLiteral("color:rgb(102,102,102);font-size:13px;"));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(20, y, 100, 28);
        if (required) {
            auto* star = new QLabel(QStringLiteral("*"), panel);
            star->setStyleSheet(QStringLiteral("color:red;"));
            star->setGeometry(12, y, 8, 28);
        }
        input->setParent(panel);
        input->setGeometry(125, y, 266, 28);
        y += 42;
    };
    // The edit is created without a parent; row() has to be called for it afterwards, or it is
    // neither shown in the panel nor freed with it.
    auto edit = [](const char* name, int limit) {
        auto* e = new QLineEdit();
        e->setObjectName(QString::fromUtf8(name));
        e->setMaxLength(limit);
        return e;
    };
    edt_XM = edit("edt_XM", 20);
    edt_SJ = edit("edt_SJ", 11);
    edt_GDDH = edit("edt_GDDH", 30);
    cbb_GW = new QComboBox();
    cbb_GW->setObjectName(QStringLiteral("cbb_GW"));
    edt_LXDZ = edit("edt_LXDZ", 200);
    row("姓名：", true, edt_XM);
    row("手机：", true, edt_SJ);
    row("固定电话：", false, edt_GDDH);
    row("岗位：", true, cbb_GW);
    row("联系地址：", false, edt_LXDZ);
    btnLeft = new viewfw::TITSSpeedButton(pnl_bottom);
    btnLeft->setObjectName(QStringLiteral("btnLeft"));
    btnLeft->SetCaption(QStringLiteral("保存"));
    btnLeft->setGeometry(380, 11, 80, 30);
    // A flat blue button with white text, darker under the mouse.
    btnLeft->SetOwnColors(true);
    btnLeft->SetColor(0xCA8B42);
    btnLeft->SetHotTrackColor(0xB9610E);
    btnLeft->SetFontColor(0xFFFFFF);
    btnLeft->OnClick = [this](QObject*) { btnLeftClick(); };
    // FormCreate: the posts of the operator manager, none chosen.
    if (auto czy = CZYManager()) cbb_GW->addItems(Lines(czy->GetGWNameList()));
    // A combo box selects its first entry when it is filled. Going back to -1 makes the clerk
    // choose, which btnLeftClick checks with currentIndex() < 0.
    cbb_GW->setCurrentIndex(-1);
}

void TfrmAddBSRY::FormShow() {
    viewfw::Tfrm_DKDJCustomDlg::FormShow();
    edt_XM->setFocus();
    auto czy = CZYManager();
    if (!czy || TrimmedText(Q(czy->GetXM())).empty()) return;
    edt_XM->setText(Q(TrimmedText(Q(czy->GetXM()))));
    edt_SJ->setText(Q(TrimmedText(Q(czy->GetSJ()))));
    edt_GDDH->setText(Q(TrimmedText(Q(czy->GetGDDH()))));
    edt_LXDZ->setText(Q(TrimmedText(Q(czy->GetLXDZ()))));
    // findText returns -1 for a post that is not in the list; nothing is then selected and saving
    // asks for one.
    cbb_GW->setCurrentIndex(cbb_GW->findText(Q(TrimmedText(Q(czy->GetGW())))));
}

void TfrmAddBSRY::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnLeftClick();
        return;
    }
    // There is no cancel: the record is wanted before declaring.
    if (e->key() == Qt::Key_Escape) return;
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

void TfrmAddBSRY::btnLeftClick() {
    svcbase::MethodTrace trace("TFrmAddNewCompany.Step3To4");
    try {
        auto czy = CZYManager();
        if (!czy) return;
        // VerifyUserInfo and SaveUserInfo take no values of their own, so the manager must hold
        // the inputs before they run. Typed values stay in the manager even when a check below
        // refuses them.
        czy->SetXM(TrimmedText(edt_XM->text()));
        czy->SetSJ(TrimmedText(edt_SJ->text()));
        czy->SetGDDH(TrimmedText(edt_GDDH->text()));
        czy->SetGW(TrimmedText(cbb_GW->currentText()));
        czy->SetLXDZ(TrimmedText(edt_LXDZ->text()));
        czy->SetGXBZ(1);
        // Returns nothing, so "return refuse(...)" shows the message, moves the focus and leaves
        // the handler in one step. Only the first problem is reported, in the order name, mobile,
        // post.
        auto refuse = [this](const char* text, QWidget* field) {
            UI()->ShowMessage(text);
            field->setFocus();
        };
        if (TrimmedText(edt_XM->text()).empty()) return refuse("请输入姓名。", edt_XM);
        if (TrimmedText(edt_SJ->text()).empty()) return refuse("请输入手机号码。", edt_SJ);
        if (cbb_GW->currentIndex() < 0) return refuse("请选择岗位。", cbb_GW);
        std::string field;
        // On refusal field names the input at fault; a name not listed here leaves the focus where
        // it was, and the message is shown all the same.
        if (czy->VerifyUserInfo(field) != 0) {
            if (field == "SJ") edt_SJ->setFocus();
            else if (field == "XM") edt_XM->setFocus();
            else if (field == "GW") cbb_GW->setFocus();
            UI()->ShowMessage(ErrorText(czy->GetLastError().get()));
            return;
        }
        // Only -1 counts as a failed save; any other result closes the dialog.
        if (czy->SaveUserInfo() == -1) {
            UI()->ShowMessage(ErrorText(czy->GetLastError().get()));
            return;
        }
        done(QDialog::Accepted);
    } catch (const std::exception& e) {
        // An exception is only passed to the trace: the dialog stays open and the clerk sees no
        // message from here.
        trace.Fail(e.what());
    }
}

void ShowAddBSRY() {
    TfrmAddBSRY dlg;
    dlg.exec();
}

}  // namespace echodesk
