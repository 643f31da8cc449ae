// The table-made income frames over real rows of the tax service: the
// donation ratio opens and closes the deductible donation and the row
// computes it, the employer bearing the whole tax locks the mixed ratio,
// other property lease shows 20 %, a quarter of the pension payout is
// tax-free, the labour frame's tax already withheld follows the
// configuration, the dividend frame's limits and collective taxpayers, the
// annuity receipt's yes/no list, the auction's voucher choice and the
// restricted shares' count limit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QKeyEvent>
#include <fstream>
#include <sstream>
#include <vector>

#include "contracts/services/tax_item_fgzxj.h"
#include "contracts/services/tax_item_stock_annuity.h"
#include "contracts/services/tax_service.h"
#include "platform/testkit/qt_layout.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/log.h"
#include "platform/winsys/text.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/incomeframes/income_frames.h"
#include "subapp/views/sheafview/incomeedit/tests/income_edit_fixture.h"

namespace {

using namespace sheafview;

// The fixture holds at most one open frame and the row it shows. Tests that open several frames
// delete the frame, null the pointer and drop the row themselves between openings, because Open
// overwrites both members without freeing the frame.
class IncomeFramesTest : public incomeedittest::IncomeEditFixture {
public:
    // The frame goes first, while the row it shows is still referenced here, then the row, and
    // last the base fixture's environment. Deleting a null frame does nothing, so a test that has
    // already deleted its frame must have set the pointer to nullptr.
    void TearDown() override {
        delete frame;
        row = {};
        IncomeEditFixture::TearDown();
    }
    // The manager is looked up by income code at each call and not cached, so one test can open
    // rows of different codes.
    static svc::Ref<svc::ITaxItemManager> ManagerOf(const std::string& code) {
        return svcbase::GetTaxService()->GetManagerBySDXM(code);
    }
    // A new row of the code in a frame of class T, shown as the dialog
    // shows it in add mode.
    template <class T>
    T* Open(const std::string& code, int mode = viewfw::kEditModeAdd,
            const std::function<void(svc::ITaxItem*)>& prepare = nullptr) {
        auto manager = ManagerOf(code);
        EXPECT_TRUE(manager) << code;
        if (!manager) return nullptr;
        // EXPECT only records the failure and carries on, so the null check below is what keeps
        // the setters from being called on an empty row.
        EXPECT_EQ(manager->NewTaxItem(row, code), 0) << code;
        if (!row) return nullptr;
        row->SetKJYWRID(sheaftest::kCompany);
        // This is the default taxpayer. Tests whose row must count with its own name or document
        // type swap the number through Unregistered.
        row->SetNSRID("1001");
        row->SetXM("张三");
        row->SetZZLX("201");
        row->SetZZHM("110101199001011237");
        row->SetSDYF(sheaftest::kMonth);
        // The callback runs after the defaults, so it can replace them (Unregistered turns 1001
        // into 9001), and before the frame exists, so Init and SetDataToView already meet the
        // prepared values.
        if (prepare) prepare(row.get());
        auto* f = viewfw::TFrameBase::Create<T>(nullptr);
        // The pointer is stored before the frame is filled, so TearDown deletes the frame whatever
        // the test does afterwards.
        frame = f;
        // The data is assigned first, then AfterDataAssign, Init with the mode and SetDataToView
        // follow, and the frame is shown last. Tests that need another caption call Init again on
        // the opened frame.
        f->Data = svc::Ref<svc::IBusinessObject>(row.get());
        f->AfterDataAssign();
        f->Init(mode, "测试");
        f->SetDataToView();
        f->show();
        return f;
    }
    // The cast is unchecked: a frame must be open and must derive from TSheetFrame. The edit is
    // found by the name of the row property it is bound to, not by its widget name.
    viewfw::TITSEdit* Edit(const char* prop) { return static_cast<TSheetFrame*>(frame)->Sheet.Edit(prop); }
    viewfw::TITSComboBox* Combo(const char* prop) { return static_cast<TSheetFrame*>(frame)->Sheet.Combo(prop); }
    // Types the text into the edit as the clerk does: one change cycle.
    void Type(const char* prop, const QString& text) {
        auto* e = Edit(prop);
        e->setText(text);
        // The change event is raised by hand once the text is in place, which lets a test also set
        // text without a change cycle by calling setText alone.
        frame->DoDataChangeEvent(e);
    }
    void Choose(const char* prop, const QString& text) {
        auto* c = Combo(prop);
        // findText gives -1 for a text the list lacks. The ASSERT then leaves only this helper, so
        // the calling test goes on with the old choice and a recorded failure.
        const int at = c->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        c->SetItemIndex(at);
        frame->DoDataChangeEvent(c);
    }
    std::string Text(const char* prop) { return Edit(prop)->text().toStdString(); }
    // Only the release is sent, never a press, so the key itself does not alter the text; tests
    // set the text first and then trigger the check. sendEvent delivers synchronously, which is
    // why the event can live on the stack.
    static void KeyUp(QWidget* w, int key) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }

