// The withholding-agent manager: loading of the agent list, lookups,
// departments of a company, and the company list's export and print.
#include "subapp/services/globevault/kjywr_info_manager.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "contracts/services/column_infos.h"
#include "contracts/services/excel_service.h"
#include "contracts/services/list_service.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/text_service.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/globevault/column_info.h"
#include "subapp/services/globevault/error_info.h"
#include "subapp/services/globevault/kjywr_info.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/owned_transaction.h"

namespace globevault {

const svcbase::PropList& TKjywrInfoManager::StaticProps() { return Inherited::StaticProps(); }

namespace {

constexpr const char* kKjywrJoin = "SELECT * FROM KJYWRXXBMFB t1 LEFT JOIN KJYWRXXB t2 ON t1.KJYWRBM = t2.KJYWRBM";
constexpr const char* kKjywrNoData = "没有可处理的数据！";
constexpr const char* kKjywrWriteFailed = "写文件失败！";

void KjywrShow(const std::string& text) {
    try {
        if (auto ui = globalvars::GetUIService()) ui->ShowMessage(text);
    } catch (const std::exception& e) {
        svcbase::LogMessage(text + " " + e.what());
    }
}

// "是" when the text is one of the yes words, else "否".
std::string KjywrYesNo(const std::string& text) {
    std::string key = "|" + winsys::AsciiUpper(text) + "|";
    return std::string("|1|TRUE|T|Y|是|对|正确|有|").find(key) != std::string::npos ? "是" : "否";
}

double KjywrNumber(const std::string& text) {
    double v = 0;
    return winsys::TryStrToFloat(winsys::Trim(text), v) ? v : 0.0;
}

}  // namespace

// ---- TKjywrInfos ----

void* TKjywrInfos::FindInterface(std::string_view iid) {
    if (svc::SameGuid(iid, svc::IKjywrInfos::kIID)) return static_cast<svc::IKjywrInfos*>(this);
    return TItems::FindInterface(iid);
}

svc::Ref<svc::IKjywrInfo> TKjywrInfos::Get(int index) {
    if (index < 0 || index >= GetCount()) throw std::out_of_range("TKjywrInfos.Get");
    return svc::QueryIntf<svc::IKjywrInfo>(GetItem(index));
}

int TKjywrInfos::GetTempCount() {
    int n = 0;
    for (int i = 0, c = GetCount(); i < c; ++i)
        if (auto r = Get(i); r && r->GetIsTemp()) ++n;
    return n;
}

int TKjywrInfos::IndexOfKJYWRID(int id) {
    for (int i = 0, c = GetCount(); i < c; ++i)
        if (auto r = Get(i); r && r->GetKJYWRID() == id) return i;
    return -1;
}

int TKjywrInfos::IndexOfKJYWRBM(const std::string& code) {
    for (int i = 0, c = GetCount(); i < c; ++i)
        if (auto r = Get(i); r && winsys::SameText(r->GetKJYWRBM(), code)) return i;
    return -1;
}

void TKjywrInfos::GetByKJYWRBM(const std::string& code, svc::Ref<svc::IKjywrInfo>& out) {
    if (int i = IndexOfKJYWRBM(code); i >= 0) out = Get(i);
}

void TKjywrInfos::GetByKJYWRID(int id, svc::Ref<svc::IKjywrInfo>& out) {
    if (int i = IndexOfKJYWRID(id); i >= 0) out = Get(i);
}

void TKjywrInfos::SetByKJYWRBM(const std::string& code, svc::IKjywrInfo* info) {
    if (int i = IndexOfKJYWRBM(code); i >= 0) SetItem(i, info);
}

void TKjywrInfos::SetByKJYWRID(int id, svc::IKjywrInfo* info) {
    if (int i = IndexOfKJYWRID(id); i >= 0) SetItem(i, info);
}

svc::Ref<svc::IKjywrInfo> TKjywrInfos::First() { return Get(0); }
svc::Ref<svc::IKjywrInfo> TKjywrInfos::Last() { return Get(GetCount() - 1); }

int TKjywrInfos::IndexOf(svc::IKjywrInfo* info) {
    for (int i = 0, c = GetCount(); i < c; ++i)
        if (Get(i).get() == info) return i;
    return -1;
}

void TKjywrInfos::Insert(int index, svc::IKjywrInfo* info) {
    if (index < 0 || index > GetCount()) throw std::out_of_range("TKjywrInfos.Insert");
    Add(info);
    for (int i = GetCount() - 1; i > index; --i) Exchange(i, i - 1);
}

int TKjywrInfos::Remove(svc::IKjywrInfo* info) {
    int i = IndexOf(info);
    if (i >= 0) Delete(i);
    return i;
}

// ---- TKjywrInfoManager ----

TKjywrInfoManager::TKjywrInfoManager() {
    SetName("扣缴义务人信息管理");
    columns_ = svc::Ref<svc::IColumnInfos>(new TColumnInfos());
    error_ = NewErrorInfo();
    info_ = NewKjywrInfo();
    infos_ = NewKjywrInfos();
}

svc::Ref<svc::IKjywrInfo> TKjywrInfoManager::NewKjywrInfo() {
    return svc::Ref<svc::IKjywrInfo>(new TKjywrInfo(false));
}

svc::Ref<svc::IKjywrInfo> TKjywrInfoManager::NewKjywrInfoByID(int id) {
    svc::Ref<svc::IKjywrInfo> r(new TKjywrInfo(true));
    r->SetKJYWRID(id);
    return r;
}

svc::Ref<svc::IKjywrInfos> TKjywrInfoManager::NewKjywrInfos() {
    return svc::Ref<svc::IKjywrInfos>(static_cast<svc::IKjywrInfos*>(new TKjywrInfos()));
}

std::vector<svc::Ref<svc::IKjywrInfo>> TKjywrInfoManager::GetKjywrInfoList() {
    std::vector<svc::Ref<svc::IKjywrInfo>> out;
    auto list = GetKjywrInfos();
    for (int i = 0, n = list ? list->GetCount() : 0; i < n; ++i) out.push_back(list->Get(i));
    return out;
}

svc::Ref<svc::IKjywrInfos> TKjywrInfoManager::GetKjywrInfos() {
    if (!inited_) Init();
    return infos_;
}

int TKjywrInfoManager::LoadColumnInfos() {
    columns_->Clear();
    std::string path = globalvars::GetSubAppInfo()->GetColumnInfoPath() + "QYXXLB" + ".dat";
    if (!std::filesystem::exists(winsys::ToNativePath(path))) throw std::runtime_error("系统缺少文件，请联系软件供应商。");
    return columns_->Init(path) ? 0 : -1;
}

int TKjywrInfoManager::Init() {
    svcbase::MethodTrace trace("TKjywrInfoManager.Init");
    inited_ = false;
    try {
        LoadAllKjywrInfosByOrvixportal();
        if (LoadColumnInfos() != 0) return -1;
        inited_ = true;
        return 0;
    } catch (const std::exception& e) {
        trace.Fail(e.what());   // logged only
        return -1;
    }
}

int TKjywrInfoManager::LoadAllKjywrInfosByOrvixportal() {
    svcbase::MethodTrace trace("TKjywrInfoManager.LoadAllKjywrInfosByOrvixportal");
    try {
        infos_->Clear();
        if (LoadAllKjywrInfosByDKDJ(infos_, "", true) != 0) return -1;
        for (int i = 0, n = infos_->GetCount(); i < n; ++i) infos_->Get(i)->UpdateByKJYWRID();
        return 0;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        error_->SetError(svc::err::kUnexpected, "[" + trace.Name() + "]" + e.what());
        return -1;
    }
}

int TKjywrInfoManager::LoadAllKjywrInfosByDKDJ(svc::Ref<svc::IKjywrInfos>& infos, const std::string& code,
                                               bool onlyValid) {
    svcbase::MethodTrace trace("TKjywrInfoManager.LoadAllKjywrInfosByDKDJ");
    try {
        if (!infos) infos = NewKjywrInfos();
        infos->Clear();
        std::string cond;
        dormath::Params values;
        if (!code.empty()) {
            cond = " ((t1.KJYWRBM = ?) or (t2.KJYWRBM_OLD = ?))";
            values = {code, code};
        }
        if (onlyValid) cond += std::string(cond.empty() ? "" : " AND") + " t1.YXBZ = 1";
        std::string sql = std::string(kKjywrJoin) +
                          (cond.empty() ? " WHERE t2.kjywrmc<>''" : " WHERE" + cond + " and t2.kjywrmc<>''");
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL(sql, values)) {
            svcbase::DebugLogSQL(sql);
            return -1;
        }
        for (; !q->Eof(); q->Next()) {
            auto r = NewKjywrInfo();
            r->UpdateKjywrInfoByQuery(q.get());
            infos->Add(r.get());
        }
        return 0;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        error_->SetError(svc::err::kUnexpected, "[" + trace.Name() + "]" + e.what());
        return -1;
    }
}

