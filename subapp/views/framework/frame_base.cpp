// The edit-frame base and the frame class registry.
#include "subapp/views/framework/frame_base.h"

#include <QDateEdit>
#include <QLabel>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <unordered_map>

#include "platform/vcl/qt_color.h"
#include "platform/winsys/text.h"
#include "portal/kit/kit_skin.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/framework/calendar_info.h"
#include "subapp/views/framework/date_edit.h"
#include "subapp/views/framework/ime_share.h"
#include "subapp/views/framework/intelligent_search.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/framework/its_unicode_edit.h"
#include "subapp/views/framework/skin_manage.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"

namespace viewfw {

// ---- registry ------------------------------------------------------------------

namespace {

struct TFrameRegistry {
    std::vector<TFrameClass> classes;
    std::unordered_map<std::string, size_t> keys;
};
// Made by the first registration, freed by ClearFrameClasses (GUI thread).
TFrameRegistry* g_registry = nullptr;

std::string ClassNameOf(TFrameClass c) { return c ? c->className : std::string(); }

QDate ToQDate(svcbase::TDateTime dt) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(dt))); }

}  // namespace

void RegFrameClass(const std::string& id, TFrameClass frameClass, const std::string& region) {
    if (id.empty()) return;
    if (!g_registry) g_registry = new TFrameRegistry();
    const std::string key = id + region;
    try {
        if (g_registry->keys.count(key))
            throw std::runtime_error("FRAME类[" + ClassNameOf(frameClass) + "]的ID[" + key + "]已经注册，不能重复注册！");
        g_registry->keys[key] = g_registry->classes.size();
        g_registry->classes.push_back(frameClass);
    } catch (const std::exception& e) {
        svcbase::DebugLog(std::string("[RegFrameClass]") + e.what());
    }
}

int FindFrameClass(const std::string& id, TFrameClass& frameClass, const std::string& region) {
    svcbase::MethodTrace trace("FindFrameClass");
    try {
        const TFrameRegistry* r = g_registry;
        auto find = [r](const std::string& key) -> const TFrameClass* {
            if (!r) return nullptr;
            auto it = r->keys.find(key);
            return it == r->keys.end() ? nullptr : &r->classes[it->second];
        };
        const TFrameClass* found = find(id + region);
        if (!found && !region.empty()) found = find(id);
        if (!found) throw std::runtime_error("FRAME类[" + ClassNameOf(frameClass) + "]的ID[" + id + "]未注册，请检查！");
        frameClass = *found;
        return 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[FindFrameClass]") + e.what());
        return -1;
    }
}

void ClearFrameClasses() {
    delete g_registry;
    g_registry = nullptr;
}

// ---- TFrameBase --------------------------------------------------------------------

TFrameBase::TFrameBase(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("FrameBase"));
    resize(410, 241);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, vcl::ToQColor(vcl::clWindow));
    setPalette(p);
    QFont f = kit::MakeFont(kViewFontName, 11, true);
    setFont(f);
    MarkComponentOwner(this);
}

TFrameBase::~TFrameBase() = default;

void TFrameBase::AfterConstruction() {
    designSize_ = size();
    ForEachOwnedComponent(this, [](QObject* o) {
        auto* e = qobject_cast<TITSEdit*>(o);
        if (e && e->InputStyle() == ISNumber && e->DecimalLength() != 0) e->setMaxLength(16);
    });
    bindings_.clear();
    BindControls();
    editable_ = true;
    GetSkinManage().SetSkinTheme(this, true, 1);
    InstallSharedIme(this);
}

void TFrameBase::BindControl(const std::string& propName, QWidget* control) { bindings_.emplace_back(propName, control); }

QWidget* TFrameBase::GetBoundControl(int index) const {
    if (index < 0 || index >= GetBoundControlCount()) return nullptr;
    return bindings_[size_t(index)].second;
}

QWidget* TFrameBase::GetDataControl(const std::string& propName) const {
    for (const auto& b : bindings_)
        if (winsys::SameText(b.first, propName)) return b.second;
    return nullptr;
}

std::string TFrameBase::GetControlPropName(QWidget* control) const {
    for (const auto& b : bindings_)
        if (b.second == control) return winsys::AsciiUpper(b.first);
    throw std::runtime_error("获取属性出错：" + (control ? control->objectName().toStdString() : std::string()));
}