    svc::Ref<svc::ITaxItem> row;
    // An owning raw pointer, kept as the common base type so that the table-driven tests can treat
    // frames of different classes alike.
    viewfw::TFrameBase* frame = nullptr;
};

// An annuity receipt needs the total contributions.
void Contributions(svc::ITaxItem* r) {
    // The values go in as text by property name, so the helper works on the general row interface
    // and fits the prepare argument of Open directly.
    r->SetPropTextByName("QBJFE", "10000");
    r->SetPropTextByName("FTYFS", "12");
}
// A row of nobody the register knows, so that its own name and document
// type count.
void Unregistered(svc::ITaxItem* r) { r->SetNSRID("9001"); }

TEST_F(IncomeFramesTest, TheMixedRatioOpensTheDonationAndAnotherLetsTheRowComputeIt) {
    // The row is given the stored ratio 2 before the frame opens, which the list shows as 混合; in
    // that state the deductible donation is typed by hand.
    Open<Tfrm_orsd>("1001", viewfw::kEditModeAdd, [](svc::ITaxItem* r) { r->SetYXLZJZBL(2); });
    EXPECT_EQ(Combo("YXLZJZBL")->currentText(), "混合");
    EXPECT_FALSE(Edit("ZYKCJZE")->isReadOnly());
    Type("SRE_CJ", "10000");
    // The donation is chosen above the limit on purpose: 30 % of 10,000 is 3,000, less than 5,000,
    // so the result shows the limit and not the donation.
    Type("SJJZE", "5000");
    Choose("YXLZJZBL", "0.3");
    EXPECT_TRUE(Edit("ZYKCJZE")->isReadOnly());
    // The row keeps a code and not the percentage: the choice 0.3 is stored as 0, the mixed ratio
    // as 2.
    EXPECT_EQ(row->GetYXLZJZBL(), 0);
    // 30 % of the taxable 10,000 at most, the actual donation being more.
    EXPECT_EQ(row->GetZYKCJZE().ToString(2), "3000.00");
    EXPECT_EQ(Text("ZYKCJZE"), "3000.00");
}

// The frames of the incomes with a donation ratio, each opened on a row of
// its code.
struct TDonationFrame {
    const char* code;
    // The opener takes the fixture as an argument, so the table can be built outside a test, and
    // it returns the common base pointer, null when no row could be made.
    std::function<viewfw::TFrameBase*(IncomeFramesTest*)> open;
};
// 0112 and 0113 share one frame class but are opened separately, since the row comes from the
// code. Both need the contributions filled in before the frame reads the row.
std::vector<TDonationFrame> DonationFrames() {
    return {
        {"0501", [](IncomeFramesTest* t) { return t->Open<Tfrm_gcsd>("0501"); }},
        {"0601", [](IncomeFramesTest* t) { return t->Open<Tfrm_txqsyfsd>("0601"); }},
        {"0802", [](IncomeFramesTest* t) { return t->Open<Tfrm_grfwczsd>("0802"); }},
        {"0803", [](IncomeFramesTest* t) { return t->Open<Tfrm_qtcczlsd>("0803"); }},
        {"0906", [](IncomeFramesTest* t) { return t->Open<Tfrm_gqzrsd>("0906"); }},
        {"0999", [](IncomeFramesTest* t) { return t->Open<Tfrm_qtcczrsd>("0999"); }},
        {"9901", [](IncomeFramesTest* t) { return t->Open<Tfrm_qtsd>("9901"); }},
        {"9999", [](IncomeFramesTest* t) { return t->Open<Tfrm_syylj>("9999"); }},
        {"0401", [](IncomeFramesTest* t) { return t->Open<Tfrm_lwbc>("0401"); }},
        {"0701", [](IncomeFramesTest* t) { return t->Open<Tfrm_lxgxhlsd>("0701"); }},
        {"0112", [](IncomeFramesTest* t) { return t->Open<Tfrm_njlq>("0112", 0, Contributions); }},
        {"0113", [](IncomeFramesTest* t) { return t->Open<Tfrm_njlq>("0113", 0, Contributions); }},
        {"0905", [](IncomeFramesTest* t) { return t->Open<Tfrm_pmsd>("0905"); }},
    };
}

