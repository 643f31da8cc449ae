// TTaxItemManager: the in-memory query of loaded items, the months of the
// earlier declarations, and the bank pay-out export.
#include <algorithm>
#include <set>
#include <stdexcept>

#include "contracts/services/excel_service.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "contracts/services/tax_query_condition.h"
#include "contracts/services/text_service.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/tallyforge/tax_item_manager.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge {

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which the
// bytes of Chinese text give where char is signed.
std::string QueryLower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// An empty condition text matches; precise: equal ignoring letter case;
// otherwise the item text contains the condition.
bool QueryTextMatch(const std::string& item, const std::string& cond, bool precise) {
    if (cond.empty()) return true;
    if (precise) return QueryLower(item) == QueryLower(cond);
    return tim::Funcs()->MatchWildcard(item, "*" + cond + "*");
}

// Age in completed years, 0 for an unset birth date. The year difference is lowered by one until
// the birthday is reached: for a birth on 1990-06-15 the answer on 2024-06-14 is 33, a day later
// 34. The time parts are decoded only because the call demands them.
int QueryAge(double birth) {
    if (birth <= 0) return 0;
    int by, bm, bd, h, mi, s, ny, nm, nd;
    svcbase::DecodeDateTime(birth, by, bm, bd, h, mi, s);
    svcbase::DecodeDateTime(svcbase::Now(), ny, nm, nd, h, mi, s);
    int age = ny - by;
    if (nm < bm || (nm == bm && nd < bd)) --age;
    return age;
}

}  // namespace

// Initializes the manager on first use and leaves the filtering to DoQueryObjects with a progress
// view that is never null. A standard exception ends here and becomes the code FailWith returns.
int TTaxItemManager::QueryObjects(svc::ITaxItems* result, svc::ITaxItems* source, bool flag1, bool flag2,
                                  svc::ITaxQueryCondition* condition, svc::IProgressView* progress) {
    try {
        LastError->Clear();
        if (!Inited && Init(0) != 0) return -1;
        svc::Ref<svc::IProgressView> holder;
        return DoQueryObjects(result, source, flag1, flag2, condition, tim::ProgressOr(progress, holder));
    } catch (const std::exception& e) {
        return FailWith("QueryObjects", e);
    }
}

