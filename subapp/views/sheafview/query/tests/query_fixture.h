// Test fixture of the query and statistics views: Sheafview's started
// services with the shipped code tables, declaration records of company 7
// written straight into SBZB/SBCB, and a workbook read back by openpyxl.
// Header-only, for tests.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contracts/services/column_set_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "subapp/services/codedict/shipped_tables.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/show_routine.h"
#include "subapp/views/sheafview/testing/sheafview_fixture.h"

namespace querytest {

inline void WaitFor(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// True when python3 with openpyxl can read a workbook back; tests that read
// one skip with a message when it cannot.
inline bool HasOpenpyxl() {
    static const bool has = std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") == 0;
    return has;
}

class QueryViewTest : public sheaftest::SheafviewFixture {
protected:
    void SetUp() override {
        SheafviewFixture::SetUp();
        if (HasFatalFailure()) return;
        auto hub = globalvars::GetGlobalVars();
        auto load = reinterpret_cast<codedict::LoadShippedTablesFn>(
            svcbase::GetServiceProc(codedict::kLoadShippedTables));
        ASSERT_TRUE(load);
        ASSERT_GE(load(hub->GetDKDJConnection().get(), globalvars::GetSubAppInfo()->GetConfigsPath().c_str()), 0);
        (*ui)->SetScripted(true);
    }

    // A declaration record of company 7 (send count 1, sent 2024-03-05) and
    // its detail rows by income-item code.
    void Record(const std::string& month, const std::string& bblb, int sbbz, int sbfkbz, int nsrs,
                const std::string& zfsre, const std::string& sjynse, const std::vector<std::string>& sdxms = {},
                int sblx = 0) {
        Exec("INSERT INTO SBZB(KJYWRID, WYSBH, SDYF, KJYF, BBLB, SBBZ, SBFKBZ, KKFKBZ, NSRS, NSRC, ZFSRE, SJYNSE, "
             "SBLX, SBCS, XZCS, CBBZ, SBSJ) VALUES(7, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, 1, 0, 0, "
             "'2024-03-05 10:20:30')",
             {"W" + month + bblb, month, month, bblb, int64_t(sbbz), int64_t(sbfkbz), int64_t(nsrs),
              int64_t(nsrs), zfsre, sjynse, int64_t(sblx)});
        for (const std::string& code : sdxms)
            Exec("INSERT INTO SBCB(KJYWRID, SDYF, BBLB, SDXM, GXBZ, RS, SRE) VALUES(7, ?, ?, ?, 0, 1, 0)",
                 {month, bblb, code});
        globalvars::GetSBInfo()->RefreshDeclareInfos();
    }
    // The manager name of the normal wages (code 0101).
    std::string NormalWageName() {
        auto tax = svcbase::GetTaxService();
        auto list = tax ? tax->GetTaxItemManagerList() : svc::Ref<svc::ITaxItemManagers>();
        if (!list) return "<none>";
        const int at = list->IndexOfSDXM("0101");
        return at < 0 ? "<none>" : list->GetItem(at)->GetManagerName();
    }
    // The sort the user's column set of that name holds now, read afresh
    // with the one column it sorts by (caption, property and field).
    static svc::TColSortDirection SavedSort(const std::string& set, const std::string& caption,
                                            const std::string& prop, std::string& field) {
        auto infos = svcbase::CreateColumnInfos();
        auto info = svcbase::CreateServiceObject<svc::IColumnInfo>();
        info->SetCaption(caption);
        info->SetPropName(prop);
        info->SetFieldName(prop);
        infos->Add(info.get());
        auto sets = svcbase::GetColumnSetManager();
        sets->LoadColumnSet(set, infos.get());
        svc::TColSortDirection direction = svc::sdNull;
        sets->GetSortColumn(direction, field);
        return direction;
    }
    bool WasSaid(const std::string& line) {
        for (const std::string& s : Shown())
            if (s == line) return true;
        return false;
    }
    // Every non-empty cell of the first sheet as "row,col=value" lines (both
    // from 0; whole numbers without a decimal point), then the cells with a
    // font colour ("row,col color=RRGGBB") and the joined ranges
    // ("merged=A3:B3"), read by openpyxl whatever the file's name says.
    std::string ReadBack(const std::string& workbook) {
        const std::string script = dir.file("dump.py");
        {
            std::ofstream py(script);
            py << "import sys, openpyxl\n"
                  "wb = openpyxl.load_workbook(open(sys.argv[1], 'rb'))\n"
                  "ws = wb.worksheets[0]\n"
                  "for row in ws.iter_rows():\n"
                  "    for c in row:\n"
                  "        v = c.value\n"
                  "        if v is None or v == '':\n"
                  "            continue\n"
                  "        if isinstance(v, float) and v.is_integer():\n"
                  "            v = int(v)\n"
                  "        print('%d,%d=%s' % (c.row - 1, c.column - 1, v))\n"
                  "for row in ws.iter_rows():\n"
                  "    for c in row:\n"
                  "        col = c.font.color if c.font is not None else None\n"
                  "        if col is not None and col.type == 'rgb' and c.value is not None:\n"
                  "            print('%d,%d color=%s' % (c.row - 1, c.column - 1, col.rgb[-6:]))\n"
                  "for m in sorted(str(r) for r in ws.merged_cells.ranges):\n"
                  "    print('merged=' + m)\n";
        }
        std::string out;
        FILE* p = ::popen(("/usr/bin/python3 '" + script + "' '" + workbook + "' 2>&1").c_str(), "r");
        if (!p) return out;
        std::array<char, 4096> buf{};
        size_t n = 0;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
        ::pclose(p);
        return out;
    }
};

}  // namespace querytest
