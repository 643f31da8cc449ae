// Test fixture of the taxpayer views: Sheafview's started services with the
// shipped code tables, helpers that store persons, open the taxpayer view
// through its Show routine and wait for its first load, and answer the
// modal dialogs the view opens. Header-only, for tests.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/user_config.h"
#include "platform/testkit/qt_modal.h"
#include "subapp/services/codedict/shipped_tables.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/testing/fake_tax_server.h"
#include "subapp/views/sheafview/nsr/nsr_info_mgr.h"
#include "subapp/views/sheafview/show_routine.h"
#include "subapp/views/sheafview/testing/sheafview_fixture.h"

namespace nsrviewtest {

// The modal-dialog and waiting helpers of the forms' tests.
using testkit::OnModal;
using testkit::WaitFor;

class NsrViewTest : public sheaftest::SheafviewFixture {
protected:
    void SetUp() override {
        SheafviewFixture::SetUp();
        if (HasFatalFailure()) return;
        auto hub = globalvars::GetGlobalVars();
        auto load = reinterpret_cast<codedict::LoadShippedTablesFn>(
            svcbase::GetServiceProc(codedict::kLoadShippedTables));
        ASSERT_TRUE(load);
        ASSERT_GE(load(hub->GetDKDJConnection().get(), globalvars::GetSubAppInfo()->GetConfigsPath().c_str()), 0);
        // The company is registered with the tax authority.
        globalvars::GetKjywrInfo()->SetDJXH("10113101000000000007");
        // The function description was seen: the view opens without it.
        globalvars::GetUserConfig()->WriteUserValue("ShowGNSMView", "IsShowGNSMView7", "1");
    }
    void TearDown() override {
        delete view;
        view = nullptr;
        SheafviewFixture::TearDown();
    }

    struct Person {
        std::string nsrid, zzlx, zzhm, xm;
        int sbzt = 0;
        int nsrzt = 0;
        std::string lxdh = "13800000000";
        int sfjwry = 0;
        std::string zzrdjxh;
    };
    // A person of company 7, employed from 2024-01 on.
    void AddPerson(const Person& p) {
        Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, LXDH, ZZRDJXH, GXSJ, "
             "GXBZ) VALUES(7, ?, ?, ?, ?, '156', 1, ?, ?, 0, ?, ?, '2024-02-01 10:00:00', 1)",
             {p.nsrid, p.zzlx, p.zzhm, p.xm, int64_t(p.sfjwry), int64_t(p.sbzt), p.lxdh, p.zzrdjxh});
        Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
             "VALUES(7, ?, '202401', '999999', 0, 0, 1, ?, -1)",
             {p.nsrid, int64_t(p.nsrzt)});
    }

    // The JSON services of the tax authority on the fake server.
    void UseJsonServer(taxfake::FakeTaxServer& server) {
        (*platform)->SetAnswer("GetAcceptServerAddress:" + globalvars::GetSubAppInfo()->GetCode(),
                               server.Host() + "||" + std::to_string(server.Port()) + "|10");
        ASSERT_EQ(globalvars::GetNetManagerJson()->Init(""), 0);
    }

    // The taxpayer view as its Show export makes it, shown and loaded.
    sheafview::TfrmNsrManager* OpenView(const std::string& params = "MainFrameHandle=0;funccode=101-01-00-00-00;") {
        std::vector<char> buffer(sheafview::kShowParamsSize, 0);
        std::copy(params.begin(), params.end(), buffer.begin());
        char* p = buffer.data();
        sheafview::ShowNSRInfoMgrView(0, 0, &p);
        view = sheafview::NsrInfoMgrView();
        if (!view) return nullptr;
        view->resize(1200, 700);
        view->show();
        // The first load runs from the start-up timer.
        WaitFor([this] { return view->isEnabled() && !view->tmFormInit->isActive() && loadedOnce(); });
        (*ui)->ClearShown();
        return view;
    }
    bool loadedOnce() { return view && view->Grid() && view->lblPageRecCount->text().startsWith("共"); }

    // The grid's rows as their persons' names, in order.
    std::vector<std::string> RowNames() {
        std::vector<std::string> out;
        for (svc::IBusinessObject* row : view->Grid()->DataList)
            if (auto* p = dynamic_cast<svc::INsrItem*>(row)) out.push_back(p->GetXM());
        return out;
    }
    // The shown text of a person's column in the grid.
    std::string CellText(const std::string& xm, const std::string& prop) {
        for (svc::IBusinessObject* row : view->Grid()->DataList)
            if (auto* p = dynamic_cast<svc::INsrItem*>(row); p && p->GetXM() == xm)
                return view->Manager()->GetTextByPropName(p, prop);
        return "<none>";
    }
    // Selects the grid's rows of these names.
    void Select(const std::vector<std::string>& names) {
        viewfw::TVSTStringTree* tree = view->Grid()->vstMain();
        tree->ClearSelection();
        for (viewfw::TVSTNode* n = tree->GetFirst(); n; n = tree->GetNext(n)) {
            auto* p = dynamic_cast<svc::INsrItem*>(viewfw::RowOf(n));
            if (p && std::find(names.begin(), names.end(), p->GetXM()) != names.end()) tree->SetSelected(n, true);
        }
    }

    // What the user was told or asked, without the progress windows' lines.
    std::vector<std::string> Said() {
        std::vector<std::string> out;
        for (const std::string& line : Shown())
            for (const char* kind : {"message|", "question|", "tip|", "result|", "choice|", "error|"})
                if (line.rfind(kind, 0) == 0) out.push_back(line);
        return out;
    }
    bool WasShown(const std::string& line) {
        const std::vector<std::string> shown = Shown();
        return std::find(shown.begin(), shown.end(), line) != shown.end();
    }

    sheafview::TfrmNsrManager* view = nullptr;
};

}  // namespace nsrviewtest
