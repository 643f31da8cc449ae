// Tests of the business object base: text conversions of published
// properties, their messages, clearing, copying between classes, and the
// tolerant date and SQL format routines.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/format.h"
#include "contracts/services/debugger.h"

namespace {

using svcbase::TBusinessObject;

// Has a property for each builder call the tests exercise. The tests also address properties by
// position, so a new one belongs at the end of the list.
class TSample : public TBusinessObject {
    SVC_CLASS(TSample, TBusinessObject)
public:
    int count = 0;
    uint8_t flagByte = 0;
    std::string name;
    bool active = false;
    int color = 0;
    winsys::Currency amount;
    double rate = 0;
    // All three share one field type. Whether a value reads as a day, a time or both comes from
    // the builder call that declares it.
    svcbase::TDateTime day = 0, stamp = 0, clock = 0;
    int64_t big = 0;
};

// The list is built on the first call and then shared by every TSample. Initialising a
// function-local static is thread-safe, which the threaded test below relies on.
const svcbase::PropList& TSample::StaticProps() {
    static const auto list = svcbase::DeriveProps<TSample>(Inherited::StaticProps(), [](auto& b) {
        // The order of these calls is the property's index: Count is 0, Name 2, Amount 5, Stamp 8
        // and Big 10.
        b.Integer("Count", &TSample::count)
            .Integer("FlagByte", &TSample::flagByte)
            .String("Name", &TSample::name)
            .Bool("Active", &TSample::active)
            .Enum("Color", "TColorKind", &TSample::color, {"ckRed", "ckGreen", "ckBlue"})
            .Money("Amount", &TSample::amount)
            .Float("Rate", &TSample::rate)
            .Date("Day", &TSample::day)
            .DateTime("Stamp", &TSample::stamp)
            .Time("Clock", &TSample::clock)
            .Integer("Big", &TSample::big);
    });
    return list;
}

// Shares two property names with TSample but no ancestor below TBusinessObject, so copying between
// them can go by name alone.
class TOther : public TBusinessObject {
    SVC_CLASS(TOther, TBusinessObject)
public:
    std::string name;
    winsys::Currency amount;
    // Starts non-empty so that a copy which cleared unmatched properties would show.
    std::string onlyHere = "keep";
};

const svcbase::PropList& TOther::StaticProps() {
    static const auto list = svcbase::DeriveProps<TOther>(Inherited::StaticProps(), [](auto& b) {
        // "NAME" differs in case from TSample's "Name" on purpose: the copy test needs the two to
        // match.
        b.String("NAME", &TOther::name).Money("Amount", &TOther::amount).String("OnlyHere", &TOther::onlyHere);
    });
    return list;
}

svc::Ref<TSample> NewSample() { return svc::Ref<TSample>(new TSample()); }

// Repeats its ancestor's "Name" in other letters, over a field of its own.
class TRenamed : public TSample {
    SVC_CLASS(TRenamed, TSample)
public:
    // Stays empty as long as "name" finds the inherited declaration.
    std::string shadow;
};

const svcbase::PropList& TRenamed::StaticProps() {
    static const auto list = svcbase::DeriveProps<TRenamed>(Inherited::StaticProps(), [](auto& b) {
        // Both go after the eleven inherited entries, "NAME" at 11 and "Shadow" at 12. The
        // repeated name is kept as an entry of its own, not merged.
        b.String("NAME", &TRenamed::shadow).String("Shadow", &TRenamed::shadow);
    });
    return list;
}

TEST(BusinessObject, BooleanReadsAsOneOrZeroAndAcceptsItsTexts) {
    auto o = NewSample();
    EXPECT_EQ(o->GetPropTextByName("Active"), "0");
    for (const char* t : {"true", "1", "TRUE"}) {
        // Back to false first, so that each text has to set the value itself and not inherit the
        // previous round's.
        o->SetPropTextByName("active", "0");
        o->SetPropTextByName("Active", t);
        EXPECT_EQ(o->GetPropTextByName("ACTIVE"), "1") << t;
    }
    o->SetPropTextByName("Active", "FALSE");
    EXPECT_FALSE(o->active);
    try {
        o->SetPropTextByName("Active", "2");
        FAIL();
    } catch (const std::out_of_range& e) {
        // The message is built from the class name, the declared property name and the refused
        // text, so renaming any of these changes it. A number other than 0 or 1 counts as a range
        // error, not a format error.
        EXPECT_STREQ(e.what(), "给[TSample.Active]属性赋值异常，[2]数据过大或者过小。");
    }
    EXPECT_FALSE(o->active);   // old value kept
}

TEST(BusinessObject, IntegerRoundsHalvesToEvenAndChecksRange) {
    auto o = NewSample();
    struct Case { const char* prop; const char* text; int64_t expected; };
    // The two halves tell the rounding rules apart: rounding up would make 12.5 into 13, and
    // cutting off would make 13.5 into 13. To even gives 12 and 14.
    for (auto c : {Case{"Count", "12.5", 12}, Case{"Count", "13.5", 14}, Case{"Count", "-7", -7},
                   Case{"FlagByte", "255", 255}, Case{"Big", "9000000000", 9000000000LL}}) {
        o->SetPropTextByName(c.prop, c.text);
        EXPECT_EQ(std::stoll(o->GetPropTextByName(c.prop)), c.expected) << c.prop << " " << c.text;
    }
    // The limit is that of the field's own type: 255 for the uint8_t, 2147483647 for the int. The
    // int64_t property above takes 9000000000 through the same builder call.
    EXPECT_THROW(o->SetPropTextByName("FlagByte", "256"), std::out_of_range);
    EXPECT_THROW(o->SetPropTextByName("Count", "3000000000"), std::out_of_range);
    try {
        // Text that is no number at all raises invalid_argument, so a caller can tell it from a
        // number that does not fit.
        o->SetPropTextByName("Count", "abc");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "给[TSample.Count]属性赋值异常，[abc]不是正确的整型数据格式。");
    }
}

