// TCqwjrPzxxManager: the voucher records of income rows and the identity
// pictures of foreign persons, every value bound, a row's vouchers and a
// person's pictures each replaced in one transaction. An uploaded picture is
// copied into UserData/Pzxx/<agent id>/ (folders 0700, files 0600) under a
// new name, so the record never points at the clerk's own file.
#include "subapp/services/tallyforge/wage_voucher_manager.h"

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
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

// Keeps two kinds of picture records in the database, vouchers of an income row and identity
// pictures of a person, along with private copies of the files. Both follow the same path: a load
// fills a list and remembers its key, an upload copies the file and marks the picture with state
// 1, and a save deletes the rows under the remembered key and inserts the list again. A save is
// refused until the matching load has succeeded. The connection and agent helpers throw when there
// is nothing to return; the manager's database and upload methods catch that and answer -1 with
// the reason in LastError.
svc::Ref<svc::IDBMechanism> VoucherConnection() {
    auto con = globalvars::GetDKDJConnection();
    if (!con) throw std::runtime_error(svc::err::kDKDJConnectText);
    return con;
}

// Throws instead of returning a default id, because the id becomes part of the table key and of
// the folder name; a made-up value would file records under the wrong agent.
int64_t VoucherAgentId() {
    auto agent = globalvars::GetKjywrInfo();
    if (!agent) throw std::runtime_error("没有当前扣缴义务人。");
    return agent->GetKJYWRID();
}

// A stored picture of the query's row (WJMC, WJLJ, WJDX), in state 1.
svc::Ref<svc::ICqwjrPzxxItem> StoredPicture(dormath::IDBQuery* q) {
    svc::Ref<svc::ICqwjrPzxxItem> p(new TCqwjrPzxxItem());
    // SaveObjects skips vouchers in any other state, so without this a loaded voucher would vanish
    // from the table at the next save.
    p->SetState(1);
    p->SetFileName(q->GetFields()->FieldByName("WJMC")->AsString());
    p->SetFilePath(q->GetFields()->FieldByName("WJLJ")->AsString());
    const int64_t bytes = q->GetFields()->FieldByName("WJDX")->AsInteger();
    p->SetByteCount(bytes);
    char size[48];
    // Divides by 1000, not 1024: 15360 bytes show as 15.36kb. The text is for display; the exact
    // count stays in ByteCount.
    std::snprintf(size, sizeof(size), "%.2fkb", static_cast<double>(bytes) / 1000.0);
    p->SetFileSize(size);
    return p;
}

std::string VoucherBase64(const std::string& bytes) {
    // EVP_EncodeBlock writes 4 characters for every 3 bytes begun, plus a terminating zero, which
    // is the extra 1. For 4 bytes the buffer is 9 long and 8 characters are returned.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    // Cuts off the terminating zero, which would otherwise end up inside the JSON text. Empty
    // input gives an empty string.
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}
}  // namespace

// These four classes add no properties of their own and pass on the inherited list.
const svcbase::PropList& TCqwjrPzxxItem::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TCqwjrPzxxItems::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TCqwjrRyxxItem::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TCqwjrPzxxManager::StaticProps() { return Inherited::StaticProps(); }

// An index out of range gives an empty Ref, so a caller that has not checked GetCount must test
// the result before using it.
svc::Ref<svc::ICqwjrPzxxItem> TCqwjrPzxxItems::GetPzxx(int index) {
    if (index < 0 || index >= GetCount()) return {};
    return items_[static_cast<size_t>(index)];
}

// A null item is ignored, so the list holds no empty entries and the loops over it need no test.
// The list keeps its own Ref, which lets LoadObjects pass in a temporary.
void TCqwjrPzxxItems::AddPzxx(svc::ICqwjrPzxxItem* item) {
    if (item) items_.push_back(svc::Ref<svc::ICqwjrPzxxItem>(item));
}

void TCqwjrPzxxItems::Delete(int index) {
    if (index >= 0 && index < GetCount()) items_.erase(items_.begin() + index);
}

// With duplicate names the first position is returned; -1 means not found.
int TCqwjrPzxxItems::IndexOfFileName(const std::string& name) {
    for (size_t i = 0; i < items_.size(); ++i)
        if (winsys::SameText(items_[i]->GetFileName(), name)) return static_cast<int>(i);
    return -1;
}

// The picture list is created together with the record, so LoadRyxx can clear and fill it without
// creating one.
TCqwjrRyxxItem::TCqwjrRyxxItem() : pictures_(new TCqwjrPzxxItems()) {}

TCqwjrPzxxManager::TCqwjrPzxxManager() : LastError(svcbase::CreateErrorInfo()) {}

