// Field hints: keys from names and captions, the pinyin table, texts from
// the follow-help dictionary, the hint box's layout and placement, its
// drawing, and the custom hints switched on and off by the managers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <fstream>

#include "platform/winsys/text.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/custom_hint.h"
#include "subapp/views/framework/field_hint.h"
#include "subapp/views/framework/its_speed_button.h"
#include "vfbase_fixture.h"

using namespace viewfw;

namespace {

class FieldHintTest : public vfbasetest::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        const std::string file = scratch_->write("FollowHelp.dat", R"(<?xml version="1.0" encoding="UTF-8"?>
<FollowHelp>
  <Row Caption="收入额" PropName="SRE" Hint="本月实际支付的税前收入额。"/>
  <Row Caption="起始日期" PropName="QSRQ" Hint="所属期的第一天。"/>
  <Row Caption="证照号码" PropName="ZZHM" Hint="居民身份证号码为18位。"/>
  <Row Caption="姓名" PropName="NSGLRY_XM" Hint="税务管理人员的姓名。"/>
</FollowHelp>
)");
        auto dict = svcbase::GetFollowHelpCodeDict();
        ASSERT_TRUE(dict);
        ASSERT_EQ(dict->ReLoadDict(file), 0);
    }
};

}  // namespace

TEST(FieldHintKeys, NamesWithTheKindsPrefixAndCaptionsWithKnownWords) {
    struct Case {
        const char* name;
        const char* caption;
        const char* prefix;
        const char* key;
    } cases[] = {
        {"lbl_SRE", "收入额", "lbl_", "SRE"},
        {"LBL_sre", "", "lbl_", "SRE"},
        {"Label3", "起始日期：", "lbl_", "QSRQ"},
        {"Label4", "本期基本养老保险费合计", "lbl_", "YLBX"},
        {"Label5", "证照号码", "lbl_", "ZZHM"},
        {"btn_Help", "帮助", "btn_", "HELP"},
        {"img_A1|B", "", "img_", "A1|B"},
        {"Label6", "备注（Remark）1", "lbl_", "BZRemark1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NormaliseHintKey(HintKeyOf(c.name, QString::fromUtf8(c.caption), c.prefix)), c.key);
    }
}

TEST(FieldHintKeys, PinyinTableCoversTheFirstLevelOnly) {
    EXPECT_EQ(PinyinInitialOfAreaCode(1601), 'A');   // 啊
    EXPECT_EQ(PinyinInitialOfAreaCode(1637), 'B');
    EXPECT_EQ(PinyinInitialOfAreaCode(5589), 'Z');
    EXPECT_EQ(PinyinInitialOfAreaCode(5601), 0) << "second-level characters have none";
    EXPECT_EQ(NormaliseHintKey("中国银行"), "ZGYX") << "one initial per character, 行 as xing";
    EXPECT_EQ(NormaliseHintKey("亍x"), "x") << "a character outside the table is dropped";
}

TEST_F(FieldHintTest, LabelsTakeTheHintsOfTheirGroupUnlessTaggedOne) {
    QWidget form;
    auto* byName = new QLabel("收入额", &form);
    byName->setObjectName("lbl_SRE");
    auto* byCaption = new QLabel("起始日期：", &form);
    byCaption->setObjectName("Label3");
    auto* byInitials = new QLabel("证照号码", &form);
    byInitials->setObjectName("Label5");
    auto* tagged = new QLabel("收入额", &form);
    tagged->setObjectName("lbl_SRE2");
    tagged->setProperty("Tag", 1);
    auto* button = new TITSSpeedButton(&form);
    button->setObjectName("btn_SRE");
    TGSDKDJHintMgr mgr;
    mgr.ExchangeControls("0101", &form, false);
    EXPECT_EQ(byName->toolTip(), "本月实际支付的税前收入额。");
    EXPECT_EQ(byCaption->toolTip(), "所属期的第一天。");
    EXPECT_EQ(byInitials->toolTip(), "居民身份证号码为18位。");
    EXPECT_EQ(byName->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(tagged->toolTip().isEmpty()) << "tag 1 is skipped";
    EXPECT_TRUE(button->toolTip().isEmpty()) << "only labels are exchanged";
    mgr.ExchangeControl(button);
    EXPECT_EQ(button->toolTip(), "本月实际支付的税前收入额。");
    mgr.ExchangeControls("0101", &form, true);
    EXPECT_EQ(tagged->toolTip(), "") << "SRE2 has no hint";
}

TEST_F(FieldHintTest, TaxManagementGroupFindsItsOwnKeys) {
    QWidget form;
    auto* name = new QLabel("姓名", &form);
    name->setObjectName("lbl_XM");
    TGSDKDJHintMgr mgr;
    mgr.ExchangeDlgControls("NSGLRY", &form);
    EXPECT_EQ(name->toolTip(), "税务管理人员的姓名。");
    mgr.ExchangeDlgControls("0101", &form);
    EXPECT_EQ(name->toolTip(), "税务管理人员的姓名。") << "no hint of its own elsewhere: left as it was";
}

TEST(CustomHint, ManagersSwitchTheCustomHintsOnAndOff) {
    EXPECT_FALSE(TCustomHint::CustomHintsOn());
    {
        TGSDKDJHintMgr mgr;
        EXPECT_TRUE(TCustomHint::CustomHintsOn());
        { TGSDKDJHintMgr leaving(true); }
        EXPECT_TRUE(TCustomHint::CustomHintsOn()) << "a manager that leaves the class alone";
    }
    EXPECT_FALSE(TCustomHint::CustomHintsOn());
}

TEST(CustomHint, LongHintsBreakAt54BytesWithoutCuttingACharacter) {
    auto width = [](const std::string& s) { return int(winsys::GbkLength(s)) * 6; };
    // 60 single bytes: two lines, the second of 6.
    const THintLayout plain = LayoutHintText(std::string(60, 'x'), 12, 20, width);
    ASSERT_EQ(plain.lines.size(), 2u);
    EXPECT_EQ(plain.lines[0].size(), 54u);
    EXPECT_EQ(plain.lines[1].size(), 6u);
    EXPECT_EQ(plain.width, 27 * 12 + 6);
    EXPECT_EQ(plain.height, (20 + 2) * 2);
    // One byte and then Chinese: the 54th byte starts a character, so the
    // line ends after 53 and the second holds 7 bytes.
    std::string text = "x";
    for (int i = 0; i < 30; ++i) text += "税";   // 1 + 60 bytes
    const THintLayout cut = LayoutHintText(text, 12, 20, width);
    ASSERT_EQ(cut.lines.size(), 2u);
    EXPECT_EQ(winsys::GbkLength(cut.lines[0]), 53u);
    EXPECT_EQ(winsys::GbkLength(cut.lines[1]), 8u);
    // Short texts keep their own width and one line; a line break gives the
    // full width and one pitch per line.
    const THintLayout shortText = LayoutHintText("收入额", 12, 20, width);
    EXPECT_EQ(shortText.width, 36);
    EXPECT_EQ(shortText.height, 20);
    const THintLayout broken = LayoutHintText("第一行\n第二行", 12, 20, width);
    EXPECT_EQ(broken.lines, (std::vector<std::string>{"第一行", "第二行"}));
    EXPECT_EQ(broken.width, 27 * 12);
    EXPECT_EQ(broken.height, 44);
}

TEST(CustomHint, HintNearTheBottomOpensAboveWithThePointerDown) {
    const QRect desktop(0, 0, 1024, 768);
    const THintPlacement below = PlaceHint(QPoint(500, 300), QSize(200, 60), desktop);
    EXPECT_TRUE(below.pointerOnTop);
    EXPECT_EQ(below.box, QRect(400, 300, 200, 60));
    EXPECT_EQ(below.textTop, 24);
    const THintPlacement above = PlaceHint(QPoint(500, 740), QSize(200, 60), desktop);
    EXPECT_FALSE(above.pointerOnTop);
    EXPECT_EQ(above.box, QRect(400, 740 - 75, 200, 60));
    EXPECT_EQ(above.textTop, 15);
}

TEST(CustomHint, BubbleIsARoundedBoxWithItsPointerWhereAsked) {
    THintLayout layout;
    layout.lines = {"本月实际支付的税前收入额。"};
    layout.width = 160;
    layout.height = 20;
    const QFont font = kit::MakeFont("微软雅黑", 13, true);
    const QImage up = DrawHintBubble(layout, true, false, font, 15262947, vcl::clWhite);
    ASSERT_EQ(up.size(), QSize(190, 59));
    const int cx = up.width() / 2;
    EXPECT_GT(qAlpha(up.pixel(cx, 6)), 0) << "the pointer on top";
    EXPECT_EQ(qAlpha(up.pixel(20, 6)), 0) << "beside the pointer nothing";
    EXPECT_EQ(up.pixel(175, 52) & 0xFFFFFF, 0xFFFFFFu) << "the white fill";
    const QImage down = DrawHintBubble(layout, false, false, font, 15262947, vcl::clWhite);
    EXPECT_EQ(qAlpha(down.pixel(cx, 6)), 255) << "inside the body now";
    EXPECT_GT(qAlpha(down.pixel(cx, down.height() - 8)), 0) << "the pointer at the bottom";
    // Some text pixels are drawn in the text colour's darkness.
    int dark = 0;
    for (int x = 15; x < 170; ++x)
        for (int y = 24; y < 44; ++y)
            if (qGray(up.pixel(x, y)) < 128) ++dark;
    EXPECT_GT(dark, 20);
}

// The hint window is opaque (a display without compositing would show a
// translucent window's clear pixels black): beside its pointer it shows the
// window under it.
TEST(CustomHint, TheWindowIsOpaqueAndBesideItsPointerShowsTheWindowBehind) {
    QWidget form;
    form.setGeometry(60, 60, 400, 300);
    QPalette green = form.palette();
    green.setColor(QPalette::Window, QColor(0x20, 0xA0, 0x40));
    form.setPalette(green);
    form.setAutoFillBackground(true);
    form.show();
    TCustomHint hint;
    hint.ActivateHint(form.mapToGlobal(QPoint(200, 100)), QStringLiteral("本月实际支付的税前收入额。"), &form);
    EXPECT_FALSE(hint.testAttribute(Qt::WA_TranslucentBackground));
    const QImage shown = hint.Shown();
    ASSERT_EQ(shown.size(), hint.Bitmap().size());
    EXPECT_EQ(shown.pixel(20, 6) & 0xFFFFFF, 0x20A040u) << "beside the pointer: the form";
    EXPECT_EQ(qAlpha(shown.pixel(0, shown.height() - 1)), 255) << "a corner: opaque";
    EXPECT_EQ(shown.pixel(shown.width() - 15, shown.height() - 8) & 0xFFFFFF, 0xFFFFFFu) << "the white fill";
}

// The pointer resting on a label with a hint: the custom hint shows after
// the settings' pause (100 ms) by itself, not only once the style's tool tip
// comes (0.7 s, and never for an entry without a mouse move, as here);
// leaving the label before the pause is over shows nothing.
TEST(CustomHint, APointerRestingOnALabelShowsItsHintAfterTheSettingsPause) {
    TGSDKDJHintMgr manager;
    QWidget form;
    form.setGeometry(60, 60, 400, 300);
    auto* label = new QLabel(QStringLiteral("收入额："), &form);
    label->setGeometry(20, 20, 100, 24);
    label->setToolTip(QStringLiteral("本月实际支付的税前收入额。"));
    auto* other = new QLabel(QStringLiteral("姓名："), &form);
    other->setGeometry(20, 60, 100, 24);
    other->setToolTip(QStringLiteral("填写与身份证件一致的姓名。"));
    form.show();
    auto hintShown = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("CustomHint") && w->isVisible()) return w;
        return static_cast<QWidget*>(nullptr);
    };
    auto enter = [](QWidget* w) {
        const QPointF local(10, 10);
        QEnterEvent e(local, local, w->mapToGlobal(local));
        QApplication::sendEvent(w, &e);
    };
    EXPECT_EQ(TCustomHint::HintPause(), 100) << "the settings' pause holds once the hints are on";
    // Entered and left at once: no hint comes.
    enter(other);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(other, &leave);
    vfbasetest::Pump(3 * TCustomHint::HintPause());
    EXPECT_EQ(hintShown(), nullptr) << "a label left before the pause shows no hint";
    enter(label);
    ASSERT_TRUE(vfbasetest::PumpUntil([&] { return hintShown() != nullptr; }, 3000)) << "no hint after the pause";
    const QRect box = hintShown()->geometry();
    EXPECT_GE(box.top(), label->mapToGlobal(QPoint(10, 10)).y()) << "the hint opens under the pointer";
    EXPECT_TRUE(box.contains(QPoint(label->mapToGlobal(QPoint(10, 10)).x(), box.center().y())))
        << "centred on the pointer";
}