namespace {

svc::IBusinessObject& DataOf(const svc::Ref<svc::IBusinessObject>& data) {
    if (!data) throw std::runtime_error("没有数据对象");
    return *data;
}

// The per-kind routines log their failure and leave the value as it was.
template <class F>
void Guarded(const char* routine, bool withProp, const std::string& prop, F body) {
    try {
        body();
    } catch (const std::exception& e) {
        std::string line = std::string("[TFrameBase.") + routine + "]";
        if (withProp) line += "出错属性：[" + prop + "]";
        svcbase::LogMessage(line + e.what());
    }
}

// The name under which a control is bound, or the error text of an unbound one.
std::string PropOrError(const TFrameBase* f, QWidget* c, std::string& error) {
    try {
        return f->GetControlPropName(c);
    } catch (const std::exception& e) {
        error = e.what();
        return {};
    }
}

}  // namespace

// The frame's own writes hold its change handling off (see DoDataChangeEvent).
struct TWriteHold {
    int& count;
    explicit TWriteHold(int& c) : count(c) { ++count; }
    ~TWriteHold() { --count; }
};

#define FRAME_ROUTINE(routine, withProp, trace, body)                        \
    std::string error;                                                        \
    const std::string name = PropOrError(this, control, error);               \
    TWriteHold hold(writing_);                                                \
    Guarded(routine, withProp, name, [&] {                                    \
        if (!error.empty()) throw std::runtime_error(error);                  \
        if (*(trace)) svcbase::DebugLog(std::string(trace) + name);           \
        body                                                                  \
    });

void TFrameBase::ReadDataFromLumaskinEdit(QWidget* control) {
    FRAME_ROUTINE("ReadDataFromLumaskinEdit", true, "从界面控件LumaskinEdit读取值：", {
        QString text;
        if (auto* u = qobject_cast<TITSUnicodeEdit*>(control)) text = u->GetText();
        else if (auto* e = qobject_cast<QLineEdit*>(control)) text = e->text().trimmed();
        DataOf(Data).SetPropTextByName(name, text.toStdString());
    })
}

void TFrameBase::WriteDataToLumaskinEdit(QWidget* control) {
    FRAME_ROUTINE("WriteDataToLumaskinEdit", true, "给界面控件LumaskinEdit赋值：", {
        const std::string text = DataOf(Data).GetPropTextByName(name);
        if (auto* e = qobject_cast<QLineEdit*>(control)) e->setText(QString::fromStdString(text));
    })
}

void TFrameBase::ReadDataFromITSComboBox(QWidget* control) {
    FRAME_ROUTINE("ReadDataFromITSComboBox", true, "从界面控件ITSComboBox读取值：", {
        if (auto* c = qobject_cast<TITSComboBox*>(control))
            DataOf(Data).SetPropTextByName(name, c->Text().trimmed().toStdString());
    })
}

void TFrameBase::WriteDataToITSComboBox(QWidget* control) {
    FRAME_ROUTINE("WriteDataToITSComboBox", true, "给界面控件ITSComboBox赋值：", {
        auto* c = qobject_cast<TITSComboBox*>(control);
        if (!c) return;
        const QString text = QString::fromStdString(DataOf(Data).GetPropTextByName(name));
        const int index = c->findText(text);
        if (index >= 0) {
            c->SetItemIndex(index);
        } else {
            // The stored value is shown and selected, so that a save
            // without a change writes it back rather than the first item.
            c->addItem(text);
            c->SetItemIndex(c->count() - 1);
        }
    })
}

void TFrameBase::ReadDataFromLabel(QWidget* control) {
    FRAME_ROUTINE("ReadDataFromLabel", true, "从界面控件Label读取值：", {
        if (auto* l = qobject_cast<QLabel*>(control)) DataOf(Data).SetPropTextByName(name, l->text().trimmed().toStdString());
    })
}

void TFrameBase::WriteDataToLabel(QWidget* control) {
    FRAME_ROUTINE("WriteDataToLabel", true, "给界面控件Label赋值：", {
        if (auto* l = qobject_cast<QLabel*>(control))
            l->setText(QString::fromStdString(DataOf(Data).GetPropTextByName(name)));
    })
}

