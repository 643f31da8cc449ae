// The income lists' query-condition frames, offscreen: the full-width prompt
// line of every list, the ID types and income items each frame offers, and
// the foreigners' country search box.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <functional>
#include <memory>

#include "subapp/views/sheafview/incomemodes/income_search_frames.h"
#include "subapp/views/sheafview/incomemodes/income_modes_support.h"
#include "subapp/views/sheafview/incomemodes/tests/modes_fixture.h"

namespace {

using namespace sheafview::incomemodes;

class SearchFramesTest : public modestest::ModesTest {
protected:
    // The frames keep their managers: they go before the services do.
    void TearDown() override {
        host.reset();
        ModesTest::TearDown();
    }
    template <class T>
    T* Make(svc::ITaxItemManager* manager = nullptr) {
        host = std::make_unique<QWidget>();
        host->resize(1400, 60);
        T* f = viewfw::TSearchFrame::Create<T>(host.get(), manager);
        f->AttachTo(host.get());
        host->show();
        return f;
    }
    static std::vector<std::string> WithPrompt(const std::string& list) {
        std::vector<std::string> out{"－请选择－"};
        for (const QString& l : Lines(list)) out.push_back(l.toStdString());
        return out;
    }
    std::unique_ptr<QWidget> host;
};

TEST_F(SearchFramesTest, NonWageFrameReplacesItsHalfWidthPromptWithTheFullWidthOne) {
    auto* f = Make<TFrmFGZCX>();
    auto items = Items(f->cbbEdtZZLX);
    ASSERT_GT(items.size(), 1u);
    EXPECT_EQ(items.front(), "－请选择－");
    EXPECT_EQ(std::count(items.begin(), items.end(), "-请选择-"), 0);
    EXPECT_EQ(f->cbbEdtZZLX->currentIndex(), 0);
    // The special entry of the dictionary is not offered.
    const std::string special = svcbase::GetZZLXCodeDict()->GetSpecialName();
    EXPECT_EQ(std::count(items.begin(), items.end(), special), 0);
}

TEST_F(SearchFramesTest, EachFrameOffersItsIdTypes) {
    auto dict = svcbase::GetZZLXCodeDict();
    EXPECT_EQ(Items(Make<TFrmZCGZCX>()->cbbEdtZZLX), WithPrompt(dict->GetNameListA()));
    EXPECT_EQ(Items(Make<TFrmWJCX>()->cbbEdtZZLX), WithPrompt(dict->GetNameListB()));
    EXPECT_EQ(Items(Make<TFrmBZCX2>()->cbbEdtZZLX), WithPrompt(dict->GetNameListA()));
    // The compensation lists take the residents' types, other wage lists all.
    auto tax = svcbase::GetTaxService();
    EXPECT_EQ(Items(Make<TFrmBZCX>(tax->GetTaxNTYCXBCManager().get())->cbbEdtZZLX), WithPrompt(dict->GetNameListA()));
    EXPECT_GT(Items(Make<TFrmBZCX>(tax->GetTaxQNYCXJJManager().get())->cbbEdtZZLX).size(),
              WithPrompt(dict->GetNameListA()).size());
}

TEST_F(SearchFramesTest, ReportFrameListsTheManagersIncomeItemsOnceInCodeOrder) {
    auto manager = svcbase::GetTaxService()->GetTaxKJSBManager_China();
    ASSERT_TRUE(manager);
    auto* f = Make<TFrmBZCX2>(manager.get());
    auto items = Items(f->cbbEdtSDXM);
    std::vector<std::string> codes;
    for (const QString& c : QString::fromStdString(manager->GetSDXMList()).split(',', Qt::SkipEmptyParts))
        if (std::find(codes.begin(), codes.end(), c.trimmed().toStdString()) == codes.end())
            codes.push_back(c.trimmed().toStdString());
    ASSERT_GT(codes.size(), 1u);
    ASSERT_EQ(items.size(), codes.size() + 1);
    auto dict = svcbase::GetSDXMCodeDict();
    for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(items[i + 1], dict->CodeToName(codes[i])) << i;
}

TEST_F(SearchFramesTest, CountryBoxListsMatchingNamesAndSearchesWithTheExactNameOrNone) {
    auto* f = Make<TFrmWJCX>();
    EXPECT_FALSE(f->cbbEdtGJ->isVisible());
    EXPECT_TRUE(f->ShowsPrompt());
    int searches = 0;
    f->OnSearch = [&searches](QObject*) { ++searches; };
    const QString part = QStringLiteral("国");
    f->edtGJ->setFocus();
    f->edtGJ->setText(part);
    ASSERT_TRUE(f->pnlListBox->isVisible());
    ASSERT_GT(f->lstNsr->count(), 0);
    for (int i = 0; i < f->lstNsr->count(); ++i) EXPECT_TRUE(f->lstNsr->item(i)->text().contains(part));
    const QString first = f->lstNsr->item(0)->text();
    f->TakeSelection();
    EXPECT_EQ(f->edtGJ->text(), first);
    EXPECT_FALSE(f->pnlListBox->isVisible());
    f->SearchClick();
    EXPECT_EQ(f->cbbEdtGJ->currentText(), first);
    EXPECT_EQ(searches, 1);
    // A name no country has: no list, and an empty country condition.
    f->edtGJ->setText(QStringLiteral("没有这个国家"));
    EXPECT_FALSE(f->pnlListBox->isVisible());
    f->SearchClick();
    EXPECT_EQ(f->cbbEdtGJ->currentIndex(), -1);
    EXPECT_EQ(searches, 2);
}

TEST_F(SearchFramesTest, ResetRestoresThePromptsOfTheForeignersFrame) {
    auto* f = Make<TFrmWJCX>();
    f->edtEdtXM->setText(QStringLiteral("张三"));
    f->edtGJ->setFocus();
    f->edtGJ->setText(QStringLiteral("中国"));
    f->cbbEdtZZLX->setCurrentIndex(2);
    f->ClearClick();
    EXPECT_TRUE(f->ShowsPrompt());
    EXPECT_EQ(f->edtGJ->text().toStdString(), TFrmWJCX::kCountryPrompt);
    EXPECT_TRUE(f->edtEdtXM->text().isEmpty());
    EXPECT_EQ(f->cbbEdtZZLX->currentText().toStdString(), "－请选择－");
    EXPECT_EQ(f->cbbEdtGJ->itemText(0).toStdString(), "－请选择－");
}


// At the list's width when the main window has its first size on a
// 1366x768 screen (801 pixels), "查询" and "重置" covered the ID number and
// the foreigners' country box lay beyond the window's edge: every condition
// stands in sight with its whole caption, left of the buttons, none over
// another, the frame as tall as its rows.
TEST_F(SearchFramesTest, EveryConditionStandsLeftOfTheButtonsAtTheListsWidth) {
    auto tax = svcbase::GetTaxService();
    const struct {
        const char* name;
        std::function<viewfw::TSearchFrame*()> make;
    } frames[] = {
        {"TFrmBZCX", [&] { return Make<TFrmBZCX>(); }},
        {"TFrmZCGZCX", [&] { return Make<TFrmZCGZCX>(); }},
        {"TFrmXSGCX", [&] { return Make<TFrmXSGCX>(); }},
        {"TFrmFGZCX", [&] { return Make<TFrmFGZCX>(); }},
        {"TFrmWJCX", [&] { return Make<TFrmWJCX>(); }},
        {"TFrmBZCX2", [&] { return Make<TFrmBZCX2>(tax->GetTaxKJSBManager_China().get()); }},
        {"TFrmWJCX2", [&] { return Make<TFrmWJCX2>(tax->GetTaxKJSBManager_Foreign().get()); }},
    };
    for (int width : {801, 1160, 560}) {
        for (const auto& fr : frames) {
            viewfw::TSearchFrame* f = fr.make();
            const int h = f->heightForWidth(width);
            f->resize(width, h);
            QCoreApplication::processEvents();
            const std::string what = std::string(fr.name) + " at " + std::to_string(width);
            const int buttons = f->pnlSearchCZRight->x();
            ASSERT_GT(buttons, 0) << what;
            std::vector<QRect> taken;
            for (QWidget* w : f->pnlSearchCZ->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (w == f->pnlSearchCZRight || !w->isVisibleTo(f)) continue;
                const QRect r = w->geometry();
                if (auto* l = qobject_cast<QLabel*>(w))
                    EXPECT_GE(r.width(), l->fontMetrics().horizontalAdvance(l->text()))
                        << what << ": the caption " << l->text().toStdString() << " is cut";
                EXPECT_GE(r.left(), 0) << what << ": " << w->objectName().toStdString();
                EXPECT_LT(r.right(), buttons) << what << ": " << w->objectName().toStdString() << " under the buttons";
                EXPECT_LE(r.bottom(), h) << what << ": " << w->objectName().toStdString() << " below the frame";
                for (const QRect& other : taken)
                    EXPECT_FALSE(other.intersects(r)) << what << ": " << w->objectName().toStdString() << " over another";
                taken.push_back(r);
            }
            // Four conditions and the buttons take one row of a maximised window.
            if (width == 1160 && taken.size() == 8) EXPECT_EQ(h, 60) << what << ": one row";
        }
    }
    // Six conditions need two rows at the list's width.
    EXPECT_EQ(Make<TFrmWJCX2>(tax->GetTaxKJSBManager_Foreign().get())->heightForWidth(801), 94);
}

}  // namespace