TEST_F(IncomeFramesTest, EveryDonationFrameBindsTheRatioAndTheCommonFields) {
    for (const auto& c : DonationFrames()) {
        // A null frame must end the test here, because the lookups below go through the frame
        // pointer without a check.
        ASSERT_TRUE(c.open(this)) << c.code;
        EXPECT_EQ(Combo("YXLZJZBL")->count(), 3) << c.code;
        EXPECT_EQ(Combo("YXLZJZBL")->currentText(), "0.3") << c.code;
        EXPECT_TRUE(Edit("ZYKCJZE")->isReadOnly()) << c.code;
        Type("SRE_CJ", "2000");
        EXPECT_EQ(row->GetSRE_CJ().ToString(2), "2000.00") << c.code;
        EXPECT_FALSE(Text("YNSSDE").empty()) << c.code;
        std::string prop, error;
        // DoVerify reports through its result and fills prop and error; any result but -1 passes
        // here, and the two texts are printed only to explain a failure.
        EXPECT_NE(frame->DoVerify(prop, error), -1) << c.code << " " << prop << " " << error;
        // The next Open would overwrite the pointer, so each pass frees its own frame and releases
        // its row.
        delete frame;
        frame = nullptr;
        row = {};
    }
}

// Every caption of the income frames shows whole: none is wider than its
// place (the 稿酬 frame's "累计收入额(不含本次)：" lost its first character),
// and one that takes two lines has the height of both (the annual bonus's
// "月工资薪金所得与法定减除费用额差额：" lost its first characters, too long
// even in the smallest font on one line).
TEST_F(IncomeFramesTest, EveryCaptionOfTheFramesShowsWhole) {
    // A copy that is extended with the frames lacking a place in the donation table, so a frame
    // added to DonationFrames is measured here as well.
    std::vector<TDonationFrame> frames = DonationFrames();
    const std::vector<TDonationFrame> others = {
        {"0103", [](IncomeFramesTest* t) { return t->Open<Tfrm_qnjj>("0103"); }},
        {"0104", [](IncomeFramesTest* t) { return t->Open<Tfrm_wzssyjj>("0104"); }},
        {"0106", [](IncomeFramesTest* t) { return t->Open<Tfrm_tshynx>("0106"); }},
        {"0107", [](IncomeFramesTest* t) { return t->Open<Tfrm_nbty>("0107"); }},
        {"0108", [](IncomeFramesTest* t) { return t->Open<Tfrm_jcht>("0108"); }},
        {"0110", [](IncomeFramesTest* t) { return t->Open<Tfrm_qynj>("0110"); }},
        {"0111", [](IncomeFramesTest* t) { return t->Open<Tfrm_tqtx>("0111"); }},
        {"0904", [](IncomeFramesTest* t) { return t->Open<Tfrm_xsgzr>("0904"); }},
        {"1001", [](IncomeFramesTest* t) { return t->Open<Tfrm_orsd>("1001"); }},
    };
    frames.insert(frames.end(), others.begin(), others.end());
    for (const auto& c : frames) {
        ASSERT_TRUE(c.open(this)) << c.code;
        frame->show();
        // Pending show and layout events are worked off first; otherwise the labels could be
        // measured before they have their final sizes.
        QApplication::processEvents();
        for (QLabel* l : frame->findChildren<QLabel*>()) {
            if (!l->isVisible() || l->text().isEmpty()) continue;
            if (l->wordWrap()) {
                const QRect room = l->contentsRect();
                // The text is wrapped at the label's own width inside a rectangle 1000 high, which
                // leaves the height free to grow. Too many lines show up in the height, and a
                // single word too long to break shows up in the width.
                const QRect needed = l->fontMetrics().boundingRect(QRect(0, 0, room.width(), 1000),
                                                                    Qt::TextWordWrap, l->text());
                EXPECT_LE(needed.height(), room.height()) << c.code << " " << l->text().toStdString();
                EXPECT_LE(needed.width(), room.width()) << c.code << " " << l->text().toStdString();
                continue;
            }
            // A caption on one line is measured by its advance in the label's actual font and
            // compared with the contents width, so margins of the label count against it.
            const int needed = l->fontMetrics().horizontalAdvance(l->text());
            EXPECT_LE(needed, l->contentsRect().width())
                << c.code << " " << l->text().toStdString() << " needs " << needed << " of " << l->width();
            // A negative position would cut the caption at the left edge of its parent even though
            // the text fits the label.
            EXPECT_GE(l->x(), 0) << c.code << " " << l->text().toStdString();
            // Nothing of the frame lies over the caption.
            for (QWidget* w : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w != l && w->isVisible() && l->parentWidget() == frame && !qobject_cast<QLabel*>(w))
                    EXPECT_FALSE(w->geometry().intersects(l->geometry()))
                        << c.code << " " << w->objectName().toStdString() << " lies over " << l->text().toStdString();
        }
        delete frame;
        frame = nullptr;
        row = {};
    }
}

