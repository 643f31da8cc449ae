// The sending half of the person declaration: the three checks every person
// must pass, the taxML registration document wrapped in the J063 request,
// the request rows of NSRJCXXSBB, and the persons marked as awaiting
// feedback, stored together before anything is sent.
#include <memory>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/services/base_funcs.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/net_manager.h"
#include "contracts/services/sys_config.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_service_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/nsr_base.h"
#include "subapp/services/payerforge/nsr_declare_support.h"
#include "subapp/services/payerforge/nsr_items.h"
#include "subapp/services/payerforge/tax_nsr_manager.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/beside_progress.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_module.h"

namespace payerforge {
namespace {

constexpr const char* kDeclareWorkFile = "TaxMLBw_GSGL_SB_00380.xml";
constexpr const char* kDeclareNamespace = "http://www.chinatax.gov.cn/dataspec/";
constexpr const char* kDeclareDbFailed = "执行数据库操作失败，请联系服务商。";
// Pieces are written out once this many have gathered after a person.
constexpr size_t kDeclareBlockPieces = 1000;

svc::ICodeDictService* g_nsrDeclareDicts = nullptr;

svc::Ref<svc::IZZLXCodeDict> DeclareZZLXDict() {
    svc::Ref<svc::ICodeDictService> dicts = svcbase::GetService(
        g_nsrDeclareDicts, "创建代码字典服务接口失败！", svcbase::AccessorFailure::Raise, "[CodeDictService]");
    svc::Ref<svc::IZZLXCodeDict> dict = dicts->GetZZLXCodeDict();
    if (!dict) throw std::runtime_error("证件类型代码字典未提供。");
    return dict;
}

std::string DeclareDate(double d) {
    return d <= svcbase::kMinDateTime ? std::string() : svcbase::FormatDateTime("yyyy-MM-dd", d);
}

std::string DeclareNumberOrEmpty(int v) { return v == 0 ? std::string() : std::to_string(v); }

// JNZW and JWZW: 0 is unanswered, 3 ("other") is the peer's "9".
std::string DeclarePost(int v) { return v == 0 ? std::string() : v == 3 ? std::string("9") : std::to_string(v); }

// A name the GBK code page cannot carry is written as entered; any other
// name trimmed.
std::string DeclareName(const std::string& name) {
    return winsys::Utf8ToGbk(name).find('?') != std::string::npos ? name : winsys::Trim(name);
}

void DeclareElement(std::string& out, const char* tag, const std::string& value) {
    out += '<';
    out += tag;
    out += '>';
    out += value;
    out += "</";
    out += tag;
    out += '>';
}

// The one line of a person that failed a rule of CheckDataBeforeDeclare.
std::string DeclareCheckLine(svc::INsrItem* p, const std::string& zzlxName, const char* rule) {
    return "\r\n姓名：" + p->GetXM() + " 证照类型： " + zzlxName + " 证照号码： " + p->GetZZHM() + rule;
}

// Runs the given rows of NSRJCXXSBB; false (error set, statement logged) at
// the first failing one.
bool DeclareSaveRows(svc::INSRSBItems* requests, int mode, int kjywrid, svc::IErrorInfo* errors) {
    auto conn = globalvars::GetDKDJConnection();
    if (!conn) throw std::runtime_error("连接代扣代缴数据库失败！");
    auto cmd = conn->NewCommand();
    for (int i = 0; i < requests->GetCount(); ++i) {
        auto r = requests->GetSBItem(i);
        std::string sql;
        dormath::Params params;
        if (mode == 1) {
            sql = "INSERT INTO NSRJCXXSBB(KJYWRID, YBLSH, SBZT, SBSJ, FKSJ, FKXX, WYSBH) VALUES(?, ?, ?, ?, ?, ?, ?)";
            params = {int64_t(kjywrid), r->GetYBLSH(), int64_t(r->GetSBZT()),
                      nsrdecl::DeclareTimeText(r->GetSBSJ()), nsrdecl::DeclareTimeText(r->GetFKSJ()), r->GetFKXX(),
                      r->GetWYSBH()};
        } else {
            sql = "UPDATE NSRJCXXSBB SET SBZT = ?, SBSJ = ?, FKSJ = ?, FKXX = ?, WYSBH = ? WHERE KJYWRID = ? AND YBLSH = ?";
            params = {int64_t(r->GetSBZT()), nsrdecl::DeclareTimeText(r->GetSBSJ()),
                      nsrdecl::DeclareTimeText(r->GetFKSJ()), r->GetFKXX(), r->GetWYSBH(), int64_t(kjywrid),
                      r->GetYBLSH()};
        }
        if (!cmd->ExecSQL(sql, params)) {
            svcbase::LogMessage("[TTaxNsrManager.SaveNsrSBInfo]SQL: " + sql + " " + cmd->GetLastError());
            errors->SetError(svc::err::kDatabase, kDeclareDbFailed);
            return false;
        }
    }
    return true;
}

}  // namespace

svc::Ref<svc::INSRSBItems> TTaxNsrManager::NewNsrSBItems() { return svc::Ref<svc::INSRSBItems>(new TNSRSBItems()); }

int TTaxNsrManager::CheckDataBeforeDeclare(svc::INsrItems* items, std::string& messages) {
    svcbase::MethodTrace trace("TTaxNsrManager.CheckDataBeforeDeclare");
    messages.clear();
    try {
        if (!items) return 0;
        auto dict = DeclareZZLXDict();
        for (int i = 0; i < items->GetCount(); ++i) {
            auto p = items->GetNsrItem(i);
            std::string name = dict->CodeToName(p->GetZZLX());
            if (p->GetSFCJLSGL() && !p->GetSFCJ() && !p->GetSFLS() && !p->GetSFGL())
                messages += DeclareCheckLine(p.get(), name, " 校验不通过：需要勾选[是否残疾]、[是否烈属]、[是否孤老]。");
            if (p->GetSFJWRY() && p->GetSFWZS() == -1)
                messages += DeclareCheckLine(p.get(), name, " 校验不通过：需要选择[是否境内无住所]。");
            if (p->GetSFJWRY() && p->GetZZLX() != "233" && p->GetZZLX() != "208" && p->GetXMZW().empty())
                messages += DeclareCheckLine(p.get(), name,
                                             " 校验不通过：身份证件类型为[外国护照]、[外国人永久居留身份证（外国人永久居"
                                             "留证）]以外的证件时，人员[姓名（中文）]必填。");
        }
        return messages.empty() ? 0 : -1;
    } catch (const std::exception& e) {
        return FailWith("CheckDataBeforeDeclare", e);
    }
}

bool TTaxNsrManager::BulidNsrJCXXJson(std::string& json, svc::INsrItems* items, svc::INSRSBItem* request) {
    svcbase::MethodTrace trace("TTaxNsrManager.BulidNsrJCXXJson");
    try {
        if (!items || !request) throw std::runtime_error("没有需要报送的人员信息。");
        auto funcs = globalvars::GetBaseFuncs();
        auto agent = globalvars::GetKjywrInfo();
        if (!funcs || !agent) throw std::runtime_error("没有当前扣缴义务人。");
        auto dict = DeclareZZLXDict();
        const std::string wysbh = globalvars::GetSysConfig()->GetChannelID() + "_" + NsrNewIDText();
        std::string handler = agent->GetBSRXM().empty() ? std::string("经办人") : agent->GetBSRXM();
        const std::string today = svcbase::FormatDateTime("yyyy-MM-dd", svcbase::Now());
        auto x = [&](const std::string& s) { return funcs->XMLText(s); };

        nsrdecl::TaxMLWorkFile file(kDeclareWorkFile);
        std::string pending;   // the pieces gathered since the last write
        size_t pieces = 0;
        auto piece = [&](const std::string& s) {
            pending += s;
            ++pieces;
        };
        auto flush = [&] {
            file.Append(pending);
            pending.clear();
            pieces = 0;
        };

        piece(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") +
              "<taxML xsi:type=\"jcxxabZlbsRequest\" bbh=\"String\" xmlbh=\"String\" xmlmc=\"String\" "
              "xsi:schemaLocation=\"" + kDeclareNamespace + " TaxMLBw_GSGL_SB_00380_Request_V1.0.xsd\" xmlns=\"" +
              kDeclareNamespace + "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");
        std::string head = "\r\n<btxx>";
        DeclareElement(head, "kjywrdjxh", x(agent->GetDJXH()));
        DeclareElement(head, "jywysbh", x(wysbh));
        DeclareElement(head, "jbrxm", x(handler));
        DeclareElement(head, "slrDm", "99999999999");
        DeclareElement(head, "slrq", today);
        DeclareElement(head, "slswjgDm", x(agent->GetZGSWJG()));
        DeclareElement(head, "dljg", "");
        DeclareElement(head, "dljgjbr", "");
        DeclareElement(head, "dljgjbrzyzjhm", "");
        DeclareElement(head, "dlsbrq", today);
        DeclareElement(head, "tbrq", today);
        piece(head + "</btxx>\r\n");
        piece("<rydjxxLb>\r\n");

        const std::string gsgbze = agent->GetGSGBZE().ToString(2);
        for (int i = 0; i < items->GetCount(); ++i) {
            auto p = items->GetNsrItem(i);
            const bool overseas = p->GetSFJWRY();
            std::string e = "<rydjxx>";
            DeclareElement(e, "zrrdah", x(p->GetZZRDZDAH()));
            DeclareElement(e, "zrrdjxh", x(p->GetZZRDJXH()));
            DeclareElement(e, "zwxm", x(DeclareName(overseas ? p->GetXMZW() : p->GetXM())));
            DeclareElement(e, "ywxm", overseas ? x(DeclareName(p->GetXM())) : std::string());
            DeclareElement(e, "sfzjlxDm", x(dict->GetNewCode(p->GetZZLX()).value_or("")));
            DeclareElement(e, "sfzjhm", x(p->GetZZHM()));
            DeclareElement(e, "gjdqDm", x(p->GetGJ()));
            DeclareElement(e, "xbDm", p->GetXB() == -1 ? std::string() : std::to_string(p->GetXB()));
            DeclareElement(e, "csrq", DeclareDate(p->GetCSNY()));
            DeclareElement(e, "csdDm", x(winsys::Trim(p->GetCSD())));
            DeclareElement(e, "xlDm", x(p->GetXL()));
            DeclareElement(e, "jzsfDm", x(p->GetLXDZ_SHENG()));
            DeclareElement(e, "jzdsDm", x(p->GetLXDZ_SHI()));
            DeclareElement(e, "jzqxDm", x(p->GetLXDZ_QX()));
            DeclareElement(e, "jzjdDm", x(p->GetLXDZ_JD()));
            DeclareElement(e, "jzxxdz", x(winsys::Trim(p->GetLXDZ())));
            DeclareElement(e, "hjszdsfDm", x(p->GetHJSZD_SHENG()));
            DeclareElement(e, "hjszddsDm", x(p->GetHJSZD_SHI()));
            DeclareElement(e, "hjszdqxDm", x(p->GetHJSZD_QX()));
            DeclareElement(e, "hjszdjdDm", x(p->GetHJSZD_JD()));
            DeclareElement(e, "hjszdxxdz", x(winsys::Trim(p->GetHJSZD_XXDZ())));
            DeclareElement(e, "yddhhm", x(p->GetLXDH()));
            const std::string email = winsys::Trim(p->GetDZYX());
            DeclareElement(e, "dztxfsDm", email.empty() ? std::string() : x(p->GetDZTXFS()));
            DeclareElement(e, "dztxhm", x(email));
            DeclareElement(e, "gsgbtzze", gsgbze);
            DeclareElement(e, "grgbtze", p->GetGRGBZE().ToString(2));
            DeclareElement(e, "sfcj", funcs->BoolToSQL(p->GetSFCJ()));
            DeclareElement(e, "cjzjhm", x(p->GetCJZH()));
            DeclareElement(e, "sfls", funcs->BoolToSQL(p->GetSFLS()));
            DeclareElement(e, "lszjhm", x(p->GetLSZH()));
            DeclareElement(e, "sfgl", funcs->BoolToSQL(p->GetSFGL()));
            DeclareElement(e, "sfgy", funcs->BoolToSQL(p->GetSFGY()));
            DeclareElement(e, "zyDm", x(p->GetZY()));
            DeclareElement(e, "rzsgrq", DeclareDate(p->GetRZSGRQ()));
            DeclareElement(e, "lzrq", DeclareDate(p->GetLZRQ()));
            DeclareElement(e, "khyhDm", winsys::Trim(p->GetYHZH()).empty() ? std::string() : x(p->GetKHYH()));
            DeclareElement(e, "yhzh", x(p->GetYHZH()));
            DeclareElement(e, "sfjnwzsgr", funcs->TextToBool(std::to_string(p->GetSFWZS())) ? "Y" : "N");
            DeclareElement(e, "jnwzsgrJwnsrsbh", x(p->GetJWNSRSBH()));
            DeclareElement(e, "jnwzsgrScrjsj", overseas ? DeclareDate(p->GetSCRJSJ()) : std::string());
            DeclareElement(e, "jnwzsgrLhsj", overseas ? DeclareDate(p->GetLHSJ()) : std::string());
            DeclareElement(e, "jnwzsgrRzqx", DeclareNumberOrEmpty(p->GetRZQX()));
            DeclareElement(e, "jnwzsgrYjljsj", overseas ? DeclareDate(p->GetYJLJSJ()) : std::string());
            DeclareElement(e, "jnwzsgrYjljdd", x(p->GetYJLJDD()));
            DeclareElement(e, "jnwzsgrJnzwDm", DeclarePost(p->GetJNZW()));
            DeclareElement(e, "jnwzsgrJwzw", DeclarePost(p->GetJWZW()));
            DeclareElement(e, "jnwzsgrZfdDm", overseas ? DeclareNumberOrEmpty(p->GetZFD()) : std::string());
            DeclareElement(e, "jnwzsgrJwzfggbdq", x(p->GetJWZFDGJ()));
            DeclareElement(e, "bz", x(p->GetNSRBZ()));
            DeclareElement(e, "sfgdDm", p->GetSFGD() ? "Y" : "N");
            DeclareElement(e, "sftstzr", p->GetSFTSTZR() != 0 ? "Y" : "N");
            DeclareElement(e, "sftdhy", p->GetSFTDHY() ? "Y" : "N");
            DeclareElement(e, "gh", x(p->GetGH()));
            piece(e + "</rydjxx>");
            if (pieces >= kDeclareBlockPieces) flush();
        }
        piece("\r\n</rydjxxLb>\r\n");
        piece("</taxML>");
        flush();
        file.Close();

        // {"yblsh":…,"data":…} written out as a JSON writer writes it: the
        // number and Base64 need no escapes, and a document of megabytes is
        // not copied into a JSON value first.
        // The Base64 goes straight into the request.
        const std::string yblsh = NsrNewIDText();
        const std::string document = file.ReadAll();
        json.clear();
        json.reserve(4 * ((document.size() + 2) / 3) + yblsh.size() + 32);
        json += "{\"yblsh\":";
        json += nlohmann::json(yblsh).dump();
        json += ",\"data\":\"";
        nsrdecl::AppendBase64(json, document);
        json += "\"}";

        request->SetYBLSH(yblsh);
        request->SetSBZT(1);
        request->SetSBSJ(svcbase::Now());
        request->SetFKSJ(svcbase::kMinDateTime);
        request->SetFKXX("");
        request->SetWYSBH(wysbh);
        return true;
    } catch (const std::exception& e) {
        FailWith("BulidNsrJCXXJson", e);
        return false;
    }
}

int TTaxNsrManager::SaveNsrSBInfo(svc::INSRSBItems* requests, int mode) {
    svcbase::MethodTrace trace("TTaxNsrManager.SaveNsrSBInfo");
    try {
        if (mode != 1 && mode != 2) throw std::invalid_argument("保存方式只能是1（新增）或2（修改）。");
        if (!requests || requests->GetCount() == 0) return 0;
        auto conn = globalvars::GetDKDJConnection();
        if (!conn) throw std::runtime_error("连接代扣代缴数据库失败！");
        svcbase::TOwnedTransaction tx(conn.get(), "TTaxNsrManager.SaveNsrSBInfo");
        if (!DeclareSaveRows(requests, mode, CurrentKjywrid(), errors_.get())) return -1;
        tx.Commit();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("SaveNsrSBInfo", e);
    }
}

int TTaxNsrManager::StoreDeclareState(const std::vector<nsrdecl::DeclareState>& states, svc::INSRSBItems* requests,
                                      int mode) {
    auto conn = globalvars::GetDKDJConnection();
    if (!conn) throw std::runtime_error("连接代扣代缴数据库失败！");
    const int kjywrid = CurrentKjywrid();
    bool stored = false;
    std::string why;
    // The statements off the window's thread; the loaded lists, which the
    // window reads, are brought in line after them on this thread.
    svcbase::RunBesideProgress(busyView_, [&] {
        svcbase::TOwnedTransaction tx(conn.get(), "TTaxNsrManager.StoreDeclareState");
        if (!nsrdecl::StoreDeclareStates(states, kjywrid, why)) {
            svcbase::LogMessage("[TTaxNsrManager.StoreDeclareState]" + why);
            errors_->SetError(svc::err::kDatabase, kDeclareDbFailed);
            return;
        }
        if (requests && mode != 0 && !DeclareSaveRows(requests, mode, kjywrid, errors_.get())) return;
        tx.Commit();
        stored = true;
        // The lists' identifier indexes, which the records' update below
        // looks every person up in: filed here (a hundred thousand keys take
        // a few tenths of a second), while the window's thread only paints
        // the records it shows and looks nobody up.
        for (auto* list : {allNsrItems_.get(), nsrItems_.get()})
            if (list) list->IndexOfNSRID(std::string());
    }, nsrdecl::CreepTarget(busyView_));
    if (!stored) return -1;
    // The records given and the loaded lists' records of the same persons
    // (the month's persons are records of the list of all) take the state,
    // here on the window's thread, the window given its chance to repaint
    // every hundred and twenty-eight persons (a chance costs a clock read).
    size_t done = 0;
    for (const auto& s : states) {
        if (busyView_ && ++done % 128 == 0) busyView_->SetPosition(busyView_->GetPosition());
        s.ApplyTo(s.person.get());
        for (auto* list : {allNsrItems_.get(), nsrItems_.get()}) {
            if (!list) continue;
            auto own = list->GetNsrItem(list->IndexOfNSRID(s.person->GetNSRID()));
            if (own && own.get() != s.person.get()) s.ApplyTo(own.get());
        }
    }
    if (busyView_) busyView_->SetPosition(busyView_->GetPosition());
    if (inited_) RecountCurSdyf();
    return 0;
}

int TTaxNsrManager::DeclareNSRJCXX(svc::INsrItems* items, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxNsrManager.DeclareNSRJCXX");
    try {
        errors_->Clear();
        if (!items || items->GetCount() == 0) return -1;
        nsrdecl::DeclareProgress view(progress, "正在提交人员信息", 20);
        nsrdecl::BusyView busy(busyView_, view.get());

        std::string messages;
        int checked = 0;
        bool built = false;
        auto requests = NewNsrSBItems();
        auto request = requests->NewItem();
        std::string json;
        // The checks and the document read the persons and touch no window.
        svcbase::RunBesideProgress(view.get(), [&] {
            checked = CheckDataBeforeDeclare(items, messages);
            if (checked == 0) built = BulidNsrJCXXJson(json, items, request.get());
        }, 40);
        if (checked != 0) {
            if (!messages.empty()) errors_->SetError(svc::err::kReportFile, nsrdecl::WriteDeclareReport(messages));
            return -1;
        }
        if (!built) return -1;

        view->SetPosition(40);
        std::vector<nsrdecl::DeclareState> states;
        svcbase::RunBesideProgress(view.get(), [&] {
            states.reserve(items->GetCount());
            for (int i = 0; i < items->GetCount(); ++i) {
                auto state = nsrdecl::DeclareState::Of(items->GetNsrItem(i));
                state.sbzt = 1;
                state.wysbh = request->GetYBLSH();
                states.push_back(std::move(state));
            }
        });
        // The persons and the request row are stored together or not at all,
        // and before the request leaves: a lost answer is found again by the
        // feedback run.
        if (StoreDeclareState(states, requests.get(), 1) != 0) return -1;

        view->SetPosition(60);
        auto net = globalvars::GetNetManagerJson();
        if (!net) throw std::runtime_error("创建JSON网络管理接口失败！");
        auto info = net->NewNetInfo("J063");
        if (info) {
            // Copied into the exchange's record beside the window: fresh
            // pages for megabytes take a while.
            svcbase::RunBesideProgress(view.get(), [&] {
                info->SetRequestText(json);
                std::string().swap(json);
            });
            const int posted = net->HttpPost(info.get());
            // The exchange's record, its request of megabytes with it, goes
            // beside the window too.
            svcbase::RunBesideProgress(view.get(), [&] { info = nullptr; });
            if (posted == 0) return 0;
        }
        errors_->Assign(net->GetLastError().get());
        svcbase::LogMessage("TTaxNsrManager.DeclareNSRJCXX  " + errors_->GetErrorMsg());
        return -1;
    } catch (const std::exception& e) {
        return FailWith("DeclareNSRJCXX", e);
    }
}

}  // namespace payerforge
