// The declaration password and automatic deduction dialogs.
#include "subapp/views/sheafview/insure/insurance_dialogs.h"

#include <QKeyEvent>
#include <openssl/evp.h>

#include <exception>

#include "platform/winsys/text.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/insure/insurance_support.h"

namespace sheafview::insure {

// ---- TfrmSBMMEdit --------------------------------------------------------------------

TfrmSBMMEdit::TfrmSBMMEdit() : viewfw::Tfrm_DKDJCustomDlg(nullptr) {
    setObjectName(QStringLiteral("frmSBMMEdit"));
    setWindowTitle(QStringLiteral("申报密码"));
    SetSysTitle(QStringLiteral("请输入申报密码"));
    SetClientSize(400, 130);
    RealignBody();
    lblSSXDNRJTK = NewLabel(pnlDlgClient, "lblSSXDNRJTK", "请输入申报密码：");
    lblSSXDNRJTK->setGeometry(20, 24, 120, 28);
    edtSbmm = new viewfw::TITSEdit(pnlDlgClient);
    edtSbmm->setObjectName(QStringLiteral("edtSbmm"));
    edtSbmm->setGeometry(140, 24, 220, 28);
    // The limit counts characters as typed, so blanks around the entry use up part of the 20
    // before InputSBMM trims them.
    edtSbmm->setMaxLength(kMaxLength);
    // Masking changes only the display; text() still returns the real entry, which InputSBMM
    // reads.
    edtSbmm->setEchoMode(QLineEdit::Password);
    edtSbmm->SetTabOnEnter(false);
    btnSave = NewButton(pnl_bottom, "btnSave", "确认", 80);
    // Positions are fixed for the 400 wide client: 200 + 80 ends at 280, then a gap of 10, and the
    // second button ends at 370. A wider caption or dialog needs new numbers.
    btnSave->move(200, 11);
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
    btnCancel = NewButton(pnl_bottom, "btnCancel", "关闭", 80);
    btnCancel->SetButtonKind(viewfw::mbkCancel);
    btnCancel->move(290, 11);
    btnCancel->OnClick = [this](QObject*) { btnCancelClick(); };
}

// The entry box still exists here, since Qt deletes child widgets only in the base destructors
// that run after this body.
TfrmSBMMEdit::~TfrmSBMMEdit() {
    // The entry leaves no copy behind in the widget.
    edtSbmm->clear();
}

// The entry is taken as it is, an empty one too: the platform judges it.
void TfrmSBMMEdit::btnSaveClick() { done(1); }

void TfrmSBMMEdit::FormShow() {
    viewfw::Tfrm_DKDJCustomDlg::FormShow();
    // The base runs first, so this focus request has the last word and typing can start at once.
    edtSbmm->setFocus();
}

// Enter on the main keys and on the keypad confirms like the button and goes no further; other
// keys keep the base dialog's handling.
void TfrmSBMMEdit::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnSaveClick();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

int InputSBMM(std::string& password) {
    TfrmSBMMEdit dialog;
    const int result = dialog.ShowModal();
    // The dialog is a local object that outlives ShowModal, so its entry box can still be read
    // here. Result 1 comes from btnSaveClick, 2 from btnCancelClick.
    if (result == 1) password = winsys::Trim(dialog.edtSbmm->text().toStdString());
    dialog.edtSbmm->clear();
    return result;
}

// The conversion to GBK matters only for characters outside ASCII, whose bytes differ from UTF-8
// and would give another digest. An empty return means that OpenSSL failed to compute it.
std::string DeclarePasswordDigest(const std::string& password) {
    const std::string gbk = winsys::Utf8ToGbk(password);
    // The buffer fits the largest digest OpenSSL supports; len reports the 16 bytes that MD5
    // really fills.
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(gbk.data(), gbk.size(), md, &len, EVP_md5(), nullptr) != 1) return {};
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        // High half first, then low half: the byte 0x3a becomes "3" and "a", so 16 bytes give 32
        // digits.
        out += kHex[md[i] >> 4];
        out += kHex[md[i] & 15];
    }
    return out;
}

// ---- Tfrm_SelectInsurance ----------------------------------------------------------------

