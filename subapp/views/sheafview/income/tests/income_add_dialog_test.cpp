// 添加 in the income lists: the dialog of a new row opens without a message
// (nobody has entered anything yet), and the row computes once a person and
// an amount are typed.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <cstdlib>

#include "contracts/services/tax_nsr_manager.h"
#include "platform/testkit/qt_modal.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/sheafview/income/income_kinds.h"
#include "subapp/views/sheafview/income/tests/income_view_fixture.h"
#include "subapp/views/sheafview/incomeedit/frm_income_edit_base.h"
#include "subapp/views/sheafview/incomeedit/frm_sdxm_wjgzxj.h"

namespace incomeadddialogtest {

using incometest::IncomeViewTest;
using incometest::OnModal;

void TypeKey(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// The picture of the dialog, kept under CORVANE_KEEP_PICTURES when set.
void Keep(QWidget* dialog, const char* name) {
    const char* dir = std::getenv("CORVANE_KEEP_PICTURES");
    if (!dir || !*dir) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    dialog->grab().toImage().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

class IncomeAddDialogTest : public IncomeViewTest {
protected:
    // A resident and a foreign employee of company 7, read by the taxpayer
    // manager.
    void SetUp() override {
        IncomeViewTest::SetUp();
        if (HasFatalFailure()) return;
        AddPerson("1001", "1001", "张三", "110101199001011234");
        Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, GH, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, LXDH, GXSJ, GXBZ) "
             "VALUES(7, '3001', '3001', '208', 'E12345678', 'John Smith', '840', 1, 1, 0, 0, '13800000000', "
             "'2024-02-01 10:00:00', 1)");
        Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
             "VALUES(7, '3001', '202401', '999999', 0, 0, 1, 0, 1)");
        auto nsr = nsraccess::TaxNsrManager();
        nsr->Clear();
        ASSERT_EQ(nsr->Init(0, nullptr), 0);
    }

    // What was said since the mark.
    std::vector<std::string> SaidSince(size_t mark) {
        const auto said = Said();
        return std::vector<std::string>(said.begin() + std::min(mark, said.size()), said.end());
    }