// Each view module carries its own hint router: while another module's
// hint shows, resting on a label does not open a second one over it.
TEST(CustomHint, ASecondRouterLeavesTheTipAnotherModuleShows) {
    TGSDKDJHintMgr manager;
    QWidget form;
    form.setGeometry(60, 60, 400, 300);
    auto* label = new QLabel(QStringLiteral("收入额："), &form);
    label->setGeometry(20, 20, 100, 24);
    label->setToolTip(QStringLiteral("本月实际支付的税前收入额。"));
    form.show();
    TCustomHint others;   // the hint window of another module's router, showing
    others.ActivateHint(label->mapToGlobal(QPoint(10, 26)), label->toolTip(), &form);
    ASSERT_TRUE(others.isVisible());
    const QPointF local(10, 10);
    QEnterEvent e(local, local, label->mapToGlobal(local));
    QApplication::sendEvent(label, &e);
    vfbasetest::Pump(3 * TCustomHint::HintPause());
    auto shownHints = [] {
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("CustomHint") && w->isVisible()) ++shown;
        return shown;
    };
    EXPECT_EQ(shownHints(), 1) << "one hint on the screen";
    // The style's tool tip event for the label comes later, to this router.
    QHelpEvent tip(QEvent::ToolTip, QPoint(10, 10), label->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(label, &tip);
    vfbasetest::Pump(50);
    EXPECT_EQ(shownHints(), 1) << "the later tool tip opens no second hint";
}

