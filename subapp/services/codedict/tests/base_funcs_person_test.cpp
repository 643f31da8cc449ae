// Base functions of the taxpayer services: resident identity numbers,
// format checks, text helpers, months, delimited lines and print data sets.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "subapp/services/codedict/base_funcs.h"
#include "subapp/services/svcbase/date_time.h"

namespace codedict {
namespace {

// Exercises TBaseFuncs and the in-memory data set it creates, mostly through tables of inputs with
// the expected answers. Bad input to the text helpers is expected to give an empty text, false or
// -1, while wrong use of a data set throws std::logic_error. A data set goes through fixed stages:
// define the fields, create it, then append, set and post each record before reading. The tests
// build their own objects, but the clipboard reader is shared by the whole process and has to be
// removed again.
TEST(BaseFuncsIdentity, CheckSFZAnswersByRule) {
    TBaseFuncs f;
    struct Case {
        const char* number;
        // 0 is a valid number, 1 a well-formed number whose check character is wrong, and -1 one
        // that fails on length, digits, region or date. The region and date rows also end in a
        // wrong check character and still expect -1, so those checks must come first.
        int want;
        const char* messagePart;  // "" when no message is expected
    } cases[] = {
        {"11010519491231002X", 0, ""},
        {"11010519491231002x", 0, ""},                      // lower-case check character
        {"320106198001011233", 0, ""},
        {"440524188001010014", 0, ""},                      // an old, still valid birth year
        {"110105491231002", 0, ""},                         // 15 digits carry no check character
        {"110105194912310021", 1, "校验位"},                // MOD 11-2 fails
        {"320106198001011234", 1, "校验位"},
        {"11010519491231002", -1, "15位或18位"},            // 17 digits
        {"", -1, "15位或18位"},
        {"1101051949123100X2", -1, "前17位"},               // X inside the number
        {"11010519491231002Y", -1, "前17位"},
        {"11010549123100A", -1, "15位"},
        {"990105194912310028", -1, "地区码"},               // no such province
        {"110105194913310020", -1, "出生日期"},             // month 13
        {"110105199902300020", -1, "出生日期"},             // 30 February
        {"110105299901010020", -1, "出生日期"},             // in the future
    };
    for (const auto& c : cases) {
        std::string msg;
        // Example of the check: the weighted sum of 11010519491231002 is 167, and 167 mod 11 is 2,
        // which stands for X. The same digits ending in 1 therefore answer 1.
        EXPECT_EQ(f.CheckSFZ(c.number, msg), c.want) << c.number;
        if (*c.messagePart) EXPECT_NE(msg.find(c.messagePart), std::string::npos) << c.number << " " << msg;
        else EXPECT_EQ(msg, "") << c.number;
    }
}

TEST(BaseFuncsIdentity, ConversionsBirthDateAndSex) {
    TBaseFuncs f;
    // Puts 19 after the six region digits and appends the computed check character: 110105 + 19 +
    // 491231002 + X.
    EXPECT_EQ(f.SFZ15To18("110105491231002"), "11010519491231002X");
    EXPECT_EQ(f.SFZ18To15("11010519491231002X"), "110105491231002");
    // The round trip works for birth years 19xx, since the short form keeps two digits of the
    // year.
    EXPECT_EQ(f.SFZ15To18(f.SFZ18To15("320106198001011233")), "320106198001011233");
    EXPECT_EQ(f.SFZ15To18("11010549123100"), "");   // 14 digits
    EXPECT_EQ(f.SFZ18To15("1101051949123100"), "");
    std::string msg;
    // A converted number must pass the full check, which proves the appended character.
    EXPECT_EQ(f.CheckSFZ(f.SFZ15To18("110105491231002"), msg), 0);

    EXPECT_EQ(f.BirthDateOfSFZ("11010519491231002X"), "1949-12-31");
    EXPECT_EQ(f.BirthDateOfSFZ("110105491231002"), "1949-12-31");
    // The length is right but 30 February is no date, so the answer is empty and not a shifted
    // day.
    EXPECT_EQ(f.BirthDateOfSFZ("110105199902300020"), "");
    // The 17th digit decides: odd male (1), even female (2).
    EXPECT_EQ(f.SexOfSFZ("320106198001011233"), 1);
    EXPECT_EQ(f.SexOfSFZ("11010519491231002X"), 2);
    // A 15-digit number has no check character, so its last digit, here 3, takes the role of the
    // 17th.
    EXPECT_EQ(f.SexOfSFZ("110105491231003"), 1);
    EXPECT_EQ(f.SexOfSFZ("abc"), -1);
}

TEST(BaseFuncsChecks, FormatChecksAcceptAndRefuse) {
    TBaseFuncs f;
    struct Case {
        // A std::function lets one table hold calls to different methods. The lambdas refer to f,
        // which therefore has to outlive the table.
        std::function<bool(const std::string&)> check;
        const char* text;
        bool want;
    } cases[] = {
        {[&](auto& t) { return f.CheckEmail(t); }, "a.b@example.com", true},
        {[&](auto& t) { return f.CheckEmail(t); }, "ab@example", false},
        {[&](auto& t) { return f.CheckEmail(t); }, "a@b@c.com", false},
        {[&](auto& t) { return f.CheckEmail(t); }, "@c.com", false},
        {[&](auto& t) { return f.CheckEmail(t); }, "a b@c.com", false},
        {[&](auto& t) { return f.CheckEmail(t); }, "a@c..com", false},
        {[&](auto& t) { return f.CheckMobile(t); }, "13800138000", true},
        {[&](auto& t) { return f.CheckMobile(t); }, "23800138000", false},
        {[&](auto& t) { return f.CheckMobile(t); }, "1380013800", false},
        {[&](auto& t) { return f.CheckMobile(t); }, "1380013800a", false},
        {[&](auto& t) { return f.CheckPostcode(t); }, "100010", true},
        {[&](auto& t) { return f.CheckPostcode(t); }, "000001", true},
        {[&](auto& t) { return f.CheckPostcode(t); }, "10001a", false},
        {[&](auto& t) { return f.CheckPostcode(t); }, "", false},
        {[&](auto& t) { return f.CheckZZHMFormat(t); }, "南字第123456号", true},
        {[&](auto& t) { return f.CheckZZHMFormat(t); }, "A1234567", true},
        {[&](auto& t) { return f.CheckZZHMFormat(t); }, "南字第号", false},
        {[&](auto& t) { return f.CheckZZHMFormat(t); }, "12 34", false},
        {[&](auto& t) { return f.CheckZZHMFormat(t); }, "12-34", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.check(c.text), c.want) << c.text;
}

TEST(BaseFuncsTexts, WildcardsDropTextFlagsAndXml) {
    TBaseFuncs f;
    EXPECT_TRUE(f.MatchWildcard("张三丰", "张*"));
    // A question mark stands for one character, not one byte: the text has three characters but
    // nine bytes in UTF-8.
    EXPECT_TRUE(f.MatchWildcard("张三丰", "?三?"));
    EXPECT_TRUE(f.MatchWildcard("Abc", "a*C"));
    // The pattern must cover the whole text, and here the third character is left over.
    EXPECT_FALSE(f.MatchWildcard("张三丰", "?三"));
    // The last star has to take the X before the final c; letter case is ignored, as the line with
    // "a*C" shows.
    EXPECT_TRUE(f.MatchWildcard("aXbXc", "*b*c"));
    EXPECT_FALSE(f.MatchWildcard("abc", "*d*"));
    EXPECT_EQ(f.DropText(" 王 小 明 ", " ", 0), "王小明");
    EXPECT_EQ(f.DropText("a\tb\t", "\t", 0), "ab");
    for (const char* t : {"1", "t", "True", "Y", "yes", "是"}) EXPECT_TRUE(f.TextToBool(t)) << t;
    // "2" counts as false: the accepted words are a fixed set, not any number other than zero.
    for (const char* t : {"0", "", "F", "否", "2"}) EXPECT_FALSE(f.TextToBool(t)) << t;
    EXPECT_EQ(f.BoolToText(true), "1");
    EXPECT_EQ(f.BoolToSQL(false), "0");
    // The ampersands of the new entities must not be escaped again, or "&lt;" would turn into
    // "&amp;lt;".
    EXPECT_EQ(f.XMLText("O'Brien <&> \"x\""), "O&apos;Brien &lt;&amp;&gt; &quot;x&quot;");
    // Outer blanks go, and the bullet U+2022 becomes the middle dot U+00B7, so both spellings of a
    // name give the same request text.
    EXPECT_EQ(f.RequestNameText("  约翰\xE2\x80\xA2史密斯 "), "约翰\xC2\xB7史密斯");
    EXPECT_EQ(f.SQLText("O'Brien"), "O''Brien");
    // Digits compare by value; as plain text "9" would come after "10".
    EXPECT_LT(f.CompareTexts("9", "10"), 0);
    EXPECT_GT(f.CompareTexts("b", "a"), 0);
    double dt = 0;
    EXPECT_TRUE(f.TextToDateTime("2020-02-29 10:30:00", dt));
    EXPECT_EQ(svcbase::FormatDateTime("yyyy-MM-dd hh:nn:ss", dt), "2020-02-29 10:30:00");
    EXPECT_FALSE(f.TextToDateTime("2020-02-30", dt));
    EXPECT_EQ(f.GetJSONText(R"({"errorMessage":"未登记","n":5})", "errorMessage"), "未登记");
    EXPECT_EQ(f.GetJSONText("not json", "errorMessage"), "");
}

TEST(BaseFuncsTexts, MonthsPaddingAndFields) {
    TBaseFuncs f;
    EXPECT_EQ(f.NextMonth("201912"), "202001");
    EXPECT_EQ(f.NextMonth("202002"), "202003");
    // Month 13 is refused with an empty text, not carried into the next year.
    EXPECT_EQ(f.NextMonth("202013"), "");
    EXPECT_EQ(f.PrevMonth("202001"), "201912");
    EXPECT_EQ(f.PadNumber("7", 2, 0), "07");
    EXPECT_EQ(f.PadNumber("1", 6, 0), "000001");
    // The width is a minimum: a longer number is never cut.
    EXPECT_EQ(f.PadNumber("1000", 3, 0), "1000");
    const std::string line = "001\t张三\t\t";
    // Three tabs make four fields, the last two of them empty.
    EXPECT_EQ(f.FieldCount(line, '\t'), 4);
    EXPECT_EQ(f.GetField(line, '\t', 1), "张三");
    EXPECT_EQ(f.GetField(line, '\t', 2), "");
    // A field past the end reads like an empty one, so FieldCount is needed to tell them apart.
    EXPECT_EQ(f.GetField(line, '\t', 9), "");
    // An empty line has no fields at all, not one empty field.
    EXPECT_EQ(f.FieldCount("", '\t'), 0);
    std::string params;
    f.SetParam(params, "SAVETYPE", "INSERT");
    EXPECT_EQ(f.GetParam(params, "savetype"), "INSERT");
}

TEST(BaseFuncsTexts, ClipboardComesFromTheInstalledReader) {
    TBaseFuncs f;
    EXPECT_EQ(f.GetClipboardText(), "");
    // The reader is installed through a free function and so outlives f; it stays until it is
    // replaced.
    SetClipboardReader([] { return std::string("001\t张三"); });
    EXPECT_EQ(f.GetClipboardText(), "001\t张三");
    // An empty function removes the reader. Without this step later tests in the same process
    // would still read this text.
    SetClipboardReader({});
    EXPECT_EQ(f.GetClipboardText(), "");
}

TEST(BaseFuncsDataSet, FieldsRecordsAndRefusals) {
    TBaseFuncs f;
    auto ds = f.NewMemDataSet();
    ASSERT_TRUE(ds);
    EXPECT_THROW(ds->Append(), std::logic_error);  // before the data set exists
    // The size of a text field counts GBK bytes, so 4 holds two Chinese characters.
    ds->AddFieldDef("XM", svc::kMemFieldString, 0, 4);
    ds->AddFieldDef("GRGBZE", svc::kMemFieldFloat, 0, 0);
    ds->AddFieldDef("CSNY", svc::kMemFieldDate, 0, 0);
    EXPECT_THROW(ds->AddFieldDef("xm", svc::kMemFieldString, 0, 0), std::logic_error);  // same name
    EXPECT_THROW(ds->AddFieldDef("X", 7, 0, 0), std::logic_error);                       // unknown kind
    ds->CreateDataSet();
    EXPECT_THROW(ds->AddFieldDef("LATE", svc::kMemFieldString, 0, 0), std::logic_error);

    ds->Append();
    // The cut falls between characters: 王小明 loses its last two bytes and reads back as 王小.
    ds->SetFieldAsString("XM", "王小明");  // 6 GBK bytes, cut to 4
    EXPECT_THROW(ds->SetFieldAsString("GRGBZE", "1"), std::logic_error);  // wrong kind
    EXPECT_THROW(ds->SetFieldAsString("NONE", "1"), std::logic_error);
    ds->SetFieldAsFloat("GRGBZE", 1234.5);
    ds->SetFieldAsDateTime("CSNY", svcbase::EncodeDate(1980, 1, 2));
    ds->Post();
    ds->Append();
    // Field names ignore letter case. The other two fields stay unset, for the empty texts
    // expected below.
    ds->SetFieldAsString("xm", "李四");
    ds->Post();
    // The record is already posted, so there is no open one left to post.
    EXPECT_THROW(ds->Post(), std::logic_error);

    ASSERT_EQ(ds->GetRecordCount(), 2);
    // Still three, so the refused definitions left nothing behind.
    EXPECT_EQ(ds->GetFieldCount(), 3);
    EXPECT_EQ(ds->GetFieldName(1), "GRGBZE");
    EXPECT_EQ(ds->GetFieldType(2), svc::kMemFieldDate);
    EXPECT_EQ(ds->GetFieldSize(0), 4);
    EXPECT_EQ(ds->GetFieldText(0, 0), "王小");
    // The text shows two decimals, while GetFieldFloat returns the stored number.
    EXPECT_EQ(ds->GetFieldText(0, 1), "1234.50");
    EXPECT_EQ(ds->GetFieldFloat(0, 1), 1234.5);
    EXPECT_EQ(ds->GetFieldText(0, 2), "1980-01-02");
    // An unset amount reads as empty and not as "0.00", so a missing value stays distinct from
    // zero.
    EXPECT_EQ(ds->GetFieldText(1, 1), "");
    EXPECT_EQ(ds->GetFieldText(1, 2), "");
    // A record number past the end gives an empty text and does not throw.
    EXPECT_EQ(ds->GetFieldText(5, 0), "");
    EXPECT_EQ(ds->IndexOfField("csny"), 2);
}

// Integer fields hold whole numbers; a field's display handler turns the
// stored text into the one shown (a code into its name), the number stays.
TEST(BaseFuncsDataSet, IntegerFieldsAndDisplayHandlers) {
    TBaseFuncs f;
    auto ds = f.NewMemDataSet();
    ds->AddFieldDef("RS", svc::kMemFieldInteger, 0, 0);
    ds->AddFieldDef("SBZT", svc::kMemFieldString, 0, 2);
    ds->CreateDataSet();
    EXPECT_THROW(ds->SetOnGetText("NONE", {}), std::logic_error);
    ds->SetOnGetText("sbzt", [](const std::string& code) { return code == "1" ? std::string("已申报") : "未申报"; });
    ds->Append();
    EXPECT_THROW(ds->SetFieldAsFloat("RS", 1.5), std::logic_error);  // wrong kind
    // Larger than 2147483647, so a 32-bit field would lose it; a double still holds it exactly.
    ds->SetFieldAsInteger("RS", 12345678901);
    ds->SetFieldAsString("SBZT", "1");
    ds->Post();
    ds->Append();
    ds->SetFieldAsInteger("RS", -3);
    ds->Post();

    EXPECT_EQ(ds->GetFieldType(0), svc::kMemFieldInteger);
    EXPECT_EQ(ds->GetFieldText(0, 0), "12345678901");
    EXPECT_EQ(ds->GetFieldFloat(0, 0), 12345678901.0);
    EXPECT_EQ(ds->GetFieldText(1, 0), "-3");
    EXPECT_EQ(ds->GetFieldText(0, 1), "已申报");
    // The handler receives something other than "1" for the unset field and takes its second
    // branch.
    EXPECT_EQ(ds->GetFieldText(1, 1), "未申报") << "an unset field goes through the handler too";
    // The stored "1" is not parsed as a number: a text field has 0.0 as its numeric value.
    EXPECT_EQ(ds->GetFieldFloat(0, 1), 0.0);
}

}  // namespace
}  // namespace codedict