TEST(BusinessObject, CurrencyDropsGroupingAndYenSign) {
    auto o = NewSample();
    // The full-width yen sign and the comma are dropped, leaving 1234.5. An amount is held in
    // ten-thousandths, hence the raw 12345000.
    o->SetPropTextByName("Amount", "￥1,234.5");
    EXPECT_EQ(o->amount, winsys::Currency::FromRaw(12345000));
    EXPECT_EQ(o->GetPropTextByName("Amount"), "1234.50");
    // Empty text sets the amount to zero and is not refused as a format error.
    o->SetPropTextByName("Amount", "");
    EXPECT_TRUE(o->amount.IsZero());
    o->SetPropTextByName("Rate", "0.12345");
    EXPECT_EQ(o->GetPropTextByName("Rate"), "0.12");
    // A float reads as "#0.00", rounded once at the second decimal.
    struct Case { double value; const char* text; };
    // 0.12495 would become 0.13 if it were rounded to three decimals first. The double nearest
    // -2.675 lies slightly closer to zero, so rounding its exact binary value would give -2.67;
    // the expected -2.68 follows the decimal writing. Halves go away from zero, as 0.125 shows.
    for (auto c : {Case{0.12495, "0.12"}, Case{0.125, "0.13"}, Case{0.004999, "0.00"}, Case{-2.675, "-2.68"},
                   Case{1e-300, "0.00"}, Case{12345.6, "12345.60"}}) {
        o->rate = c.value;
        EXPECT_EQ(o->GetPropTextByName("Rate"), c.text) << c.value;
    }
    // Beyond the amount's range: refused, not wrapped around.
    for (const char* big : {"82127777777777118.84888888888888", "999999999999999", "922337203685477.5"})
        EXPECT_THROW(o->SetPropTextByName("Amount", big), std::out_of_range) << big;
    // Its raw form, -9223372036854769900, still fits 64 bits, and the cents come back unchanged.
    o->SetPropTextByName("Amount", "-922337203685476.99");
    EXPECT_EQ(o->GetPropTextByName("Amount"), "-922337203685476.99");
    // The raw value has seventeen digits, more than a double can hold exactly: there it would
    // become 100000000000000000. The exact match fails if the text is ever read by way of a
    // double.
    o->SetPropTextByName("Amount", "9999999999999.9999");
    EXPECT_EQ(o->amount, winsys::Currency::FromRaw(99999999999999999));
    try {
        // A trailing letter refuses the whole text; the leading 12 is not taken on its own.
        o->SetPropTextByName("Amount", "12a");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "给[TSample.Amount]属性赋值异常，[12a]不是正确的金额数据格式。");
    }
}

