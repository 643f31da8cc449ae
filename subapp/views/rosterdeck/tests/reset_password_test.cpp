// The password reset on the offscreen platform against a seeded database:
// the identity rows the recorded taxpayers ask for, each record proving one
// row, exact names, a database without a valid company, the new-password
// page, and its picture.
#include <gtest/gtest.h>

#include <QApplication>

#include "portal/kit/kit_skin.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/rosterdeck/frm_reset_password.h"
#include "subapp/views/rosterdeck/roster_services.h"
#include "subapp/views/rosterdeck/tests/roster_fixture.h"

namespace rostertest {
namespace {

struct Person {
    const char* xm;
    const char* zzlx;
    const char* zzhm;
};
constexpr Person kZhang{"张三", "10", "110101199003070011"};
constexpr Person kLi{"李四", "10", "110101198805120022"};
constexpr Person kSmith{"John Smith", "208", "E12345678"};

class ResetPassword : public RosterFixture {
protected:
    // The taxpayers, and the company with the ID-type rule file the
    // installation ships.
    void Seed(std::initializer_list<Person> people, bool company = true) {
        if (company) {
            ASSERT_TRUE(RegisterByCode("91440300RSET0071", "重置公司", "10114403000071"));
            ASSERT_TRUE(Exec("INSERT INTO PZB_NEW(KJYWRID, LXID, GZXX, GXSJ) VALUES(0, 'zzlxGz', ?, '2023-05-01 00:00:00')",
                             {testkit::ScratchDir::read(root_ + "DKDJ/Configs/Dicts/zzlxGz.json")}));
        }
        int id = 1;
        for (const Person& p : people)
            ASSERT_TRUE(Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, XM, ZZLX, ZZHM) VALUES(0, ?, ?, ?, ?)",
                             {std::to_string(id++), p.xm, p.zzlx, p.zzhm}));
    }
    std::unique_ptr<rosterdeck::TfrmResetPassword> Open() {
        auto dlg = std::make_unique<rosterdeck::TfrmResetPassword>();
        dlg->show();
        dlg->tmrLoadDataTimer();
        return dlg;
    }
    static std::string TypeName(const char* code) { return svcbase::GetZZLXCodeDict()->CodeToName(code); }
    void Fill(rosterdeck::TfrmResetPassword& dlg, int row, const std::string& xm, const std::string& typeName,
              const std::string& zzhm) {
        dlg.edtXM[row]->setText(QString::fromStdString(xm));
        dlg.cboZZLX[row]->setCurrentText(QString::fromStdString(typeName));
        dlg.edtZZHM[row]->setText(QString::fromStdString(zzhm));
    }
    void Fill(rosterdeck::TfrmResetPassword& dlg, int row, const Person& p) { Fill(dlg, row, p.xm, TypeName(p.zzlx), p.zzhm); }
    std::vector<bool> RowsShown(rosterdeck::TfrmResetPassword& dlg) {
        std::vector<bool> out;
        for (auto* p : dlg.pnlNsr) out.push_back(p->isVisibleTo(dlg.tsIdentity));
        return out;
    }
};

TEST_F(ResetPassword, TwoRecordedTaxpayersAskTwoRowsAndOnePersonCannotProveBoth) {
    Seed({kZhang, kLi});
    auto dlg = Open();
    ASSERT_EQ(RowsShown(*dlg), (std::vector<bool>{true, true, false})) << ::testing::PrintToString(Messages());
    ASSERT_GT(dlg->cboZZLX[0]->count(), 0);
    Fill(*dlg, 0, kZhang);
    Fill(*dlg, 1, kZhang);
    dlg->btnNextClick();
    EXPECT_EQ(dlg->Page(), 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "姓名：张三 证照类型：" + TypeName("10") +
                                 " 证照号码：110101199003070011\n\r在系统中不存在，请重新输入！");
    Fill(*dlg, 1, kLi);
    dlg->btnNextClick();
    EXPECT_EQ(dlg->Page(), 1);
}

