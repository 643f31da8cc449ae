// Test fixture of the insurance views: Sheafview's started services with the
// shipped code tables, persons and income rows of company 7 in 2024-02,
// stored policies, a declared month, and helpers that open a view through
// its Show routine and answer the modal dialogs it opens. Header-only.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "contracts/services/sb_info.h"
#include "subapp/services/codedict/shipped_tables.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/grid_frame.h"
#include "subapp/views/sheafview/nsr/tests/nsr_view_fixture.h"
#include "subapp/views/sheafview/show_routine.h"
#include "subapp/views/sheafview/testing/sheafview_fixture.h"

namespace insuretest {

// The modal-dialog and waiting helpers of the taxpayer views' tests.
using nsrviewtest::OnModal;
using nsrviewtest::WaitFor;

class InsureViewTest : public sheaftest::SheafviewFixture {
protected:
    void SetUp() override {
        SheafviewFixture::SetUp();
        if (HasFatalFailure()) return;
        auto hub = globalvars::GetGlobalVars();
        auto load = reinterpret_cast<codedict::LoadShippedTablesFn>(
            svcbase::GetServiceProc(codedict::kLoadShippedTables));
        ASSERT_TRUE(load);
        ASSERT_GE(load(hub->GetDKDJConnection().get(), globalvars::GetSubAppInfo()->GetConfigsPath().c_str()), 0);
        card_ = svcbase::GetZZLXCodeDict()->NameToCode("居民身份证");
        ASSERT_FALSE(card_.empty());
    }

    // A person of company 7, employed from 2024-01 on.
    void AddPerson(const std::string& nsrid, const std::string& gh, const std::string& xm, const std::string& zzhm) {
        Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, GH, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, LXDH, GXSJ, GXBZ) "
             "VALUES(7, ?, ?, ?, ?, ?, '156', 1, 0, 0, 0, '13800000000', '2024-02-01 10:00:00', 1)",
             {nsrid, gh, card_, zzhm, xm});
        Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
             "VALUES(7, ?, '202401', '999999', 0, 0, 1, 0, -1)",
             {nsrid});
    }
    // A regular wage row of the month deducting health and pension insurance.
    void Income(const std::string& nsrid, const char* health, const char* pension = "0") {
        Exec("INSERT INTO ZCGZXJMXB(KJYWRID, WYID, NSRID, SDXM, QSRQ, ZZRQ, SDYF, KJYF, CBBZ, BBLB, SRE, FYKCBZ, "
             "QTSYJKBX, QTSYYLBX) VALUES(7, ?, ?, '0101', '2024-02-01', '2024-02-29', '202402', '202403', 0, "
             "'SB0603', 10000, 5000, ?, ?)",
             {"W-" + nsrid, nsrid, std::string(health), std::string(pension)});
    }
    // A stored health insurance policy of the month.
    void Policy(const std::string& nsrid, const std::string& code, const char* amount) {
        Exec("INSERT INTO SYJKBXMXB(KJYWRID, SYSBM, SDYF, NSRID, QSRQ, ZZRQ, BBLB, BZ, NDBF, YDBF, BQKCJE, BDSXRQ, "
             "SJLY) VALUES(7, ?, '202402', ?, '2024-02-01', '2024-02-29', 'SB0603', '', 2400, ?, ?, '2024-01-01', 0)",
             {code, nsrid, std::string(amount), std::string(amount)});
    }
    // The withholding declaration of the month is declared.
    void LockMonth(const char* bblb = "SB0603") {
        Exec("INSERT INTO SBZB(KJYWRID, SDYF, BBLB, SBBZ, SBFKBZ, KKFKBZ) VALUES(7, '202402', ?, 2, 0, 0)",
             {std::string(bblb)});
        globalvars::GetSBInfo()->RefreshDeclareInfos();
    }

    // What the user was told or asked.
    std::vector<std::string> Said() {
        std::vector<std::string> out;
        for (const std::string& line : Shown())
            for (const char* kind : {"message|", "question|", "tip|", "result|", "choice|", "error|"})
                if (line.rfind(kind, 0) == 0) out.push_back(line);
        return out;
    }
    int CountSaid(const std::string& line) {
        const auto said = Said();
        return int(std::count(said.begin(), said.end(), line));
    }

    // A Show export's answer: the parameter buffer after the call.
    std::string CallShow(void (*show)(winsys::HWND, int32_t, char**), const std::string& params) {
        std::vector<char> buffer(sheafview::kShowParamsSize, 0);
        std::copy(params.begin(), params.end(), buffer.begin());
        char* p = buffer.data();
        show(0, 0, &p);
        return std::string(buffer.data());
    }

    std::string card_;
};

}  // namespace insuretest