// Appends the matching items of source to result without clearing it, so a second call adds to the
// hits of the first. A null list or condition is no error: the answer is 0 and nothing is added.
// An item must pass every test; the first one it fails drops it.
int TTaxItemManager::DoQueryObjects(svc::ITaxItems* result, svc::ITaxItems* source, bool flag1, bool flag2,
                                    svc::ITaxQueryCondition* c, svc::IProgressView* progress) {
    (void)flag1, (void)flag2, (void)progress;
    try {
        if (!source || !c || !result) return 0;
        bool precise = c->GetPreciseQuery();
        const double minDate = -693594.0;
        for (int i = 0; i < source->GetCount(); ++i) {
            auto item = source->GetTaxItem(i);
            if (!QueryTextMatch(item->GetGH(), c->GetGH(), precise) || !QueryTextMatch(item->GetXM(), c->GetXM(), precise) ||
                !QueryTextMatch(item->GetZZHM(), c->GetZZHM(), precise))
                continue;
            if (!c->GetZZLX().empty() && item->GetZZLX() != c->GetZZLX()) continue;
            if (!c->GetGJ().empty() && item->GetGJ() != c->GetGJ()) continue;
            auto nsr = item->GetNsrItem();
            // The value -1 leaves this test out. Once it is set, an item without a taxpayer cannot
            // match.
            if (c->GetNSRZT() != -1 && (!nsr || nsr->GetNSRZT() != c->GetNSRZT())) continue;
            // The flags of the condition have three states: 0 asks for false, 1 for true, and
            // another value leaves the flag out of the query.
            auto flagSet = [](uint8_t v) { return v == 0 || v == 1; };
            if (flagSet(c->GetSFCJLSGL()) && (!nsr || nsr->GetSFCJLSGL() != (c->GetSFCJLSGL() == 1))) continue;
            if (flagSet(c->GetSFGD()) && (!nsr || nsr->GetSFGD() != (c->GetSFGD() == 1))) continue;
            if (flagSet(c->GetSFGY()) && (!nsr || nsr->GetSFGY() != (c->GetSFGY() == 1))) continue;
            // Unlike the flags above, a missing taxpayer counts as false here, so a query for 0
            // keeps the items that have none.
            if (flagSet(c->GetSFJWRY()) && (nsr && nsr->GetSFJWRY()) != (c->GetSFJWRY() == 1)) continue;
            if (c->GetXB() != -1 && (!nsr || nsr->GetXB() != c->GetXB())) continue;
            // The age limits have no unset value, so they apply to each item that gets this far.
            // An item without a taxpayer counts as age 0 and is dropped as soon as the lower limit
            // is 1 or more.
            int age = nsr ? QueryAge(nsr->GetCSNY()) : 0;
            if (age < c->GetAGE_Q() || age > c->GetAGE_Z()) continue;
            if (!c->GetBMID().empty() && (!nsr || nsr->GetBMID() != c->GetBMID())) continue;
            if (!c->GetSDXM().empty() && item->GetSDXM() != c->GetSDXM()) continue;
            // A date up to minDate + 1 means not set. A set date must be equal to the item's: the
            // two dates are separate tests, not the ends of a range.
            if (c->GetQSRQ() > minDate + 1 && item->GetQSRQ() != c->GetQSRQ()) continue;
            if (c->GetZZRQ() > minDate + 1 && item->GetZZRQ() != c->GetZZRQ()) continue;
            // Months are compared as text, which orders them rightly because YYYYMM has a fixed
            // width: "202312" comes before "202401". Both ends belong to the range.
            if (!c->GetSDYF_Q().empty() && item->GetSDYF() < c->GetSDYF_Q()) continue;
            if (!c->GetSDYF_Z().empty() && item->GetSDYF() > c->GetSDYF_Z()) continue;
            if (!c->GetNSRID().empty() && item->GetNSRID() != c->GetNSRID()) continue;
            // This field has no unset value either; a condition that carries the wrong one finds
            // nothing.
            if (item->GetCBBZ() != c->GetCBBZ()) continue;
            // An amount limit of -1 is unset, so 0 is a real limit: an upper limit of 0 drops
            // every item with a positive amount.
            winsys::Currency unset = winsys::Currency::FromInt(-1);
            if (c->GetSRE_Q() != unset && item->GetSRE() < c->GetSRE_Q()) continue;
            if (c->GetSRE_Z() != unset && item->GetSRE() > c->GetSRE_Z()) continue;
            if (c->GetSE_Q() != unset && item->GetSJYNSE() < c->GetSE_Q()) continue;
            if (c->GetSE_Z() != unset && item->GetSJYNSE() > c->GetSE_Z()) continue;
            result->AddTaxItem(item.get());
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoQueryObjects", e);
    }
}

// Builds one line for each month, such as "2024年01月" with CR LF, in the order the declarations are
// listed. A failure is logged and gives an empty text, which a caller cannot tell from having no
// earlier declarations.
std::string TTaxItemManager::GetHistorySBYFList() {
    try {
        auto sb = globalvars::GetSBInfo();
        auto infos = sb->GetDeclareInfos();
        std::string month = sb->GetSDYF();
        std::set<std::string> listed;
        std::string out;
        for (int i = 0; infos && i < infos->GetCount(); ++i) {
            auto d = infos->GetDeclareInfo(i);
            if (!d) continue;
            if (d->GetSDYF() == month && d->GetBBLB() == "SB0603") continue;
            if (d->GetSBBZ() < 2) continue;
            if (!(d->GetSDYF() < month)) continue;
            std::string text = tim::Funcs()->FormatYM(d->GetSDYF(), "yyyy年MM月");
            // The insert answers false in second for a month already listed, so several
            // declarations of one month give a single line.
            if (!listed.insert(text).second) continue;
            out += text + "\r\n";
        }
        return out;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxItemManager.GetHistorySBYFList]") + e.what());
        return {};
    }
}