TEST_F(ResetPassword, NamesAreTrimmedButMatchedExactly) {
    struct Case {
        const char* name;
        std::string typed;
        bool passes;
    } cases[] = {
        {"as recorded", "John Smith", true},
        {"trailing blank", "John Smith ", true},
        {"leading blank", " John Smith", true},
        {"another letter case", "john smith", false},
        {"one character off", "John Smyth", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Seed({kSmith});
        auto dlg = Open();
        ASSERT_EQ(RowsShown(*dlg), (std::vector<bool>{true, false, false}));
        Fill(*dlg, 0, c.typed, TypeName(kSmith.zzlx), kSmith.zzhm);
        dlg->btnNextClick();
        EXPECT_EQ(dlg->Page(), c.passes ? 1 : 0);
    }
}

TEST_F(ResetPassword, EmptyFieldsAreRefusedBeforeAnyLookUp) {
    Seed({kZhang});
    auto dlg = Open();
    Fill(*dlg, 0, "", TypeName(kZhang.zzlx), kZhang.zzhm);
    dlg->btnNextClick();
    EXPECT_EQ(dlg->Page(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"姓名、证照类型、证照号码不能为空！"});
}

TEST_F(ResetPassword, WithoutAValidCompanyTheIdentityCannotBeProvedAndTheClerkIsTold) {
    Seed({kZhang}, /*company=*/false);
    auto dlg = Open();
    EXPECT_EQ(Messages(), std::vector<std::string>{"查询扣缴义务人信息失败。"});
    // No ID types to pick: no row can pass.
    EXPECT_EQ(dlg->cboZZLX[0]->count(), 0);
    Fill(*dlg, 0, kZhang);
    dlg->btnNextClick();
    EXPECT_EQ(dlg->Page(), 0);
    EXPECT_EQ(Messages().back(), "姓名、证照类型、证照号码不能为空！");
}

TEST_F(ResetPassword, ADatabaseWithoutTaxpayersGoesStraightToTheNewPassword) {
    Seed({});
    auto dlg = Open();
    EXPECT_EQ(dlg->Page(), 1);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ResetPassword, TheNewPasswordIsSavedOnlyWhenBothEntriesAgreeAndFollowTheRule) {
    Seed({});
    struct Case {
        const char* name;
        const char* password;
        const char* confirm;
        const char* message;   // nullptr: saved
    } cases[] = {
        {"both empty", "", "", "请输入登录密码。"},
        {"only the confirmation", "", "Newpass-88", "两次输入的密码不一致。"},
        {"different", "Newpass-88", "Newpass-89", "两次输入的密码不一致。"},
        {"against the rule", "abcdefgh", "abcdefgh", "密码8-20位，由字母、数字和符号中的至少两种组成。"},
        {"accepted", "Newpass-88", "Newpass-88", nullptr},
    };
    auto dlg = Open();
    ASSERT_EQ(dlg->Page(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (ui_) ui_->ClearShown();
        dlg->edtXMM->setText(QString::fromUtf8(c.password));
        dlg->edtQRMM->setText(QString::fromUtf8(c.confirm));
        dlg->btnNextClick();
        if (c.message) {
            EXPECT_EQ(dlg->Page(), 1);
            EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        } else {
            EXPECT_EQ(dlg->Page(), 2);
            EXPECT_TRUE(Messages().empty());
            EXPECT_FALSE(dlg->btnNext->isVisibleTo(dlg.get()));
            EXPECT_TRUE(dlg->btnOk->isVisibleTo(dlg.get()));
        }
    }
    EXPECT_EQ(rosterdeck::CZYManager()->CheckPassword("Newpass-88"), 0);
}

TEST_F(ResetPassword, PictureShowsTheIdentityRows) {
    Seed({kZhang, kLi, kSmith});
    auto dlg = Open();
    Fill(*dlg, 0, kZhang);
    std::string png = kit::SaveSnapshot(dlg.get(), scratch_.file("pictures"), "password_reset");
    QImage img(QString::fromStdString(png));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(RowsShown(*dlg), (std::vector<bool>{true, true, true}));
    // The rows' edits are drawn: the picture is not one colour over the rows.
    QRect rows(dlg->pnlNsr[0]->mapTo(dlg.get(), QPoint(0, 0)), dlg->pnlNsr[2]->mapTo(dlg.get(), QPoint(480, 32)));
    std::set<QRgb> colours;
    for (int y = rows.top(); y < rows.bottom(); y += 3)
        for (int x = rows.left(); x < rows.right(); x += 3) colours.insert(img.pixel(x, y));
    EXPECT_GT(colours.size(), 3u);
}

}  // namespace
}  // namespace rostertest