int TKjywrInfoManager::LoadAllKjywrInfos(const std::string& ids) {
    svcbase::MethodTrace trace("TKjywrInfoManager.LoadAllKjywrInfos");
    try {
        auto list = winsys::Split(ids, ',', false);
        std::sort(list.begin(), list.end());
        infos_->Clear();
        for (const auto& text : list) {
            int64_t id = 0;
            if (!winsys::TryStrToInt64(winsys::Trim(text), id))
                throw std::invalid_argument("'" + text + "' is not a valid integer value");
            if (infos_->IndexOfKJYWRID(static_cast<int>(id)) >= 0) continue;
            auto r = NewKjywrInfoByID(static_cast<int>(id));
            int result = r->UpdateByKJYWRID();
            if (result == -1) {
                error_->Assign(r->GetErrorInfo().get());
                return -1;
            }
            if (result == 0) infos_->Add(r.get());
        }
        return 0;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        error_->SetError(svc::err::kUnexpected, "[" + trace.Name() + "]" + e.what());
        return -1;
    }
}

std::string TKjywrInfoManager::GetKJYWRIDText(const std::string& separator, const std::string& quote) {
    auto list = GetKjywrInfos();
    std::string out;
    for (int i = 0, n = list->GetCount(); i < n; ++i) {
        if (i) out += separator;
        out += quote + std::to_string(list->Get(i)->GetKJYWRID()) + quote;
    }
    return out;
}