// Success also speaks through LastError, which then holds the count message while the result is 0.
// Callers must judge by the result, not by whether a message is set.
int TTaxItemManager::ExportYHDFObjects(svc::IExportInfo* info, svc::IColumnInfos* columns, svc::IProgressView* progress) {
    try {
        if (!Inited && Init(0) != 0) return -1;
        svc::Ref<svc::IProgressView> holder;
        svc::IProgressView* pv = tim::ProgressOr(progress, holder);
        auto list = svc::QueryIntf<svc::ITaxItems>(info->GetItems().get());
        int n = list ? list->GetCount() : 0;
        if (n == 0) {
            LastError->SetError(svc::err::kMessage, "没有可处理的数据！");
            return -1;
        }
        int kind = info->GetFileType();
        if (kind != 0 && kind != 1) {
            LastError->SetError(svc::err::kMessage, "不支持该类型文件的导出。");
            return -1;
        }
        svc::IColumnInfos* cols = columns ? columns : ColumnInfos.get();
        std::vector<svc::Ref<svc::IColumnInfo>> out;
        // The position in out is the column in the file, so a column that is not exported leaves
        // no gap: when columns 0 and 2 are exported and 1 is not, column 2 is written at position
        // 1.
        for (int i = 0; i < cols->GetCount(); ++i)
            if (cols->GetItem(i)->GetIsExport()) out.push_back(cols->GetItem(i));
        svc::Ref<svc::ITextService> text;
        svc::Ref<svc::IExcelService> excel;
        svc::Ref<svc::ICells> cells;
        if (kind == 0) {
            text = globalvars::GetTextService();
            text->Reset();
            cells = text->GetCells();
        } else {
            excel = globalvars::GetExcelService();
            excel->Reset();
            auto sheet = excel->GetSheet();
            for (size_t c = 0; c < out.size(); ++c) sheet->AutoFitColumn(static_cast<int>(c));
            cells = sheet->GetCells();
        }
        // The captions take row 0, which is why item i goes to row i + 1.
        for (size_t c = 0; c < out.size(); ++c) cells->SetCellText(static_cast<int>(c), 0, out[c]->GetCaption());
        pv->Show("", n, "进度");
        auto bm = nsraccess::TaxBMManager();
        for (int i = 0; i < n; ++i) {
            pv->SetPosition(i + 1);
            pv->SetCaption(svcbase::Format("正在导出[%d/%d]，请稍等", i + 1, n));
            auto item = list->GetTaxItem(i);
            auto nsr = item->GetNsrItem();
            for (size_t c = 0; c < out.size(); ++c) {
                std::string prop = out[c]->GetPropName();
                int type = out[c]->GetColumnType();
                std::string t;
                // The properties named here are not read from the item by name. SFHJ is worked out
                // from two amounts: 10000.00 less 290.00 gives "9710.00". The text of GDL1 to GDL3
                // comes from the column definition and is the same in each row.
                if (prop == "YHZH") t = nsr ? nsr->GetYHZH() : std::string();
                else if (prop == "SFHJ") t = (item->GetSRE() - item->GetSJYNSE()).RoundTo(2, winsys::Rounding::HalfUp).ToString(2);
                else if (prop == "BMID") t = nsr && bm ? bm->GetNameByCode(nsr->GetBMID()) : std::string();
                else if (prop == "GDL1" || prop == "GDL2" || prop == "GDL3") t = out[c]->GetFieldDef();
                else if (item->HasProp(prop)) t = item->GetPropTextByName(prop);
                else t = type == 1 ? "0" : (type == 2 || type == 3) ? "0.00" : "";
                // Columns of these types are written as numbers; a text that does not parse, an
                // empty one included, becomes 0.0.
                if (type == 2 || type == 3) {
                    auto v = winsys::Currency::Parse(t);
                    cells->SetCellFloat(static_cast<int>(c), i + 1, v ? v->ToDouble() : 0.0);
                } else {
                    cells->SetCellText(static_cast<int>(c), i + 1, t);
                }
            }
        }
        bool ok = kind == 1 ? excel->SaveToFile(info->GetFileName()) : text->SaveToFile(info->GetFileName());
        // The reason is fetched before the Reset below, which may discard it.
        std::string why = kind == 1 ? excel->GetErrorText() : text->GetErrorText();
        if (kind == 1) excel->Reset();
        else text->Reset();
        if (!ok) {
            LastError->SetErrorFmt(svc::err::kMessage, "写文件失败，失败原因：%s", {why});
            return -1;
        }
        pv->Close();
        LastError->SetErrorFmt(svc::err::kMessage, "成功导出%d条信息。", {static_cast<int64_t>(n)});
        return 0;
    } catch (const std::exception& e) {
        return FailWith("ExportYHDFObjects", e);
    }
}

}  // namespace tallyforge
