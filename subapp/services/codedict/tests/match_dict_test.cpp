// The intelligent match dictionary: the four passes, teaching and saving
// learned captions, and writing field names back into the match file.
#include <gtest/gtest.h>

#include "subapp/services/codedict/match_dict.h"
#include "subapp/services/codedict/tests/dict_fixture.h"

namespace codedict {
namespace {

// gtest builds a new fixture object for every test, so dict starts fresh and SetUp loads the same
// four items into it. Tests may change the dictionary and rewrite the file.
class MatchTest : public test::DictTest {
protected:
    void SetUp() override {
        test::DictTest::SetUp();
        file = dir.write("match.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<Items>
  <Item FieldName="A" BaseCaption="姓名"><X ExCaption="名字"/></Item>
  <Item FieldName="GH" BaseCaption="工号"><X ExCaption="Emp No"/></Item>
  <Item FieldName="ZZHM" BaseCaption="证照号码"/>
  <Item FieldName="B" BaseCaption="备注"/>
</Items>)");
        ASSERT_TRUE(dict->LoadFromFile(file));
    }
    // Drops FindItem's own result and relies on the reference: it stays empty when no pass
    // matches.
    svc::Ref<svc::IMatchDictItem> Find(const std::string& text) {
        svc::Ref<svc::IMatchDictItem> it;
        dict->FindItem(text, it);
        return it;
    }
    svc::Ref<TInterLigentMatchDict> dict{new TInterLigentMatchDict()};
    std::string file;
};

TEST_F(MatchTest, PassesFromExactToContained) {
    ASSERT_EQ(dict->GetCount(), 4);
    auto it = Find("工号");
    ASSERT_TRUE(it);
    EXPECT_EQ(it->GetFieldName(), "GH");
    EXPECT_EQ(it->GetMatchLevel(), 2);
    // No caption equals 员工工号, but it contains the base caption 工号, so only the last pass, level 4,
    // finds it.
    it = Find("员工工号");
    EXPECT_EQ(it->GetFieldName(), "GH");
    EXPECT_EQ(it->GetMatchLevel(), 4);
    it = Find("emp no");
    EXPECT_EQ(it->GetMatchLevel(), 3);
    EXPECT_FALSE(Find("My EMP NO"));  // containment keeps letter case
    EXPECT_FALSE(Find("无关"));
}

TEST_F(MatchTest, LearnedCaptionWinsOverABaseCaptionEarlierInTheList) {
    // 姓名 is also the base caption of A, which comes first in the list. B wins with level 1 because
    // each pass covers the whole list before the next one starts.
    env->user["CO1"]["B"] = "姓名";
    dict->SetUserSection("CO1");
    auto it = Find("姓名");
    EXPECT_EQ(it->GetFieldName(), "B");
    EXPECT_EQ(it->GetMatchLevel(), 1);
}

TEST_F(MatchTest, TeachSaveAndReload) {
    env->user["CO1"]["A"] = "名称";
    dict->SetUserSection("CO1");
    dict->SetMatch("名称", "", "B", "说明");
    dict->Save();
    // A loses its learned caption. The store gets the word Empty rather than an empty string, and
    // the reload turns it back into "".
    EXPECT_EQ(env->user["CO1"]["A"], "Empty");
    EXPECT_EQ(env->user["CO1"]["B"], "说明");
    ASSERT_TRUE(dict->LoadFromFile(file));
    svc::Ref<svc::IMatchDictItem> a;
    dict->FindByFieldName("A", a);
    EXPECT_EQ(a->GetUserCaption(), "");
    std::string all;
    dict->GetAllCaptions(all);
    // Items keep file order. Within an item the learned caption comes first, then the base
    // caption, then the extra ones, each ended by a line break.
    EXPECT_EQ(all, "姓名\r\n名字\r\n工号\r\nEmp No\r\n证照号码\r\n说明\r\n备注\r\n");
}

TEST_F(MatchTest, MissingFileKeepsTheItemsAndIndexesOutOfRange) {
    EXPECT_FALSE(dict->LoadFromFile(dir.file("none.xml")));
    EXPECT_EQ(dict->GetCount(), 4);
    svc::Ref<svc::IMatchDictItem> it;
    // With four items the valid indexes are 0 to 3; outside them the reference stays empty.
    dict->GetItem(4, it);
    EXPECT_FALSE(it);
    dict->GetItem(-1, it);
    EXPECT_FALSE(it);
    dict->GetItem(0, it);
    EXPECT_EQ(it->GetExCaptions(), "名字\r\n");
    // A missing file returns false, but one cut off inside a tag throws, so callers have to expect
    // both outcomes.
    dir.write("bad.xml", "<Items><Item");
    EXPECT_THROW(dict->LoadFromFile(dir.file("bad.xml")), std::runtime_error);
}

TEST_F(MatchTest, UpdateDictWritesNamesBackOnlyWhenCountsAgree) {
    svc::Ref<svc::IMatchDictItem> gh;
    dict->FindByFieldName("GH", gh);
    gh->SetBaseCaption("员工编号");
    dict->UpdateDict();
    // A second dictionary reads the file from disk, which proves the new caption was written and
    // not just held in memory.
    svc::Ref<TInterLigentMatchDict> again(new TInterLigentMatchDict());
    ASSERT_TRUE(again->LoadFromFile(file));
    svc::Ref<svc::IMatchDictItem> it;
    again->FindItem("员工编号", it);
    ASSERT_TRUE(it);
    EXPECT_EQ(it->GetFieldName(), "GH");
    std::string before = testkit::ScratchDir::read(file);
    // Zero items against four in the file: the counts differ, so the file must stay unchanged.
    dict->ClearItems();
    dict->UpdateDict();
    EXPECT_EQ(testkit::ScratchDir::read(file), before);
}

}  // namespace
}  // namespace codedict