int TKjywrInfoManager::GetIDCounter() {
    int value = 1;
    for (int i = 1, n = infos_->GetCount(); i < n; ++i)
        if (infos_->Get(i)->GetKJYWRID() >= value) ++value;
    return value;
}

int TKjywrInfoManager::GetMaxKJYWRID() {
    svcbase::MethodTrace trace("TKjywrInfoManager.GetMaxKJYWRID");
    try {
        const std::string sql = "SELECT MAX(KJYWRID) FROM KJYWRXXBMFB";
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL(sql)) {
            svcbase::DebugLogSQL(sql);
            error_->SetError(2000026, "查询扣缴义务人部门附表失败！");
            return -1;
        }
        if (q->Eof() || q->GetFields()->GetField(0)->IsNull()) return -1;
        return static_cast<int>(q->GetFields()->GetField(0)->AsInteger());
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        error_->SetError(svc::err::kUnexpected, "[" + trace.Name() + "]" + e.what());
        return 0;
    }
}

void TKjywrInfoManager::ExistKjywrByKJYWRBMAndBMBH(const std::string& code, const std::string& bmbh,
                                                   bool byDepartment, svc::Ref<svc::IKjywrInfo>& out) {
    svcbase::MethodTrace trace("TKjywrInfoManager.ExistKjywrByKJYWRBMAndBMBH");
    try {
        std::string sql = std::string(kKjywrJoin) + (byDepartment
                                                         ? " WHERE t1.KJYWRBM = ? AND BMBH = ? AND FBMSBSFQY = ?"
                                                         : " WHERE t1.KJYWRBM = ? AND FBMSBSFQY = ?");
        dormath::Params values = byDepartment ? dormath::Params{code, bmbh, int64_t(1)}
                                              : dormath::Params{code, int64_t(0)};
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL(sql, values)) {
            svcbase::DebugLogSQL(sql);
            error_->SetError(svc::err::kCompanyQuery, svc::err::kCompanyQueryText);
            return;
        }
        if (q->Eof()) return;
        auto r = NewKjywrInfo();
        r->UpdateKjywrInfoByQuery(q.get());
        out = r;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        error_->SetError(svc::err::kUnexpected, "[" + trace.Name() + "]" + e.what());
    }
}