TEST_F(IncomeFramesTest, EmployerBearingAllLocksTheMixedRatio) {
    Open<Tfrm_gcsd>("0501");
    auto* ratio = Combo("YXLZJZBL");
    // With the employer bearing everything the frame sets the mixed ratio itself and disables the
    // list, yet the deductible donation stays open for typing, as it is for a mixed ratio chosen
    // by hand.
    Choose("SKFDFS", "雇主全额负担");
    EXPECT_EQ(ratio->currentText(), "混合");
    EXPECT_FALSE(ratio->isEnabled());
    EXPECT_FALSE(Edit("ZYKCJZE")->isReadOnly());
    Choose("SKFDFS", "自行负担");
    EXPECT_TRUE(ratio->isEnabled());
    // Going back to the taxpayer's own burden only unlocks the list; the ratio stays mixed and
    // does not return to the 0.3 a new row starts with.
    EXPECT_EQ(ratio->currentText(), "混合");
}

TEST_F(IncomeFramesTest, OtherPropertyLeaseAlwaysShowsTwentyPercent) {
    // The row starts with a rate of 3, so the 20.00 on the sheet cannot simply be the row's
    // prepared value.
    Open<Tfrm_qtcczlsd>("0803", viewfw::kEditModeAdd, [](svc::ITaxItem* r) { r->SetSL(winsys::Currency::FromInt(3)); });
    EXPECT_EQ(Text("SL"), "20.00");
    Type("SRE_CJ", "5000");
    EXPECT_EQ(Text("SL"), "20.00");
}

TEST_F(IncomeFramesTest, AQuarterOfThePensionPayoutIsTaxFree) {
    Open<Tfrm_syylj>("9999");
    // 1,000.00 × 25 % = 250.00. The row and the edit are both checked, since the row's result also
    // has to be brought back to the sheet after the change cycle.
    Type("SRE_CJ", "1000.00");
    EXPECT_EQ(row->GetMSSD().ToString(2), "250.00");
    EXPECT_EQ(Text("MSSD"), "250.00");
}

TEST_F(IncomeFramesTest, LabourTaxWithheldIsReadOnlyUnlessConfigured) {
    Open<Tfrm_lwbc>("0401");
    EXPECT_TRUE(Edit("YSBSE")->isReadOnly());
    EXPECT_EQ(Edit("YSBSE")->SideLines(), 0);
}

TEST_F(IncomeFramesTest, LabourDetailNeedsADocumentType) {
    // The document type is emptied on an unregistered number, because for a registered taxpayer
    // the row's own entry would not count.
    Open<Tfrm_lwbc>("0401", viewfw::kEditModeAdd, [](svc::ITaxItem* r) {
        Unregistered(r);
        r->SetZZLX("");
    });
    static_cast<Tfrm_lwbc*>(frame)->btnQTClick();
    // The whole list is compared, so exactly one message may appear and nothing else may be shown
    // before or after it.
    EXPECT_EQ(Shown(), std::vector<std::string>{"message|纳税人信息不全，不能编辑信息，请检查！"});
}

// Each frame with "请录入明细" beside "其他" leaves the cell after it empty
// for the button: it covers no caption or field ("基本养老保险费" in the
// labour frame) and stays inside the frame.
TEST_F(IncomeFramesTest, TheDetailButtonCoversNoOtherFieldOrCaption) {
    const std::pair<const char*, std::function<viewfw::TFrameBase*(IncomeFramesTest*)>> cases[] = {
        {"0401", [](IncomeFramesTest* t) { return t->Open<Tfrm_lwbc>("0401"); }},
        {"0112", [](IncomeFramesTest* t) { return t->Open<Tfrm_njlq>("0112"); }},
        {"0103", [](IncomeFramesTest* t) { return t->Open<Tfrm_qnjj>("0103"); }},
        {"0104", [](IncomeFramesTest* t) { return t->Open<Tfrm_wzssyjj>("0104"); }},
        {"0107", [](IncomeFramesTest* t) { return t->Open<Tfrm_nbty>("0107"); }},
    };
    for (const auto& [code, open] : cases) {
        SCOPED_TRACE(code);
        // The cleanup stands at the start of the pass, so the last frame, or one left by a failed
        // ASSERT, remains for TearDown. In the first pass the pointer is null.
        delete frame;
        frame = nullptr;
        viewfw::TFrameBase* f = open(this);
        ASSERT_NE(f, nullptr);
        auto* button = f->findChild<viewfw::TITSSpeedButton*>(QStringLiteral("btnQT"));
        ASSERT_NE(button, nullptr);
        // isVisibleTo asks whether the button would show with its frame, so the result does not
        // depend on the window's own state.
        ASSERT_TRUE(button->isVisibleTo(f));
        const QStringList covered = testkit::OverlappedSiblings(button);
        EXPECT_TRUE(covered.isEmpty()) << covered.join('\n').toStdString();
        // The button's geometry is measured from its parent's corner, so it is compared with a
        // rectangle starting at 0,0 and having the frame's size.
        EXPECT_TRUE(QRect(QPoint(0, 0), f->size()).contains(button->geometry())) << "the frame is " << f->width();
    }
}