void TFrameBase::ReadDataFromDatePicker(QWidget* control) {
    svcbase::MethodTrace trace("TFrameBase.ReadDataFromDatePicker");
    FRAME_ROUTINE("ReadDataFromDatePicker", true, "", {
        if (auto* d = qobject_cast<QDateEdit*>(control))
            DataOf(Data).SetPropTextByName(name, d->date().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
    })
}

void TFrameBase::WriteDataToDatePicker(QWidget* control) {
    svcbase::MethodTrace trace("TFrameBase.WriteDataToDatePicker");
    FRAME_ROUTINE("WriteDataToDatePicker", true, "", {
        auto* d = qobject_cast<QDateEdit*>(control);
        if (!d) return;
        const bool enabled = d->isEnabled();
        d->setEnabled(false);
        try {
            d->setDate(ToQDate(svcbase::StrToDateEx(DataOf(Data).GetPropTextByName(name))));
        } catch (...) {
            d->setEnabled(enabled);
            throw;
        }
        d->setEnabled(enabled);
    })
}

void TFrameBase::ReadDataFromDateEdit(QWidget* control) {
    svcbase::MethodTrace trace("TFrameBase.ReadDataFromDateEdit");
    FRAME_ROUTINE("ReadDataFromDateEdit", true, "", {
        auto* d = qobject_cast<TgsLumaskinDateEdit*>(control);
        if (!d) return;
        const QDate date = d->Text().isEmpty() ? MinDate() : d->Date();
        DataOf(Data).SetPropTextByName(name, date.toString(QStringLiteral("yyyy-MM-dd")).toStdString());
    })
}

void TFrameBase::WriteDataToDateEdit(QWidget* control) {
    svcbase::MethodTrace trace("TFrameBase.WriteDataToDateEdit");
    FRAME_ROUTINE("WriteDataToDateEdit", true, "", {
        auto* d = qobject_cast<TgsLumaskinDateEdit*>(control);
        if (!d) return;
        const bool enabled = d->isEnabled();
        auto onExit = std::move(d->OnExit);
        d->OnExit = nullptr;
        d->setEnabled(false);
        auto restore = [&] {
            d->setEnabled(enabled);
            d->OnExit = std::move(onExit);
        };
        try {
            const QDate date = ToQDate(svcbase::StrToDateEx(DataOf(Data).GetPropTextByName(name)));
            d->SetDate(date == MinDate() ? MinDate() : date);
        } catch (...) {
            restore();
            throw;
        }
        restore();
    })
}

void TFrameBase::ReadDataFromCheckBox(QWidget* control) {
    svcbase::MethodTrace trace("TFrameBase.ReadDataFromCheckBox");
    FRAME_ROUTINE("ReadDataFromCheckBox", false, "", {
        auto* b = qobject_cast<TITSCheckBox*>(control);
        if (!b) return;
        auto funcs = BaseFuncsOrNull();
        DataOf(Data).SetPropTextByName(name, funcs ? funcs->BoolToText(b->isChecked()) : (b->isChecked() ? "1" : "0"));
    })
}

void TFrameBase::WriteDataToCheckBox(QWidget* control) {
    FRAME_ROUTINE("WriteDataToCheckBox", false, "给界面控件ITSCheckBox赋值：", {
        auto* b = qobject_cast<TITSCheckBox*>(control);
        if (!b) return;
        const std::string text = DataOf(Data).GetPropTextByName(name);
        auto funcs = BaseFuncsOrNull();
        const bool on = funcs ? funcs->TextToBool(text) : text == "1";
        auto onClick = std::move(b->OnClick);
        b->OnClick = nullptr;
        b->setChecked(on);
        b->OnClick = std::move(onClick);
    })
}

void TFrameBase::ReadDataFromIntelligentSearch(QWidget* control) {
    svcbase::MethodTrace trace("TFrameBase.ReadDataFromIntelligentSearch");
    FRAME_ROUTINE("ReadDataFromIntelligentSearch", false, "", {
        if (auto* s = qobject_cast<TIntelligentSearch*>(control)) DataOf(Data).SetPropTextByName(name, s->Text().toStdString());
    })
}

void TFrameBase::WriteDataToIntelligentSearch(QWidget* control) {
    svcbase::MethodTrace trace("TFrameBase.WriteDataToIntelligentSearch");
    FRAME_ROUTINE("WriteDataToIntelligentSearch", false, "", {
        if (auto* s = qobject_cast<TIntelligentSearch*>(control))
            s->SetText(QString::fromStdString(DataOf(Data).GetPropTextByName(name)));
    })
}

#undef FRAME_ROUTINE

void TFrameBase::RunWrite(QWidget* c) {
    if (qobject_cast<QLabel*>(c)) WriteDataToLabel(c);
    else if (qobject_cast<TITSEdit*>(c)) WriteDataToLumaskinEdit(c);
    else if (qobject_cast<QDateEdit*>(c)) WriteDataToDatePicker(c);
    else if (qobject_cast<TITSComboBox*>(c)) WriteDataToITSComboBox(c);
    else if (qobject_cast<TgsLumaskinDateEdit*>(c)) WriteDataToDateEdit(c);
    else if (qobject_cast<TITSCheckBox*>(c)) WriteDataToCheckBox(c);
    else if (qobject_cast<TIntelligentSearch*>(c)) WriteDataToIntelligentSearch(c);
}

void TFrameBase::RunRead(QWidget* c) {
    if (qobject_cast<QLabel*>(c)) ReadDataFromLabel(c);
    else if (qobject_cast<TITSEdit*>(c)) ReadDataFromLumaskinEdit(c);
    else if (qobject_cast<QDateEdit*>(c)) ReadDataFromDatePicker(c);
    else if (qobject_cast<TITSComboBox*>(c)) ReadDataFromITSComboBox(c);
    else if (qobject_cast<TgsLumaskinDateEdit*>(c)) ReadDataFromDateEdit(c);
    else if (qobject_cast<TITSCheckBox*>(c)) ReadDataFromCheckBox(c);
    else if (qobject_cast<TIntelligentSearch*>(c)) ReadDataFromIntelligentSearch(c);
}

void TFrameBase::DoShowData(QWidget* exceptControl) {
    svcbase::MethodTrace trace("TFrameBase.DoShowData");
    TWriteHold hold(writing_);
    try {
        for (const auto& b : bindings_)
            if (b.second != exceptControl) RunWrite(b.second);
        AfterShowData();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrameBase.DoShowData]") + e.what());
    }
}

