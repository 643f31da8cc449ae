// The batch edit dialog's rules: which columns it offers, what each takes,
// the keys of its value box, and the checks of OK.
#include <gtest/gtest.h>

#include "subapp/views/framework/edit_col_dialog.h"
#include "subapp/views/framework/grid_columns.h"

using namespace viewfw;

// Checks the rules of the batch edit dialog as plain functions, without opening the dialog. They
// follow the user's path: EditableColumns picks the columns to offer, EditValueKindOf decides what
// sort of value a column takes, EditValueKeyAllowed filters the keys, and CheckEditColChoice gives
// the message that stops OK, or an empty text when the choice may be applied.
TEST(EditColRules, OnlyShownCaptionedNumericColumnsThatMayChangeAreOffered) {
    TVSTColumns cols;
    auto add = [&](const char* caption, const char* prop, uint8_t type) {
        TVSTColumn* c = cols.Add();
        c->Caption = caption;
        c->PropName = prop;
        c->DataType = type;
        // The column is returned so that a single flag can be changed after adding it; each of the
        // last three columns differs from an offered one in that flag.
        return c;
    };
    add(" 收入额 ", "SRE", 2);
    add("人数", "RS", 1);
    add("姓名", "XM", 0);
    add("减除费用", "FYKCBZ", 0);
    add("已申报税额", "YSBSE", 2);
    add("是否", "SF", 3);
    add("  ", "KONG", 2);
    add("固定", "GD", 2)->Fixed = true;
    add("只读", "ZD", 2)->ReadOnly = true;
    add("隐藏", "YC", 2)->Visible = false;
    auto names = [](const std::vector<TEditColChoice>& v) {
        std::vector<std::string> out;
        for (auto& c : v) out.push_back(c.caption + "/" + c.propName);
        return out;
    };
    // Captions come back trimmed. FYKCBZ is offered although its type is 0, like the refused name
    // column, and YSBSE is refused although its type is 2, so the type alone does not decide.
    EXPECT_EQ(names(EditableColumns(cols, false)),
              (std::vector<std::string>{"收入额/SRE", "人数/RS", "减除费用/FYKCBZ"}));
    // The report fill mode that offers hidden columns too.
    EXPECT_EQ(names(EditableColumns(cols, true)).back(), "隐藏/YC");
}

TEST(EditColRules, TheCaptionOrPropertyDecidesWhatTheValueIs) {
    struct Case {
        const char* caption;
        const char* prop;
        TEditValueKind kind;
    };
    // The property outranks the caption: the last case has both 月份 and 日期 in its caption, yet its
    // property makes it a deduction.
    const Case cases[] = {{"收入额", "SRE", TEditValueKind::Amount},   {"入职日期", "RZRQ", TEditValueKind::Date},
                          {"税款所属月份", "SKSSYF", TEditValueKind::Whole}, {"份数", "FS", TEditValueKind::Whole},
                          {"天数", "TS", TEditValueKind::Whole},     {"减除费用", "FYKCBZ", TEditValueKind::Deduction},
                          {"月份日期", "YPJFYKCBZ", TEditValueKind::Deduction}};
    for (const Case& c : cases) EXPECT_EQ(EditValueKindOf(c.caption, c.prop), c.kind) << c.caption;
}

TEST(EditColRules, TheValueBoxTakesDigitsAndAPointButNoThirdDecimal) {
    struct Case {
        const char* text;
        int caret;
        char key;
        bool allowed;
    };
    // The caret decides as much as the text: a digit at the end of "1.23" would be a third
    // decimal, while 5 typed at position 1 gives "15.23". A minus is refused as a key, although
    // the check of OK accepts "-12.5".
    const Case cases[] = {
        {"1.23", 4, '4', false},  // a third decimal
        {"1.23", 0, '4', true},   // before the point
        {"1.23", 1, '5', true},   // at the point
        {"1.2", 3, '3', true},    // the second decimal
        {"12", 2, '.', true},     {"1.23", 4, '.', false},
        {"", 0, 'a', false},      {"", 0, '-', false},
        {"1.23", 4, 8, true},     // backspace
        {"1.23", 4, 27, true},    // escape
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditValueKeyAllowed(QString::fromLatin1(c.text), c.caret, QChar(c.key)), c.allowed)
            << c.text << " @" << c.caret << " " << int(c.key);
}

TEST(EditColRules, OKRefusesWhatCannotBeApplied) {
    struct Case {
        const char* caption;
        const char* value;
        uint8_t op;
        const char* message;
    };
    // Zero is refused for operation 5, the division, after trimming and in any spelling tried
    // here, but accepted for operation 4. A date must exist in the calendar, so 30 February fails,
    // while eight digits without separators pass.
    const Case cases[] = {
        {"－请选择－", "1", 1, "请选择需要编辑的列！"},
        {"", "1", 1, "请选择需要编辑的列！"},
        {"收入额", "abc", 1, "您输入的数值不符合要求，请重新输入！"},
        {"收入额", "", 1, "您输入的数值不符合要求，请重新输入！"},
        {"收入额", " 0 ", 5, "除数不能为零，请重新输入！"},
        {"收入额", "0.00", 5, "除数不能为零，请重新输入！"},
        {"收入额", "0", 4, ""},
        {"收入额", "-12.5", 2, ""},
        {"入职日期", "2024-02-30", 1, "您输入的日期不符合要求，请重新输入！"},
        {"入职日期", "20240105", 1, ""},
        {"入职日期", "2024.1.5", 1, ""},
    };
    // No property is passed here, so the caption alone makes 入职日期 be checked as a date and not as
    // a number.
    for (const Case& c : cases) EXPECT_EQ(CheckEditColChoice(c.caption, c.value, c.op), c.message) << c.caption << c.value;
}
