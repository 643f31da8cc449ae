// Test fixture of the main view and its parts: the entry's started services
// (entry_fixture.h) with the company 7 in the withholding database, the
// declaration state on income month 2024-02, posted window messages pumped
// and the exit routine caught.
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>
#include <vector>

#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "platform/winsys/process_exit.h"
#include "platform/winsys/window.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/views/framework/tests/vf_test_util.h"
#include "entry_fixture.h"

namespace pierdecktest {

class MainViewServices : public EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        // Posted window messages reach their forms through the event loop, as
        // the shell arranges it.
        winsys::SetMessageWakeHook([] {
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [] { winsys::PumpMessages(); }, Qt::QueuedConnection);
        });
        exits_.clear();
        oldExit_ = winsys::SetExitHook([this](int code) { exits_.push_back(code); });

        StartServices();
        if (HasFatalFailure()) return;
        auto hub = globalvars::GetGlobalVars();
        Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, NSRSBH, DJXH, SBMS, GXSJ) "
             "VALUES(?, ?, '甲单位', ?, '10113101000000000007', 1, datetime('now', 'localtime'))",
             {int64_t(kCompany), std::string(kCompanyCode), std::string(kCompanyCode)});
        Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, YXBZ) VALUES(?, ?, 1)",
             {int64_t(kCompany), std::string(kCompanyCode)});
        hub->GetKjywrInfo()->SetKJYWRMC("甲单位");
        ASSERT_TRUE(*platform);
        ASSERT_TRUE(*ui);
        auto sb = hub->GetSBInfo();
        sb->SetDQYF("202403");
        sb->SetKJYF("202403");
        sb->SetSDYF("202402");
        if (auto nsr = nsraccess::TaxNsrManager()) nsr->Init(0, nullptr);
    }
    void TearDown() override {
        EntryFixture::TearDown();
        winsys::SetExitHook(oldExit_);
        winsys::SetMessageWakeHook(nullptr);
        winsys::SetInstallRoot("");
    }

    void Exec(const std::string& sql, dormath::Params params = {}) {
        ASSERT_TRUE(conn_->NewCommand()->ExecSQL(sql, std::move(params))) << conn_->GetLastError();
    }
    std::string Scalar(const std::string& sql, dormath::Params params = {}) {
        auto q = conn_->NewQuery();
        EXPECT_TRUE(q->OpenSQL(sql, std::move(params))) << q->GetLastError();
        if (q->Eof()) return "<none>";
        auto v = q->GetFields()->GetField(0);
        return v->IsNull() ? "<null>" : v->AsString();
    }
    // A declaration record of the company, then the cached records reloaded.
    void Declaration(const std::string& month, const std::string& kind, int sbbz = 0, int sbfkbz = 0,
                     int kkfkbz = 0, std::string wysbh = {}, int company = kCompany) {
        if (wysbh.empty()) wysbh = "W" + std::to_string(company) + month + kind;
        Exec("INSERT INTO SBZB(KJYWRID, WYSBH, BBLB, SDYF, KJYF, SBCS, SBBZ, SBFKBZ, KKFKBZ) "
             "VALUES(?, ?, ?, ?, ?, 1, ?, ?, ?)",
             {int64_t(company), wysbh, kind, month, month, int64_t(sbbz), int64_t(sbfkbz), int64_t(kkfkbz)});
        globalvars::GetSBInfo()->RefreshDeclareInfos();
    }
    // What the user interface showed, messages only.
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (auto& s : (*ui)->Shown())
            if (s.rfind("message|", 0) == 0) out.push_back(s.substr(8));
        return out;
    }
    static std::string Pictures() {
        static testkit::ScratchDir pictures;
        return pictures.str();
    }

    std::vector<int> exits_;
    winsys::ExitHook oldExit_;
};

}  // namespace pierdecktest