// A hint near the left edge of a dialog reaches over the main window beside
// it: beside its pointer, where the dialog ends, the main window shows, not
// the dialog's colour.
TEST(CustomHint, BeyondTheDialogsEdgeTheHintShowsTheWindowBehindTheDialog) {
    QWidget main;
    main.setGeometry(0, 0, 800, 600);
    QPalette green = main.palette();
    green.setColor(QPalette::Window, QColor(0x20, 0xA0, 0x40));
    main.setPalette(green);
    main.setAutoFillBackground(true);
    main.show();
    QWidget dialog;
    dialog.setGeometry(300, 100, 300, 200);
    QPalette red = dialog.palette();
    red.setColor(QPalette::Window, QColor(0xC0, 0x30, 0x30));
    dialog.setPalette(red);
    dialog.setAutoFillBackground(true);
    dialog.show();
    TCustomHint hint;
    hint.ActivateHint(QPoint(310, 150), QStringLiteral("填写与身份证件一致的姓名，境外人员填写护照上的英文姓名。"), &dialog);
    ASSERT_LT(hint.geometry().left(), 300 - 10) << "the box reaches left of the dialog";
    const QImage shown = hint.Shown();
    EXPECT_EQ(shown.pixel(4, 4) & 0xFFFFFF, 0x20A040u) << "left of the dialog: the main window";
    EXPECT_EQ(shown.pixel(shown.width() - 3, 4) & 0xFFFFFF, 0xC03030u) << "over the dialog: the dialog";
}
