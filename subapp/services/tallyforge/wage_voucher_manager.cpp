// TCqwjrPzxxManager: the voucher records of income rows and the identity
// pictures of foreign persons, every value bound, the person's pictures
// replaced in one transaction. An uploaded picture is copied into
// UserData/Pzxx/<agent id>/ (folders 0700, files 0600) under a new name, so
// the record never points at the clerk's own file.
#include "subapp/services/tallyforge/wage_voucher_manager.h"

#include <filesystem>
#include <stdexcept>

#include "contracts/services/nsr_item.h"
#include "contracts/services/tax_item.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace tallyforge {

namespace {
// Registered here: no other module implements the voucher records.
svcbase::ServiceUnit<svc::ICqwjrPzxxManager, TCqwjrPzxxManager> gWageVoucherUnit;

svc::Ref<svc::IDBMechanism> VoucherConnection() {
    auto con = globalvars::GetDKDJConnection();
    if (!con) throw std::runtime_error(svc::err::kDKDJConnectText);
    return con;
}

int64_t VoucherAgentId() {
    auto agent = globalvars::GetKjywrInfo();
    if (!agent) throw std::runtime_error("没有当前扣缴义务人。");
    return agent->GetKJYWRID();
}
}  // namespace

const svcbase::PropList& TCqwjrPzxxItem::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TCqwjrPzxxItems::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TCqwjrRyxxItem::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TCqwjrPzxxManager::StaticProps() { return Inherited::StaticProps(); }

svc::Ref<svc::ICqwjrPzxxItem> TCqwjrPzxxItems::GetPzxx(int index) {
    if (index < 0 || index >= GetCount()) return {};
    return items_[static_cast<size_t>(index)];
}

void TCqwjrPzxxItems::AddPzxx(svc::ICqwjrPzxxItem* item) {
    if (item) items_.push_back(svc::Ref<svc::ICqwjrPzxxItem>(item));
}

void TCqwjrPzxxItems::Delete(int index) {
    if (index >= 0 && index < GetCount()) items_.erase(items_.begin() + index);
}

int TCqwjrPzxxItems::IndexOfFileName(const std::string& name) {
    for (size_t i = 0; i < items_.size(); ++i)
        if (winsys::SameText(items_[i]->GetFileName(), name)) return static_cast<int>(i);
    return -1;
}

TCqwjrRyxxItem::TCqwjrRyxxItem() : pictures_(new TCqwjrPzxxItems()) {}

TCqwjrPzxxManager::TCqwjrPzxxManager() : LastError(svcbase::CreateErrorInfo()) {}

int TCqwjrPzxxManager::Fail(const char* method, const std::exception& e) {
    const std::string text = std::string("[TCqwjrPzxxManager.") + method + "]" + e.what();
    svcbase::LogMessage(text);
    LastError->SetError(svc::err::kUnexpected, text);
    return -1;
}

