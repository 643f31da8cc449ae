// The named value bag: names without case, entries kept in place, the slot
// rule of the getters, and stored objects left to their owners.
#include "contracts/values/data_vo.h"

#include <gtest/gtest.h>

namespace portal {
namespace {

// Counts its own destruction, to show the bag never frees what it holds.
struct Tracked : TObject {
    explicit Tracked(int* alive) : alive_(alive) { ++*alive_; }
    ~Tracked() override { --*alive_; }
    int* alive_;
};

TEST(TDataVO, NamesIgnoreCase) {
    TDataVO vo;
    vo.setStringParameter("Name", "a");
    EXPECT_EQ(vo.getStringParameter("NAME", "x"), "a");
    EXPECT_EQ(vo.getCount(), 1);
    vo.setStringParameter("nAmE", "b");
    EXPECT_EQ(vo.getCount(), 1);
    EXPECT_EQ(vo.GetParamName(0), "Name");  // the name stays as first stored
    EXPECT_EQ(vo.getStringParameter("name", "x"), "b");
}

TEST(TDataVO, ReplacingKeepsThePosition) {
    TDataVO vo;
    vo.setStringParameter("a", "1");
    vo.setStringParameter("b", "2");
    vo.setStringParameter("c", "3");
    vo.setIntParameter("B", 7);
    EXPECT_EQ(vo.getCount(), 3);
    EXPECT_EQ(vo.GetParamName(1), "b");
    EXPECT_EQ(vo.getIntParameter("b", 0), 7);
    EXPECT_EQ(vo.FindParameter("b")->tag, kDataVOInt);
}

TEST(TDataVO, GettersReadTheirOwnSlot) {
    TDataVO vo;
    vo.setIntParameter("n", 42);
    EXPECT_EQ(vo.getStringParameter("n", "dflt"), "");  // empty, not the default
    EXPECT_EQ(vo.getStringParameter("absent", "dflt"), "dflt");
    EXPECT_EQ(vo.getIntParameter("absent", -5), -5);
    EXPECT_TRUE(vo.getBoolParameter("absent", true));
    EXPECT_DOUBLE_EQ(vo.getDateTimeParameter("absent", 1.5), 1.5);
    EXPECT_EQ(vo.getHandleParameter("absent", 9u), 9u);
    EXPECT_EQ(vo.getObjectParameter("absent", nullptr), nullptr);

    vo.setStringParameter("s", "text");
    EXPECT_EQ(vo.getIntParameter("s", 3), 0);
    EXPECT_FALSE(vo.getBoolParameter("s", true));
}

TEST(TDataVO, EveryKindRoundTripsWithItsTag) {
    TDataVO vo;
    int alive = 0;
    Tracked obj(&alive);
    vo.setStringParameter("s", "中文");
    vo.setIntParameter("i", -7);
    vo.setBoolParameter("b", true);
    vo.setDateTimeParameter("d", 45000.25);
    vo.setHandleParameter("h", 0xFFFFFFFFu);
    vo.setObjectParameter("o", &obj);
    vo.setObjectParameter("nil", nullptr);
    EXPECT_EQ(vo.getStringParameter("s", ""), "中文");
    EXPECT_EQ(vo.getIntParameter("i", 0), -7);
    EXPECT_TRUE(vo.getBoolParameter("b", false));
    EXPECT_DOUBLE_EQ(vo.getDateTimeParameter("d", 0), 45000.25);
    EXPECT_EQ(vo.getHandleParameter("h", 0), 0xFFFFFFFFu);
    EXPECT_EQ(vo.getObjectParameter("o", nullptr), &obj);
    EXPECT_EQ(vo.getObjectAs<Tracked>("o"), &obj);
    EXPECT_EQ(vo.getObjectAs<TDataVO>("o"), nullptr);
    EXPECT_EQ(vo.getObjectParameter("nil", &obj), nullptr);  // a stored nil stays an entry
    EXPECT_EQ(vo.getCount(), 7);
    const uint8_t tags[] = {0, 1, 3, 4, 5, 7, 7};
    for (int i = 0; i < vo.getCount(); ++i) EXPECT_EQ(vo.FindParameter(vo.GetParamName(i))->tag, tags[i]);
}

TEST(TDataVO, DeletingMovesLaterEntriesUp) {
    TDataVO vo;
    vo.setStringParameter("a", "1");
    vo.setStringParameter("b", "2");
    vo.setStringParameter("c", "3");
    vo.delParameter("absent");
    EXPECT_EQ(vo.getCount(), 3);
    vo.delParameter("A");
    EXPECT_EQ(vo.getCount(), 2);
    EXPECT_EQ(vo.GetParamName(0), "b");
    EXPECT_EQ(vo.GetParamName(2), "");
    EXPECT_EQ(vo.GetParamName(-1), "");
    EXPECT_EQ(vo.getStringParameter("a", "gone"), "gone");
}

TEST(TDataVO, StoredObjectsOutliveTheirEntriesAndTheBag) {
    int alive = 0;
    Tracked* a = new Tracked(&alive);
    Tracked* b = new Tracked(&alive);
    {
        TDataVO vo;
        vo.setObjectParameter("a", a);
        vo.setObjectParameter("b", b);
        vo.delParameter("a");
        vo.setObjectParameter("b", a);  // replacing does not free b
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 2);
    delete a;
    delete b;
    EXPECT_EQ(alive, 0);
}

TEST(TDataVO, NestedBagsAreObjects) {
    TDataVO company;
    auto* gs = new TDataVO;
    gs->setStringParameter("NSRSBH", "123");
    company.setObjectParameter("QYGSXX", gs);
    ASSERT_NE(company.getObjectAs<TDataVO>("qygsxx"), nullptr);
    EXPECT_EQ(company.getObjectAs<TDataVO>("qygsxx")->getStringParameter("nsrsbh", ""), "123");
    delete gs;
}

TEST(TDataVO, LongNamesAreCutTo255GbkBytes) {
    TDataVO vo;
    std::string ascii(300, 'n');
    vo.setStringParameter(ascii, "v");
    EXPECT_EQ(vo.GetParamName(0), std::string(255, 'n'));
    EXPECT_EQ(vo.getStringParameter(std::string(255, 'n'), ""), "v");

    std::string chinese;
    for (int i = 0; i < 200; ++i) chinese += "名";  // 400 GBK bytes
    vo.setStringParameter(chinese, "w");
    std::string stored = vo.GetParamName(1);
    std::string expected;
    for (int i = 0; i < 127; ++i) expected += "名";  // 254 bytes: no half character
    EXPECT_EQ(stored, expected);
}

TEST(TDataVO, LongNamesAreFoundByTheNameTheyWereStoredWith) {
    std::string chinese;
    for (int i = 0; i < 200; ++i) chinese += "名";
    // 199 ASCII bytes then CJK: the cut falls inside a double-byte character.
    std::string mixed = std::string(199, 'm') + chinese;
    for (const std::string& name : {std::string(300, 'n'), chinese, mixed}) {
        SCOPED_TRACE(name.substr(0, 8));
        TDataVO vo;
        vo.setStringParameter(name, "first");
        EXPECT_EQ(vo.getStringParameter(name, "absent"), "first");
        vo.setStringParameter(name, "second");
        EXPECT_EQ(vo.getCount(), 1);
        EXPECT_EQ(vo.getStringParameter(name, "absent"), "second");
        vo.delParameter(name);
        EXPECT_EQ(vo.getCount(), 0);
    }
}

TEST(TDataVO, ComparesOnlyAsciiLettersWithoutCase) {
    TDataVO vo;
    vo.setStringParameter("Ä", "1");
    EXPECT_EQ(vo.getStringParameter("ä", "none"), "none");
    vo.setStringParameter(" a", "2");
    EXPECT_EQ(vo.getStringParameter("a", "none"), "none");  // no trimming
}

}  // namespace
}  // namespace portal