int TKjywrInfoManager::addBMInfo(const std::string& code, const std::string& bmbh, const std::string& bmmc) {
    svcbase::MethodTrace trace("TKjywrInfoManager.addBMInfo");
    try {
        auto con = globalvars::GetDKDJConnection();
        auto fail = [&](const std::string& text, const std::string& log) {
            error_->SetError(svc::err::kMessage, text);
            svcbase::LogMessage("[TKjywrInfoManager.addBMInfo]" + log);
            return -1;
        };
        const std::string select = "SELECT * FROM KJYWRXXBMFB WHERE KJYWRBM = ? ";
        auto q = con->NewQuery();
        if (!q->OpenSQL(select, {code})) return fail("查询部门信息失败！", "查询部门信息失败 " + select);
        if (q->Eof()) return fail("不存在当前税号对应的企业信息。", "不存在当前税号对应的企业信息。");
        int64_t sbms = 0;
        for (; !q->Eof(); q->Next()) {
            auto f = q->GetFields();
            if (f->FieldByName("BMBH")->AsString() == bmbh) return fail("部门编号已经存在！", "部门编号已经存在" + bmbh);
            auto s = f->FieldByName("SBMS");
            sbms = s->IsNull() ? 0 : s->AsInteger();
        }
        q->Close();
        // The new row and the company's switch to department-wise declaring
        // stand or fall together.
        svcbase::TOwnedTransaction tx(con.get());
        const int newId = GetMaxKJYWRID() + 1;
        const std::string insert =
            " INSERT INTO KJYWRXXBMFB(KJYWRBM, KJYWRID, FBMSBSFQY, BMBH, BMMC, SBMS, BZ, YXBZ) values(?, ?, 1, ?, ?, ?, ?, 1) ";
        auto cmd = con->NewCommand();
        if (!cmd->ExecSQL(insert, {code, int64_t(newId), bmbh, bmmc, sbms, std::string()})) {
            svcbase::DebugLog(cmd->GetLastError());
            return fail("新增部门信息失败！", "新增部门信息失败 " + insert);
        }
        const std::string update = " UPDATE KJYWRXXBMFB SET FBMSBSFQY = 1 WHERE KJYWRBM = ? AND YXBZ = 1 ";
        if (!cmd->ExecSQL(update, {code})) {
            svcbase::DebugLog(cmd->GetLastError());
            return fail("更新部门信息失败！", "更新部门信息失败 " + update);
        }
        tx.Commit();
        return 0;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        error_->SetError(svc::err::kUnexpected, "[" + trace.Name() + "]" + e.what());
        return -1;
    }
}

std::string TKjywrInfoManager::GetColumnText(svc::IKjywrInfo* info, const std::string& caption) {
    if (!info || caption.empty()) return {};
    int i = columns_->IndexOfCaption(caption);
    if (i < 0 || i >= columns_->GetCount()) return {};
    auto col = columns_->GetItem(i);
    const int type = col->GetColumnType();
    if (info->HasProp(col->GetPropName())) {
        std::string text = info->GetPropTextByName(col->GetPropName());
        return type == 11 ? KjywrYesNo(text) : text;
    }
    if (type == 1) return "0";
    if (type == 2 || type == 3) return "0.00";
    return {};
}

bool TKjywrInfoManager::DoPrintObjects(svc::IKjywrInfos* infos) {
    svcbase::MethodTrace trace("TKjywrInfoManager.DoPrintObjects");
    try {
        auto data = globalvars::GetBaseFuncs()->NewMemDataSet();
        if (!data) throw std::runtime_error("宿主未提供打印数据集。");
        {
            svcbase::MethodTrace build("TKjywrInfoManager.DoCreatePrintDataSet");
            std::vector<svc::Ref<svc::IColumnInfo>> cols;
            for (int i = 0, n = columns_->GetCount(); i < n; ++i) {
                auto c = columns_->GetItem(i);
                std::string field = winsys::Trim(c->GetFieldName());
                if (field.empty()) continue;
                const int type = c->GetColumnType();
                if (type == 6) data->AddFieldDef(field, svc::kMemFieldDate, 0, 0);
                else if (type == 3 || type == 10) data->AddFieldDef(field, svc::kMemFieldFloat, 0, 0);
                else data->AddFieldDef(field, svc::kMemFieldString, 0, c->GetWidth());
                cols.push_back(c);
            }
            data->CreateDataSet();
            for (int r = 0, n = infos ? infos->GetCount() : 0; r < n; ++r) {
                auto info = infos->Get(r);
                data->Append();
                for (auto& c : cols) {
                    std::string field = winsys::Trim(c->GetFieldName());
                    const int type = c->GetColumnType();
                    if (type == 6)
                        data->SetFieldAsDateTime(field, svcbase::StrToDateDefEx(info->GetPropTextByName(c->GetPropName()), 0));
                    else if (type == 3 || type == 10)
                        data->SetFieldAsFloat(field, KjywrNumber(info->GetPropTextByName(c->GetPropName())));
                    else
                        data->SetFieldAsString(field, GetColumnText(info.get(), c->GetCaption()));
                }
                data->Post();
            }
        }
        auto params = svcbase::GetListService()->NewStringList();
        std::string folder = globalvars::GetSubAppInfo()->GetReportsPath();
        std::string message;
        if (globalvars::GetPlatformManager()->PrintReport(folder + "nsrjcxxNJXX.rav", folder + "rpt_kjywrxx.xml",
                                                          nullptr, message, params.get(), data.get(), 0, 1, 1,
                                                          folder + "PrinterSet.xml"))
            return true;
        trace.Fail(message);
        error_->SetError(svc::err::kMessage, message);
        return false;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        error_->SetError(svc::err::kUnexpected, "[" + trace.Name() + "]" + e.what());
        return false;
    }
}