// Meant for the catch blocks: it logs the text, stores it in LastError under the method's name and
// returns -1, so the handler can return its result directly.
int TCqwjrPzxxManager::Fail(const char* method, const std::exception& e) {
    const std::string text = std::string("[TCqwjrPzxxManager.") + method + "]" + e.what();
    svcbase::LogMessage(text);
    LastError->SetError(svc::err::kUnexpected, text);
    return -1;
}

// Removes the records only; the copied files stay on disk. It is a single statement, so it opens
// no transaction of its own, and a row without vouchers also gives 0.
int TCqwjrPzxxManager::DeleteTaxItemPzxx(svc::ITaxItem* item) {
    try {
        LastError->Clear();
        if (!item) {
            LastError->SetError(1, "删除凭证信息出错：没有所得明细。");
            return -1;
        }
        auto cmd = VoucherConnection()->NewCommand();
        // The same four columns select a row's vouchers in LoadObjects and SaveObjects; all three
        // statements must change together.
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

// Containers should come from these factories: the load and save methods cast them to the concrete
// classes with dynamic_cast and refuse any other implementation of the interface.
svc::Ref<svc::ICqwjrRyxxItem> TCqwjrPzxxManager::NewRyxxItem() { return svc::Ref<svc::ICqwjrRyxxItem>(new TCqwjrRyxxItem()); }
svc::Ref<svc::ICqwjrPzxxItems> TCqwjrPzxxManager::NewPzxxItems() {
    return svc::Ref<svc::ICqwjrPzxxItems>(new TCqwjrPzxxItems());
}
svc::Ref<svc::ICqwjrPzxxItem> TCqwjrPzxxManager::NewPzxxItem() { return svc::Ref<svc::ICqwjrPzxxItem>(new TCqwjrPzxxItem()); }

int TCqwjrPzxxManager::LoadRyxx(svc::INsrItem* person, svc::ICqwjrRyxxItem* record) {
    svcbase::MethodTrace trace("TCqwjrPzxxManager.LoadRyxx");
    try {
        LastError->Clear();
        // The key and the loaded flag are fields of the concrete class, not reached through the
        // interface. The cast also gives null for a null record, so the next test covers both.
        auto* r = dynamic_cast<TCqwjrRyxxItem*>(record);
        if (!person || !r) {
            LastError->SetError(1, "加载证件信息出错：没有人员。");
            return -1;
        }
        auto q = VoucherConnection()->NewQuery();
        // SaveRyxx inserts in list order, so sorting by rowid brings the pictures back in the
        // order they were saved.
        if (!q->OpenSQL("SELECT WJMC, WJLJ, WJDX, SCSJ FROM CQWJRRYPZXXB WHERE KJYWRID=? AND ZZLX=? AND ZZHM=? "
                        "ORDER BY rowid",
                        {VoucherAgentId(), person->GetZZLX(), person->GetZZHM()})) {
            LastError->SetError(svc::err::kDatabase, "加载证件信息出错：" + q->GetLastError());
            return -1;
        }
        auto list = r->GetPzxxItems();
        // Cleared only after the query has opened; a failed query leaves the list as it was.
        list->Clear();
        for (; !q->Eof(); q->Next()) {
            auto p = StoredPicture(q.get());
            p->SetUploadTime(q->GetFields()->FieldByName("SCSJ")->AsString());
            list->AddPzxx(p.get());
        }
        // SaveRyxx gets no person, so it depends on this copy of the key. Later changes to the
        // person's document do not move the record to another key.
        r->zzlx = person->GetZZLX();
        r->zzhm = person->GetZZHM();
        // Set after the rows are read. SaveRyxx demands it because saving a list that was never
        // loaded would delete the stored rows and put nothing in their place.
        r->loaded = true;
        return 0;
    } catch (const std::exception& e) {
        return Fail("LoadRyxx", e);
    }
}

bool TCqwjrPzxxManager::StoreCopy(svc::ICqwjrPzxxItem* picture) {
    namespace fs = std::filesystem;
    const fs::path source(picture->GetFilePath());
    std::error_code ec;
    // With the error code passed in, a missing or unreadable path gives false instead of an
    // exception.
    if (!fs::is_regular_file(source, ec)) {
        LastError->SetError(1, "文件不存在。");
        return false;
    }
    const std::string folder = globalvars::GetSubAppInfo()->GetUserDataPath() + "Pzxx/" +
                               std::to_string(VoucherAgentId()) + "/";
    if (!winsys::ForcePrivateDirectories(folder)) {
        LastError->SetError(1, "创建证件存放目录失败。");
        return false;
    }
    // The lower-case form is used for the test and for the new name, so PHOTO.JPG is accepted and
    // its copy ends in .jpg.
    std::string ext = winsys::AsciiLower(source.extension().string());
    if (ext != ".jpg" && ext != ".png") {
        LastError->SetError(1, "文件格式不是jpg或png。");
        return false;
    }
    const fs::path target = fs::path(folder) / (globalvars::GetBaseFuncs()->CreateUniqueID() + ext);
    // With copy_options::none an existing target is an error, so a name that came up twice cannot
    // overwrite another picture.
    fs::copy_file(source, target, fs::copy_options::none, ec);
    if (ec) {
        LastError->SetError(1, "保存证件图片失败：" + ec.message());
        return false;
    }
    // The replace option sets exactly these permissions and drops whatever the copy took over from
    // the source file.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    // The picture is changed only after the copy has succeeded; until then it still points at the
    // source. FileName is left alone, so the chosen name remains for display while the path uses
    // the generated one.
    picture->SetFilePath(target.string());
    picture->SetByteCount(static_cast<int64_t>(fs::file_size(target, ec)));
    picture->SetUploadTime(svcbase::FormatDateTime("yyyy-MM-dd hh:nn:ss", svcbase::Now()));
    picture->SetState(1);
    return true;
}

// Writes nothing to the database: the picture must be in the record's list when SaveRyxx runs. The
// person is only tested for null; the key of the saved rows comes from the loaded record.
int TCqwjrPzxxManager::UploadPzxx(svc::INsrItem* person, svc::ICqwjrPzxxItem* picture) {
    svcbase::MethodTrace trace("TCqwjrPzxxManager.UploadPzxx");
    try {
        LastError->Clear();
        if (!person || !picture) {
            LastError->SetError(1, "上传证件出错：没有图片。");
            return -1;
        }
        return StoreCopy(picture) ? 0 : -1;
    } catch (const std::exception& e) {
        return Fail("UploadPzxx", e);
    }
}

// Replaces the person's whole set, so pictures removed from the list lose their rows, and an empty
// list leaves none.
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
        // Fetched before the transaction opens because it can throw; without a current agent
        // nothing has been started yet.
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
        // The delete and all inserts take effect together here. Every error return above leaves
        // before this line, so a failed insert does not commit the delete.
        tx.Commit();
        return 0;
    } catch (const std::exception& e) {
        return Fail("SaveRyxx", e);
    }
}

