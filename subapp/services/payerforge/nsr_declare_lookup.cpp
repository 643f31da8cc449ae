// The registration lookups of the taxpayer manager: J057 for one person
// (its taxpayer number) or for every person with an abnormal identity
// number (white list), and J075 for the identity verification results of a
// list of registered persons.
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "contracts/services/base_funcs.h"
#include "contracts/services/net_manager.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_service_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/nsr_base.h"
#include "subapp/services/payerforge/nsr_declare_support.h"
#include "subapp/services/payerforge/tax_nsr_manager.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/service_module.h"

namespace payerforge {
namespace {

constexpr const char* kLookupQueryFile = "TaxMLBw_GSGL_SB_00381.xml";
constexpr const char* kLookupNotFound = "未从局端查询到该人员的登记信息，请尝试在申报成功后再查询。";
constexpr const char* kLookupNamespace = "http://www.chinatax.gov.cn/dataspec/";

svc::ICodeDictService* g_nsrLookupDicts = nullptr;

svc::Ref<svc::IZZLXCodeDict> LookupZZLXDict() {
    svc::Ref<svc::ICodeDictService> dicts = svcbase::GetService(
        g_nsrLookupDicts, "创建代码字典服务接口失败！", svcbase::AccessorFailure::Raise, "[CodeDictService]");
    svc::Ref<svc::IZZLXCodeDict> dict = dicts->GetZZLXCodeDict();
    if (!dict) throw std::runtime_error("证件类型代码字典未提供。");
    return dict;
}

svc::Ref<svc::INetManager> LookupNet() {
    auto net = globalvars::GetNetManagerJson();
    if (!net) throw std::runtime_error("创建JSON网络管理接口失败！");
    return net;
}

std::string LookupChild(const pugi::xml_node& node, const char* name) {
    return winsys::Trim(node.child(name).text().get());
}

// Shows the view on creation and closes it on every path.
class LookupProgress {
public:
    LookupProgress(svc::IProgressView* view, const char* caption, int position)
        : view_(svcbase::ProgressOrDefault(view)) {
        view_->Show(caption, 100, "进度");
        view_->SetPosition(position);
    }
    ~LookupProgress() {
        try {
            view_->Close();
        } catch (...) {
        }
    }
    svc::IProgressView* operator->() { return view_.get(); }

private:
    svc::Ref<svc::IProgressView> view_;
};

}  // namespace

int TTaxNsrManager::PostJ057(svc::INsrItem* item, std::string& answer, std::string& netError) {
    auto funcs = globalvars::GetBaseFuncs();
    auto net = LookupNet();
    nlohmann::ordered_json j;
    j["yblsh"] = NsrNewIDText();
    j["xm"] = funcs->RequestNameText(item->GetXM());
    j["zjzlDm"] = LookupZZLXDict()->GetNewCode(item->GetZZLX()).value_or("");
    j["zjhm"] = item->GetZZHM();
    j["djxh"] = "";
    j["nsrsbh"] = "";
    auto info = net->NewNetInfo("J057");
    if (info) {
        info->SetRequestText(j.dump());
        int r = net->HttpPost(info.get());
        answer = info->GetResponseText();
        if (r == 0) return 0;
    }
    netError = net->GetLastError()->GetErrorMsg();
    return -1;
}

int TTaxNsrManager::SearchNSRInfo(svc::INsrItem* item, const std::string&, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxNsrManager.SearchNSRInfo");
    try {
        errors_->Clear();
        auto refuse = [&](const char* text) {
            errors_->SetError(svc::err::kMessage, text);
            return -1;
        };
        if (!item) return refuse("没有需要查询的人员信息");
        if (item->GetXM().empty()) return refuse("查询人员的姓名不能为空！");
        if (item->GetZZLX().empty()) return refuse("查询人员的证照类型不能为空！");
        if (item->GetZZHM().empty()) return refuse("查询人员的证照号码不能为空！");
        if (LookupZZLXDict()->GetNewCode(item->GetZZLX()).value_or("").empty())
            return refuse("查询人员的证照类型不正确！");
        LookupProgress view(progress, "正在发送请求，请稍后...", 0);
        std::string answer, netError;
        if (PostJ057(item, answer, netError) != 0) {
            svcbase::LogMessage("[TTaxNsrManager.DoSearchNSRInfo DoPostInfo]" + netError);
            return refuse("查询失败，请稍后重试。");
        }
        nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
        const char* why = nullptr;
        if (j.is_discarded() || !j.is_object())
            why = "无返回信息";
        else if (!j.contains("data") || !j["data"].is_array())
            why = "无返回数据";
        else if (j["data"].empty())
            why = "返回信息为空";
        else if (j["data"].size() > 1)
            why = "返回信息多个人员信息";
        if (why) {
            svcbase::LogMessage(std::string("[TTaxNsrManager.DoSearchNSRInfo DoPostInfo]") + why);
            return refuse(kLookupNotFound);
        }
        const auto& found = j["data"][0];
        item->SetNSRSBH(found.is_object() && found.contains("nsrsbh") && found["nsrsbh"].is_string()
                            ? found["nsrsbh"].get<std::string>()
                            : std::string());
        return 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxNsrManager.SearchNSRInfo]") + e.what());
        return -1;
    }
}

