// The taxpayer import through the view offscreen: 导入 → 导入文件 opens the
// import wizard on the chosen workbook, the manager reads and checks it, the
// check result comes up in the result viewer with "继续导入;导出结果;取消",
// and only "继续导入" stores the persons, which the list then shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <algorithm>

#include "platform/winsys/paths.h"

#include "subapp/views/sheafview/importer/import_config_form.h"
#include "subapp/views/sheafview/nsr/tests/nsr_view_fixture.h"

namespace {

using nsrviewtest::NsrViewTest;
using Names = std::vector<std::string>;

class NsrImportViewTest : public NsrViewTest {
protected:
    // Two good persons and one whose identity number has a wrong check digit.
    std::string PeopleWorkbook() {
        return Workbook("people.xlsx", {{"工号", "姓名", "证照类型", "证照号码", "手机号码", "任职受雇从业日期"},
                                        {"001", "张三", "居民身份证", "110105199001010010", "13800138001", "2020-01-01"},
                                        {"002", "李四", "居民身份证", "110105198505120024", "13800138002", "2020-01-01"},
                                        {"003", "王五", "居民身份证", "110105199203040059", "13800138003", "2020-01-01"}});
    }
    // 导入文件 with the workbook chosen in the wizard and the result viewer's
    // button pressed; true when the wizard came up.
    bool ImportThroughTheView(const std::string& file, int pressed) {
        (*ui)->QueueText(file);
        (*ui)->QueueAnswer(pressed);
        bool wizard = false;
        testkit::OnModal<sheafview::Tfrm_import_config>([&](sheafview::Tfrm_import_config* dlg) {
            wizard = true;
            dlg->BtnBrowserClick();
            dlg->btnOKClick();
            if (dlg->isVisible()) dlg->sBtnCloseClick();
        });
        (*ui)->ClearShown();
        view->N_ImportFile->trigger();
        return wizard;
    }
    std::vector<std::string> Results() {
        std::vector<std::string> out;
        for (const std::string& line : Shown())
            if (line.rfind("result|", 0) == 0) out.push_back(line);
        return out;
    }
    Names SortedRows() {
        Names names = RowNames();
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(NsrImportViewTest, ContinuingTheImportStoresThePersonsAndTheListShowsThem) {
    AddPerson({"A", "10", "110101199001011237", "赵一"});
    ASSERT_TRUE(OpenView());
    ASSERT_TRUE(ImportThroughTheView(PeopleWorkbook(), 1));
    const auto results = Results();
    ASSERT_FALSE(results.empty());
    // "result|caption|report|buttons|pressed": the check result under 结果.
    EXPECT_EQ(results.front().rfind("result|结果|", 0), 0u) << results.front();
    EXPECT_NE(results.front().find("|继续导入;导出结果;取消|1"), std::string::npos) << results.front();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NSRJCXXZB WHERE KJYWRID = 7 AND XM IN ('张三', '李四')"), "2");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NSRJCXXZB WHERE KJYWRID = 7 AND XM = '王五'"), "0")
        << "a row that fails its check is not stored";
    EXPECT_EQ(SortedRows(), (Names{"张三", "李四", "赵一"}));
    EXPECT_EQ(view->lblPageRecCount->text().toStdString(), "共3条记录");
}

TEST_F(NsrImportViewTest, AnyOtherButtonOfTheCheckResultStoresNothing) {
    const std::string file = PeopleWorkbook();
    ASSERT_TRUE(OpenView());
    for (int pressed : {3, 2, 0}) {   // 取消, 导出结果, the window closed
        ASSERT_TRUE(ImportThroughTheView(file, pressed)) << pressed;
        ASSERT_EQ(Results().size(), 1u) << pressed;
        EXPECT_NE(Results().front().find("|继续导入;导出结果;取消|" + std::to_string(pressed)), std::string::npos)
            << Results().front();
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NSRJCXXZB WHERE KJYWRID = 7"), "0") << pressed;
        EXPECT_TRUE(RowNames().empty()) << pressed;
        EXPECT_EQ(view->lblPageRecCount->text().toStdString(), "共0条记录") << pressed;
    }
}

TEST_F(NsrImportViewTest, AFileOfAnotherKindEndsTheImportWithoutAWord) {
    const std::string file = dir.file("people.csv");
    ASSERT_TRUE(winsys::WriteFileAtomic(file, "工号,姓名,证照类型,证照号码\n001,张三,居民身份证,110105199001010010\n"));
    ASSERT_TRUE(OpenView());
    (*ui)->ClearShown();
    // The manager would refuse the kind with a message: none comes.
    view->ImportObjects(file, "1|工号|姓名|证照类型*|证照号码*");
    EXPECT_TRUE(Said().empty()) << Said().front();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NSRJCXXZB WHERE KJYWRID = 7"), "0");
}

}  // namespace
