// The manual upgrade dialog: two carrier links when the rule gives both, the
// service page when nothing fits, the tip by upgrade type, clicks open the
// chosen address.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <cstdlib>

#include "platform/testkit/scratch.h"
#include "portal/shell/upgrade/upgrade_download_form.h"

namespace {

using harrowport::TfrmUpgradeDownload;

void Click(QWidget* w) {
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Kept in CORVANE_KEEP_PICTURES when set; the picture must show the form.
void KeepPicture(QWidget* w, const char* name) {
    const QImage shot = w->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    int dark = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) dark += qGray(shot.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50) << "the picture shows no text";
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep)
        shot.save(QString::fromStdString(std::string(keep) + "/" + name + ".png"));
}

class UpgradeDownloadFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = kit::Tfrm_CustomDlgNew::Create<TfrmUpgradeDownload>();
        form_->OpenURL = [this](const std::string& url) { opened_.push_back(url); };
    }
    void TearDown() override { kit::Tfrm_CustomDlgNew::Destroy(form_); }
    testkit::ScratchDir dir_;
    TfrmUpgradeDownload* form_ = nullptr;
    std::vector<std::string> opened_;
};

TEST_F(UpgradeDownloadFormTest, BothCarriersGiveTwoLinks) {
    const std::string rules = dir_.write("UpdateUrlRule.cfg", "||||20260101_20261231|dx=http://dx.example/p.exe;wt=http://wt.example/p.exe\n");
    form_->SetProductVers("DKDJ=3.1.0;");
    form_->InitLinks(rules, "20260505");
    form_->show();
    EXPECT_EQ(form_->SysTitle().toStdString(), "软件升级");
    EXPECT_EQ(form_->lblUrlDownload->text().toStdString(), "电信下载");
    EXPECT_EQ(form_->lblwtURL->text().toStdString(), "网通下载");
    EXPECT_TRUE(form_->lblwtURL->isVisible());
    EXPECT_TRUE(form_->imgwtURL->isVisible());
    Click(form_->lblUrlDownload);
    Click(form_->lblwtURL);
    EXPECT_EQ(opened_, (std::vector<std::string>{"http://dx.example/p.exe", "http://wt.example/p.exe"}));
    EXPECT_NE(form_->lblTip->text().toStdString().find("升级包下载失败"), std::string::npos);
    KeepPicture(form_, "upgrade_download");
}

TEST_F(UpgradeDownloadFormTest, NoFittingRuleOffersTheServicePage) {
    const std::string rules = dir_.write("UpdateUrlRule.cfg", "9999||||_|http://elsewhere/\n");
    form_->SetProductVers("DKDJ=3.1.0;");
    form_->SetUpgradeType("2");
    form_->InitLinks(rules, "20260505");
    form_->show();
    EXPECT_EQ(form_->lblUrlDownload->text().toStdString(), "点击下载手工升级包");
    EXPECT_FALSE(form_->lblwtURL->isVisible());
    EXPECT_NE(form_->lblTip->text().toStdString().find("获取升级信息失败"), std::string::npos);
    Click(form_->lblUrlDownload);
    EXPECT_EQ(opened_, std::vector<std::string>{harrowport::kUpgradeServicePage});
}

// A rule with one carrier's link: the one link opens that address; a rule
// with a bare address opens the address.
TEST_F(UpgradeDownloadFormTest, OneLinkOpensTheAddressTheRuleGives) {
    const struct {
        const char* url;
        const char* opened;
    } cases[] = {
        {"wt=http://wt.example/ ", "http://wt.example/"},
        {"dx=http://dx.example/p.exe", "http://dx.example/p.exe"},
        {"http://plain.example/p.exe", "http://plain.example/p.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        opened_.clear();
        const std::string rules = dir_.write("UpdateUrlRule.cfg", std::string("|||||") + c.url + "\n");
        form_->SetProductVers("DKDJ=3.1.0;");
        form_->InitLinks(rules, "20260505");
        EXPECT_FALSE(form_->lblwtURL->isVisibleTo(form_));
        EXPECT_EQ(form_->lblUrlDownload->text().toStdString(), "点击下载手工升级包");
        Click(form_->lblUrlDownload);
        EXPECT_EQ(opened_, std::vector<std::string>{c.opened});
    }
}

TEST(UpgradeTipText, LineBreakAndFullWidthSpace) {
    EXPECT_EQ(harrowport::UpgradeTipText("a#13#10b#32c#32"), "a\nb　c　");
}

}  // namespace