int TTaxNsrManager::VerifySFZYCRYInfo(svc::INsrItems* items, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxNsrManager.VerifySFZYCRYInfo");
    try {
        errors_->Clear();
        if (!items) return -1;
        if (items->GetCount() == 0) {
            errors_->SetError(svc::err::kMessage, "没有身份证异常人员信息！");
            return -1;
        }
        auto funcs = globalvars::GetBaseFuncs();
        LookupProgress view(progress, "正在发送身份证异常人员白名单校验请求", 10);
        const int count = items->GetCount();
        const int step = 80 / count;
        int found = 0, position = 10;
        // Every person that fails keeps its line: the user must see them all.
        std::string failures;
        for (int i = 0; i < count; ++i) {
            auto p = items->GetNsrItem(i);
            std::string answer, netError, reason;
            bool failed = true;
            if (PostJ057(p.get(), answer, netError) != 0) {
                reason = netError;
            } else {
                nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
                if (j.is_object() && j.contains("data") && j["data"].is_array() && !j["data"].empty()) {
                    p->SetTagParam("sfbmd", "Y");
                    ++found;
                    failed = false;
                } else {
                    reason = funcs->GetJSONText(answer, "errorMessage");
                    if (reason.empty()) reason = "该人员未做登记，请先前往税局办税大厅对该人员进行人员登记。";
                }
            }
            // A refusal without a reason still names its person.
            if (failed)
                failures += svcbase::Format("姓名:%s,居民身份证号码:%s,验证信息:%s", p->GetXM(), p->GetZZHM(), reason) +
                            "\r\n";
            position += step;
            view->SetPosition(position);
        }
        if (!failures.empty()) errors_->SetError(svc::err::kMessage, failures);
        return found == count ? 0 : -1;
    } catch (const std::exception& e) {
        return FailWith("VerifySFZYCRYInfo", e);
    }
}