void TFrameBase::GetCurrentControlValue(QWidget* control) { RunRead(control); }

void TFrameBase::SetDataToView() { DoShowData(nullptr); }

void TFrameBase::SetViewToData() {
    svcbase::MethodTrace trace("TFrameBase.SetViewToData");
    for (const auto& b : bindings_) GetCurrentControlValue(b.second);
}

void TFrameBase::DoDataChangeEvent(QWidget* sender) {
    // The frame's own writes into its controls are no user changes.
    if (writing_ > 0) return;
    svcbase::MethodTrace trace("TFrameBase.DoDataChangeEvent");
    try {
        if (OnDataChange) OnDataChange(sender);
        SetViewToData();
        SetChangedPropName(GetControlPropName(sender));
        if (ProcessDataOnChange()) DoShowData(sender);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrameBase.DoDataChangeEvent]") + e.what());
    }
}

void TFrameBase::SetFocusToControl(QWidget* control) {
    if (control) control->setFocus(Qt::OtherFocusReason);
}

void TFrameBase::SetFocusByPropName(const std::string& propName) { SetFocusToControl(GetDataControl(propName)); }

void TFrameBase::SetFrameParent(QWidget* parent) {
    setParent(parent);
    if (parent) show();
}

void TFrameBase::Init(int editMode, const std::string& itemCaption) {
    EditMode = editMode;
    ItemCaption = itemCaption;
}

