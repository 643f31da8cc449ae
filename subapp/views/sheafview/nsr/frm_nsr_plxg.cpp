// The batch change dialog of the taxpayer list.
#include "subapp/views/sheafview/nsr/frm_nsr_plxg.h"

#include <QKeyEvent>
#include <exception>
#include <memory>

#include "contracts/services/sys_config.h"
#include "contracts/services/ui_service.h"
#include "contracts/services/user_config.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_services.h"

namespace sheafview {

namespace {

QStringList PlxgLines(const std::string& text) {
    QStringList out;
    for (QString line : QString::fromStdString(text).split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        if (!line.isEmpty()) out << line;
    }
    return out;
}

std::string PlxgTrimmed(const QLineEdit* e) { return e->text().trimmed().toStdString(); }

bool PlxgIsWholeNumber(const std::string& text) {
    bool ok = false;
    QString::fromStdString(text).toLongLong(&ok);
    return ok;
}

}  // namespace

TfrmNsrPlxg::TfrmNsrPlxg(svc::ITaxNsrManager* manager, svc::INsrItems* persons, QWidget* owner)
    : viewfw::Tfrm_DKDJCustomDlg(owner), manager_(manager), persons_(persons) {
    setObjectName(QStringLiteral("frmNsrPlxg"));
    setWindowTitle(QStringLiteral("批量修改"));
    SetSysTitle(QStringLiteral("人员批量修改"));
    SetClientSize(520, 230);
    RealignBody();
    QWidget* body = pnlDlgClient;
    lblSelectNsr = new QLabel(body);
    lblSelectNsr->setObjectName(QStringLiteral("lblSelectNsr"));
    lblSelectNsr->setGeometry(30, 16, 300, 24);
    lblEditProp = new QLabel(QStringLiteral("待修改属性"), body);
    lblEditProp->setObjectName(QStringLiteral("lblEditProp"));
    lblEditProp->setGeometry(30, 52, 80, 26);
    cbxEditProp = new viewfw::TITSComboBox(body);
    cbxEditProp->setObjectName(QStringLiteral("cbxEditProp"));
    cbxEditProp->setGeometry(114, 52, 210, 26);
    connect(cbxEditProp, &QComboBox::currentIndexChanged, this, [this] { cbxEditPropChange(); });
    lblProp = new QLabel(body);
    lblProp->setObjectName(QStringLiteral("lblProp"));
    lblProp->setGeometry(30, 92, 80, 26);
    cbxProp = new viewfw::TITSComboBox(body);
    cbxProp->setObjectName(QStringLiteral("cbxProp"));
    cbxProp->setGeometry(114, 92, 105, 26);
    connect(cbxProp, &QComboBox::currentIndexChanged, this, [this] { cbxPropChange(); });
    edtProp = new viewfw::TITSEdit(body);
    edtProp->setObjectName(QStringLiteral("edtProp"));
    edtProp->setGeometry(115, 92, 104, 26);
    lblProp2 = new QLabel(QStringLiteral("顺序号"), body);
    lblProp2->setObjectName(QStringLiteral("lblProp2"));
    lblProp2->setGeometry(228, 92, 50, 26);
    edtProp2 = new viewfw::TITSEdit(body);
    edtProp2->setObjectName(QStringLiteral("edtProp2"));
    edtProp2->setMaxLength(10);
    edtProp2->setGeometry(282, 92, 104, 26);
    dtpEdtProp = new viewfw::TgsLumaskinDateEdit(body);
    dtpEdtProp->setObjectName(QStringLiteral("dtpEdtProp"));
    dtpEdtProp->SetDateFmt(QStringLiteral("yyyy.m.d"));
    dtpEdtProp->SetDisplayText(QStringLiteral("请选择日期"));
    dtpEdtProp->setGeometry(115, 94, 150, 26);
    vlcZY = new viewfw::TVertListControl(body);
    vlcZY->setObjectName(QStringLiteral("vlcZY"));
    vlcZY->setGeometry(114, 92, 270, 26);
    vlcZY->DefaultText = QStringLiteral("－请选择－");
    vlcZY->OnBlankClick = [](QObject*, QString& list) {
        try {
            list = QString::fromStdString(svcbase::GetZIYECodeDict()->GetNameList());
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TfrmNsrPlxg.ZYClickBlank]") + e.what());
        }
    };
    vlcZY->OnListClick1 = [](QObject*, const QString& category, QString& list) {
        try {
            list = QString::fromStdString(svcbase::GetZIYECodeDict()->GetSubNameList(category.toStdString()).value_or(""));
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TfrmNsrPlxg.ZYDLClickList]") + e.what());
        }
    };
    imgMsg = new QLabel(QStringLiteral("ⓘ"), body);
    imgMsg->setObjectName(QStringLiteral("imgMsg"));
    imgMsg->setGeometry(30, 132, 16, 20);
    lblNote = new QLabel(QStringLiteral("如上分别输入RD，0001，则从RD0001开始给所选人员自动生成工号！"), body);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setStyleSheet(QStringLiteral("color: #E46C0A;"));
    lblNote->setGeometry(50, 132, 440, 20);
    btnOK = new viewfw::TITSSpeedButton(pnl_bottom);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->SetCaption(QStringLiteral("修改"));
    btnOK->setGeometry(330, 11, 80, 30);
    btnOK->OnClick = [this](QObject*) { btnOKClick(); };
    btnCancel = new viewfw::TITSSpeedButton(pnl_bottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("取消"));
    btnCancel->SetButtonKind(viewfw::mbkCancel);
    btnCancel->setGeometry(420, 11, 80, 30);
    btnCancel->OnClick = [this](QObject*) { reject(); };
    for (QWidget* w : std::initializer_list<QWidget*>{lblProp, cbxProp, edtProp, lblProp2, edtProp2, dtpEdtProp, vlcZY,
                                                     imgMsg, lblNote})
        w->hide();
    InitViewData();
}