Tfrm_SelectInsurance::Tfrm_SelectInsurance(int kind) : viewfw::Tfrm_DKDJCustomDlg(nullptr) {
    setObjectName(QStringLiteral("frm_SelectInsurance"));
    setWindowTitle(QStringLiteral("自动抵扣"));
    SetSysTitle(QStringLiteral("自动抵扣"));
    SetClientSize(480, 210);
    RealignBody();
    lblBDSXRQ3 = NewLabel(pnlDlgClient, "lblBDSXRQ3", "所得项目：");
    lblBDSXRQ3->setGeometry(30, 20, 80, 28);
    cbbState = new viewfw::TITSComboBox(pnlDlgClient);
    cbbState->setObjectName(QStringLiteral("cbbState"));
    cbbState->SetStyle(viewfw::csDropDownList);
    cbbState->setGeometry(110, 20, 300, 28);
    lblInfo = NewLabel(pnlDlgClient, "lblInfo", "说明：");
    lblInfo->setGeometry(30, 64, 60, 22);
    // Any kind other than 1 gets the health wording. One sentence is split over lbl1 and lbl2
    // inside the bracketed name, so both choices must test the same flag and be reworded together.
    const bool pension = kind == 1;
    lbl1 = NewLabel(pnlDlgClient, "lbl1",
                    pension ? "1、该功能会根据扣除规则，对所选的所得项目且未填写【税延"
                            : "1、该功能会根据扣除规则，对所选的所得项目且未填写【商业");
    lbl1->setGeometry(30, 88, 430, 22);
    lbl2 = NewLabel(pnlDlgClient, "lbl2",
                    pension ? "养老险】税前扣除项的员工，自动生成扣除金额和附表信息。"
                            : "健康险】税前扣除项的员工，自动生成扣除金额和附表信息。");
    lbl2->setGeometry(30, 110, 430, 22);
    lbl3 = NewLabel(pnlDlgClient, "lbl3", "2、该功能为辅助填表功能，请扣缴义务人自行核对数据的正确性。");
    lbl3->setGeometry(30, 132, 430, 22);
    btnSave = NewButton(pnl_bottom, "btnSave", "确定", 80);
    btnSave->move(280, 11);
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
    btnCancel = NewButton(pnl_bottom, "btnCancel", "关闭", 80);
    btnCancel->SetButtonKind(viewfw::mbkCancel);
    btnCancel->move(370, 11);
    btnCancel->OnClick = [this](QObject*) { btnCancelClick(); };
    // This comes last because it fills cbbState, which must exist by then.
    InitItems();
}

Tfrm_SelectInsurance::~Tfrm_SelectInsurance() = default;

// Without the dictionary the list is still usable: a failed fetch leaves dict null and each item
// shows its bare code, such as "0101", in place of a name.
void Tfrm_SelectInsurance::InitItems() {
    cbbState->clear();
    svc::Ref<svc::ISDXMCodeDict> dict;
    try {
        dict = svcbase::GetSDXMCodeDict();
    } catch (const std::exception&) {
    }
    for (const char* code : {"0101", "0102", "0401", "0103"}) {
        const std::string name = dict ? dict->CodeToName(code) : std::string(code);
        // The code travels as item data beside the shown name, so SelectedCode doesn't depend on
        // the wording. The order of the codes is the order in the list, and the first one is
        // preselected.
        cbbState->addItem(QString::fromStdString(name), QString::fromLatin1(code));
    }
    cbbState->setCurrentIndex(0);
}

std::string Tfrm_SelectInsurance::SelectedCode() const {
    const int i = cbbState->currentIndex();
    return i < 0 ? std::string() : cbbState->itemData(i).toString().toStdString();
}

void Tfrm_SelectInsurance::btnSaveClick() {
    // InitItems preselects an item, so this stops only a confirmation made after the selection was
    // lost; the dialog then stays open.
    if (cbbState->currentIndex() < 0) {
        Tell("请选择自动抵扣对应的所得类型。");
        return;
    }
    done(1);
}

void Tfrm_SelectInsurance::FormShow() {
    viewfw::Tfrm_DKDJCustomDlg::FormShow();
    cbbState->setFocus();
}

void Tfrm_SelectInsurance::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnSaveClick();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

bool SelectAutoDeductItem(std::string& code, int kind) {
    Tfrm_SelectInsurance dialog(kind);
    const int result = dialog.ShowModal();
    // Unlike InputSBMM, this overwrites the caller's value whatever the result, so callers must
    // test the return value and not whether code is filled.
    code = dialog.SelectedCode();
    return result == 1;
}

}  // namespace sheafview::insure