TEST_F(IncomeFramesTest, DividendIncomeLimitWarnsOnKeyRelease) {
    Open<Tfrm_lxgxhlsd>("0701");
    EXPECT_FALSE(Combo("CGYFS")->isVisible());
    auto* e = Edit("SRE_CJ");
    // This value lies one cent below 10,000,000,000,000 and must pass silently; the fourteen nines
    // further down exceed the limit and bring the only message.
    e->setText("9999999999999.99");
    KeyUp(e, Qt::Key_9);
    EXPECT_TRUE(Shown().empty());
    e->setText("99999999999999");
    KeyUp(e, Qt::Key_9);
    EXPECT_EQ(Shown(), std::vector<std::string>{"message|超过最大值:10000000000000"});
}

TEST_F(IncomeFramesTest, TheRuralCreditCooperativeTakesTheDefaultTreatyRateLocked) {
    // The frame has to recognise the cooperative by the row's name, and that name counts only if
    // the register does not know the number.
    Open<Tfrm_lxgxhlsd>("0701", viewfw::kEditModeAdd, [](svc::ITaxItem* r) {
        Unregistered(r);
        r->SetXM("农村信用社");
    });
    EXPECT_FALSE(Combo("XDSL")->isEnabled());
    Type("SRE_CJ", "1000");
    // The flag belongs to the special interface of this kind of row and is read after a change
    // cycle, so it must hold once the income has been entered.
    EXPECT_TRUE(svc::QueryIntf<svc::ITaxItemLGH>(row)->GetNCXYS());
    EXPECT_FALSE(Combo("CGYFS")->isVisible());
}

TEST_F(IncomeFramesTest, AnnuityLumpSumChoiceIsStoredAsTrueOrFalse) {
    Open<Tfrm_njlq>("0112", viewfw::kEditModeAdd, [](svc::ITaxItem* r) {
        Contributions(r);
        // The property is preset as the text TRUE, shown as 是; choosing 否 must then come back as a
        // false boolean through the typed interface.
        r->SetPropTextByName("SFYCXLQ", "TRUE");
    });
    EXPECT_EQ(Combo("SFYCXLQ")->currentText(), "是");
    Choose("SFYCXLQ", "否");
    EXPECT_FALSE(svc::QueryIntf<svc::ITaxItemQYNJLQ>(row)->GetSFYCXLQ());
    EXPECT_EQ(Edit("FTYFS")->maxLength(), 2);
}

TEST_F(IncomeFramesTest, TheAuctionVoucherDecidesRateAndCostFields) {
    auto* f = Open<Tfrm_pmsd>("0905");
    EXPECT_TRUE(f->rbNO->isChecked());
    auto* rate = Combo("SL");
    QStringList items;
    for (int i = 0; i < rate->count(); ++i) items << rate->itemText(i);
    // The order counts too: 3.00 stands first and is the rate the row gets again when the voucher
    // is withdrawn at the end.
    EXPECT_EQ(items, (QStringList{"3.00", "2.00"}));
    EXPECT_FALSE(Edit("CCYZ")->isEnabled());
    Type("SRE_CJ", "10000");
    // With a voucher the two rates give way to a single 20.00 in a disabled list, and the cost
    // field opens.
    f->rbYES->click();
    EXPECT_TRUE(Edit("CCYZ")->isEnabled());
    EXPECT_FALSE(rate->isEnabled());
    EXPECT_EQ(rate->count(), 1);
    EXPECT_EQ(rate->currentText(), "20.00");
    Type("CCYZ", "4000");
    EXPECT_EQ(row->GetSL().ToString(2), "20.00");
    // Withdrawing the voucher has to undo the other state completely: the 4,000 typed before is
    // cleared to 0.00, and the row's rate falls back from 20.00 to 3.00.
    f->rbNO->click();
    EXPECT_EQ(Text("CCYZ"), "0.00");
    EXPECT_EQ(row->GetSL().ToString(2), "3.00");
}