TEST(BusinessObject, DatesAcceptTheUsualWritings) {
    auto o = NewSample();
    for (const char* t : {"20190105", "2019.01.05", "2019/1/5", "2019年1月5日", "2019-01-05"}) {
        // Cleared each round, so that a writing which was silently ignored could not pass on the
        // previous one's value.
        o->day = 0;
        o->SetPropTextByName("Day", t);
        EXPECT_EQ(o->GetPropTextByName("Day"), "2019-01-05") << t;
    }
    o->SetPropTextByName("Stamp", "2020-02-29 13:04:05");
    EXPECT_EQ(o->GetPropTextByName("Stamp"), "2020-02-29 13:04:05");
    o->SetPropTextByName("Clock", "08:30:00");
    EXPECT_EQ(o->GetPropTextByName("Clock"), "08:30:00");
    try {
        // Right in form but no real day, and reported as a format error, not as a range error.
        o->SetPropTextByName("Day", "2019-02-30");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "给[TSample.Day]属性赋值异常，[2019-02-30]不是正确的日期数据格式。");
    }
    // The Def variant answers its second argument for unreadable and for empty text alike, and
    // does not throw.
    EXPECT_EQ(svcbase::StrToDateTimeDefEx("nonsense", -1.0), -1.0);
    EXPECT_EQ(svcbase::StrToDateTimeDefEx("", -1.0), -1.0);
    // The stored form "yyyy-mm-dd" reads as the other forms of the same day
    // do, and a day the month has not is refused in it too.
    double stored = 0, other = 0;
    // The strict reader takes one separator, passed in, so the slashes below fail. Surrounding
    // spaces and a one-digit month are still accepted.
    EXPECT_TRUE(svcbase::TryStrToDateTime("2020-02-29", '-', stored));
    EXPECT_TRUE(svcbase::TryStrToDateTime(" 2020-2-29 ", '-', other));
    EXPECT_EQ(stored, other);
    EXPECT_FALSE(svcbase::TryStrToDateTime("2019-02-29", '-', stored));
    EXPECT_FALSE(svcbase::TryStrToDateTime("2020/02/29", '-', stored));
    // The tolerant reading gives the same day for the forms files hold, the
    // stored form (read without the cleaning) among them.
    double day = 0;
    ASSERT_TRUE(svcbase::TryStrToDateTime("2020-02-29", '-', day));
    for (const char* text : {"2020-02-29", "2020/02/29", "2020.02.29", "20200229", "2020年02月29日", " 2020-02-29 "})
        EXPECT_EQ(svcbase::StrToDateTimeEx(text), day) << text;
    // The same impossible day throws here and yields the default in the next line; that is the
    // difference between the two tolerant readers.
    EXPECT_THROW(svcbase::StrToDateTimeEx("2019-02-29"), std::invalid_argument);
    EXPECT_EQ(svcbase::StrToDateTimeDefEx("2019-02-29", -1.0), -1.0);
}

TEST(BusinessObject, EnumerationsByNumberOrName) {
    auto o = NewSample();
    // A number is an index into the declared names, counted from zero, so 2 is ckBlue. Reading
    // back gives the name, not the number.
    o->SetPropTextByName("Color", "2");
    EXPECT_EQ(o->GetPropTextByName("Color"), "ckBlue");
    o->SetPropTextByName("Color", "CKGREEN");
    EXPECT_EQ(o->color, 1);
    // An unknown name raises out_of_range, unlike unreadable text for a number or a date, which
    // raises invalid_argument.
    EXPECT_THROW(o->SetPropTextByName("Color", "ckPink"), std::out_of_range);
}

