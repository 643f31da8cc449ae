/*
 * Builds the department declaration page, loads its state from the agent and declaration services,
 * and passes edits to settings::DealBMXX. The checkbox decides whether the number and name can be
 * edited, and the constructor locks more when department declarations already exist. The tool
 * button and Enter in either field both lead to btnSaveClick, which checks for blanks, stores, and
 * then refreshes the frame's company caption.
 */
#include "subapp/views/pierdeck/settings/forms/frm_dept_set.h"

#include <QLabel>
#include <QPalette>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/ui_service.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/views/pierdeck/settings/dept_settings.h"

namespace pierdeck {

namespace {

constexpr char kNumberHint[] = "请输入3位以内数字，如: 1，101";
constexpr char kNameHint[] = "请输入10位以内汉字、数字、字母";

}  // namespace

TFrmDeptSet::TFrmDeptSet(QWidget* owner) : viewfw::Tfrm_DKDJCustomForm(owner) {
    setObjectName(QStringLiteral("FrmDeptSet"));
    setWindowTitle(QStringLiteral("分部门申报设置"));
    resize(720, 400);
    btnSave = new viewfw::TITSSpeedButton(pnlToolBar);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->SetCaption(QStringLiteral("保存"));
    btnSave->setGeometry(8, kToolButtonTop, 80, 28);
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };

    QWidget* c = pnlClient;
    chkSFQYFBM = new QCheckBox(QStringLiteral("启用分部门申报"), c);
    chkSFQYFBM->setObjectName(QStringLiteral("chkSFQYFBM"));
    chkSFQYFBM->setToolTip(QStringLiteral(
        "适用于每月需分批次进行多次扣缴申报的单位，同一自然人（人员）请勿在同税号的不同部门中重复添加或申报。"));
    chkSFQYFBM->setGeometry(24, 16, 200, 24);
    // Makes one caption and field pair. Both widgets are children of the client panel, which owns
    // them, so only the field is returned.
    auto edit = [c](const char* caption, const char* name, const char* hint, int y) {
        auto* l = new QLabel(QString::fromUtf8(caption), c);
        l->setGeometry(24, y, 90, 28);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* e = new QLineEdit(c);
        e->setObjectName(QString::fromLatin1(name));
        e->setPlaceholderText(QString::fromUtf8(hint));
        e->setGeometry(120, y, 260, 28);
        // Typed text dark grey, the placeholder a light grey.
        QPalette look = e->palette();
        look.setColor(QPalette::Text, QColor(0x66, 0x66, 0x66));
        look.setColor(QPalette::PlaceholderText, QColor(0xCE, 0xCE, 0xCE));
        e->setPalette(look);
        return e;
    };
    edtBMBH = edit("部门编号：", "edtBMBH", kNumberHint, 52);
    edtBMMC = edit("部门名称：", "edtBMMC", kNameHint, 90);
    auto* numberHint = new QLabel(QStringLiteral("请输入3位以内数字，如: 1，101。"), c);
    // Within the parameter centre's page area (640 wide).
    numberHint->setGeometry(390, 52, 240, 28);
    int y = 140;
    for (const char* note : {"温馨提示：", "1、适用于每月需分部门（批次）进行多次申报的企业。",
                             "2、启用分部门申报功能进行申报后，【部门编号】将禁止修改。",
                             "3、同一自然人（人员）请勿在同税号的不同部门中进行重复添加或申报。"}) {
        auto* l = new QLabel(QString::fromUtf8(note), c);
        l->setGeometry(24, y, 600, 24);
        l->setStyleSheet(QStringLiteral("QLabel { color: #666666; }"));
        y += 26;
    }
    for (QLineEdit* e : {edtBMBH, edtBMMC}) connect(e, &QLineEdit::returnPressed, this, [this] { btnSaveClick(); });

    // Without an agent the page opens as switched off, which also keeps the later reads of the
    // agent's number and name from touching a null reference.
    auto agent = globalvars::GetKjywrInfo();
    const bool on = agent && agent->GetFBMSBSFQY();
    chkSFQYFBM->setChecked(on);
    auto sb = globalvars::GetSBInfo();
    const bool sent = sb && sb->ExistFBMSBDeclareInfos();
    // The box is locked only when declarations exist and the feature is on. With declarations but
    // the feature off, sent && on is false, so it can still be switched on.
    chkSFQYFBM->setEnabled(!(sent && on));
    // Must come before the number's own lock below, because SetEditable(true) makes both fields
    // writable and would undo it.
    SetEditable(on);
    if (on) {
        edtBMBH->setText(QString::fromStdString(agent->GetBMBH()));
        edtBMMC->setText(QString::fromStdString(agent->GetBMMC()));
        // Declarations already carry the number.
        edtBMBH->setReadOnly(!chkSFQYFBM->isEnabled());
    }
    // clicked is emitted for the user's clicks but not for setChecked, so setting the box from
    // code does not run the handler that clears the fields.
    connect(chkSFQYFBM, &QCheckBox::clicked, this, [this] { chkSFQYFBMClick(); });
    (chkSFQYFBM->isEnabled() ? static_cast<QWidget*>(chkSFQYFBM) : edtBMMC)->setFocus();
}

void TFrmDeptSet::SetEditable(bool on) {
    edtBMBH->setReadOnly(!on);
    edtBMMC->setReadOnly(!on);
}

void TFrmDeptSet::chkSFQYFBMClick() {
    const bool on = chkSFQYFBM->isChecked();
    SetEditable(on);
    // Unticking empties both fields in the page only. Ticking again does not bring the texts back,
    // and the agent is not touched until the page is saved.
    if (!on) {
        edtBMBH->clear();
        edtBMMC->clear();
    }
}

void TFrmDeptSet::btnSaveClick() {
    auto ui = globalvars::GetUIService();
    const bool on = chkSFQYFBM->isChecked();
    const std::string number = winsys::Trim(edtBMBH->text().toStdString());
    const std::string name = winsys::Trim(edtBMMC->text().toStdString());
    // Blanks are refused only while the box is ticked. With it off both fields are empty, and that
    // state must still reach DealBMXX so that switching off can be saved.
    if (on && number.empty()) return ui->ShowMessage("请输入部门编号。");
    if (on && name.empty()) return ui->ShowMessage("请输入部门名称。");
    auto agent = globalvars::GetKjywrInfo();
    // The name goes before the number, the reverse of the order on screen. Both are strings, so
    // swapping them would still compile.
    const settings::DeptSave r = settings::DealBMXX(agent.get(), on, name, number);
    if (!r.ok) {
        ui->ShowMessage(r.message);
        if (r.field == "BMBH") edtBMBH->setFocus();
        if (r.field == "BMMC") edtBMMC->setFocus();
        return;
    }
    ui->ShowMessage("保存成功。");
    // The title is built from the agent after the save succeeded. A refused save returns earlier
    // and leaves the caption as it was.
    globalvars::GetPlatformManager()->SetFrameCompanyCaption(settings::DeptCompanyTitle(agent.get()), 0);
}

}  // namespace pierdeck
