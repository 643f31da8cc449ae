// TFieldSheet: the controls of an income frame made from a table of fields
// (property, caption, kind) and laid out under the three headings
// "收入及免税", "扣除及减除" and "税款计算", two fields a line. The table's
// order is the binding order; where a field stands is decided by its group.
#pragma once
#include <QLabel>
#include <QString>
#include <map>
#include <string>
#include <vector>

#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/frame_base.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview::incomeframes {

enum class FieldKind {
    Entered,       // number, two decimals, editable
    ReadOnly,      // number, two decimals, read-only without side lines
    Hidden,        // number, read-only, never shown
    Disabled,      // number, two decimals, disabled
    List,          // drop-down list
    DisabledList,  // drop-down list, disabled
    RateLabel,     // a label showing the figure, followed by "%"
    Text,          // text of at most maxLength characters
    HiddenText,    // text, never shown
    Whole,         // whole number of at most maxLength digits
    Number4,       // number with four decimals
    Label,         // a label showing the property
};

enum class FieldGroup { Auto, Income, Deduction, Tax };

struct FieldSpec {
    std::string prop;
    QString caption;  // empty: no caption
    FieldKind kind = FieldKind::Entered;
    int maxLength = 0;
    FieldGroup group = FieldGroup::Auto;
    // A button beside the field ("请录入明细", AddButtonBeside) takes the
    // next cell of its row, which then stays empty.
    bool buttonBeside = false;
};
using FieldTable = std::vector<FieldSpec>;

class TFieldSheet {
public:
    // Makes the controls of the table on the frame (named edt/cbb/lbl + the
    // property), lays them out and sizes the frame to them.
    void Build(viewfw::TFrameBase* frame, const FieldTable& fields);
    // Binds every field in table order (BindControls of a frame).
    void Bind(viewfw::TFrameBase* frame) const;

    QWidget* Control(const std::string& prop) const;
    viewfw::TITSEdit* Edit(const std::string& prop) const;
    viewfw::TITSComboBox* Combo(const std::string& prop) const;
    QLabel* Caption(const std::string& prop) const;
    // A button placed to the right of a field's control (the detail sheet's
    // "请录入明细", for instance).
    viewfw::TITSSpeedButton* AddButtonBeside(const std::string& prop, const QString& name, const QString& caption,
                                             const QString& hint);
    // An information icon to the right of a field's control with a hint.
    QLabel* AddInfoBeside(const std::string& prop, const QString& hint);
    // A read-only edit: read-only, or editable with its four side lines.
    static void SetEditable(viewfw::TITSEdit* edit, bool editable);

private:
    struct Placed {
        FieldSpec spec;
        QWidget* control = nullptr;
        QLabel* caption = nullptr;
    };
    std::vector<Placed> fields_;
    std::map<std::string, size_t> index_;
};

}  // namespace sheafview::incomeframes
