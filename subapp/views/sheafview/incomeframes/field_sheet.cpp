// The table-made controls of the income frames and their layout.
#include "subapp/views/sheafview/incomeframes/field_sheet.h"

#include <QFrame>
#include <set>
#include <stdexcept>

namespace sheafview::incomeframes {

namespace {

constexpr int kCaptionWidth = 170, kControlWidth = 150, kPairWidth = 335, kRowHeight = 30, kLeft = 8;
constexpr int kFrameWidth = kLeft * 2 + kPairWidth * 2;

FieldGroup GroupOf(const FieldSpec& f) {
    if (f.group != FieldGroup::Auto) return f.group;
    static const std::set<std::string> income = {"SRE_CJ", "SRE", "MSSD", "MSXMHJ", "LJSRE", "ZQZH", "GPDM", "GPMC",
                                                 "MGJSJG", "ZRGS", "YWSJFE", "QBJFE", "SFYCXLQ", "FTYFS", "QSYFQ",
                                                 "QSYFZ", "SKFDFS", "SJGZNXS"};
    static const std::set<std::string> tax = {"YNSSDE", "SL", "SSKCS", "YNSE", "JMSE", "SJYNSE", "YSBSE", "YINGKJSE",
                                              "XDSL", "YYNSSDE", "YPJYNSE", "YJSE", "BZ"};
    if (income.count(f.prop)) return FieldGroup::Income;
    if (tax.count(f.prop)) return FieldGroup::Tax;
    return FieldGroup::Deduction;
}

bool Shown(FieldKind k) { return k != FieldKind::Hidden && k != FieldKind::HiddenText; }

QString Named(const char* prefix, const std::string& prop) { return QString::fromLatin1(prefix) + QString::fromStdString(prop); }

}  // namespace

void TFieldSheet::SetEditable(viewfw::TITSEdit* edit, bool editable) {
    if (!edit) return;
    edit->setReadOnly(!editable);
    edit->SetSideLines(editable ? viewfw::kAllSideLines : viewfw::TSideLines(0));
}

void TFieldSheet::Build(viewfw::TFrameBase* frame, const FieldTable& fields) {
    fields_.clear();
    index_.clear();
    for (const FieldSpec& f : fields) {
        Placed p;
        p.spec = f;
        switch (f.kind) {
        case FieldKind::List:
        case FieldKind::DisabledList: {
            auto* c = new viewfw::TITSComboBox(frame);
            c->setObjectName(Named("cbbEdt", f.prop));
            c->SetStyle(viewfw::csDropDownList);
            if (f.kind == FieldKind::DisabledList) c->setEnabled(false);
            p.control = c;
            break;
        }
        case FieldKind::RateLabel:
        case FieldKind::Label: {
            auto* l = new QLabel(frame);
            l->setObjectName(Named("lblEdt", f.prop));
            p.control = l;
            break;
        }
        default: {
            auto* e = new viewfw::TITSEdit(frame);
            e->setObjectName(Named("edtEdt", f.prop));
            switch (f.kind) {
            case FieldKind::Text:
            case FieldKind::HiddenText:
                e->SetInputStyle(viewfw::ISText);
                if (f.maxLength > 0) e->setMaxLength(f.maxLength);
                break;
            case FieldKind::Whole:
                e->SetInputStyle(viewfw::ISNumber);
                e->SetDecimalLength(0);
                if (f.maxLength > 0) e->setMaxLength(f.maxLength);
                break;
            case FieldKind::Number4:
                e->SetInputStyle(viewfw::ISNumber);
                e->SetDecimalLength(4);
                break;
            default:
                e->SetInputStyle(viewfw::ISNumber);
                e->SetDecimalLength(2);
                break;
            }
            e->SetTextAlignment(f.kind == FieldKind::Text || f.kind == FieldKind::HiddenText ? Qt::AlignLeft
                                                                                              : Qt::AlignRight);
            if (f.kind == FieldKind::ReadOnly || f.kind == FieldKind::Hidden) SetEditable(e, false);
            if (f.kind == FieldKind::Disabled) e->setEnabled(false);
            p.control = e;
            break;
        }
        }
        if (!f.caption.isEmpty()) {
            p.caption = new QLabel(f.caption, frame);
            p.caption->setObjectName(Named("lbl", f.prop));
            p.caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        if (!Shown(f.kind)) {
            p.control->hide();
            if (p.caption) p.caption->hide();
        }
        index_[f.prop] = fields_.size();
        fields_.push_back(p);
    }

    // Three headed groups, two fields a line; the remark takes a whole line.
    int y = 4;
    const std::pair<FieldGroup, const char*> groups[] = {
        {FieldGroup::Income, "收入及免税"}, {FieldGroup::Deduction, "扣除及减除"}, {FieldGroup::Tax, "税款计算"}};
    for (const auto& [group, title] : groups) {
        std::vector<Placed*> members;
        for (auto& p : fields_)
            if (Shown(p.spec.kind) && GroupOf(p.spec) == group) members.push_back(&p);
        if (members.empty()) continue;
        auto* head = new QLabel(QString::fromUtf8(title), frame);
        head->setObjectName(QStringLiteral("lblGroup") + QString::number(static_cast<int>(group)));
        QFont bold = head->font();
        bold.setBold(true);
        head->setFont(bold);
        head->setGeometry(kLeft, y, 200, 22);
        auto* line = new QFrame(frame);
        line->setFrameShape(QFrame::HLine);
        line->setGeometry(kLeft + 90, y + 11, kFrameWidth - kLeft * 2 - 90, 1);
        y += 26;
        int column = 0;
        for (Placed* p : members) {
            const bool wide = p->spec.prop == "BZ";
            if (wide && column == 1) {
                column = 0;
                y += kRowHeight;
            }
            const int x = kLeft + column * kPairWidth;
            if (p->caption) p->caption->setGeometry(x, y, kCaptionWidth - 4, 24);
            const int width = wide ? kPairWidth + kControlWidth + (kPairWidth - kCaptionWidth - kControlWidth)
                                   : (p->spec.kind == FieldKind::RateLabel ? kControlWidth - 20 : kControlWidth);
            p->control->setGeometry(x + kCaptionWidth, y, width, 24);
            if (p->spec.kind == FieldKind::RateLabel) {
                auto* percent = new QLabel(QStringLiteral("%"), frame);
                percent->setObjectName(Named("lblPercent", p->spec.prop));
                percent->setGeometry(x + kCaptionWidth + width + 2, y, 16, 24);
            }
            if (wide || column == 1) {
                column = 0;
                y += kRowHeight;
            } else {
                column = 1;
            }
        }
        if (column == 1) y += kRowHeight;
        y += 6;
    }
    // Room for the tips line of the frame base at the bottom.
    frame->resize(kFrameWidth, y + 30);
}

void TFieldSheet::Bind(viewfw::TFrameBase* frame) const {
    for (const auto& p : fields_) frame->BindControl(p.spec.prop, p.control);
}

QWidget* TFieldSheet::Control(const std::string& prop) const {
    auto it = index_.find(prop);
    return it == index_.end() ? nullptr : fields_[it->second].control;
}

viewfw::TITSEdit* TFieldSheet::Edit(const std::string& prop) const {
    return qobject_cast<viewfw::TITSEdit*>(Control(prop));
}

viewfw::TITSComboBox* TFieldSheet::Combo(const std::string& prop) const {
    return qobject_cast<viewfw::TITSComboBox*>(Control(prop));
}

QLabel* TFieldSheet::Caption(const std::string& prop) const {
    auto it = index_.find(prop);
    return it == index_.end() ? nullptr : fields_[it->second].caption;
}

viewfw::TITSSpeedButton* TFieldSheet::AddButtonBeside(const std::string& prop, const QString& name,
                                                      const QString& caption, const QString& hint) {
    QWidget* control = Control(prop);
    if (!control) throw std::logic_error("no field " + prop);
    auto* b = new viewfw::TITSSpeedButton(control->parentWidget());
    b->setObjectName(name);
    b->SetCaption(caption);
    b->setToolTip(hint);
    const QRect r = control->geometry();
    b->setGeometry(r.right() + 4, r.top(), 90, r.height());
    return b;
}

QLabel* TFieldSheet::AddInfoBeside(const std::string& prop, const QString& hint) {
    QWidget* control = Control(prop);
    if (!control) throw std::logic_error("no field " + prop);
    auto* info = new QLabel(QStringLiteral("ⓘ"), control->parentWidget());
    info->setObjectName(Named("imgInfo", prop));
    info->setToolTip(hint);
    const QRect r = control->geometry();
    info->setGeometry(r.right() + 4, r.top(), 18, r.height());
    return info;
}

}  // namespace sheafview::incomeframes