int TTaxNsrManager::GetIdentityVerifyResult(svc::INsrItems* items, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxNsrManager.GetIdentityVerifyResult");
    try {
        if (!items || items->GetCount() == 0) return -1;
        errors_->Clear();
        // Filled to its end before it closes, whichever way the exchange ends.
        nsrdecl::DeclareProgress view(progress, "正在获取人员身份验证结果", 20);
        std::string request;
        {
            // ID numbers travel in this file: private, and gone after the exchange.
            nsrdecl::TaxMLWorkFile file(kLookupQueryFile);
            std::string doc = std::string("<taxML xsi:type=\"zrrxxBatchQueryRequest\" bbh=\"String\" xmlbh=\"String\" "
                                          "xmlmc=\"String\" xsi:schemaLocation=\"") +
                              kLookupNamespace + " TaxMLBw_GSGL_DJ_00002_Request_V1.0.xsd\" xmlns=\"" +
                              kLookupNamespace +
                              "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n\r\n<djxhs>\r\n\r\n";
            auto funcs = globalvars::GetBaseFuncs();
            for (int i = 0; i < items->GetCount(); ++i) {
                doc += "\r\n<djxh>" + funcs->XMLText(items->GetNsrItem(i)->GetZZRDJXH()) + "</djxh>\r\n\r\n";
                if ((i + 1) % 1000 == 0) {
                    file.Append(doc);
                    doc.clear();
                }
            }
            doc += "\r\n</djxhs>\r\n\r\n</taxML>\r\n";
            file.Append(doc);
            file.Close();
            nlohmann::json j = nlohmann::json::object();
            j["data"] = nsrdecl::Base64Encode(file.ReadAll());
            request = j.dump();
        }
        view->SetPosition(40);
        auto net = LookupNet();
        auto info = net->NewNetInfo("J075");
        int posted = -1;
        if (info) {
            info->SetRequestText(request);
            posted = net->HttpPost(info.get());
        }
        if (posted != 0) {
            errors_->Assign(net->GetLastError().get());
            svcbase::LogMessage("[TTaxNsrManager.GetIdentityVerifyResult]  " + errors_->GetErrorMsg());
            return -1;
        }
        view->SetPosition(80);
        nlohmann::json answer = nlohmann::json::parse(info->GetResponseText(), nullptr, false);
        std::string data;
        if (answer.is_object() && answer.contains("data") && answer["data"].is_string())
            data = answer["data"].get<std::string>();
        if (data.empty() || data == "null") {
            errors_->SetError(svc::err::kMessage, "没有找到人员信息查询反馈报文");
            svcbase::LogMessage("[TTaxNsrManager.GetIdentityVerifyResult] 没有找到人员信息查询反馈报文（data = '）");
            return -1;
        }
        return DealWithRyxxCxFKWJ(data) == 0 ? 0 : -1;
    } catch (const std::exception& e) {
        return FailWith("GetIdentityVerifyResult", e);
    }
}

int TTaxNsrManager::DealWithRyxxCxFKWJ(const std::string& data) {
    svcbase::MethodTrace trace("TTaxNsrManager.DealWithRyxxCxFKWJ");
    try {
        std::string xml;
        pugi::xml_document doc;
        if (!nsrdecl::Base64Decode(data, xml) || !doc.load_buffer(xml.data(), xml.size())) {
            errors_->SetError(svc::err::kMessage, "人员信息查询反馈报文格式不正确，无法解析。");
            return -1;
        }
        pugi::xml_node list = doc.child("taxML").child("zrrxxBatchResponses");
        if (!list) {
            // Nothing changes; the clerk is told why rather than shown an empty message.
            errors_->SetError(svc::err::kMessage, "没有找到人员信息查询反馈报文");
            return -1;
        }
        auto dict = LookupZZLXDict();
        auto all = GetAllNsrItems();
        std::vector<nsrdecl::DeclareState> states;
        for (pugi::xml_node e : list.children()) {
            if (e.type() != pugi::node_element) continue;
            int at = all->IndexOfZZLXZZHM(dict->GetOldCode(LookupChild(e, "sfzjlxDm")).value_or(""),
                                          LookupChild(e, "sfzjhm"));
            if (at < 0) continue;
            auto state = nsrdecl::DeclareState::Of(all->GetNsrItem(at));
            state.zzrdjxh = LookupChild(e, "djxh");
            state.zzrdzdah = LookupChild(e, "zrrdah");
            state.nsrsbh = LookupChild(e, "nsrsbh");
            const std::string sfyzzt = LookupChild(e, "sfyzzt");
            // "0" is still being checked (asked again next time), "1" passed; any other state, an empty
            // one too, is a failed check: the person must show among those whose identity was not verified.
            state.rzzt = sfyzzt == "0" ? 1 : sfyzzt == "1" ? 2 : 3;
            states.push_back(std::move(state));
        }
        return StoreDeclareState(states, nullptr, 0);
    } catch (const std::exception& e) {
        return FailWith("DealWithRyxxCxFKWJ", e);
    }
}

}  // namespace payerforge