TEST_F(IncomeFramesTest, RestrictedSharesCountLimitAndCodeLength) {
    Open<Tfrm_xsgzr>("0904");
    EXPECT_EQ(Edit("GPDM")->maxLength(), 6);
    EXPECT_TRUE(Edit("SRE_CJ")->isReadOnly());
    auto* e = Edit("ZRGS");
    // 2147483647 is the largest signed 32-bit number and is still accepted; one more brings the
    // message. The empty list in between proves that the message comes from the second value.
    e->setText("2147483647");
    KeyUp(e, Qt::Key_7);
    EXPECT_TRUE(Shown().empty());
    e->setText("2147483648");
    KeyUp(e, Qt::Key_8);
    EXPECT_EQ(Shown(), std::vector<std::string>{"message|超过最大值:2147483647"});
}

TEST_F(IncomeFramesTest, TheBonusBurdenModeShowsItsRowOnly) {
    // The withholding report's lists offer every burden mode.
    auto* f = Open<Tfrm_qnjj>("0103");
    // Open has already initialised the frame with a neutral caption. The second Init with the
    // report's caption changes the lists, and SetDataToView puts the row's values into them again.
    f->Init(viewfw::kEditModeAdd, sheafview::kKJSBChineseCaption);
    f->SetDataToView();
    auto burden = svcbase::GetFDFSCodeDict();
    // The names are taken from the code dictionary, so the test depends on the codes 3 and 0 and
    // not on their wording. A missing code gives "?", which Choose reports as not found.
    Choose("SKFDFS", QString::fromStdString(burden->GetNameByCode("3").value_or("?")));
    EXPECT_TRUE(Edit("GZFDBL")->isVisible());
    EXPECT_FALSE(Edit("GZFDSE")->isVisible());
    EXPECT_FALSE(Edit("YGYNSE")->isVisible());
    // The share is set without a change event, so the 0.00 at the end comes from the switch of the
    // burden mode that hides the field.
    Edit("GZFDBL")->setText("50");
    Choose("SKFDFS", QString::fromStdString(burden->GetNameByCode("0").value_or("?")));
    EXPECT_FALSE(Edit("GZFDBL")->isVisible());
    EXPECT_EQ(Text("GZFDBL"), "0.00");
}

TEST_F(IncomeFramesTest, ForeignBonusOutsideTheReportListsHidesTheBurdenMode) {
    Open<Tfrm_wzssyjj>("0104");
    EXPECT_FALSE(Combo("SKFDFS")->isVisible());
    delete frame;
    frame = nullptr;
    row = {};
    auto* f = Open<Tfrm_wzssyjj>("0104", viewfw::kEditModeEdit);
    // The same frame, initialised again with the foreigners' report caption, shows the list; it is
    // the caption that decides, as the neutral one kept it hidden above.
    f->Init(viewfw::kEditModeEdit, sheafview::kKJSBForeignerCaption);
    EXPECT_TRUE(Combo("SKFDFS")->isVisible());
}

TEST_F(IncomeFramesTest, AnnuityRateIsChosenOnlyBefore2010) {
    struct Case {
        int year;
        // The limit lies at the turn of the year: 31 December 2009 still leaves the rate open,
        // while a date in 2010 locks it.
        bool enabled;
    } cases[] = {{2009, true}, {2010, false}, {2015, false}};
    for (const auto& c : cases) {
        Open<Tfrm_qynj>("0110", viewfw::kEditModeEdit, [&](svc::ITaxItem* r) {
            // The property takes a day number counted from 30 December 1899, so 31 December 2009
            // becomes 40178. The lambda holds the case by reference, which is enough because Open
            // calls it before returning.
            r->SetZZRQ(QDate(1899, 12, 30).daysTo(QDate(c.year, 12, 31)));
        });
        EXPECT_EQ(Combo("SL")->isEnabled(), c.enabled) << c.year;
        delete frame;
        frame = nullptr;
        row = {};
    }
}

TEST_F(IncomeFramesTest, EarlyRetirementWithoutTaxpayerOffersTheStandardDeductionOnly) {
    Open<Tfrm_tqtx>("0111");
    auto* list = Combo("FYKCBZ");
    EXPECT_EQ(list->count(), 1);
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(row->GetPropTextByName("FYKCBZ").empty(), false);
    // Both sides are brought to two decimals, because the row's text may be written differently
    // from the list entry while meaning the same amount.
    EXPECT_EQ(winsys::Currency::ParseOr(row->GetPropTextByName("FYKCBZ")).ToString(2), list->currentText().toStdString());
}