// Fills a list made by NewPzxxItems with the vouchers of one income row. The agent id is taken
// from the row, not from the current agent as in LoadRyxx.
int TCqwjrPzxxManager::LoadObjects(svc::ITaxItem* item, svc::ICqwjrPzxxItems* vouchers) {
    svcbase::MethodTrace trace("TCqwjrPzxxManager.LoadObjects");
    try {
        LastError->Clear();
        auto* list = dynamic_cast<TCqwjrPzxxItems*>(vouchers);
        if (!item || !list) {
            LastError->SetError(1, "加载凭证信息出错：没有所得明细。");
            return -1;
        }
        auto q = VoucherConnection()->NewQuery();
        if (!q->OpenSQL("SELECT WJMC, WJLJ, WJDX FROM CQWJRPZXXB WHERE KJYWRID=? AND NSRID=? AND SDYF=? AND SDXM=? "
                        "ORDER BY rowid",
                        {static_cast<int64_t>(item->GetKJYWRID()), item->GetNSRID(), item->GetSDYF(),
                         item->GetSDXM()})) {
            LastError->SetError(svc::err::kDatabase, "加载凭证信息出错：" + q->GetLastError());
            return -1;
        }
        list->Clear();
        for (; !q->Eof(); q->Next()) list->AddPzxx(StoredPicture(q.get()).get());
        // The list carries the full key because SaveObjects receives no income row and writes to
        // exactly the rows these four fields name.
        list->kjywrid = item->GetKJYWRID();
        list->nsrid = item->GetNSRID();
        list->sdyf = item->GetSDYF();
        list->sdxm = item->GetSDXM();
        list->loaded = true;
        return 0;
    } catch (const std::exception& e) {
        return Fail("LoadObjects", e);
    }
}