int TCqwjrPzxxManager::DeleteTaxItemPzxx(svc::ITaxItem* item) {
    try {
        LastError->Clear();
        if (!item) {
            LastError->SetError(1, "删除凭证信息出错：没有所得明细。");
            return -1;
        }
        auto cmd = VoucherConnection()->NewCommand();
        if (!cmd->ExecSQL("DELETE FROM CQWJRPZXXB WHERE KJYWRID=? AND NSRID=? AND SDYF=? AND SDXM=?",
                          {static_cast<int64_t>(item->GetKJYWRID()), item->GetNSRID(), item->GetSDYF(),
                           item->GetSDXM()})) {
            LastError->SetError(svc::err::kDatabase, "删除纳税人[" + item->GetXM() + "]的凭证信息出错：" +
                                                          cmd->GetLastError());
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail("DeleteTaxItemPzxx", e);
    }
}

svc::Ref<svc::ICqwjrRyxxItem> TCqwjrPzxxManager::NewRyxxItem() { return svc::Ref<svc::ICqwjrRyxxItem>(new TCqwjrRyxxItem()); }
svc::Ref<svc::ICqwjrPzxxItems> TCqwjrPzxxManager::NewPzxxItems() {
    return svc::Ref<svc::ICqwjrPzxxItems>(new TCqwjrPzxxItems());
}
svc::Ref<svc::ICqwjrPzxxItem> TCqwjrPzxxManager::NewPzxxItem() { return svc::Ref<svc::ICqwjrPzxxItem>(new TCqwjrPzxxItem()); }

int TCqwjrPzxxManager::LoadRyxx(svc::INsrItem* person, svc::ICqwjrRyxxItem* record) {
    svcbase::MethodTrace trace("TCqwjrPzxxManager.LoadRyxx");
    try {
        LastError->Clear();
        auto* r = dynamic_cast<TCqwjrRyxxItem*>(record);
        if (!person || !r) {
            LastError->SetError(1, "加载证件信息出错：没有人员。");
            return -1;
        }
        auto q = VoucherConnection()->NewQuery();
        if (!q->OpenSQL("SELECT WJMC, WJLJ, WJDX, SCSJ FROM CQWJRRYPZXXB WHERE KJYWRID=? AND ZZLX=? AND ZZHM=? "
                        "ORDER BY rowid",
                        {VoucherAgentId(), person->GetZZLX(), person->GetZZHM()})) {
            LastError->SetError(svc::err::kDatabase, "加载证件信息出错：" + q->GetLastError());
            return -1;
        }
        auto list = r->GetPzxxItems();
        list->Clear();
        for (; !q->Eof(); q->Next()) {
            auto p = NewPzxxItem();
            p->SetFileName(q->GetFields()->FieldByName("WJMC")->AsString());
            p->SetFilePath(q->GetFields()->FieldByName("WJLJ")->AsString());
            const int64_t bytes = q->GetFields()->FieldByName("WJDX")->AsInteger();
            p->SetByteCount(bytes);
            char size[48];
            std::snprintf(size, sizeof(size), "%.2fkb", static_cast<double>(bytes) / 1000.0);
            p->SetFileSize(size);
            p->SetUploadTime(q->GetFields()->FieldByName("SCSJ")->AsString());
            list->AddPzxx(p.get());
        }
        r->zzlx = person->GetZZLX();
        r->zzhm = person->GetZZHM();
        r->loaded = true;
        return 0;
    } catch (const std::exception& e) {
        return Fail("LoadRyxx", e);
    }
}

int TCqwjrPzxxManager::UploadPzxx(svc::INsrItem* person, svc::ICqwjrPzxxItem* picture) {
    svcbase::MethodTrace trace("TCqwjrPzxxManager.UploadPzxx");
    namespace fs = std::filesystem;
    try {
        LastError->Clear();
        if (!person || !picture) {
            LastError->SetError(1, "上传证件出错：没有图片。");
            return -1;
        }
        const fs::path source(picture->GetFilePath());
        std::error_code ec;
        if (!fs::is_regular_file(source, ec)) {
            LastError->SetError(1, "文件不存在。");
            return -1;
        }
        const std::string folder = globalvars::GetSubAppInfo()->GetUserDataPath() + "Pzxx/" +
                                   std::to_string(VoucherAgentId()) + "/";
        if (!winsys::ForcePrivateDirectories(folder)) {
            LastError->SetError(1, "创建证件存放目录失败。");
            return -1;
        }
        std::string ext = winsys::AsciiLower(source.extension().string());
        if (ext != ".jpg" && ext != ".png") {
            LastError->SetError(1, "文件格式不是jpg或png。");
            return -1;
        }
        const fs::path target = fs::path(folder) / (globalvars::GetBaseFuncs()->CreateUniqueID() + ext);
        fs::copy_file(source, target, fs::copy_options::none, ec);
        if (ec) {
            LastError->SetError(1, "保存证件图片失败：" + ec.message());
            return -1;
        }
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
        picture->SetFilePath(target.string());
        picture->SetByteCount(static_cast<int64_t>(fs::file_size(target, ec)));
        picture->SetUploadTime(svcbase::FormatDateTime("yyyy-MM-dd hh:nn:ss", svcbase::Now()));
        return 0;
    } catch (const std::exception& e) {
        return Fail("UploadPzxx", e);
    }
}

int TCqwjrPzxxManager::SaveRyxx(svc::ICqwjrRyxxItem* record) {
    svcbase::MethodTrace trace("TCqwjrPzxxManager.SaveRyxx");
    try {
        LastError->Clear();
        auto* r = dynamic_cast<TCqwjrRyxxItem*>(record);
        if (!r || !r->loaded) {
            LastError->SetError(1, "保存证件信息出错：证件记录未加载。");
            return -1;
        }
        auto con = VoucherConnection();
        const int64_t agent = VoucherAgentId();
        svcbase::TOwnedTransaction tx(con.get(), "TCqwjrPzxxManager.SaveRyxx");
        auto cmd = con->NewCommand();
        if (!cmd->ExecSQL("DELETE FROM CQWJRRYPZXXB WHERE KJYWRID=? AND ZZLX=? AND ZZHM=?", {agent, r->zzlx, r->zzhm})) {
            LastError->SetError(svc::err::kDatabase, "保存证件信息出错：" + cmd->GetLastError());
            return -1;
        }
        auto list = r->GetPzxxItems();
        for (int i = 0; i < list->GetCount(); ++i) {
            auto p = list->GetPzxx(i);
            if (!cmd->ExecSQL("INSERT INTO CQWJRRYPZXXB(KJYWRID, ZZLX, ZZHM, WJMC, WJLJ, WJDX, SCSJ) "
                              "VALUES(?, ?, ?, ?, ?, ?, ?)",
                              {agent, r->zzlx, r->zzhm, p->GetFileName(), p->GetFilePath(), p->GetByteCount(),
                               p->GetUploadTime()})) {
                LastError->SetError(svc::err::kDatabase, "保存证件信息出错：" + cmd->GetLastError());
                return -1;
            }
        }
        tx.Commit();
        return 0;
    } catch (const std::exception& e) {
        return Fail("SaveRyxx", e);
    }
}

}  // namespace tallyforge
