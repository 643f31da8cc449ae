// The table-made controls of the income frames and their layout.
#include "subapp/views/sheafview/incomeframes/field_sheet.h"

#include "subapp/views/sheafview/incomeedit/income_frame_layout.h"

#include <set>
#include <stdexcept>

namespace sheafview::incomeframes {

namespace {

// Wide enough for the three columns that Build fills; the two must change together.
constexpr int kFrameWidth = 8 + 3 * TIncomeFrameGrid::kColumnWidth;

// A group given in the table wins; otherwise the property name decides. SL goes to the tax group,
// while a name in neither set, such as ZYKCJZE, falls to the deductions.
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

// The bytes live only until the end of the full expression, so the constData() taken from them
// must be used within the same call.
QByteArray Named(const char* prefix, const std::string& prop) { return QByteArray(prefix) + QByteArray::fromStdString(prop); }

}  // namespace

// The side lines follow the state, so a locked edit also looks different from one that can be
// typed in.
void TFieldSheet::SetEditable(viewfw::TITSEdit* edit, bool editable) {
    if (!edit) return;
    edit->setReadOnly(!editable);
    edit->SetSideLines(editable ? viewfw::kAllSideLines : viewfw::TSideLines(0));
}

// Goes through the whole table once for each group, making the controls in screen order. The
// results are stored by table position, so fields_ keeps the table's order whatever the layout.
void TFieldSheet::Build(viewfw::TFrameBase* frame, const FieldTable& fields) {
    fields_.clear();
    index_.clear();
    TIncomeFrameGrid grid(frame);
    // Three headed groups, three fields a line; the remark takes a line.
    const std::pair<FieldGroup, const char*> groups[] = {
        {FieldGroup::Income, "收入及免税"}, {FieldGroup::Deduction, "扣除及减除"}, {FieldGroup::Tax, "税款计算"}};
    std::vector<Placed> placed(fields.size());
    for (const auto& [group, title] : groups) {
        bool headed = false;
        int column = 0;
        for (size_t i = 0; i < fields.size(); ++i) {
            const FieldSpec& f = fields[i];
            if (GroupOf(f) != group) continue;
            // The heading waits for the first visible field, so a group that is empty or wholly
            // hidden shows none.
            if (!headed && Shown(f.kind)) {
                grid.Section(title);
                headed = true;
            }
            // Only a text of more than 20 characters takes a line of its own; it is started on a
            // new line here and closed after the field.
            const bool wide = f.kind == FieldKind::Text && f.maxLength > 20;
            // A field with a button beside needs the cell after it as well.
            if ((wide && column > 0) || (f.buttonBeside && Shown(f.kind) && column == 2)) {
                // Reached by a wide text in the middle of a line, or by a field with a button in
                // the last column, where no cell is left for the button.
                grid.NextRow();
                column = 0;
            }
            const QByteArray caption = f.caption.toUtf8();
            Placed p;
            p.spec = f;
            switch (f.kind) {
            case FieldKind::List:
            case FieldKind::DisabledList: {
                auto* c = grid.Combo(column, Named("cbbEdt", f.prop).constData(), caption.constData());
                if (f.kind == FieldKind::DisabledList) c->setEnabled(false);
                p.control = c;
                break;
            }
            case FieldKind::RateLabel:
                p.control = grid.ValueLabel(column, Named("lblEdt", f.prop).constData(), caption.constData(), "%");
                break;
            case FieldKind::Label:
                p.control = grid.ValueLabel(column, Named("lblEdt", f.prop).constData(), caption.constData(), "");
                break;
            case FieldKind::Text:
            case FieldKind::HiddenText:
                // Without a length in the table the limit is 32767, the usual maximum of a Qt line
                // edit.
                p.control = grid.Text(column, Named("edtEdt", f.prop).constData(), caption.constData(),
                                      f.maxLength > 0 ? f.maxLength : 32767);
                // A short text is cut to the common control width so that it stays inside its
                // column.
                if (!wide) p.control->resize(TIncomeFrameGrid::kControlWidth, p.control->height());
                break;
            // The remaining kinds are number edits. Whole has no decimals and Number4 has four;
            // the others keep the decimals the grid gives them.
            default: {
                auto* e = grid.Money(column, Named("edtEdt", f.prop).constData(), caption.constData(),
                                     f.kind == FieldKind::ReadOnly || f.kind == FieldKind::Hidden);
                if (f.kind == FieldKind::Whole || f.kind == FieldKind::Number4) {
                    e->SetDecimalLength(f.kind == FieldKind::Whole ? 0 : 4);
                    if (f.maxLength > 0) e->setMaxLength(f.maxLength);
                }
                if (f.kind == FieldKind::Disabled) e->setEnabled(false);
                p.control = e;
                break;
            }
            }
            p.caption = TIncomeFrameGrid::CaptionOf(p.control);
            // The grid's label exists even without a caption text, but Caption() must then return
            // null. The code below therefore asks the grid for the label again when it has to be
            // hidden.
            if (p.caption && f.caption.isEmpty()) p.caption = nullptr;
            placed[i] = p;
            // A hidden field still has its control, so it is bound and found by name like the
            // others.
            if (!Shown(f.kind)) {
                p.control->hide();
                if (auto* c = TIncomeFrameGrid::CaptionOf(p.control)) c->hide();
                continue;  // a hidden field takes no place
            }
            if (f.caption.isEmpty())
                if (auto* c = TIncomeFrameGrid::CaptionOf(p.control)) c->hide();
            // The button uses up a cell: a field in column 0 moves on to 1 here and to 2 below, so
            // the next field stands in the last column.
            if (f.buttonBeside) ++column;
            if (wide || ++column >= 3) {
                grid.NextRow();
                column = 0;
            }
        }
        // Closes a line left partly filled, so the next heading does not share it.
        if (column > 0) grid.NextRow();
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        // Lookups by name go through this index. If a property stands twice in the table, the
        // later entry is the one found, while fields_ holds both.
        index_[placed[i].spec.prop] = i;
        fields_.push_back(placed[i]);
    }
    // Room for the tips line of the frame base at the bottom.
    frame->resize(kFrameWidth, grid.Bottom() + 30);
}

// Needs Build first, since it walks the fields placed there, hidden ones included.
void TFieldSheet::Bind(viewfw::TFrameBase* frame) const {
    for (const auto& p : fields_) frame->BindControl(p.spec.prop, p.control);
}

QWidget* TFieldSheet::Control(const std::string& prop) const {
    auto it = index_.find(prop);
    return it == index_.end() ? nullptr : fields_[it->second].control;
}

// Null both for an unknown property and for one whose control is of another kind, such as a list.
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

// The button shares the control's parent, which owns it and whose coordinates the control's
// geometry uses. An unknown property throws instead of leaving the button without a place. The
// field should be marked buttonBeside in the table, or Build keeps no cell free for it.
viewfw::TITSSpeedButton* TFieldSheet::AddButtonBeside(const std::string& prop, const QString& name,
                                                      const QString& caption, const QString& hint) {
    QWidget* control = Control(prop);
    if (!control) throw std::logic_error("no field " + prop);
    auto* b = new viewfw::TITSSpeedButton(control->parentWidget());
    b->setObjectName(name);
    b->SetCaption(caption);
    b->setToolTip(hint);
    const QRect r = control->geometry();
    // right() is the last column inside the control: at x 100 and width 120 it is 219, so the
    // button starts at 223 with three pixels between.
    b->setGeometry(r.right() + 4, r.top(), 90, r.height());
    return b;
}

// Like the button, the sign is placed from the control's present geometry, so it must be added
// after Build and does not follow if the control is moved later.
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
