// Test fixture of Echodesk's views: Sheafview's started services (company 7,
// income month 2024-02, the scripted platform and user interface), the fake
// tax server's declaration desk as the acceptance server, a taxpayer with a
// wage of the month, and helpers that seed declaration records, open the
// views through their exports and answer their modal dialogs. Header-only.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/user_config.h"
#include "contracts/values/func_params.h"
#include "platform/testkit/qt_modal.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/testing/fake_declare_desk.h"
#include "subapp/services/testing/fake_tax_server.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/show_routine.h"
#include "subapp/views/sheafview/testing/sheafview_fixture.h"

namespace echotest {

using testkit::OnModal;
using testkit::WaitFor;

class EchodeskFixture : public sheaftest::SheafviewFixture {
protected:
    void SetUp() override {
        SheafviewFixture::SetUp();
        if (HasFatalFailure()) return;
        server_ = std::make_unique<taxfake::FakeTaxServer>();
        desk_ = std::make_unique<taxfake::FakeDeclareDesk>(*server_);
        std::ofstream(root_ + "DKDJ/Action.ini") << "[6012]\nIsCrypt=0\nYBFK=2\n[6032]\nIsCrypt=0\n[6013]\nIsCrypt=0\nYBFK=2\n";
        const std::string code = globalvars::GetSubAppInfo()->GetCode();
        (*platform)->SetAnswer("GetAcceptServerAddress:" + code,
                               "http://127.0.0.1|" + server_->Path() + "|" + std::to_string(server_->Port()) + "|1");
        globalvars::GetKjywrInfo()->SetDJXH("10113101000000000007");
        globalvars::GetKjywrInfo()->SetSBMS(1);
    }
    void TearDown() override {
        for (auto* v : views_) delete v;
        views_.clear();
        desk_.reset();
        server_.reset();
        SheafviewFixture::TearDown();
    }

    // A generated, unsent record of the month for the report kind, with one
    // taxpayer's wage row in the report.
    void SeedGenerated(const std::string& bblb = "SB0603", const std::string& wysbh =
                                                               "SB0603_91310000MA1TEST07_20240229000000000_0_01") {
        Exec("INSERT INTO SBZB(KJYWRID, WYSBH, BBLB, SDYF, KJYF, SBLX, SBCS, XZCS, SBBZ, SBFKBZ, KKFKBZ, SBFS, NSRS, "
             "CBBZ, SJYNSE, SJYJSE, ZFSRE, SBSJ) VALUES(7, ?, ?, ?, '202403', 0, 1, 0, 1, 0, 0, 0, 1, 0, 290, 0, 10000, "
             "'0100-01-01')",
             {wysbh, bblb, std::string(sheaftest::kMonth)});
        Exec("INSERT INTO SBCB(KJYWRID, SDYF, BBLB, SDXM, GXBZ, RS, SRE) VALUES(7, ?, ?, '0101', 0, 1, 10000)",
             {std::string(sheaftest::kMonth), bblb});
        Exec("INSERT INTO KJSDSBGB(KJYWRID, NSRID, XM, ZZLX, ZZHM, SDXM, SDYF, KJYF, SRE, FYKCBZ, YNSSDE, SL, SSKCS, "
             "YNSE, SJYNSE, CBBZ) VALUES(7, '1001', '张三', '1', '110101199001011237', '0101', ?, '202403', 10000, "
             "5000, 5000, 10, 210, 290, 290, 0)",
             {std::string(sheaftest::kMonth)});
        globalvars::GetSBInfo()->RefreshDeclareInfos();
    }
    std::string Flags(const std::string& bblb = "SB0603") {
        return Scalar("SELECT SBBZ || '/' || SBFKBZ || '/' || KKFKBZ FROM SBZB WHERE KJYWRID=7 AND SDYF=? AND BBLB=? "
                      "ORDER BY SBCS DESC LIMIT 1",
                      {std::string(sheaftest::kMonth), bblb});
    }

    // The view its export makes, from the handle answered under UI_HANDLE.
    template <class View, class Export>
    View* Open(Export exportFn, const std::string& funcCode) {
        std::string params = "MainFrameHandle=0;funccode=" + funcCode + ";";
        buffer_.assign(viewfw::kShowParamsSize, 0);
        std::copy(params.begin(), params.end(), buffer_.begin());
        char* p = buffer_.data();
        exportFn(0, 0, &p);
        answer_ = std::string(buffer_.data());
        const std::string handle = portal::GetFuncParamsValue(answer_, "UI_HANDLE");
        if (handle.empty()) return nullptr;
        auto* view = dynamic_cast<View*>(viewfw::FindWidgetOfHandle(winsys::HWND(std::stoll(handle))));
        if (view) {
            views_.push_back(view);
            view->resize(1100, 640);
            view->show();
        }
        return view;
    }

    std::unique_ptr<taxfake::FakeTaxServer> server_;
    std::unique_ptr<taxfake::FakeDeclareDesk> desk_;
    std::vector<char> buffer_;
    std::string answer_;
    std::vector<QWidget*> views_;
};

}  // namespace echotest
