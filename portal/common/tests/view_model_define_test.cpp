// The shared view-model value classes: what their copies take and leave,
// their start values, and that a caller's last release never frees them.
#include <gtest/gtest.h>

#include <memory>

#include "portal/common/view_model_define.h"

using namespace portal;

// Checks the value classes by filling a source, copying it and reading the copy back. The targets
// hold values of their own or their start values beforehand, so a field that a copy must leave
// alone shows up as clearly as one it must take. One test instead counts references, to prove that
// the object outlives its callers' last release.
TEST(ViewModelDefineTest, PictureCopyLeavesColoursAndAlignmentsAsTheyWere) {
    TBaseImageModel source, copy;
    source.SetHAlign(2);
    source.SetVAlign(1);
    auto s = source.GetNormal();
    s->SetImageFile("a.png");
    s->SetWidth(16);
    s->SetStateColor(255);
    s->SetTile(true);
    s->SetLeftMargin(3);
    source.GetFocus()->SetImageFile("f.png");
    // Set before the copy: had Assign taken the state colour, the 7 would turn into the source's
    // 255.
    copy.GetNormal()->SetStateColor(7);
    copy.SetHAlign(1);

    copy.Assign(&source);
    EXPECT_EQ(copy.GetNormal()->GetImageFile(), "a.png");
    EXPECT_EQ(copy.GetNormal()->GetWidth(), 16);
    EXPECT_TRUE(copy.GetNormal()->GetTile());
    EXPECT_EQ(copy.GetNormal()->GetLeftMargin(), 3);
    EXPECT_EQ(copy.GetFocus()->GetImageFile(), "f.png");
    EXPECT_EQ(copy.GetNormal()->GetStateColor(), 7);
    EXPECT_EQ(copy.GetHAlign(), 1);
    // The source holds 1 here, so the start value 0 proves that the vertical alignment was not
    // taken.
    EXPECT_EQ(copy.GetVAlign(), 0);

    // CopyNormal takes no margins; a null source changes nothing.
    TBaseImageModel other;
    other.CopyNormal(s.get());
    EXPECT_EQ(other.GetNormal()->GetImageFile(), "a.png");
    // The source state has a left margin of 3, which Assign copied above and CopyNormal leaves
    // out.
    EXPECT_EQ(other.GetNormal()->GetLeftMargin(), 0);
    other.CopyNormal(nullptr);
    other.Assign(nullptr);
    EXPECT_EQ(other.GetNormal()->GetImageFile(), "a.png");
}

TEST(ViewModelDefineTest, NewExecutionPropertiesAreEmptyAndCopiesLeaveTheOwner) {
    TExecPropModel x;
    EXPECT_EQ(x.GetEventType(), 0);
    EXPECT_EQ(x.GetAppType(), 0);
    EXPECT_EQ(x.GetExecMode(), 0);
    EXPECT_EQ(x.GetAppCode(), "");
    EXPECT_EQ(x.GetExecCode(), "");
    EXPECT_EQ(x.GetParams(), "");
    EXPECT_EQ(x.Owner(), nullptr);

    int node = 0;
    TExecPropModel source;
    source.SetOwner(&node);
    source.SetEventType(1);
    source.SetAppType(2);
    source.SetExecMode(1);
    source.SetAppCode("57");
    source.SetExecCode("M01");
    source.SetParams("funccode=57|1;");
    x.Assign(&source);
    EXPECT_EQ(x.GetEventType(), 1);
    EXPECT_EQ(x.GetAppType(), 2);
    EXPECT_EQ(x.GetExecMode(), 1);
    EXPECT_EQ(x.GetAppCode(), "57");
    EXPECT_EQ(x.GetExecCode(), "M01");
    EXPECT_EQ(x.GetParams(), "funccode=57|1;");
    EXPECT_EQ(x.Owner(), nullptr);
}

TEST(ViewModelDefineTest, ReleasingEveryReferenceLeavesTheObjectToItsOwner) {
    auto owner = std::make_unique<TBaseImageModel>();
    {
        // The references live in this inner block, so all of them are released before the count is
        // read below.
        svc::Ref<IImageModel> r(owner.get());
        svc::Ref<IImageProperty> state = r->GetSelected();
        auto asInterface = svc::QueryIntf<svc::IInterface>(r);
        ASSERT_TRUE(asInterface);
        // Asking for an interface the picture does not implement gives an empty reference and
        // leaves the count as it was.
        EXPECT_FALSE(svc::QueryIntf<IFont>(r));
    }
    EXPECT_EQ(owner->RefCount(), 0);
    owner->GetSelected()->SetImageFile("still.png");
    EXPECT_EQ(owner->GetSelected()->GetImageFile(), "still.png");
    owner.reset();  // the owner frees it, with its four states
}

TEST(ViewModelDefineTest, FontAndColourCopiesTakeEveryValue) {
    TBaseFontModel f, g;
    f.SetName("宋体");
    f.SetSize(9);
    f.SetColor(0xFF);
    f.SetBold(true);
    f.SetUnderline(true);
    g.Assign(&f);
    EXPECT_EQ(g.GetName(), "宋体");
    EXPECT_EQ(g.GetSize(), 9);
    EXPECT_EQ(g.GetColor(), 0xFF);
    EXPECT_TRUE(g.GetBold());
    // Italic is left unset between two flags that are set, so a copy that mixed up the flags would
    // be noticed.
    EXPECT_FALSE(g.GetItalic());
    EXPECT_TRUE(g.GetUnderline());
    TBaseColorModel c, d;
    c.SetColor(1);
    c.SetGradientColorStart(2);
    c.SetGradientColorEnd(3);
    d.Assign(&c);
    // Packs the three colours into one number, 1 * 100 + 2 * 10 + 3 = 123, so a swapped pair fails
    // as surely as a missing value.
    EXPECT_EQ(d.GetColor() * 100 + d.GetGradientColorStart() * 10 + d.GetGradientColorEnd(), 123);
}