    // The person typed into the name edit and taken with Return.
    static void TypePerson(sheafview::TFrmIncomeEditBase* d, const QString& name) {
        d->edtEdtXM->setFocus();
        QApplication::processEvents();
        for (QChar c : name) TypeKey(d->edtEdtXM, Qt::Key(c.toUpper().unicode()), QString(c));
        TypeKey(d->edtEdtXM, Qt::Key_Return);
    }
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// Every list's 添加: the new row's dialog comes up and nothing is said before
// the clerk has typed anything, nor when another income item is chosen for
// the new row.
TEST_F(IncomeAddDialogTest, EveryListsAddOpensTheNewRowsDialogWithoutAMessage) {
    int switched = 0;
    for (const auto& kind : sheafview::income::IncomeKinds()) {
        SCOPED_TRACE(kind.name);
        delete window;
        window = nullptr;
        const std::string code = kind.menuCode;
        auto* w = code == "101-02-03-00-00"   ? Open(code, &sheafview::income::ShowTDHYView)
                  : code == "101-02-02-00-00" ? Open(code, &sheafview::income::ShowXSGView)
                                              : Open(code);
        ASSERT_NE(w, nullptr) << answer;
        const size_t mark = Said().size();
        std::vector<std::string> before, switching;
        bool opened = false;
        OnModal("sheafview::TFrmIncomeEditBase", [&](QWidget* dialog) {
            auto* d = static_cast<sheafview::TFrmIncomeEditBase*>(dialog);
            opened = true;
            before = SaidSince(mark);
            // Each further income item the dialog offers: a new row of it,
            // again untouched.
            for (int i = 1; i < d->cbbEdtSDXM->count(); ++i) {
                const size_t at = Said().size();
                d->cbbEdtSDXM->SetItemIndex(i);
                ++switched;
                emit d->cbbEdtSDXM->activated(i);
                for (const auto& line : SaidSince(at))
                    switching.push_back(d->cbbEdtSDXM->itemText(i).toStdString() + ": " + line);
            }
            d->close();
        });
        w->BtnAdd->OnClick(w->BtnAdd);
        EXPECT_TRUE(opened);
        EXPECT_TRUE(before.empty()) << Joined(before);
        EXPECT_TRUE(switching.empty()) << Joined(switching);
    }
    // The non-wage and report lists offer several items.
    EXPECT_GT(switched, 10);
}

TEST_F(IncomeAddDialogTest, TheForeignWageRowComputesOnceThePersonAndThePayAreTyped) {
    auto* w = Open("101-02-01-02-00");
    ASSERT_NE(w, nullptr) << answer;
    const size_t mark = Said().size();
    std::vector<std::string> atAdd, afterTyping;
    std::string sygs, sre, ynse;
    OnModal("sheafview::TFrmIncomeEditBase", [&](QWidget* dialog) {
        auto* d = static_cast<sheafview::TFrmIncomeEditBase*>(dialog);
        atAdd = SaidSince(mark);
        auto* f = qobject_cast<sheafview::Tfrm_wjgzxj*>(d->FrameManager()->CurrentFrame());
        EXPECT_TRUE(f);
        if (!f) return d->close();
        sygs = f->cbbEdtSYGS->currentText().toStdString();
        Keep(d, "income_wjgzxj_add");
        TypePerson(d, QStringLiteral("John"));
        auto row = d->CurrentRow();
        EXPECT_TRUE(row && row->GetNSRID() == "3001");
        // The pay in the wage detail: 30,000 earned and paid here over the
        // whole month (29 days).
        testkit::OnModal({.name = "frm_income_foreign_gzxj"}, [](QWidget* detail) {
            detail->findChild<viewfw::TITSEdit*>(QStringLiteral("edtEdtJNSDJNZF"))->setText(QStringLiteral("30000"));
            auto* save = detail->findChild<viewfw::TITSSpeedButton*>(QStringLiteral("btnSave"));
            save->OnClick(save);
        });
        f->btnGZXJXX->OnClick(f->btnGZXJXX);
        afterTyping = SaidSince(mark);
        sre = f->edtSRZE->text().toStdString();
        ynse = f->edtEdtYNSE->text().toStdString();
        Keep(d, "income_wjgzxj_computed");
        d->close();
    });
    w->BtnAdd->OnClick(w->BtnAdd);
    EXPECT_TRUE(atAdd.empty()) << Joined(atAdd);
    EXPECT_TRUE(afterTyping.empty()) << Joined(afterTyping);
    EXPECT_EQ(sygs, "公式(2) 超过90天或183天但不满1年");
    EXPECT_EQ(sre, "30000.00");
    // (30,000 - 5,000) at 20 % less 1,410, all of it payable here.
    EXPECT_EQ(ynse, "3590.00");
}

TEST_F(IncomeAddDialogTest, TheLumpSumRowComputesOnceThePersonAndTheAmountAreTyped) {
    auto* w = Open("101-02-01-07-00");
    ASSERT_NE(w, nullptr) << answer;
    const size_t mark = Said().size();
    std::vector<std::string> atAdd, afterTyping;
    std::string ynse;
    OnModal("sheafview::TFrmIncomeEditBase", [&](QWidget* dialog) {
        auto* d = static_cast<sheafview::TFrmIncomeEditBase*>(dialog);
        atAdd = SaidSince(mark);
        Keep(d, "income_jcht_add");
        TypePerson(d, QStringLiteral("张"));
        auto row = d->CurrentRow();
        EXPECT_TRUE(row && row->GetNSRID() == "1001");
        auto* f = d->FrameManager()->CurrentFrame();
        auto* income = f ? qobject_cast<viewfw::TITSEdit*>(f->GetDataControl("SRE_CJ")) : nullptr;
        EXPECT_TRUE(income);
        if (!income) return d->close();
        income->setText(QStringLiteral("500000"));
        auto* years = qobject_cast<viewfw::TITSComboBox*>(f->GetDataControl("SJGZNXS"));
        EXPECT_TRUE(years);
        if (years) years->SetItemIndex(years->findText(QStringLiteral("2.00")));
        afterTyping = SaidSince(mark);
        ynse = qobject_cast<viewfw::TITSEdit*>(f->GetDataControl("YNSE"))->text().toStdString();
        EXPECT_EQ(row->GetSRE_CJ().ToString(2), "500000.00");
        EXPECT_EQ(row->GetPropTextByName("SJGZNXS"), "2.00");
        EXPECT_EQ(row->GetYNSE().ToString(2), ynse);
        Keep(d, "income_jcht_computed");
        d->close();
    });
    w->BtnAdd->OnClick(w->BtnAdd);
    EXPECT_TRUE(atAdd.empty()) << Joined(atAdd);
    EXPECT_TRUE(afterTyping.empty()) << Joined(afterTyping);
    // Over two years: (500,000 / 2 − 5,000) falls in the 45 % bracket
    // (quick deduction 15,160): 500,000 × 45 % − 2 × (5,000 × 45 % + 15,160).
    EXPECT_EQ(ynse, "190180.00");
}

}  // namespace incomeadddialogtest
