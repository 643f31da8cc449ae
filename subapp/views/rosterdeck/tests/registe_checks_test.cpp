// The registration's input checks (wizard steps and add-company dialogs),
// the department checks, the step band's geometry and the version order of
// the backup step: plain tables, no services.
#include <gtest/gtest.h>

#include <string>

#include "subapp/views/rosterdeck/department_setting.h"
#include "subapp/views/rosterdeck/procedure_flow.h"
#include "subapp/views/rosterdeck/registe_checks.h"
#include "subapp/views/rosterdeck/registe_steps.h"

namespace rostertest {
namespace {

using rosterdeck::TInputError;

// The count n is in repeats of s, not in bytes: Repeat("中", 100) is 100 characters, 200 bytes in
// GBK and 300 in UTF-8. With n at 0 the result is empty.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// These texts are compared word for word with what the checks return, so a change of wording there
// has to be made here as well.
constexpr const char* kEmptyNumber = "请输入纳税人识别号。";
constexpr const char* kBadNumber = "您输入的纳税人识别号格式不正确，只允许输入数字或字母。";
constexpr const char* kLongNumber = "您输入的纳税人识别号长度不能大于20位。";
constexpr const char* kMismatch = "您两次输入的纳税人识别号不一致，请重新输入。";
constexpr const char* kLongName = "您输入的纳税人名称已大于200位。";
constexpr const char* kProject = "外建企业请输入14位项目编号即可，请重新输入。";

TEST(RegisteChecks, TheTaxpayerNumberIsLettersAndDigitsOfAtMostTwentyCharacters) {
    // Emptiness is judged on the trimmed text but the length on the untrimmed one: three blanks
    // are empty, while 19 letters between two blanks count 21 and are too long. Blanks at the ends
    // are not reported as bad characters, but one between digits is.
    struct Case {
        std::string number;
        const char* message;   // "" passes
    } cases[] = {
        {"", kEmptyNumber},
        {"   ", kEmptyNumber},
        {"请输入纳税人识别号", kEmptyNumber},   // the placeholder is no number
        {"9144 0300", kBadNumber},
        {"91440300-1", kBadNumber},
        {"税号1", kBadNumber},
        {Repeat("A", 20), ""},
        {" " + Repeat("A", 19) + " ", kLongNumber},   // the untrimmed length counts
        {Repeat("9", 21), kLongNumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // The second argument is the hint text of the edit. An input equal to it counts as empty,
        // which is why that row gets the message for a missing number and not the one for bad
        // characters.
        TInputError e = rosterdeck::CheckTaxpayerNumber(c.number, "请输入纳税人识别号");
        // Ok() and an empty message have to agree, since callers may look at either.
        EXPECT_EQ(e.Ok(), std::string(c.message).empty());
        EXPECT_EQ(e.message, c.message);
        // The field tells which input the message is about, so it is compared for refusals.
        if (!e.Ok()) EXPECT_EQ(e.field, rosterdeck::field::kNumber);
    }
}

TEST(RegisteChecks, TheStandardInputAsksTheNameOnlyInMediaMode) {
    const std::string number = "91825368WQ2RJSPW35";
    // The limit of 200 is in GBK bytes, where a Chinese character takes two: 100 of them are just
    // allowed, and one more letter makes 201. Counted in UTF-8 the first name would already be 300
    // bytes and be refused.
    const std::string name200 = Repeat("中", 100), name201 = Repeat("中", 100) + "A";
    struct Case {
        const char* what;
        // The members are the number, its confirmation, the name and the network flag. With the
        // flag true the name is not asked; with it false a name of blanks counts as missing.
        rosterdeck::TStdInput in;
        const char* message;
        // Names the input at fault and is empty when the check passes. A differing confirmation
        // points at the confirmation, not at the number.
        const char* field;
    } cases[] = {
        {"network, no name", {number, number, "", true}, "", ""},
        {"network, confirmation differs", {number, number + "X", "", true}, kMismatch, rosterdeck::field::kConfirm},
        {"trimmed confirmation", {" " + number, number + " ", "", true}, "", ""},
        {"media, no name", {number, number, "  ", false}, "请输入纳税人名称。", rosterdeck::field::kName},
        {"media, 200 bytes", {number, number, name200, false}, "", ""},
        {"media, 201 bytes", {number, number, name201, false}, kLongName, rosterdeck::field::kName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TInputError e = rosterdeck::CheckStdInput(c.in);
        EXPECT_EQ(e.message, c.message);
        EXPECT_EQ(e.field, c.field);
        EXPECT_EQ(e.Ok(), std::string(c.message).empty());
    }
}

TEST(RegisteChecks, TheCARegionRefusesAProjectNumberTypedWithItsTrailingW) {
    using rosterdeck::TShMode;
    // The same project number three times: 14 digits with a capital W, with a small w, and alone.
    // The first two are refused in media mode and the third passes.
    const std::string project15W = "31010100000001W", project15w = "31010100000001w", project14 = "31010100000001";
    struct Case {
        const char* what;
        rosterdeck::TShInput in;
        // The wizard step and the dialog get the same input but do not judge it alike in CA mode.
        // The step lets the trailing W pass and the dialog refuses it; the step insists on a
        // private key password and the dialog does not; and for a missing or too long account the
        // step speaks of the account, the dialog of the taxpayer number.
        const char* step;     // the wizard's step
        const char* dialog;   // the add-company dialog
    } cases[] = {
        {"media, W", {TShMode::Media, "", project15W, project15W, "名称", ""}, kProject, kProject},
        {"media, w", {TShMode::Media, "", project15w, project15w, "名称", ""}, kProject, kProject},
        {"media, 14", {TShMode::Media, "", project14, project14, "名称", ""}, "", ""},
        {"password, W", {TShMode::DeclarePassword, "", project15W, project15W, "", ""}, kProject, kProject},
        {"CA, W", {TShMode::CA, project15W, project15W, "", "", "pk"}, "", kProject},
        {"CA, no account", {TShMode::CA, "", "", "", "", "pk"}, "请输入网上报税账号。", kEmptyNumber},
        {"CA, no key", {TShMode::CA, "310101000000000-1", "310101000000000", "", "", " "}, "请输入私钥密码。", ""},
        {"CA, long account number", {TShMode::CA, Repeat("1", 21), Repeat("1", 21), "", "", "pk"},
         "您输入的网上报税账号长度不能大于20位。", kLongNumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both checks run on each row, so a change to a rule they share shows up in both columns.
        // The CA rows leave the confirmation empty, as it is not asked for in that mode.
        EXPECT_EQ(rosterdeck::CheckShStepInput(c.in).message, c.step);
        EXPECT_EQ(rosterdeck::CheckShDialogInput(c.in).message, c.dialog);
    }
    // The account is cut at its dash to give the number; an account without a dash is the number
    // already.
    EXPECT_EQ(rosterdeck::NumberOfAccount("310101000000000-1"), "310101000000000");
    EXPECT_EQ(rosterdeck::NumberOfAccount("310101000000000"), "310101000000000");
}

// The four members are the user or number, the password, and then the hint text of each. An input
// equal to its own hint is treated as missing. The first input is checked before the password, so
// four empty strings give the message about the number. The online-tax limits are 100 bytes and
// the declaration password's is 20: ten Chinese characters fill the 20, and one more letter is
// refused.
TEST(RegisteChecks, TheAccountAndPasswordChecksCountPlaceholdersAsEmpty) {
    struct Case {
        const char* what;
        // The check runs while the table is being built, before the loop starts. The loop merely
        // compares the finished results, so a breakpoint in it comes too late to follow a check.
        TInputError e;
        const char* message;
    } cases[] = {
        {"zj user placeholder",
         rosterdeck::CheckZjInput({"请输入浙江网税系统用户名", "pw", "请输入浙江网税系统用户名", "p"}),
         "请输入网税系统用户名。"},
        {"zj long user", rosterdeck::CheckZjInput({Repeat("u", 101), "pw", "", ""}),
         "您输入的网税系统用户名长度不能大于100位。"},
        {"zj no password", rosterdeck::CheckZjInput({"user", "  ", "", ""}), "请输入网税系统用户密码。"},
        {"zj long password", rosterdeck::CheckZjInput({"user", Repeat("p", 101), "", ""}),
         "您输入的网税系统用户密码长度不能大于100位。"},
        {"zj ok", rosterdeck::CheckZjInput({"user", Repeat("p", 100), "", ""}), ""},
        // Lengths are GBK bytes: fifty Chinese characters fill the hundred.
        {"zj chinese user at the limit", rosterdeck::CheckZjInput({Repeat("浙", 50), "pw", "", ""}), ""},
        {"zj chinese user one over", rosterdeck::CheckZjInput({Repeat("浙", 50) + "u", "pw", "", ""}),
         "您输入的网税系统用户名长度不能大于100位。"},
        {"zj chinese password one over", rosterdeck::CheckZjInput({"user", Repeat("密", 50) + "p", "", ""}),
         "您输入的网税系统用户密码长度不能大于100位。"},
        {"sbmm chinese password one over", rosterdeck::CheckSbmmInput({"91825368WQ2RJSPW35", Repeat("密", 10) + "p", "", ""}),
         "您输入的申报密码长度不能大于20位。"},
        {"sbmm no password", rosterdeck::CheckSbmmInput({"91825368WQ2RJSPW35", "请输入申报密码", "", "请输入申报密码"}),
         "请输入申报密码。"},
        {"sbmm long password", rosterdeck::CheckSbmmInput({"91825368WQ2RJSPW35", Repeat("p", 21), "", ""}),
         "您输入的申报密码长度不能大于20位。"},
        {"sbmm number first", rosterdeck::CheckSbmmInput({"", "", "", ""}), kEmptyNumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.e.message, c.message);
    }
}

// Ten bytes are five Chinese characters in GBK, so the name of five passes and the one of six, 12
// bytes, is refused. Leading zeros are allowed in the number, but a blank between digits is not.
TEST(DepartmentChecks, TheNumberHasOneToThreeDigitsAndTheNameTenBytes) {
    // The hint has two parts to play. It is the message for a badly formed number, and when it
    // stands in the number edit itself it means that nothing was typed, which gives the message
    // for a missing number. The name's hint works the same way.
    const char* kThreeDigits = rosterdeck::kBMBHHint;
    struct Case {
        const char* number;
        const char* name;
        const char* message;
    } cases[] = {
        {"1", "销售部", ""},
        {"01", "销售部", ""},
        {"101", "销售部", ""},
        {"1001", "销售部", kThreeDigits},
        {"1a", "销售部", kThreeDigits},
        {"1 1", "销售部", kThreeDigits},
        {"   ", "销售部", "请输入部门编号。"},
        {rosterdeck::kBMBHHint, "销售部", "请输入部门编号。"},
        {"1", "五个汉字部", ""},
        {"1", "六个汉字部门", rosterdeck::kBMMCHint},
        {"1", rosterdeck::kBMMCHint, "请输入部门名称。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.number) + "/" + c.name);
        // The first member says whether departments are in use. With false the check passes even
        // with both texts empty.
        EXPECT_EQ(rosterdeck::CheckDepartmentInput({true, c.number, c.name}).message, c.message);
    }
    // Switched off, nothing is asked.
    EXPECT_TRUE(rosterdeck::CheckDepartmentInput({false, "", ""}).Ok());
}

TEST(BackupStep, VersionsCompareAsNumbersNotAsText) {
    struct Case {
        const char* version;
        int order;   // against V3.0.181
    } cases[] = {
        {"V3.0.99", -1},    // "V3.0.99" sorts after "V3.0.181" as text
        {"V3.0.180", -1},
        {"V3.0.181", 0},
        {"V3.0.1000", 1},   // sorts before it as text
        {"V3.1.0", 1},
        {"3.1.0.5", 1},
        {"V2.9.999", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // 99 is none of the expected results, so a call that reports success without setting the
        // order fails.
        int order = 99;
        ASSERT_TRUE(rosterdeck::CompareVersions(c.version, rosterdeck::kBackupSettingsVersion, order));
        EXPECT_EQ(order, c.order);
    }
    int order = 0;
    // False means that a version could not be read, which is not the same as an order of 0. A
    // caller has to look at the return value before using the order.
    EXPECT_FALSE(rosterdeck::CompareVersions("", rosterdeck::kBackupSettingsVersion, order));
    EXPECT_FALSE(rosterdeck::CompareVersions("V3.x", rosterdeck::kBackupSettingsVersion, order));
}

TEST(BackupStep, TheParameterStringKeepsItsOrderAndAPathWithSeparators) {
    rosterdeck::TBackupSettings s;
    s.enable = true;
    s.hintWhenBak = false;
    s.autoDelete = true;
    s.path = "/data/备份/";
    s.saveLastCnt = "10";
    // Switches are written as 1 and 0, while the path and the count go in as text. The order of
    // the keys is part of the expected string, so moving one breaks this check.
    EXPECT_EQ(rosterdeck::BackupParams(s), "Enable=1;HintWhenBak=0;BackupPath=/data/备份/;AutoDelete=1;SaveLastCnt=10");
    // The string uses = between key and value and ; between pairs. Both are therefore replaced
    // inside a path, as &eq% and &lim%, or a reader would split the path at them.
    s.path = "/a=b;c/";
    EXPECT_EQ(rosterdeck::BackupParams(s),
              "Enable=1;HintWhenBak=0;BackupPath=/a&eq%b&lim%c/;AutoDelete=1;SaveLastCnt=10");
    // The two-digit code 33 is treated like the region 3301, and 3302 is the exception within the
    // same province. An empty code gives no reminder.
    struct Case {
        const char* region;
        bool remind;
    } cases[] = {{"3301", true}, {"33", true}, {"3302", false}, {"3100", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(rosterdeck::BackupReminderByRegion(c.region), c.remind) << c.region;
}

// The region decides the first step alone; the four after it are the same in the first five rows.
// The declaration-password flag replaces the region's own first step, so 31 with the flag gets
// TframeBaseInfo_SBMM and not the _SH frame. The ledgerdock flag goes before both and leaves the
// tax information as the single step. The code 3101 is not taken for 3100 and gets the standard
// step.
TEST(StepChoice, TheFlagForTheDeclarationPasswordWinsOverTheRegion) {
    struct Case {
        const char* region;
        bool ledgerdock, sbmm;
        std::vector<std::string> frames;
    } cases[] = {
        {"4400", false, false,
         {"TFrameBaseInfo_STD", "TframeTaxInfo", "TframeTaxorCollect", "TframePWDSet", "TframeDBBackup"}},
        {"3100", false, false,
         {"TframeBaseInfo_SH", "TframeTaxInfo", "TframeTaxorCollect", "TframePWDSet", "TframeDBBackup"}},
        {"31", false, true,
         {"TframeBaseInfo_SBMM", "TframeTaxInfo", "TframeTaxorCollect", "TframePWDSet", "TframeDBBackup"}},
        {"3300", false, false,
         {"TframeBaseInfo_ZJ", "TframeTaxInfo", "TframeTaxorCollect", "TframePWDSet", "TframeDBBackup"}},
        {"3101", false, false,
         {"TFrameBaseInfo_STD", "TframeTaxInfo", "TframeTaxorCollect", "TframePWDSet", "TframeDBBackup"}},
        {"3100", true, true, {"TframeTaxInfo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        std::vector<std::string> frames;
        // Collects the frame names in order, so a step that is missing, added or moved fails the
        // comparison.
        for (auto& s : rosterdeck::WizardSteps(c.region, c.ledgerdock, c.sbmm, true)) frames.push_back(s.frame);
        EXPECT_EQ(frames, c.frames);
    }
    auto steps = rosterdeck::WizardSteps("4400", false, false, true);
    EXPECT_EQ(steps[0].caption, "录入单位信息");
    EXPECT_EQ(steps[4].caption, "设置数据自动备份");
    EXPECT_EQ(rosterdeck::AddCompanyDialogName("3300", false), "Tfrm_NewCompany_ZJ");
    // The flag wins over the region for the add-company dialog just as it does for the wizard's
    // first step.
    EXPECT_EQ(rosterdeck::AddCompanyDialogName("3300", true), "Tfrm_NewCompany_SBMM");
    // Two digits are filled with 00 to four. An empty code stays empty and does not become 00, and
    // a code of four digits is left alone.
    EXPECT_EQ(rosterdeck::PadAreaCode("31"), "3100");
    EXPECT_EQ(rosterdeck::PadAreaCode(""), "");
    EXPECT_EQ(rosterdeck::PadAreaCode("4403"), "4403");
}

// Steps count from 1. Five rings have six bars: one leading, four links and one trailing. For step
// k the bars with index k - 1 and k take the near colour, so step 2 marks bars 1 and 2.
TEST(ProcedureFlow, TheCurrentRingAndTheBarsBesideItStandOut) {
    rosterdeck::TProcedureFlow flow(5, {});
    const rosterdeck::TFlowColor near = flow.GetNearBarColor(), far = flow.GetFarBarColor();
    const rosterdeck::TFlowColor active = flow.GetActiveColor(), idle = flow.GetIdleColor();
    struct Case {
        unsigned current;
        // The step really drawn: the given one kept within 1 and 5, so 0 is drawn as 1 and 9 as 5.
        int drawn;
        std::vector<bool> nearBars;   // leading, four links, trailing
    } cases[] = {
        {0, 1, {true, true, false, false, false, false}},
        {1, 1, {true, true, false, false, false, false}},
        {2, 2, {false, true, true, false, false, false}},
        {5, 5, {false, false, false, false, true, true}},
        {9, 5, {false, false, false, false, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        auto s = flow.Shapes(c.current, 855);
        EXPECT_EQ(s.current, c.drawn);
        // Fatal, because the loops below index the bars without a check of their own; the rings
        // are guarded the same way.
        ASSERT_EQ(s.bars.size(), 6u);
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(s.bars[i].color == near, c.nearBars[i]) << "bar " << i;
        // Together with the line above, a bar that is not near must have the far colour and no
        // third one.
        for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(s.bars[i].color == near || s.bars[i].color == far);
        ASSERT_EQ(s.rings.size(), 5u);
        // The rings are indexed from 0 and the step counts from 1, hence drawn - 1. Exactly one
        // ring may be active.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(s.rings[static_cast<size_t>(i)].color == active, i == c.drawn - 1);
        for (int i = 0; i < 5; ++i)
            if (i != c.drawn - 1) EXPECT_TRUE(s.rings[static_cast<size_t>(i)].color == idle);
    }
    // Five steps make a band of 800 pixels, centred; a narrow area cuts it.
    auto s = flow.Shapes(1, 855);
    // (855 - 800) / 2 = 27.5.
    EXPECT_DOUBLE_EQ(s.originX, 27.5);
    EXPECT_DOUBLE_EQ(s.bars.back().rect.right() - s.bars.front().rect.left(), 800.0);
    // The band keeps its width in a narrow area: (600 - 800) / 2 is below zero, so it begins left
    // of the visible part instead of shrinking.
    EXPECT_LT(flow.Shapes(1, 600).originX, 0.0);
    // Missing captions are not drawn.
    rosterdeck::TProcedureFlow two(3, {QStringLiteral("一"), QStringLiteral("二")});
    auto t = two.Shapes(1, 600);
    EXPECT_EQ(t.rings[1].caption, QStringLiteral("二"));
    // A flow with fewer captions than steps still has a ring for the third step, with an empty
    // caption.
    EXPECT_TRUE(t.rings[2].caption.isEmpty());
}

}  // namespace
}  // namespace rostertest