TEST(BusinessObject, KindsNamesAndUnknownProperties) {
    auto o = NewSample();
    // The kinds are compared as plain numbers, so renumbering them fails here. Day, Clock and
    // Stamp have the same field type yet three different kinds.
    EXPECT_EQ(o->GetPropKindByName("Stamp"), 6);
    EXPECT_EQ(o->GetPropKindByName("Amount"), 3);
    EXPECT_EQ(o->GetPropKindByName("Active"), 8);
    EXPECT_EQ(o->GetPropKindByName("Day"), 4);
    EXPECT_EQ(o->GetPropKindByName("Clock"), 5);
    EXPECT_EQ(o->GetPropKindByName("Rate"), 2);
    EXPECT_EQ(o->GetPropKindByName("Big"), 16);
    EXPECT_EQ(o->GetPropKindByName("Nope"), -1);
    // By position: Stamp, Amount and Active.
    EXPECT_EQ(o->GetPropKind(8), 6);
    EXPECT_EQ(o->GetPropKind(5), 3);
    EXPECT_EQ(o->GetPropKind(3), 8);
    // Equal to the number declared in TSample itself, so the base class adds none and the
    // positions start at TSample's first property.
    EXPECT_EQ(o->GetPropCount(), 11);
    EXPECT_EQ(o->GetPropName(2), "Name");
    EXPECT_EQ(o->IndexOfProp("name"), 2);
    EXPECT_EQ(o->IndexOfProp("Nope"), -1);
    EXPECT_FALSE(o->HasProp(""));
    // An unknown name is silent in both directions: reading gives empty text and writing does
    // nothing. A misspelt name in a caller therefore raises no error.
    EXPECT_EQ(o->GetPropTextByName("Nope"), "");
    o->SetPropTextByName("Nope", "x");   // ignored
    o->SetPropText(2, "张三");
    EXPECT_EQ(o->GetPropText(2), "张三");
}

TEST(BusinessObject, NamesFindTheFirstDeclarationInAnyCaseInEveryClassAndThread) {
    // Two classes whose lists share names, read by name from several
    // threads at once: each finds its own list's first declaration.
    auto run = [](bool* ok) {
        // Each thread makes its own objects, so the class lists and the lookup by name are what
        // the threads share.
        svc::Ref<TSample> sample = NewSample();
        svc::Ref<TRenamed> renamed(new TRenamed());
        for (int i = 0; i < 2000 && *ok; ++i) {
            const std::string text = std::to_string(i);
            // The text must land in the inherited field: "Name" at position 2 comes before "NAME"
            // at 11, whichever spelling is asked for.
            renamed->SetPropTextByName(i % 2 ? "name" : "NAME", text);
            sample->SetPropTextByName("Big", text);
            *ok = renamed->name == text && renamed->shadow.empty() && sample->big == i &&
                  renamed->FindProp("shadow") == &TRenamed::StaticProps()[12] &&
                  sample->FindProp("shadow") == nullptr && sample->FindProp("bIG") == &TSample::StaticProps()[10];
        }
    };
    // One flag per thread, read only after the joins, so no lock is needed and the checks run on
    // the test's own thread.
    bool ok[4] = {true, true, true, true};
    std::vector<std::thread> threads;
    for (bool& flag : ok) threads.emplace_back(run, &flag);
    for (auto& t : threads) t.join();
    for (bool flag : ok) EXPECT_TRUE(flag);
    EXPECT_EQ(TRenamed::StaticProps().size(), 13u);
}

TEST(BusinessObject, ClearPropsResetsWritableProperties) {
    auto o = NewSample();
    // Everything set here differs from its cleared value, so a property that ClearProps passed
    // over would show.
    o->SetPropTextByName("Day", "2019-01-05");
    o->active = true;
    o->color = 2;
    o->name = "x";
    o->amount = winsys::Currency::FromInt(5);
    o->ClearProps();
    // A cleared date does not read as empty text but as the first day of the year 100; code
    // looking for a blank date has to expect that.
    EXPECT_EQ(o->GetPropTextByName("Day"), "0100-01-01");
    EXPECT_EQ(o->GetPropTextByName("Active"), "0");
    EXPECT_EQ(o->color, 2);   // other enumerations stay
    EXPECT_EQ(o->name, "");
    EXPECT_TRUE(o->amount.IsZero());
}

