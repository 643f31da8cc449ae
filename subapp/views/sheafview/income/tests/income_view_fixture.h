// Test fixture of the income lists: the insurance views' started services,
// persons and wage rows of company 7 in 2024-02, and the list of a kind
// opened through ShowKJSB in this process, waited for until its first load
// ran. Header-only.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <string>
#include <vector>

#include "subapp/views/framework/grid_frame.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/sheafview/importer/import_config_form.h"
#include "subapp/views/sheafview/income/income_base.h"
#include "subapp/views/sheafview/income/income_normal_window.h"
#include "subapp/views/sheafview/income/income_show.h"
#include "subapp/views/sheafview/insure/tests/insure_view_fixture.h"

namespace incometest {

using insuretest::OnModal;
using insuretest::WaitFor;

class IncomeViewTest : public insuretest::InsureViewTest {
protected:
    void TearDown() override {
        delete window;
        window = nullptr;
        InsureViewTest::TearDown();
    }

    // n persons "P0001".. with a wage row of 10,000 each (deduction 5,000),
    // in one transaction.
    void AddPeopleWithWages(int n) {
        Exec("BEGIN");
        for (int i = 1; i <= n; ++i) {
            char id[16];
            std::snprintf(id, sizeof id, "P%04d", i);
            char zzhm[32];
            std::snprintf(zzhm, sizeof zzhm, "11010119900101%04d", i);
            AddPerson(id, id, std::string("员工") + id, zzhm);
            Exec("INSERT INTO ZCGZXJMXB(KJYWRID, WYID, NSRID, SDXM, QSRQ, ZZRQ, SDYF, KJYF, CBBZ, BBLB, SRE, SRE_CJ, "
                 "FYKCBZ) VALUES(7, ?, ?, '0101', '2024-02-01', '2024-02-29', '202402', '202403', 0, 'SB0603', "
                 "10000, 10000, 5000)",
                 {std::string("W-") + id, std::string(id)});
        }
        Exec("COMMIT");
    }

    // Opens the list of the five-part code through ShowKJSB (or the export
    // given) and waits for its first load; the answer buffer is kept in
    // answer.
    using TShowView = sheafview::income::TFrmIncomeNormalBase* (*)(winsys::HWND, int32_t, char**);
    sheafview::income::TFrmIncomeNormalBase* Open(const std::string& menuCode,
                                                  TShowView show = &sheafview::income::ShowKJSBView) {
        const std::string given = "MainFrameHandle=0;FunCode=" + menuCode + ";";
        std::vector<char> buffer(sheafview::kShowParamsSize, 0);
        std::copy(given.begin(), given.end(), buffer.begin());
        char* p = buffer.data();
        window = show(0, 0, &p);
        answer = std::string(buffer.data());
        if (!window) return nullptr;
        EXPECT_TRUE(WaitFor([this] {
            return controller() && controller()->FirstLoadDone() && window->isEnabled();
        }));
        return window;
    }

    // When the wage wizard comes up: 外部数据, 下一步, the workbook chosen,
    // 导入, and the wizard closed if it stays.
    void OnWageWizardImports(const std::string& book) {
        OnModal("sheafview::Tfrm_import_config", [this, book](QWidget* d) {
            auto* dlg = static_cast<sheafview::Tfrm_import_config*>(d);
            dlg->RBtnWBSJ->click();
            dlg->btnOKClick();
            (*ui)->QueueText(book);
            dlg->BtnBrowserClick();
            dlg->btnOKClick();
            if (dlg->isVisible()) dlg->sBtnCloseClick();
        });
    }

    sheafview::income::TIncomeBase* controller() const { return window ? window->ControllerObject() : nullptr; }
    viewfw::TVSTGridViewer* grid() const { return controller() ? controller()->Grid() : nullptr; }
    // The footer text under the grid column of that property.
    std::string Footer(const std::string& prop) {
        viewfw::TVSTGridViewer* g = grid();
        for (int i = 0; g && i < g->Columns.Count(); ++i)
            if (g->Columns[i]->PropName == prop && size_t(i) < g->SummaryValues.size()) return g->SummaryValues[size_t(i)];
        return "<none>";
    }

    sheafview::income::TFrmIncomeNormalBase* window = nullptr;
    std::string answer;
};

}  // namespace incometest