TEST_F(IncomeFramesTest, CompensationTaxFreeIncomeFollowsTheCapOutsideShanghai) {
    (*platform)->SetAnswer("GetCurrentXZQHDM", "440100");
    // The region's answer is set before the frame is opened, and the second region gets a new
    // frame and row, so nothing from the first region carries over.
    auto* f = Open<Tfrm_jcht>("0108");
    EXPECT_TRUE(f->imgMSSD->isVisibleTo(f));
    Type("SRE_CJ", "1000");
    // The cap is three annual wages: none configured here, so 0.00.
    EXPECT_EQ(f->ExemptionCap().ToString(2), "0.00");
    EXPECT_EQ(row->GetMSSD().ToString(2), "0.00");
    delete frame;
    frame = nullptr;
    row = {};
    (*platform)->SetAnswer("GetCurrentXZQHDM", "310000");
    f = Open<Tfrm_jcht>("0108");
    EXPECT_FALSE(f->imgMSSD->isVisibleTo(f));
    // The tax-free amount is typed before the income, so the income's change cycle has the chance
    // to overwrite it; in this region the 500 must survive.
    Type("MSSD", "500");
    Type("SRE_CJ", "1000");
    EXPECT_EQ(row->GetMSSD().ToString(2), "500.00");
    EXPECT_TRUE(Shown().empty());
}

// The settlement frame adds its lock of the annual deduction to the row's
// read-only columns and keeps the locks another frame set.
TEST_F(IncomeFramesTest, SettlementMonthsLockedByTheRowStayLockedAndTheirLockStays) {
    Open<Tfrm_tshynx>("0106", viewfw::kEditModeEdit,
                      [](svc::ITaxItem* r) { r->SetTagParam("COL_READONLY", "QSYFZ"); });
    EXPECT_TRUE(Edit("QSYFZ")->isReadOnly());
    EXPECT_FALSE(Edit("QSYFQ")->isReadOnly());
    EXPECT_TRUE(Edit("FYKCBZ")->isReadOnly());
    // Locks are kept as one text separated by bars, and the frame appends its own: QSYFZ becomes
    // QSYFZ|FYKCBZ. The row's entry stays first.
    EXPECT_EQ(row->GetTagParam("COL_READONLY"), "QSYFZ|FYKCBZ");
    // Another change cycle must find the lock already there; appending it blindly would give
    // QSYFZ|FYKCBZ|FYKCBZ.
    frame->DoDataChangeEvent(Edit("SRE_CJ"));
    EXPECT_EQ(row->GetTagParam("COL_READONLY"), "QSYFZ|FYKCBZ");
}