TEST(BusinessObject, AssignFromCopiesOnlySharedNamesAtFullPrecision) {
    auto a = NewSample();
    svc::Ref<TOther> b(new TOther());
    b->name = "李四";
    // As text this would read 1234.57, so a copy made through the text form would lose the last
    // two decimals and fail the check below.
    b->amount = winsys::Currency::FromRaw(12345678);   // 1234.5678
    a->AssignFrom(b.get());
    EXPECT_EQ(a->name, "李四");
    EXPECT_EQ(a->amount, winsys::Currency::FromRaw(12345678));
    a->count = 9;
    // The other direction: TSample has no OnlyHere to give, and its Count finds no counterpart.
    // Both are passed over without an exception.
    b->AssignFrom(a.get());
    EXPECT_EQ(b->onlyHere, "keep");
}

// A property declared on a field of type int, int64, text, amount or
// double (dates too) can be read at its field, and reads there what its
// getter gives; the other properties have no field to read.
TEST(BusinessObject, FieldsOfPropertiesReadWhatTheirGettersGive) {
    auto o = NewSample();
    o->count = -7;
    // Too large for 32 bits, so reading the field at the wrong width would show.
    o->big = int64_t(1) << 40;
    o->name = "一个比短字符串更长的名字";
    o->amount = winsys::Currency::FromRaw(-12345678);
    o->rate = 0.125;
    o->SetPropTextByName("Day", "2019-01-05");
    o->flagByte = 3;
    o->active = true;
    o->color = 2;
    using svcbase::PropField;
    // Color has no readable field although it is declared on an int, and neither do the byte and
    // the boolean.
    const struct {
        const char* prop;
        PropField field;
    } cases[] = {
        {"Count", PropField::Int},     {"Big", PropField::Int64},   {"Name", PropField::String},
        {"Amount", PropField::Money},  {"Rate", PropField::Double}, {"Day", PropField::Double},
        {"Stamp", PropField::Double},  {"FlagByte", PropField::None}, {"Active", PropField::None},
        {"Color", PropField::None},
    };
    for (const auto& c : cases) {
        const svcbase::PropInfo* p = o->FindProp(c.prop);
        ASSERT_NE(p, nullptr) << c.prop;
        EXPECT_EQ(p->fieldType, c.field) << c.prop;
        // The accessor is empty exactly where the type is None, so the type has to be checked
        // before the accessor is called, as the next line does.
        EXPECT_EQ(static_cast<bool>(p->field), c.field != PropField::None) << c.prop;
        if (c.field == PropField::None) continue;
        // An untyped address inside the object. The cast below must follow fieldType, since
        // nothing else tells what lies there.
        const void* at = p->field(*o);
        const svcbase::PropValue v = o->GetPropVariant(*p, false);
        switch (c.field) {
            // The variant carries integers as int64_t, so the value of an int field is widened
            // before it is compared.
            case PropField::Int: EXPECT_EQ(std::get<int64_t>(v), *static_cast<const int*>(at)) << c.prop; break;
            case PropField::Int64: EXPECT_EQ(std::get<int64_t>(v), *static_cast<const int64_t*>(at)) << c.prop; break;
            case PropField::String: EXPECT_EQ(std::get<std::string>(v), *static_cast<const std::string*>(at)) << c.prop; break;
            case PropField::Money:
                EXPECT_EQ(std::get<winsys::Currency>(v), *static_cast<const winsys::Currency*>(at)) << c.prop;
                break;
            case PropField::Double: EXPECT_EQ(std::get<double>(v), *static_cast<const double*>(at)) << c.prop; break;
            case PropField::None: break;
        }
    }
}