bool TFrameBase::VerfiyData() {
    svcbase::MethodTrace trace("TFrameBase.VerfiyData");
    try {
        std::string prop, text;
        const int r = DoVerify(prop, text);
        auto ui = UIServiceOrNull();
        switch (r) {
        case -1:
            if (!text.empty() && ui) ui->ShowMessage(text);
            SetFocusToControl(GetDataControl(prop));
            return false;
        case 1:
            if (!text.empty() && ui) ui->ShowMessage(text);
            return true;
        case 4:
            return ui && ui->ShowQuestion(text, svc::kQuestionYesNo) == svc::kAnswerYes;
        default:
            return true;
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

QString TFrameBase::GetFrameString() { return GetControlValuesStr(this); }

void TFrameBase::ClearControls() {
    TWriteHold hold(writing_);
    for (const auto& b : bindings_) {
        QWidget* c = b.second;
        if (auto* e = qobject_cast<TITSEdit*>(c)) {
            if (e->InputStyle() != ISText) e->SetValue(0);
            else e->clear();
        } else if (auto* combo = qobject_cast<TITSComboBox*>(c)) {
            combo->SetItemIndex(0);
        } else if (auto* l = qobject_cast<QLabel*>(c)) {
            l->clear();
        } else if (auto* d = qobject_cast<QDateEdit*>(c)) {
            d->setDate(QDate::currentDate());
        } else if (auto* cb = qobject_cast<TITSCheckBox*>(c)) {
            cb->setChecked(false);
        } else if (auto* s = qobject_cast<TIntelligentSearch*>(c)) {
            s->SetText(s->DefaultText());
        }
    }
}

void TFrameBase::SetReadOnly() {
    try {
        ForEachOwnedComponent(this, [](QObject* o) {
            if (auto* e = qobject_cast<TITSEdit*>(o)) e->setReadOnly(true);
            else if (qobject_cast<TITSComboBox*>(o) || qobject_cast<TgsLumaskinDateEdit*>(o) ||
                     qobject_cast<TITSCheckBox*>(o) || qobject_cast<TIntelligentSearch*>(o))
                static_cast<QWidget*>(o)->setEnabled(false);
        });
        editable_ = false;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrameBase.SetReadOnly]") + e.what());
    }
}

void TFrameBase::DisableComboBox(TITSComboBox* combo) {
    if (!combo) return;
    const vcl::TColor own = vcl::FromQColor(palette().color(QPalette::Window));
    combo->SetStyle(csSimple);
    combo->SelectBorderColor = own;
    combo->UnSelectBorderColor = own;
    combo->OutBackGroudColor = own;
    combo->DisableColor = own;
    combo->setEnabled(false);
}

void TFrameBase::EnableComboBox(TITSComboBox* combo) {
    if (!combo) return;
    combo->SetStyle(csDropDownList);
    combo->setEnabled(true);
    SetSkinSchemeCtrls(this);
}

void TFrameBase::ApplyStyle() {
    try {
        const QString face = kit::QtFontFamily(kViewFontName);
        ForEachOwnedComponent(this, [&face](QObject* o) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w) return;
            auto setFace = [&] {
                QFont f = w->font();
                f.setFamily(face);
                w->setFont(f);
            };
            if (qobject_cast<TITSCheckBox*>(w) || qobject_cast<TITSComboBox*>(w) ||
                qobject_cast<TIntelligentSearch*>(w) || qobject_cast<QLabel*>(w)) {
                setFace();
            } else if (auto* b = qobject_cast<TITSSpeedButton*>(w)) {
                setFace();
                b->SetButtonKind(mbkNo);
            } else if (auto* e = qobject_cast<TITSEdit*>(w)) {
                setFace();
                e->SetBorderColor(39423);
            }
        });
        SetSkinSchemeCtrls(this);
    } catch (const std::exception&) {
        // The frame keeps the look it has.
    }
}

// ---- TUIInit ---------------------------------------------------------------------

void TUIInit::InitComponents(QWidget* owner) {
    const QString face = kit::QtFontFamily(kViewFontName);
    ForEachOwnedComponent(owner, [&face](QObject* o) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) return;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            QFont f = l->font();
            f.setFamily(face);
            if (f.pointSize() == 14) f.setBold(true);
            l->setFont(f);
        } else if (qobject_cast<TITSEdit*>(w) || qobject_cast<TITSComboBox*>(w)) {
            QFont f = w->font();
            f.setFamily(face);
            w->setFont(f);
            // The window colour is an open field's: a disabled or read-only
            // one keeps its own dull fill, so that it does not look editable.
            auto* edit = qobject_cast<TITSEdit*>(w);
            auto* combo = qobject_cast<TITSComboBox*>(w);
            const vcl::TColor own = edit ? edit->Color() : combo->Color();
            QPalette p = w->palette();
            p.setColor(QPalette::Base, vcl::ToQColor(own));
            w->setPalette(p);
        }
    });
}

void TUIInit::InitHostForm(QWidget* control) {
    if (!control) return;
    QPalette p = control->palette();
    p.setColor(QPalette::Window, vcl::ToQColor(vcl::clWindow));
    control->setPalette(p);
    InitComponents(control);
}

void TUIInit::InitFrame(QWidget* control) { InitHostForm(control); }

}  // namespace viewfw