std::string FrameLogText() {
    // Binary mode keeps the bytes as they are, so the length of one reading serves as a start
    // offset in the next. A log that does not exist yet reads as empty text.
    std::ifstream f(winsys::LogFilePath("Tollbury"), std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The debug lines (entry, exit, list lines) while it lives.
class DebugOutput {
public:
    // The former debug state is remembered before it is switched on, so the destructor puts back
    // what was set and does not simply switch it off.
    DebugOutput() : debugger_(svcbase::GetDebugger()) {
        if (debugger_) {
            was_ = debugger_->DebugOn();
            debugger_->SetDebugOn(true);
        }
    }
    ~DebugOutput() {
        if (debugger_) debugger_->SetDebugOn(was_);
    }
    // Without a debugger the constructor changes nothing and no debug lines can be expected, so a
    // test asks this before it looks for them.
    bool Ready() const { return bool(debugger_); }

private:
    svc::Ref<svc::IDebugger> debugger_;
    bool was_ = false;
};

bool Has(const std::string& log, const std::string& line) { return log.find(line) != std::string::npos; }

TEST_F(IncomeFramesTest, TheFramesTraceTheRoutinesTheirLogsName) {
    struct Case {
        const char* name;
        std::function<void(IncomeFramesTest*)> open;
        // One flag per routine says whether the frame's class traces it under its own name; false
        // means that the line must be absent.
        bool change, read, write;
    };
    const Case cases[] = {
        {"Tfrm_qnjj", [](IncomeFramesTest* t) { t->Open<Tfrm_qnjj>("0103"); }, true, true, true},
        {"Tfrm_wzssyjj", [](IncomeFramesTest* t) { t->Open<Tfrm_wzssyjj>("0104"); }, true, true, true},
        {"Tfrm_nbty", [](IncomeFramesTest* t) { t->Open<Tfrm_nbty>("0107"); }, true, true, true},
        {"Tfrm_tqtx", [](IncomeFramesTest* t) { t->Open<Tfrm_tqtx>("0111"); }, true, false, false},
        {"Tfrm_lwbc", [](IncomeFramesTest* t) { t->Open<Tfrm_lwbc>("0401"); }, false, false, false},
    };
    for (const auto& c : cases) {
        c.open(this);
        ASSERT_TRUE(frame) << c.name;
        DebugOutput debug;
        ASSERT_TRUE(debug.Ready());
        // The log grows through the whole run, so only the text after this point is searched;
        // lines from opening the frame or from earlier passes do not count.
        const size_t start = FrameLogText().size();
        Type("SRE_CJ", "1000");
        frame->WriteDataToITSComboBox(Combo("YXLZJZBL"));
        frame->ReadDataFromITSComboBox(Combo("YXLZJZBL"));
        const std::string log = FrameLogText().substr(start);
        const std::string n = c.name;
        for (const auto& [routine, traced] : {std::pair<const char*, bool>{".ProcessDataOnChange", c.change},
                                              {".ReadDataFromITSComboBox", c.read},
                                              {".WriteDataToITSComboBox", c.write}}) {
            // The search result is compared with the flag and not just required, so an unexpected
            // trace fails as well. For Tfrm_lwbc none of the three routines may appear.
            EXPECT_EQ(Has(log, "Enter " + n + routine), traced) << n << routine << "\n" << log;
            EXPECT_EQ(Has(log, "Leave " + n + routine), traced) << n << routine;
        }
        delete frame;
        frame = nullptr;
        row = {};
    }
}

// A list the frame does not bind makes the list routines fail; each frame
// words the failure as its log texts say.
TEST_F(IncomeFramesTest, AFailingListRoutineIsLoggedInTheFramesWording) {
    struct Case {
        const char* code;
        std::function<void(IncomeFramesTest*)> open;
        // Selects the routine under test: true calls WriteDataToITSComboBox, false
        // ReadDataFromITSComboBox.
        bool write;
        const char* line;
    };
    // The class name in the line can differ within one frame: for 0701 reading is logged under
    // Tfrm_lxgxhlsd but writing under TTaxEditFrame. Some frames also put 异常： before the common
    // text.
    const Case cases[] = {
        {"0701", [](IncomeFramesTest* t) { t->Open<Tfrm_lxgxhlsd>("0701"); }, false,
         "[Tfrm_lxgxhlsd.ReadDataFromITSComboBox]获取属性出错：cbbStray"},
        {"0701", [](IncomeFramesTest* t) { t->Open<Tfrm_lxgxhlsd>("0701"); }, true,
         "[TTaxEditFrame.WriteDataToITSComboBox]获取属性出错：cbbStray"},
        {"0112", [](IncomeFramesTest* t) { t->Open<Tfrm_njlq>("0112"); }, false,
         "[Tfrm_njlq.ReadDataFromITSComboBox]获取属性出错：cbbStray"},
        {"0106", [](IncomeFramesTest* t) { t->Open<Tfrm_tshynx>("0106"); }, true,
         "[Tfrm_tshynx.WriteDataToITSComboBox]获取属性出错：cbbStray"},
        {"0401", [](IncomeFramesTest* t) { t->Open<Tfrm_lwbc>("0401"); }, false,
         "[Tfrm_lwbc.ReadDataFromITSComboBox]异常：获取属性出错：cbbStray"},
        {"0103", [](IncomeFramesTest* t) { t->Open<Tfrm_qnjj>("0103"); }, true,
         "[Tfrm_qnjj.WriteDataToITSComboBox]异常：获取属性出错：cbbStray"},
    };
    for (const auto& c : cases) {
        c.open(this);
        ASSERT_TRUE(frame) << c.code;
        // The list is a child of the frame and is deleted with it. It is created after the sheet
        // was built, so no property is bound to it, and its object name is what the log line ends
        // with.
        auto* stray = new viewfw::TITSComboBox(frame);
        stray->setObjectName(QStringLiteral("cbbStray"));
        const size_t start = FrameLogText().size();
        if (c.write) frame->WriteDataToITSComboBox(stray);
        else frame->ReadDataFromITSComboBox(stray);
        const std::string log = FrameLogText().substr(start);
        EXPECT_TRUE(Has(log, c.line)) << c.line << "\n" << log;
        delete frame;
        frame = nullptr;
        row = {};
    }
}

}  // namespace