void TfrmNsrPlxg::Tell(const std::string& text) {
    if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage(text);
}

void TfrmNsrPlxg::InitViewData() {
    try {
        dtpEdtProp->SetText(QString());
        dtpEdtProp->hide();
        lblSelectNsr->setText(QStringLiteral("已选择人数      %1人").arg(persons_ ? persons_->GetCount() : 0));
        offered_.clear();
        svc::Ref<svc::IColumnInfos> columns = manager_ ? manager_->GetColumnInfos() : nullptr;
        bool tdhy = true;
        if (auto config = globalvars::GetSysConfig()) tdhy = config->GetShowTDHY();
        for (const char* prop : {"GH", "XB", "NSRZT", "SFGY", "SFTDHY", "RZSGRQ", "LZRQ", "SFGD", "XL", "ZY", "KHYH"}) {
            if (std::string(prop) == "SFTDHY" && !tdhy) continue;
            const int at = columns ? columns->IndexOfPropName(prop) : -1;
            if (at < 0) continue;
            offered_.push_back({prop, columns->GetItem(at)->GetCaption()});
        }
        vlcZY->hide();
        cbxEditProp->blockSignals(true);
        cbxEditProp->clear();
        for (const TcbxItem& item : offered_) cbxEditProp->addItem(QString::fromStdString(item.caption));
        cbxEditProp->SetItemIndex(-1);
        cbxEditProp->blockSignals(false);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmNsrPlxg.InitViewData]") + e.what());
    }
}

std::string TfrmNsrPlxg::GetPropName() const {
    const int i = cbxEditProp->ItemIndex();
    return i >= 0 && i < int(offered_.size()) ? offered_[size_t(i)].prop : std::string();
}