int TKjywrInfoManager::ExportObjects(svc::IExportInfo* info, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TKjywrInfoManager.ExportObjects");
    if (!info) return -1;
    const int type = info->GetFileType();
    if (type != 0 && type != 1) return -1;
    auto view = svcbase::ProgressOrDefault(progress);
    try {
        std::vector<svc::Ref<svc::IKjywrInfo>> items;
        if (auto list = info->GetItems())
            for (int i = 0, n = list->GetCount(); i < n; ++i)
                if (auto r = svc::QueryIntf<svc::IKjywrInfo>(list->GetItem(i))) items.push_back(r);
        std::vector<svc::Ref<svc::IColumnInfo>> cols;
        for (int i = 0, n = columns_->GetCount(); i < n; ++i)
            if (auto c = columns_->GetItem(i); c && c->GetIsExport()) cols.push_back(c);
        if (items.empty()) {
            KjywrShow(kKjywrNoData);
            return -1;
        }
        return type == 0 ? ExportText(items, cols, info->GetFileName(), view.get())
                         : ExportWorkbook(items, cols, info->GetFileName(), view.get());
    } catch (const std::exception& e) {
        trace.Fail(e.what());   // logged only
        view->Close();
        return -1;
    }
}

int TKjywrInfoManager::ExportText(const std::vector<svc::Ref<svc::IKjywrInfo>>& items,
                                  const std::vector<svc::Ref<svc::IColumnInfo>>& cols, const std::string& fileName,
                                  svc::IProgressView* progress) {
    auto text = globalvars::GetTextService();
    text->Reset();
    auto cells = text->GetCells();
    for (size_t c = 0; c < cols.size(); ++c) cells->SetCellText(int(c), 0, cols[c]->GetCaption());
    progress->Show("正在导出，请稍等", int(items.size()), "进度");
    for (size_t i = 0; i < items.size(); ++i) {
        progress->SetPosition(int(i));
        for (size_t c = 0; c < cols.size(); ++c)
            cells->SetCellText(int(c), int(i) + 1, GetColumnText(items[i].get(), cols[c]->GetCaption()));
    }
    if (!text->SaveToFile(fileName)) {
        svcbase::DebugLog(text->GetErrorText());
        KjywrShow(kKjywrWriteFailed);
        progress->Close();
        return -1;
    }
    text->Reset();
    progress->SetPosition(progress->GetMax());
    progress->Close();
    KjywrShow(svcbase::Format("成功导出%d条信息。", int64_t(items.size())));
    return 0;
}

int TKjywrInfoManager::ExportWorkbook(const std::vector<svc::Ref<svc::IKjywrInfo>>& items,
                                      const std::vector<svc::Ref<svc::IColumnInfo>>& cols, const std::string& fileName,
                                      svc::IProgressView* progress) {
    auto excel = globalvars::GetExcelService();
    excel->Reset();
    std::string templ = globalvars::GetSubAppInfo()->GetTemplatesPath() + "企业信息列表_导出模板.xlsx";
    if (!excel->OpenFile(templ)) {
        KjywrShow(svcbase::Format("读取模板文件[%s]出错！", templ));
        return -1;
    }
    auto sheet = excel->GetSheet();
    auto cells = sheet->GetCells();
    for (size_t c = 0; c < cols.size(); ++c) cells->SetCellText(int(c), 1, cols[c]->GetCaption());
    const int count = int(items.size());
    progress->Show("正在导出，请稍等", 100, "进度");
    sheet->InsertRows(3, count);
    progress->SetMax(count + 5);
    for (int i = 0; i < count; ++i) {
        progress->SetPosition(i);
        for (size_t c = 0; c < cols.size(); ++c) {
            std::string v = GetColumnText(items[i].get(), cols[c]->GetCaption());
            const int type = cols[c]->GetColumnType();
            if (type == 2 || type == 3) cells->SetCellFloat(int(c), i + 2, KjywrNumber(v));
            else cells->SetCellText(int(c), i + 2, v);
        }
    }
    sheet->DeleteRows(count + 2, count + 2);
    for (int i = 0; i < count; ++i) sheet->AutoFitRow(i);
    if (!excel->SaveToFile(fileName)) {
        svcbase::DebugLog(excel->GetErrorText());
        KjywrShow(kKjywrWriteFailed);
        excel->Reset();
        progress->Close();
        return -1;
    }
    excel->Reset();
    progress->SetPosition(progress->GetMax());
    progress->Close();
    KjywrShow(svcbase::Format("成功导出%d条信息。", int64_t(count)));
    return 0;
}

}  // namespace globevault
