// The receiving half of the person declaration: J064 asked for every
// pending request of the current agent, each answer applied to its persons
// and its request row in one transaction, and requests the service rejects
// withdrawn. Every request's messages and errors reach the report.
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "contracts/services/net_manager.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_service_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/nsr_declare_support.h"
#include "subapp/services/payerforge/tax_nsr_manager.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/beside_progress.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/json_members.h"
#include "subapp/services/svcbase/service_module.h"

namespace payerforge {
namespace {

svc::ICodeDictService* g_nsrFeedbackDicts = nullptr;

svc::Ref<svc::IZZLXCodeDict> FeedbackZZLXDict() {
    svc::Ref<svc::ICodeDictService> dicts = svcbase::GetService(
        g_nsrFeedbackDicts, "创建代码字典服务接口失败！", svcbase::AccessorFailure::Raise, "[CodeDictService]");
    svc::Ref<svc::IZZLXCodeDict> dict = dicts->GetZZLXCodeDict();
    if (!dict) throw std::runtime_error("证件类型代码字典未提供。");
    return dict;
}

std::string FeedbackChild(const pugi::xml_node& node, const char* name) {
    return winsys::Trim(node.child(name).text().get());
}

void FeedbackAppend(std::string& report, const std::string& text) {
    if (!text.empty()) report += "\r\n" + text;
}


}  // namespace

int TTaxNsrManager::LoadNsrSBInfo(svc::Ref<svc::INSRSBItems>& list) {
    svcbase::MethodTrace trace("TTaxNsrManager.LoadNsrSBInfo");
    try {
        if (!list) list = NewNsrSBItems();
        auto conn = globalvars::GetDKDJConnection();
        if (!conn) throw std::runtime_error("连接代扣代缴数据库失败！");
        auto q = conn->NewQuery();
        if (!q->OpenSQL("SELECT YBLSH, SBZT, SBSJ, FKSJ, FKXX, WYSBH FROM NSRJCXXSBB WHERE SBZT = 1 AND KJYWRID = ? "
                        "ORDER BY rowid",
                        {int64_t(CurrentKjywrid())})) {
            svcbase::LogMessage("[TTaxNsrManager.LoadNsrSBInfo]" + q->GetLastError());
            errors_->SetError(2002007, "查询数据库信息失败！");
            return -1;
        }
        list->Clear();
        for (; !q->Eof(); q->Next()) {
            auto r = list->NewItem();
            r->SetYBLSH(q->GetFields()->FieldByName("YBLSH")->AsString());
            r->SetSBZT(static_cast<int>(q->GetFields()->FieldByName("SBZT")->AsInteger()));
            r->SetSBSJ(nsrdecl::DeclareTimeValue(q->GetFields()->FieldByName("SBSJ")->AsString()));
            r->SetFKSJ(nsrdecl::DeclareTimeValue(q->GetFields()->FieldByName("FKSJ")->AsString()));
            r->SetFKXX(q->GetFields()->FieldByName("FKXX")->AsString());
            r->SetWYSBH(q->GetFields()->FieldByName("WYSBH")->AsString());
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("LoadNsrSBInfo", e);
    }
}

bool TTaxNsrManager::WithdrawRequest(svc::INSRSBItem* request) {
    auto all = GetAllNsrItems();
    std::vector<nsrdecl::DeclareState> states;
    for (int i = 0; i < all->GetCount(); ++i) {
        auto p = all->GetNsrItem(i);
        if (p->GetWYSBH() != request->GetYBLSH()) continue;
        auto state = nsrdecl::DeclareState::Of(p);
        state.sbzt = 0;
        states.push_back(std::move(state));
    }
    auto requests = NewNsrSBItems();
    const int before = request->GetSBZT();
    request->SetSBZT(4);
    requests->Add(request);
    if (StoreDeclareState(states, requests.get(), 2) != 0) {
        request->SetSBZT(before);
        return false;
    }
    return true;
}

void TTaxNsrManager::DoNsrXXTJSB(svc::INSRSBItem* request) {
    svcbase::MethodTrace trace("TTaxNsrManager.DoNsrXXTJSB");
    try {
        if (!request) return;
        WithdrawRequest(request);
    } catch (const std::exception& e) {
        FailWith("DoNsrXXTJSB", e);
    }
}

int TTaxNsrManager::DealWithNSRXXFKWJ(svc::INSRSBItem* request, const std::string& data, std::string& messages) {
    svcbase::MethodTrace trace("TTaxNsrManager.DealWithNSRXXFKWJ");
    try {
        // What the answer says: read beside the window (megabytes of Base64
        // and XML at ten thousand persons), the persons found by reading the
        // list of all, which nothing changes meanwhile.
        enum class Outcome { Unreadable, Withdrawn, Refused, Empty, Persons } outcome = Outcome::Unreadable;
        std::string sbyy, lines;
        std::vector<nsrdecl::DeclareState> states;
        auto all = GetAllNsrItems();
        svcbase::RunBesideProgress(busyView_, [&] {
            std::string xml;
            pugi::xml_document doc;
            if (!nsrdecl::Base64Decode(data, xml) || !doc.load_buffer(xml.data(), xml.size())) return;
            pugi::xml_node root = doc.child("taxML");
            const std::string bsjg = FeedbackChild(root, "bsjg");
            sbyy = FeedbackChild(root, "sbyy");
            pugi::xml_node list = root.child("cjxxfkLb");
            if (bsjg == "0" && !list) {
                outcome = Outcome::Withdrawn;
                return;
            }
            if (bsjg == "2") {
                outcome = Outcome::Refused;
                return;
            }
            if (!list) {
                outcome = Outcome::Empty;
                return;
            }
            outcome = Outcome::Persons;
            auto dict = FeedbackZZLXDict();
            for (pugi::xml_node e : list.children()) {
                if (e.type() != pugi::node_element) continue;
                std::string zzlx = dict->GetOldCode(FeedbackChild(e, "sfzjlxDm")).value_or("");
                int at = all->IndexOfZZLXZZHM(zzlx, FeedbackChild(e, "sfzjhm"));
                if (at < 0) continue;
                auto person = all->GetNsrItem(at);
                auto state = nsrdecl::DeclareState::Of(person);
                state.zzrdjxh = FeedbackChild(e, "zrrdjxh");
                state.zzrdzdah = FeedbackChild(e, "zrrdah");
                state.nsrsbh = FeedbackChild(e, "nsrsbh");
                const std::string sfyzzt = FeedbackChild(e, "sfyzzt");
                if (!sfyzzt.empty()) {
                    if (sfyzzt == "0" || sfyzzt == "9")
                        state.rzzt = person->GetZZLX() == dict->GetCode10() ? 1 : 4;
                    else
                        state.rzzt = sfyzzt == "1" ? 2 : 3;
                }
                std::string line = "\r\n姓名：" + person->GetXM() + " 证照类型： " + dict->CodeToName(person->GetZZLX()) +
                                   " 证照号码： " + person->GetZZHM();
                const std::string jdjg = FeedbackChild(e, "jdjg");
                const bool checkOpen = jdjg == "99" || jdjg.empty();
                if (jdjg == "00" || (checkOpen && FeedbackChild(e, "djjg") == "1")) {
                    state.sbzt = 2;
                    state.fkxx.clear();
                    line += " 报送成功。 ";
                } else {
                    std::string why = checkOpen ? FeedbackChild(e, "djsbyy") : FeedbackChild(e, "jdsbyy");
                    state.sbzt = 3;
                    state.fkxx = why;
                    line += " 失败原因： " + why;
                }
                lines += line;
                states.push_back(std::move(state));
            }
        }, nsrdecl::CreepTarget(busyView_));
        switch (outcome) {
            case Outcome::Unreadable:
                errors_->SetError(svc::err::kMessage, "人员信息反馈报文格式不正确，无法解析。");
                return -1;
            case Outcome::Withdrawn:
                WithdrawRequest(request);
                // Earlier requests' lines stay in the report beside this reason.
                FeedbackAppend(messages, sbyy);
                return -1;
            case Outcome::Refused:
                FeedbackAppend(messages, sbyy);
                return -1;
            case Outcome::Empty:
                return -1;
            case Outcome::Persons:
                break;
        }
        auto requests = NewNsrSBItems();
        const int before = request->GetSBZT();
        request->SetSBZT(3);
        requests->Add(request);
        if (StoreDeclareState(states, requests.get(), 2) != 0) {
            request->SetSBZT(before);
            return -1;
        }
        // The report's lines (a line a person) joined and the states let go
        // beside the window: megabytes copied and a hundred thousand records
        // freed take it a few hundredths of a second.
        svcbase::RunBesideProgress(busyView_, [&] {
            messages += lines;
            std::string().swap(lines);
            std::vector<nsrdecl::DeclareState>().swap(states);
        });
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DealWithNSRXXFKWJ", e);
    }
}

int TTaxNsrManager::FeedBackNSRJCXX(svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxNsrManager.FeedBackNSRJCXX");
    try {
        errors_->Clear();
        nsrdecl::DeclareProgress view(progress, "正在获取人员信息反馈", 20);
        nsrdecl::BusyView busy(busyView_, view.get());
        svc::Ref<svc::INSRSBItems> requests = NewNsrSBItems();
        if (LoadNsrSBInfo(requests) != 0) return -1;
        const int count = requests->GetCount();
        if (count == 0) {
            errors_->SetError(svc::err::kMessage, "系统未检测到有待反馈的人员，无需获取反馈。");
            svcbase::LogMessage("[TTaxNsrManager.FeedBackNSRJCXX] LNsrSBItems.Count = 0");
            return -1;
        }
        auto net = globalvars::GetNetManagerJson();
        if (!net) throw std::runtime_error("创建JSON网络管理接口失败！");
        std::string messages;
        // Every request's error is kept, not only the last one written.
        std::vector<std::string> failures;
        int failed = 0;
        int lastCode = svc::err::kMessage;
        auto fail = [&](int code, const std::string& text, const std::string& logText) {
            svcbase::LogMessage(logText);
            ++failed;
            lastCode = code;
            if (!text.empty()) failures.push_back(text);
        };
        const int step = 80 / count;
        for (int i = 0; i < count; ++i) {
            // The request's share of the bar starts here: its work creeps
            // through it, the next request's start ends it.
            view->SetPosition(20 + i * step);
            auto request = requests->GetSBItem(i);
            auto info = net->NewNetInfo("J064");
            if (!info) {
                fail(net->GetLastError()->GetErrorCode(), net->GetLastError()->GetErrorMsg(),
                     "[TTaxNsrManager.FeedBackNSRJCXX]  " + net->GetLastError()->GetErrorMsg());
                continue;
            }
            nlohmann::json ask = nlohmann::json::object();
            ask["yblsh"] = request->GetYBLSH();
            info->SetRequestText(ask.dump());
            const int posted = net->HttpPost(info.get());
            // The answer is read in one pass, not parsed into a document: its
            // data member is the Base64 document of every person.
            std::string response, code, text, data;
            bool isJson = false;
            svcbase::RunBesideProgress(view.get(), [&] {
                response = info->GetResponseText();
                svcbase::TJsonMembers answer;
                isJson = answer.Read(response);
                code = answer.Text("errorCode");
                text = answer.Text("errorMessage");
                data = answer.Text("data");
            });
            if (code == "10042") {   // still being processed: asked again next time
                fail(svc::err::kMessage, text, "[TTaxNsrManager.FeedBackNSRJCXX]" + text);
                continue;
            }
            if (code == "10043") {
                WithdrawRequest(request.get());
                fail(svc::err::kMessage, text, "[TTaxNsrManager.FeedBackNSRJCXX]" + text);
                continue;
            }
            if (posted != 0) {
                if (isJson) WithdrawRequest(request.get());
                auto netError = net->GetLastError();
                fail(netError->GetErrorCode(), netError->GetErrorMsg(),
                     "[TTaxNsrManager.FeedBackNSRJCXX]  " + netError->GetErrorMsg());
                continue;
            }

            if (data.empty() || data == "null") {
                fail(svc::err::kMessage, "没有找到人员信息反馈报文",
                     "[TTaxNsrManager.FeedBackNSRJCXX] 没有找到人员信息反馈报文（data = '）");
                continue;
            }
            errors_->Clear();
            if (DealWithNSRXXFKWJ(request.get(), data, messages) != 0) {
                const int own = errors_->GetErrorCode();
                const std::string why = own != 0 ? errors_->GetErrorMsg() : std::string();
                fail(own != 0 ? own : lastCode, why,
                     "[TTaxNsrManager.FeedBackNSRJCXX]" + (why.empty() ? "请求" + request->GetYBLSH() + "未完成" : why));
            }
        }
        std::string errorText;
        for (const auto& f : failures) errorText += (errorText.empty() ? "" : "\r\n") + f;
        if (!messages.empty()) {
            std::string report = messages;
            if (!errorText.empty()) report += "\r\n" + errorText;
            // A line a person: written beside the window.
            std::string file;
            svcbase::RunBesideProgress(view.get(), [&] { file = nsrdecl::WriteDeclareReport(report); }, 99);
            errors_->SetError(svc::err::kReportFile, file);
            return -1;
        }
        if (failed == 0) {
            errors_->Clear();
            return 0;
        }
        errors_->SetError(lastCode, errorText);
        return -1;
    } catch (const std::exception& e) {
        return FailWith("FeedBackNSRJCXX", e);
    }
}

}  // namespace payerforge