void TfrmNsrPlxg::cbxEditPropChange() {
    try {
        const int i = cbxEditProp->ItemIndex();
        if (i < 0 || i >= int(offered_.size())) return;
        const TcbxItem& item = offered_[size_t(i)];
        for (QWidget* w : std::initializer_list<QWidget*>{vlcZY, lblProp2, cbxProp, edtProp, edtProp2, lblNote, imgMsg,
                                                         dtpEdtProp})
            w->hide();
        lblProp->show();
        edtProp->move(cbxProp->x() + 1, cbxProp->y());
        cbxProp->resize(105, cbxProp->height());
        edtProp->resize(104, edtProp->height());
        edtProp2->resize(104, edtProp2->height());
        const QString caption = QString::fromStdString(item.caption);
        if (item.prop == "GH") {
            lblProp->setText(QStringLiteral("前缀"));
            for (QWidget* w : std::initializer_list<QWidget*>{lblProp2, edtProp, edtProp2, lblNote, imgMsg}) w->show();
        } else if (item.prop == "ZY") {
            lblProp->setText(caption);
            vlcZY->ClearSelection();
            vlcZY->move(cbxProp->pos());
            vlcZY->show();
        } else if (item.prop == "RZSGRQ" || item.prop == "LZRQ") {
            lblProp->setText(caption);
            dtpEdtProp->move(edtProp->x(), edtProp->y() + 2);
            dtpEdtProp->show();
        } else {
            lblProp->setText(caption);
            cbxProp->resize(cbxEditProp->width(), cbxProp->height());
            cbxProp->show();
            SetPropValueByName(item.prop);
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmNsrPlxg.cbxEditPropChange]") + e.what());
    }
}

void TfrmNsrPlxg::SetPropValueByName(const std::string& prop) {
    try {
        QStringList names;
        if (prop == "XL") names = PlxgLines(svcbase::GetXELICodeDict()->GetNameList());
        else if (prop == "KHYH") names = PlxgLines(svcbase::GetBanksCodeDict()->GetNameList());
        else if (prop == "XB") names = PlxgLines(svcbase::GetNSRXBCodeDict()->GetNameList());
        else if (prop == "NSRZT") names = PlxgLines(svcbase::GetNSRZTCodeDict()->GetNameList());
        else if (prop == "SFGY" || prop == "SFTDHY" || prop == "SFGD") {
            names = PlxgLines(svcbase::GetSIFUCodeDict()->GetTextList());
            if (!names.isEmpty()) names.removeFirst();
        }
        cbxProp->blockSignals(true);
        cbxProp->clear();
        cbxProp->addItems(names);
        cbxProp->SetItemIndex(-1);
        cbxProp->blockSignals(false);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmNsrPlxg.SetPropValueByName]") + e.what());
    }
}

void TfrmNsrPlxg::cbxPropChange() {
    const std::string prop = GetPropName();
    if (cbxProp->ItemIndex() != 1 || !persons_) return;
    auto anyOf = [this](auto test) {
        for (int i = 0; i < persons_->GetCount(); ++i)
            if (test(persons_->GetNsrItem(i).get())) return true;
        return false;
    };
    if (prop == "NSRZT" && (warned_ || anyOf([](svc::INsrItem* p) { return p->GetNSRZT() == 0; }))) {
        warned_ = true;
        ShowTipOnce("RYZTTip", "【非正常】人员无法填写工资、全年奖金及其他工资薪金收入信息。");
    } else if (prop == "SFGY" && (warned_ || anyOf([](svc::INsrItem* p) { return p->GetSFGY(); }))) {
        warned_ = true;
        ShowTipOnce("SFGYTip", "【非雇员】无法填写工资、全年奖金等工资薪金收入信息。");
    }
}

void TfrmNsrPlxg::ShowTipOnce(const std::string& key, const std::string& text) {
    auto user = globalvars::GetUserConfig();
    if (!user || user->ReadUserValue("NoTip", key, "-1") != "-1") return;
    bool ticked = false;
    if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessageWithCheck(text, ticked, "下次不再提示。");
    if (ticked) user->WriteUserValue("NoTip", key, "0");
}

