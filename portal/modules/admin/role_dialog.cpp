// The role dialog (see role_dialog.h).
#include "portal/modules/admin/role_dialog.h"

#include <QLineEdit>
#include <cstdio>

#include "platform/basalt/runtime.h"
#include "platform/winsys/text.h"
#include "platform/winsys/waiting.h"
#include "portal/modules/admin/admin_common.h"
#include "portal/modules/admin/role_word.h"

namespace keelhub {

// Lets the operator add, rename and delete roles. NewRoleCode gives the lowest free code: with
// GW00001 and GW00003 taken it is GW00002, and it is empty once all 90000 are used. In the dialog
// one editable box is both the list of roles and the field for a name. Reload fills it from the
// database, and Select finds the role behind its text, keeps it in selected_ and sets the buttons.
// Rename and delete work on selected_, and each change that succeeds ends in Reload.
std::string NewRoleCode(const TRoleList& roles) {
    for (int n = 1; n <= 90000; ++n) {
        char code[16];
        // Two letters and five digits make 7 characters, and n never needs a sixth digit, so the
        // buffer has room to spare.
        std::snprintf(code, sizeof code, "GW%05d", n);
        bool taken = false;
        for (const TRoleEntry& r : roles) taken = taken || winsys::SameText(r.code, code);
        if (!taken) return code;
    }
    return {};
}

TfrmUserPost::TfrmUserPost(QWidget* owner) : kit::Tfrm_CustomDlgNew(owner), word_(RoleWord()) {
    setObjectName("frmUserPost");
    SetSysTitle(AdminQ(word_ + "设置"));
    setWindowTitle(QString::fromUtf8("角色设置"));
    SetClientSize(420, 170);
    Label2 = new QLabel(AdminQ(word_ + "名称："), pnl_client);
    Label2->setGeometry(20, 30, 90, 24);
    cbxPostName = new QComboBox(pnl_client);
    cbxPostName->setObjectName("cbxPostName");
    cbxPostName->setEditable(true);
    cbxPostName->setMaxVisibleItems(12);
    // An editable combo box completes typed text from its entries by default, which could turn a
    // new name into that of an existing role.
    cbxPostName->setCompleter(nullptr);
    cbxPostName->lineEdit()->setMaxLength(30);
    cbxPostName->setGeometry(110, 30, 280, 24);
    lblRoleTip = new QLabel(pnl_client);
    lblRoleTip->setGeometry(110, 64, 290, 24);
    lblRoleTip->setStyleSheet("color: grey;");
    btnAdd = new QPushButton(QString::fromUtf8("增加"), pnl_bottom);
    btnAdd->setObjectName("btnAdd");
    btnAdd->setGeometry(150, 8, 76, 28);
    btnEdit = new QPushButton(QString::fromUtf8("修改"), pnl_bottom);
    btnEdit->setGeometry(234, 8, 76, 28);
    btnDel = new QPushButton(QString::fromUtf8("删除"), pnl_bottom);
    btnDel->setGeometry(318, 8, 76, 28);
    btnAdd->setDefault(true);
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    // Sent only when the user picks an entry, so the code below calls Select itself after setting
    // the index.
    connect(cbxPostName, QOverload<int>::of(&QComboBox::activated), this, [this] { Select(); });
    Reload();
    cbxPostName->setCurrentIndex(0);
    Select();
    cbxPostName->setFocus();
}

void TfrmUserPost::Reload() {
    // Read on a worker while the window goes on: a server that does not
    // answer holds the list up to its time-out and is named as the cause.
    TRoleList list;
    bool read = false;
    std::string error;
    winsys::RunWaiting(FillWords("正在读取%s信息，请稍候……", {word_}), [&](const std::atomic<bool>&) {
        read = mgr_.GetRoleList(list);
        // Taken on the worker right after the read, so the text belongs to this call.
        error = mgr_.LastError();
    });
    if (!read) {
        basalt::InfoMsgBox(FillWords("取%s信息出错！", {word_}) + (error.empty() ? std::string() : "\r\n" + error),
                           kAdminErrorStyle);
        // roles_ and the box keep what they held, since the new list was read into a local one.
        return;
    }
    roles_ = list;
    if (!roles_.empty()) {
        cbxPostName->clear();
        // Entry 0 is a prompt and no role, so the role at index 0 of roles_ is entry 1 of the box.
        // Select and CheckedName both compare with this entry's text.
        cbxPostName->addItem(AdminQ("输入新的" + word_ + "名称..."));
        for (const TRoleEntry& r : roles_) cbxPostName->addItem(AdminQ(r.name));
    }
    Select();
}

void TfrmUserPost::Select() {
    lblRoleTip->clear();
    btnAdd->setEnabled(true);
    btnDel->setEnabled(false);
    btnEdit->setEnabled(false);
    // The index alone isn't enough: typing over the prompt leaves it at 0. While the text is still
    // the prompt it is cleared, ready for a new name.
    if (cbxPostName->currentIndex() == 0 && cbxPostName->currentText() == cbxPostName->itemText(0)) {
        cbxPostName->setEditText(QString());
        return;
    }
    const std::string name = winsys::Trim(cbxPostName->currentText().toStdString());
    // Emptied before the search, so a name that matches no role leaves no code for rename or
    // delete to act on.
    selected_ = {};
    for (const TRoleEntry& r : roles_) {
        if (!winsys::SameText(r.name, name)) continue;
        selected_ = r;
        // An existing name can't be added again, and a built-in role can be neither renamed nor
        // deleted.
        btnAdd->setEnabled(false);
        btnDel->setEnabled(!r.builtIn);
        btnEdit->setEnabled(!r.builtIn);
        if (r.builtIn) lblRoleTip->setText(AdminQ(FillWords("系统内置%s，不能修改。", {word_})));
        return;
    }
}

// Returns the trimmed name, or an empty string after telling the user why, so the callers just
// stop. existsText must hold two %s, both filled with the word for a role.
std::string TfrmUserPost::CheckedName(const char* existsText) {
    const std::string name = winsys::Trim(cbxPostName->currentText().toStdString());
    if (name.empty()) {
        basalt::InfoMsgBox(FillWords("请输入%s名称！", {word_}));
        cbxPostName->setFocus();
        return {};
    }
    // The prompt itself may still be in the field and must not become a role's name.
    if (cbxPostName->count() > 0 && name == cbxPostName->itemText(0).toStdString()) {
        basalt::InfoMsgBox(FillWords("请输入正确的%s名称。", {word_}));
        return {};
    }
    if (mgr_.RoleNameExists(name)) {
        basalt::InfoMsgBox(FillWords(existsText, {word_, word_}));
        return {};
    }
    return name;
}

void TfrmUserPost::btnAddClick() {
    const std::string name = CheckedName("新增%s失败：该%s名称已存在。");
    if (name.empty()) return;
    // Another clerk's computer may take the same code at the same moment:
    // the key refuses the second, which then takes the next free code.
    std::string code;
    // NewRoleCode is handed over as a function and not called here, so a code can be worked out
    // anew for another try.
    if (mgr_.AddRoleWithNewCode(name, NewRoleCode, code)) {
        basalt::InfoMsgBox(FillWords("新增%s成功。", {word_}));
        cbxPostName->setFocus();
        Reload();
        return;
    }
    // Another computer took the name meanwhile: the key refused this one.
    basalt::InfoMsgBox(mgr_.RoleNameExists(name) ? FillWords("新增%s失败：该%s名称已存在。", {word_, word_})
                                                 : FillWords("新增%s失败。", {word_}));
    Reload();
}

void TfrmUserPost::btnEditClick() {
    const std::string name = CheckedName("修改%s失败：该%s名称已存在。");
    if (name.empty() || selected_.code.empty()) return;
    // The new name comes from the field and the code from selected_, which typing doesn't change
    // because Select runs only on a choice from the list or a reload.
    if (mgr_.RenameRole({selected_.code, name, false})) {
        basalt::InfoMsgBox(FillWords("修改%s成功。", {word_}));
        Reload();
    } else {
        basalt::InfoMsgBox(mgr_.RoleNameExists(name) ? FillWords("修改%s失败：该%s名称已存在。", {word_, word_})
                                                     : FillWords("修改%s失败。", {word_}));
        Reload();
    }
}

void TfrmUserPost::btnDelClick() {
    if (winsys::Trim(cbxPostName->currentText().toStdString()).empty() || selected_.code.empty())
        return (void)basalt::InfoMsgBox(FillWords("请先选择%s。", {word_}));
    const TRoleEntry role = selected_;
    // A role that users still have is refused before the delete is tried.
    if (mgr_.RoleInUse(role.code))
        return (void)basalt::InfoMsgBox(FillWords("删除%s[%s]失败：该%s已分配给用户。", {word_, role.name, word_}));
    if (!mgr_.DeleteRole(role.code))
        return (void)basalt::InfoMsgBox(FillWords("系统错误：[%s]删除%s[%s]失败。", {"70018510", word_, role.name}));
    basalt::InfoMsgBox(FillWords("删除%s[%s]成功。", {word_, role.name}));
    cbxPostName->setEditText(QString());
    selected_ = {};
    Reload();
}

// The result is false whatever was done in the dialog, so a caller can't tell from it whether a
// role changed.
bool ShowRoleDialog() {
    auto* dialog = kit::Tfrm_CustomDlgNew::Create<TfrmUserPost>(nullptr);
    dialog->ShowModal();
    kit::Tfrm_CustomDlgNew::Destroy(dialog);
    return false;
}

}  // namespace keelhub
