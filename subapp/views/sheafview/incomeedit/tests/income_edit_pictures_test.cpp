// Pictures of the edit dialog with the wage frames: the dialog as the
// clerk leaves it after choosing the taxpayer and typing the income, whose
// frame must show its captions and figures (an empty frame fails). Set
// CORVANE_KEEP_PICTURES to a folder to keep them.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <set>

#include "subapp/views/sheafview/incomeedit/frm_income_edits.h"
#include "subapp/views/sheafview/incomeedit/frm_sdxm_zcgzxj.h"
#include "income_edit_fixture.h"

namespace incomeedittest {
namespace {

// Distinct colours in a part of the picture: a filled frame has many.
size_t IncomeColours(const QImage& image, const QRect& part) {
    std::set<QRgb> colours;
    const QRect r = part.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2) colours.insert(image.pixel(x, y));
    return colours.size();
}

void KeepIncomePicture(const QImage& image, const char* name) {
    const char* folder = std::getenv("CORVANE_KEEP_PICTURES");
    if (folder && *folder) {
        QDir().mkpath(QString::fromLocal8Bit(folder));
        image.save(QString::fromLocal8Bit(folder) + "/" + name);
    }
}

class IncomeEditPicturesTest : public IncomeEditFixture {
protected:
    void SetUp() override {
        IncomeEditFixture::SetUp();
        if (HasFatalFailure()) return;
        UseMonth("201901");
        ASSERT_EQ(wage->Init(0), 0);
    }
};

TEST_F(IncomeEditPicturesTest, TheWageDialogShowsTheTaxpayerAndTheComputedFigures) {
    auto d = sheafview::CreateIncomeEditDialog(sheafview::TIncomeEditKind::Normal);
    d->SetManagers(wage.get(), nullptr);
    ASSERT_TRUE(d->Prepare(sheafview::kIncomeEditAdd));
    d->show();
    QCoreApplication::processEvents();
    d->edtEdtXM->setFocus();
    KeyClicks(d->edtEdtXM, "张");
    KeyClick(d->edtEdtXM, Qt::Key_Return);
    auto* f = qobject_cast<sheafview::Tfrm_zzgzxj*>(d->FrameManager()->CurrentFrame());
    ASSERT_TRUE(f);
    f->cbbEdtFYKCBZ->SetItemIndex(f->cbbEdtFYKCBZ->findText("5000.00"));
    f->edtEdtSRE->setText("10000");
    f->edtEdtYLBX->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->edtEdtYNSE->text(), "290.00");
    const QImage picture = d->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    KeepIncomePicture(picture, "income_edit_wage_frame.png");
    // The frame's part of the dialog holds captions, edits and figures.
    const QRect framePart(d->tbcClientPanel->mapTo(d.get(), QPoint(0, 0)), d->tbcClientPanel->size());
    EXPECT_GT(framePart.height(), 300);
    EXPECT_GT(IncomeColours(picture, framePart), 20u);
}

TEST_F(IncomeEditPicturesTest, TheForeignWageDialogShowsItsFormulaAndPanels) {
    AddForeignPerson();
    ASSERT_EQ(nsrManager->Init(0, nullptr), 0);
    auto foreign = svcbase::GetTaxService()->GetManagerBySDXM("0102");
    ASSERT_TRUE(foreign);
    ASSERT_EQ(foreign->Init(0), 0);
    svc::Ref<svc::ITaxItem> row;
    ASSERT_EQ(foreign->NewTaxItem(row, "0102"), 0);
    foreign->UpdateNsrInfo("3001", row.get(), true);
    auto d = sheafview::CreateIncomeEditDialog(sheafview::TIncomeEditKind::ForigenNormal);
    d->SetManagers(foreign.get(), row.get());
    ASSERT_TRUE(d->Prepare(sheafview::kIncomeEditModify));
    d->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(d->edtEdtXM->text(), "John Smith");
    const QImage picture = d->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    KeepIncomePicture(picture, "income_edit_foreign_frame.png");
    const QRect framePart(d->tbcClientPanel->mapTo(d.get(), QPoint(0, 0)), d->tbcClientPanel->size());
    EXPECT_GT(framePart.height(), 300);
    EXPECT_GT(IncomeColours(picture, framePart), 20u);
}

}  // namespace
}  // namespace incomeedittest