bool TfrmNsrPlxg::CheckData() {
    try {
        const std::string prop = GetPropName();
        result_.resetDeparture = false;
        if (prop.empty()) {
            Tell("请选择待修改属性！");
            cbxEditProp->setFocus();
            return false;
        }
        const std::string caption = offered_[size_t(cbxEditProp->ItemIndex())].caption;
        if (prop == "GH") {
            if (PlxgTrimmed(edtProp).empty() && PlxgTrimmed(edtProp2).empty()) {
                auto ui = viewfw::UIServiceOrNull();
                const int answer = ui ? ui->ShowQuestion("是否清空所有工号？", svc::kQuestionYesNo) : svc::kAnswerNo;
                return answer == svc::kAnswerYes;
            }
            if (!PlxgIsWholeNumber(PlxgTrimmed(edtProp2))) {
                Tell("请输入正确的工号顺序号！");
                edtProp2->setFocus();
                return false;
            }
            return true;
        }
        if (prop == "RZSGRQ" || prop == "LZRQ") {
            const QDate chosen = dtpEdtProp->Text().trimmed().isEmpty() ? QDate() : dtpEdtProp->Date();
            if (!chosen.isValid()) {
                Tell("请填写纳税人正确的" + caption + "！");
                dtpEdtProp->setFocus();
                return false;
            }
            if (prop == "RZSGRQ") {
                // The persons become normal with no departure date as part of
                // the batch change itself, never before it is stored.
                result_.resetDeparture = true;
                return true;
            }
            const double day = svcbase::EncodeDate(chosen.year(), chosen.month(), chosen.day());
            std::string lines;
            for (int i = 0; persons_ && i < persons_->GetCount(); ++i) {
                svc::Ref<svc::INsrItem> p = persons_->GetNsrItem(i);
                if (p && p->GetRZSGRQ() > day)
                    lines += "纳税人姓名[" + p->GetXM() + "]证照号码[" + p->GetZZHM() +
                             "], [离职日期]必须大于[任职受雇日期]！\r\n";
            }
            if (!lines.empty()) {
                Tell(lines);
                dtpEdtProp->setFocus();
                return false;
            }
            return true;
        }
        if (cbxProp->isVisible() && cbxProp->ItemIndex() < 0) {
            Tell("请选择" + caption + "的属性值！");
            cbxProp->setFocus();
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmNsrPlxg.CheckData]") + e.what());
        return false;
    }
}

bool TfrmNsrPlxg::SaveData() {
    svcbase::MethodTrace trace("TfrmNsrPlxg.SaveData");
    try {
        const std::string prop = GetPropName();
        const std::string choice = cbxProp->Text().trimmed().toStdString();
        std::string value, format = "%q";
        if (prop == "GH") {
            value = PlxgTrimmed(edtProp) + PlxgTrimmed(edtProp2);
        } else if (prop == "XB") {
            value = svcbase::GetNSRXBCodeDict()->GetCodeByName(choice).value_or("");
        } else if (prop == "NSRZT") {
            value = std::to_string(cbxProp->ItemIndex());
            format = "%s";
        } else if (prop == "SFGY" || prop == "SFTDHY" || prop == "SFGD") {
            value = std::to_string(svcbase::GetSIFUCodeDict()->ParseYesNoInt(choice));
        } else if (prop == "RZSGRQ" || prop == "LZRQ") {
            value = dtpEdtProp->Date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        } else if (prop == "XL") {
            value = svcbase::GetXELICodeDict()->GetCodeByName(choice).value_or("");
        } else if (prop == "ZY") {
            value = svcbase::GetZIYECodeDict()
                        ->GetSubCode(vlcZY->Box1Text().toStdString(), vlcZY->Box2Text().toStdString())
                        .value_or("");
        } else if (prop == "KHYH") {
            value = svcbase::GetBanksCodeDict()->GetCodeByName(choice).value_or("");
        }
        result_.propName = prop;
        result_.value = value;
        result_.format = format;
        return true;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

void TfrmNsrPlxg::btnOKClick() {
    if (CheckData() && SaveData()) accept();
}

void TfrmNsrPlxg::showEvent(QShowEvent* e) {
    viewfw::Tfrm_DKDJCustomDlg::showEvent(e);
    cbxEditProp->setFocus();
}

void TfrmNsrPlxg::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnOKClick();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

bool ExecuteNsrPlxg(svc::ITaxNsrManager* manager, svc::INsrItems* persons, TNsrPlxgResult& result, QWidget* owner) {
    try {
        std::unique_ptr<TfrmNsrPlxg> dlg(new TfrmNsrPlxg(manager, persons, owner));
        const bool ok = dlg->ShowModal() == QDialog::Accepted;
        result = dlg->Result();
        return ok;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmNsrPlxg.Execute]") + e.what());
        return false;
    }
}

}  // namespace sheafview