// Checks existence, extension and size before reading, so an oversized file is never brought into
// memory. On false the reason is already in LastError, and UploadFile just returns -1.
bool TCqwjrPzxxManager::ReadPicture(svc::ICqwjrPzxxItem* picture, std::string& bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path source(picture->GetFilePath());
    if (!fs::is_regular_file(source, ec)) {
        LastError->SetError(1, "文件不存在。");
        return false;
    }
    const std::string ext = winsys::AsciiLower(source.extension().string());
    if (ext != ".jpg" && ext != ".png") {
        LastError->SetError(1, "文件格式不是jpg或png。");
        return false;
    }
    // The limit holds for the bytes themselves, not for a rounded size text.
    const auto size = fs::file_size(source, ec);
    // The error code is tested first, since a failed file_size returns the largest possible number
    // and no real size. A file of exactly kVoucherMaxBytes passes.
    if (ec || size > static_cast<uintmax_t>(kVoucherMaxBytes)) {
        LastError->SetError(1, "图片大小超过1M");
        return false;
    }
    std::ifstream in(source, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    // A file that cannot be opened leaves the fail bit without the end bit, and is refused here
    // instead of being sent as an empty picture.
    if (!in.good() && !in.eof()) {
        LastError->SetError(1, "读取文件失败。");
        return false;
    }
    return true;
}

int TCqwjrPzxxManager::UploadFile(svc::ITaxItem* item, svc::ICqwjrPzxxItem* voucher) {
    svcbase::MethodTrace trace("TCqwjrPzxxManager.UploadFile");
    try {
        LastError->Clear();
        if (!item || !voucher) {
            LastError->SetError(1, "上传凭证出错：没有所得明细或凭证。");
            return -1;
        }
        std::string bytes;
        // Local checks come first, so a wrong file is refused before any network object is
        // created.
        if (!ReadPicture(voucher, bytes)) return -1;
        auto net = globalvars::GetNetManagerJson();
        if (!net) {
            LastError->SetError(1, "创建JSON网络管理接口失败！");
            return -1;
        }
        auto info = net->NewNetInfo(kVoucherUploadAction);
        if (!info) {
            LastError->SetError(1, net->GetLastError()->GetErrorMsg());
            return -1;
        }
        auto agent = globalvars::GetKjywrInfo();
        nlohmann::json body;
        body["kjywrdjxh"] = agent ? agent->GetDJXH() : std::string();
        body["sdyf"] = item->GetSDYF();
        body["sdxm"] = item->GetSDXM();
        body["xm"] = item->GetXM();
        body["sfzjlxDm"] = item->GetZZLX();
        body["sfzjhm"] = item->GetZZHM();
        body["wjmc"] = voucher->GetFileName();
        // JSON strings must be valid text, so the raw picture bytes travel as Base64, about a
        // third longer than the file.
        body["wjnr"] = VoucherBase64(bytes);
        // dump throws when a string is not valid UTF-8, for instance a file name in another
        // encoding; the catch below turns that into -1.
        info->SetRequestText(body.dump());
        if (net->HttpPost(info.get()) != 0) {
            const std::string why = net->GetLastError()->GetErrorMsg();
            // The network layer's own reason is preferred; the general text steps in when it gives
            // none, so LastError has a message either way.
            LastError->SetError(1, why.empty() ? std::string("上传凭证失败。") : why);
            return -1;
        }
        // The copy is made after the post has succeeded. A rejected upload therefore leaves no
        // file in the agent's folder, and the voucher keeps its old path and state.
        return StoreCopy(voucher) ? 0 : -1;
    } catch (const std::exception& e) {
        return Fail("UploadFile", e);
    }
}

int TCqwjrPzxxManager::SaveObjects(svc::ICqwjrPzxxItems* vouchers) {
    svcbase::MethodTrace trace("TCqwjrPzxxManager.SaveObjects");
    try {
        LastError->Clear();
        auto* list = dynamic_cast<TCqwjrPzxxItems*>(vouchers);
        // An unloaded list has no valid key, so the DELETE below would not address the intended
        // row.
        if (!list || !list->loaded) {
            LastError->SetError(1, "保存凭证信息出错：凭证记录未加载。");
            return -1;
        }
        auto con = VoucherConnection();
        svcbase::TOwnedTransaction tx(con.get(), "TCqwjrPzxxManager.SaveObjects");
        auto cmd = con->NewCommand();
        if (!cmd->ExecSQL("DELETE FROM CQWJRPZXXB WHERE KJYWRID=? AND NSRID=? AND SDYF=? AND SDXM=?",
                          {list->kjywrid, list->nsrid, list->sdyf, list->sdxm})) {
            LastError->SetError(svc::err::kDatabase, "保存凭证信息出错：" + cmd->GetLastError());
            return -1;
        }
        for (int i = 0; i < list->GetCount(); ++i) {
            auto p = list->GetPzxx(i);
            // A voucher never uploaded is not the row's.
            if (p->GetState() != 1) continue;
            if (!cmd->ExecSQL("INSERT INTO CQWJRPZXXB(KJYWRID, NSRID, SDYF, SDXM, WJMC, WJLJ, WJDX, ZT) "
                              "VALUES(?, ?, ?, ?, ?, ?, ?, 1)",
                              {list->kjywrid, list->nsrid, list->sdyf, list->sdxm, p->GetFileName(), p->GetFilePath(),
                               p->GetByteCount()})) {
                LastError->SetError(svc::err::kDatabase, "保存凭证信息出错：" + cmd->GetLastError());
                return -1;
            }
        }
        // Until this line the old vouchers have not been given up; a failed insert returns
        // earlier, without the commit.
        tx.Commit();
        return 0;
    } catch (const std::exception& e) {
        return Fail("SaveObjects", e);
    }
}

}  // namespace tallyforge