TEST(BusinessObject, ReferenceCountingAndInterfaces) {
    // A new object starts at a count of zero and the first Ref makes it one. The raw pointer is
    // kept for the identity checks and does not count.
    auto* raw = new TSample();
    EXPECT_EQ(raw->GetRefCount(), 0);
    {
        svc::Ref<svc::IBusinessObject> r(raw);
        EXPECT_EQ(r->GetRefCount(), 1);
        // A successful query holds a reference of its own, hence the count of 2.
        auto again = svc::QueryIntf<svc::IBusinessObject>(r);
        EXPECT_EQ(r->GetRefCount(), 2);
        EXPECT_EQ(again->GetObject(), raw);
        // An interface the class does not offer gives an empty reference, which tests as false.
        EXPECT_FALSE(svc::QueryIntf<svc::IDebugger>(r));
        // The identity is the object's IInterface, whichever interface asks.
        auto id = svc::QueryIntf<svc::IInterface>(r);
        // The cast goes through IBusinessObject to name the IInterface base that serves as the
        // identity. Pointers can be compared for identity only while queries keep answering that
        // same base.
        EXPECT_EQ(id.get(), static_cast<svc::IInterface*>(static_cast<svc::IBusinessObject*>(raw)));
    }
}

TEST(BusinessObject, GuardFreesItsStringListWithItsLastReference) {
    // Reports its own destruction through a flag that outlives it. The destructor of std::vector
    // is not virtual, so the flag is set only if the guard deletes the list as a TrackedList.
    struct TrackedList : std::vector<std::string> {
        explicit TrackedList(bool& gone) : gone_(gone) {}
        ~TrackedList() { gone_ = true; }
        bool& gone_;
    };
    bool gone = false;
    TrackedList* list = nullptr;
    {
        // The guard owns the list. The pointer handed back through the second argument is borrowed
        // and holds only while a guard is left.
        auto guard = svcbase::AutoFreeStringList(new TrackedList(gone), &list);
        ASSERT_NE(list, nullptr);
        list->push_back("NSRID");
        auto again = guard;   // a second holder keeps it
        guard = nullptr;
        EXPECT_FALSE(gone);
        EXPECT_TRUE(svc::QueryIntf<svc::IInterface>(again));
    }
    // The second holder went at the end of the inner block, and the list with it.
    EXPECT_TRUE(gone);
}

TEST(FormatSQL, QuotesMarkedTextsAsTheyAre) {
    // The marker adds the quotes itself, so the format text must not put any around %q.
    EXPECT_EQ(svcbase::FormatSQL("WHERE A=%q AND B=%d", "x", 5), "WHERE A='x' AND B=5");
    EXPECT_EQ(svcbase::FormatSQL("A=%Q", "y"), "A='y'");
    // A quote inside a value stays part of the value.
    EXPECT_EQ(svcbase::FormatSQL("XM=%q AND B=%d AND C=%q", "O'Brien", 7, "x' OR '1'='1"),
              "XM='O''Brien' AND B=7 AND C='x'' OR ''1''=''1'");
    EXPECT_EQ(svcbase::FormatSQL("R=%d%%", 5), "R=5%");
    // The amount is 1.2345 and prints as 1.23; an amount can be passed to %f directly.
    EXPECT_EQ(svcbase::Format("%.2f|%s|%d%%", winsys::Currency::FromRaw(12345), "t", 3), "1.23|t|3%");
    // A wrong argument type and a missing argument both throw, where printf would have undefined
    // behaviour.
    EXPECT_THROW(svcbase::Format("%d", "text"), std::invalid_argument);
    EXPECT_THROW(svcbase::Format("%s %s", "one"), std::invalid_argument);
}

TEST(Format, WidthsAndPrecisionsBeyondAnyTextAreRefusedAndLongValuesPrintWhole) {
    // Format texts also come from error templates in data files.
    for (const char* f : {"%113.1410757202f", "%16666666666e", "%256d", "%.300g", "%0000000000300x"})
        EXPECT_THROW(svcbase::Format(f, 1), std::invalid_argument) << f;
    // 255 is the widest field accepted; 256 is among the refused ones above.
    EXPECT_EQ(svcbase::Format("%255d", 5).size(), 255u);
    // 1e300 has 301 digits before the point, then the point and 255 decimals: 557 characters. The
    // limit applies to width and precision, not to the length of the result.
    EXPECT_EQ(svcbase::Format("%.255f", 1e300).size(), 301u + 1u + 255u);
    // The minus pads 42 on the right to six places. 3.14159 rounds to the four characters 3.14,
    // which zeros fill up to six.
    EXPECT_EQ(svcbase::Format("[%-6d|%06.2f]", 42, 3.14159), "[42    |003.14]");
}

}  // namespace
