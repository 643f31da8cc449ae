// The temporary folder of the withholding application after a clerk's work
// in the normal-wage list: a "~~" text file imported through the wizard
// (stored, or turned down at the check) and a whole-column edit (all rows
// changed, or some refused) leave no file there; the tabbed copy of the
// clerk's data goes with the import that read it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "contracts/services/sub_app_info.h"
#include "contracts/services/tax_nsr_manager.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/views/framework/edit_col_dialog.h"
#include "subapp/views/sheafview/importer/import_config_form.h"
#include "subapp/views/sheafview/income/tests/income_view_fixture.h"

namespace {

namespace fs = std::filesystem;
using incometest::IncomeViewTest;
using incometest::OnModal;
using sheafview::Tfrm_import_config;

class IncomeTempFilesTest : public IncomeViewTest {
protected:
    void SetUp() override {
        IncomeViewTest::SetUp();
        if (HasFatalFailure()) return;
        AddPerson("1001", "001", "张三", "110101199003070010");
        AddPerson("1002", "002", "李四", "110101199003070037");
        auto nsr = nsraccess::TaxNsrManager();
        nsr->Clear();
        ASSERT_EQ(nsr->Init(0, nullptr), 0);
        temp_ = globalvars::GetSubAppInfo()->GetTempPath();
        ASSERT_FALSE(temp_.empty());
        before_ = TempFiles();
    }
    // Every file under the temporary folder.
    std::set<std::string> TempFiles() const {
        std::set<std::string> out;
        std::error_code ec;
        if (!fs::is_directory(temp_, ec)) return out;
        for (auto it = fs::recursive_directory_iterator(temp_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file()) out.insert(it->path().string());
        return out;
    }
    // The files the case left behind, one a line.
    std::string LeftBehind() const {
        std::string out;
        for (const auto& f : TempFiles())
            if (!before_.count(f)) out += f + "\n";
        return out;
    }
    // The wages written with "~~" between the columns, as another program
    // exports them.
    std::string TildeFile() {
        const std::string path = dir.file("wages.txt");
        std::ofstream(path, std::ios::binary) << "工号~~姓名~~证照类型~~证照号码~~收入额\r\n"
                                                 "001~~张三~~居民身份证~~110101199003070010~~10000\r\n"
                                                 "002~~李四~~居民身份证~~110101199003070037~~8000\r\n";
        return path;
    }
    // 导入数据 → 导入文件 in the list, the wizard's file page with the file,
    // 导入; the check of the rows read is answered with checkAnswer.
    void ImportThroughTheWizard(const std::string& file, int checkAnswer) {
        bool wizard = false;
        OnModal("sheafview::Tfrm_import_config", [&](QWidget* d) {
            auto* dlg = static_cast<Tfrm_import_config*>(d);
            wizard = true;
            dlg->RBtnWBSJ->click();
            dlg->btnOKClick();
            (*ui)->QueueText(file);
            dlg->BtnBrowserClick();
            dlg->btnOKClick();
            if (dlg->isVisible()) dlg->sBtnCloseClick();
        });
        (*ui)->QueueAnswer(checkAnswer);
        window->N_ImportFile->trigger();
        EXPECT_TRUE(wizard);
    }
    // 更多操作 → 批量修改 on every row: the column of the property, the
    // operator's number (1 "＝" .. 5 "÷") and the value.
    void EditTheColumn(const char* prop, int op, const QString& value) {
        const std::string caption = controller()->Manager()->GetColumnInfos()->CaptionOfProp(prop);
        ASSERT_FALSE(caption.empty());
        OnModal("viewfw::TFrmEditCol", [&](QWidget* d) {
            auto* dlg = static_cast<viewfw::TFrmEditCol*>(d);
            dlg->CBoxCol->setCurrentIndex(dlg->CBoxCol->findText(QString::fromStdString(caption)));
            dlg->CBoxColChange();
            dlg->SetOperator(op);
            dlg->edtValue->setText(value);
            dlg->rbAll->setChecked(true);
            dlg->btnOKClick();
            if (dlg->isVisible()) dlg->btnCancelClick();
        });
        window->miEditCol->trigger();
    }

    std::string temp_;
    std::set<std::string> before_;
};

TEST_F(IncomeTempFilesTest, AnImportedTildeFileLeavesNoCopyOfTheClerksDataBehind) {
    ASSERT_NE(Open("101-02-01-01-00"), nullptr) << answer;
    const std::string file = TildeFile();
    ImportThroughTheWizard(file, 1);   // 继续导入
    ASSERT_EQ(Scalar("SELECT COUNT(*) FROM ZCGZXJMXB WHERE SDYF='202402'"), "2") << "the import did not run";
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_TRUE(fs::exists(file)) << "the clerk's own file stays";
}

TEST_F(IncomeTempFilesTest, AnImportTurnedDownAtTheCheckLeavesNoCopyBehind) {
    ASSERT_NE(Open("101-02-01-01-00"), nullptr) << answer;
    const std::string file = TildeFile();
    ImportThroughTheWizard(file, 3);   // 取消
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ZCGZXJMXB WHERE SDYF='202402'"), "0");
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(IncomeTempFilesTest, AWholeColumnEditLeavesNoReportBehindWhetherItsRowsWereTakenOrNot) {
    AddPeopleWithWages(3);
    ASSERT_NE(Open("101-02-01-01-00"), nullptr) << answer;
    EditTheColumn("SRE_CJ", 4, QStringLiteral("2"));   // × 2: every row taken
    ASSERT_EQ(Scalar("SELECT COUNT(*) FROM ZCGZXJMXB WHERE SDYF='202402' AND SRE_CJ=20000"), "3");
    EXPECT_EQ(LeftBehind(), "");
    EditTheColumn("SRE_CJ", 1, QStringLiteral("-5"));   // = -5: rows refused
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ZCGZXJMXB WHERE SDYF='202402' AND SRE_CJ=-5"), "0");
    EXPECT_EQ(LeftBehind(), "");
}

}  // namespace
