// The company download from the JSON services and the parser of a company
// block. The online-tax password travels only in the request body; it is
// never written to a log.
#include "subapp/services/helmforge/company_downloader.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "contracts/services/net_errors.h"

#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/company_access.h"
#include "subapp/services/helmforge/company_progress.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/items.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace helmforge {
namespace {

using json = nlohmann::json;

// 0001-01-01 as days since 1899-12-30.
constexpr double kEarliestDateTime = -693593.0;

std::string Text(const json& obj, const char* name) {
    if (!obj.is_object()) return {};
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

int IntOr0(const std::string& text) {
    try {
        size_t used = 0;
        int v = std::stoi(text, &used);
        return used == text.size() ? v : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

BorrowCurrentCompany::BorrowCurrentCompany(const std::string& code) : current_(globalvars::GetKjywrInfo()) {
    if (!current_) return;
    swdjzh_ = current_->GetSWDJZH();
    kjywrbm_ = current_->GetKJYWRBM();
    current_->SetSWDJZH(code);
    current_->SetKJYWRBM(code);
}

BorrowCurrentCompany::~BorrowCurrentCompany() {
    if (!current_) return;
    try {
        current_->SetSWDJZH(swdjzh_);
        current_->SetKJYWRBM(kjywrbm_);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[BorrowCurrentCompany]") + e.what());
    }
}

TDKDJCompanyDownLoader::TDKDJCompanyDownLoader() : error_(svcbase::CreateErrorInfo()) {}

int TDKDJCompanyDownLoader::DoDownLoad(svc::IDKDJRegisteInfo* info, svc::Ref<svc::IItems>& list,
                                       svc::IProgressView* view) {
    svcbase::MethodTrace t("TDKDJCompanyDownLoader.DoDownLoad");
    auto v = ProgressOrDefault(view);
    int result = -1;
    try {
        ShowProgress(v.get(), "正在下载企业信息");
        BorrowCurrentCompany borrow(info->GetKJYWRBM());
        auto net = globalvars::GetNetManagerJson();
        auto request = OrganizeRequest(info, net.get());
        if (request) {
            int posted = net->HttpPost(request.get());
            if (request->GetResponseText().empty()) {
                result = 2;
                const std::string why =
                    posted != 0 && net->GetLastError() ? net->GetLastError()->GetErrorMsg() : std::string();
                if (!why.empty()) svcbase::LogMessage("TDKDJCompanyDownLoader.DoDownLoad " + why);
                // With no tax server address nothing was sent at all: the
                // clerk is told so and where to set it.
                error_->SetError(svc::err::kMessage,
                                 why == svc::err::kNoAcceptServerText ? why : "网络异常，未收到反馈信息。");
            } else if (posted != 0) {
                error_->Assign(net->GetLastError().get());
            } else {
                result = PhraseResponse(info, request.get(), list);
            }
        }
    } catch (const std::exception& e) {
        t.Fail(e.what());
        error_->SetError(svc::err::kUnexpected, e.what());
        result = -1;
    }
    CloseProgress(v.get());
    return result;
}

svc::Ref<svc::INetInfo> TDKDJCompanyDownLoader::OrganizeRequest(svc::IDKDJRegisteInfo* info, svc::INetManager* net) {
    svcbase::MethodTrace t("TDKDJCompanyDownLoader.OrganizeRequest");
    std::optional<svcbase::MethodTrace> sub;   // the request kind's own step
    json body;
    std::string service;
    switch (info->GetRegisteType()) {
    case 0:
        sub.emplace("TDKDJCompanyDownLoader.OrganizeRequest_Qyxxxz");
        service = "J034";
        body = {{"nsrsbh", info->GetKJYWRBM()}, {"djxh", ""}, {"hqkzxx", "Y"}};
        break;
    case 1:
        sub.emplace("TDKDJCompanyDownLoader.OrganizeRequest_Bjdddl");
        service = "J035";
        body = {{"nsrsbh", info->GetKJYWRBM()}, {"ticket", info->GetStartParam()}};
        break;
    case 2:
        sub.emplace("TDKDJCompanyDownLoader.OrganizeRequest_Zjyhrz");
        service = "J036";
        body = {{"name", info->GetStartParam()}, {"password", info->GetPassword()}, {"mobile", ""}};
        break;
    default:
        error_->SetError(svc::err::kMessage, "注册失败，不支持的注册类型。");
        return {};
    }
    auto request = net->NewNetInfo(service);
    if (!request) {
        error_->Assign(net->GetLastError().get());
        return {};
    }
    request->SetRequestText(body.dump());
    return request;
}

int TDKDJCompanyDownLoader::PhraseResponse(svc::IDKDJRegisteInfo* info, svc::INetInfo* request,
                                           svc::Ref<svc::IItems>& list) {
    svcbase::MethodTrace t("TDKDJCompanyDownLoader.PhraseResponse");
    json answer = json::parse(request->GetResponseText(), nullptr, false);
    if (list) list->Clear();
    else list = svc::Ref<svc::IItems>(new svcbase::TItems());
    const json* qylist = nullptr;
    if (answer.is_object() && answer.contains("data") && answer["data"].is_object() &&
        answer["data"].contains("qylist") && answer["data"]["qylist"].is_array())
        qylist = &answer["data"]["qylist"];
    if (!qylist || qylist->empty()) return 1;
    auto hub = globalvars::GetGlobalVars();
    for (const auto& element : *qylist) {
        auto company = hub->NewKjywrInfo();
        if (PhraseQyxx(element, company.get()) != 0) {
            error_->SetError(svc::err::kMessage, "解析企业信息报文出错。");
            return -1;
        }
        if (info->GetRegisteType() == 1)
            globalvars::GetSubAppInfo()->WriteUserConfig("CurrentNsrsbh_BJ", "CurrentNsrsbh", company->GetKJYWRBM());
        company->SetSBMS(info->GetSBMS());
        list->Add(static_cast<svc::IInterface*>(company.get()));
    }
    return 0;
}

int TDKDJCompanyDownLoader::PhraseQyxx(const nlohmann::json& element, svc::IKjywrInfo* c) {
    svcbase::MethodTrace t("TDKDJCompanyDownLoader.PhraseQyxx");
    try {
        const json empty = json::object();
        const json& jcxx = element.is_object() && element.contains("jcxx") ? element["jcxx"] : empty;
        const json& kzxx = element.is_object() && element.contains("kzxx") ? element["kzxx"] : empty;
        std::string code = Text(jcxx, "shxydm");
        if (code.empty()) code = Text(jcxx, "nsrsbh");
        c->SetKJYWRBM(code);
        c->SetSWDJZH(code);
        c->SetDJXH(Text(jcxx, "djxh"));
        c->SetSWGLM(Text(jcxx, "nsrbm"));
        c->SetKJYWRMC(Text(jcxx, "nsrmc"));
        svcbase::TDateTime djrq = 0;
        c->SetDJRQ(svcbase::TryStrToDateTime(Text(jcxx, "djrq"), '-', djrq) ? djrq : kEarliestDateTime);
        c->SetKZZTDJLX_DM(Text(jcxx, "kzztdjlx_dm"));
        c->SetKZZTDJLX_MC(Text(jcxx, "kzztdjlx_mc"));
        c->SetBSRXM(Text(jcxx, "bsrxm"));
        c->SetCWFZR(Text(jcxx, "cwfzrxm"));
        c->SetDWLSGX_DM(Text(jcxx, "dwlsgx_dm"));
        c->SetFRDB(Text(jcxx, "fddbrxm"));
        c->SetHYDM(Text(jcxx, "hy_dm"));
        c->SetHYMC(Text(jcxx, "hy_mc"));
        c->SetJJLX(Text(jcxx, "djzclx_dm"));
        c->SetJJLXMC(Text(jcxx, "djzclx_mc"));
        c->SetLXDH(Text(jcxx, "zcdlxdh"));
        c->SetXZQH(Text(jcxx, "zcdzxzqhsz_dm"));
        c->SetLXDZ(Text(jcxx, "zcdz"));
        c->SetJDXZDM(Text(jcxx, "jdxz_dm"));
        c->SetSSGLY_DM(Text(jcxx, "ssgly_dm"));
        c->SetYZBM(Text(jcxx, "scjydyzbm"));
        c->SetZGSWJG(Text(jcxx, "zgswj_dm"));
        c->SetZGSWJGMC(Text(jcxx, "zgswj_mc"));
        c->SetZGSWSKFJ_DM(Text(jcxx, "zgswskfj_dm"));
        c->SetZGSWSKFJ_MC(Text(jcxx, "zgswskfj_mc"));
        c->SetNSRZTMC(Text(jcxx, "nsrzt_mc"));
        c->SetGXBZ(1);
        c->SetXJHZBZ(c->GetDJXH().empty() ? "N" : "Y");
        c->SetSFTDHY(Text(kzxx, "sftdhy") == "1");
        c->SetSFZDGS(Text(kzxx, "sfzdgs") == "1");
        c->SetFBMSBBABZ(IntOr0(Text(kzxx, "fbmsbbabz")));
        c->SetSFTFDW(IntOr0(Text(kzxx, "istfdw")));
        if (IntOr0(Text(kzxx, "kznjba")) == 1) {
            c->SetNJBABZ(IntOr0(Text(kzxx, "njbabz")));
            c->SetNJLQBABZ(IntOr0(Text(kzxx, "njlqbabz")));
        } else {
            c->SetNJBABZ(1);
            c->SetNJLQBABZ(1);
        }
        if (kzxx.is_object() && kzxx.contains("btfdwlist") && kzxx["btfdwlist"].is_array()) {
            // Joined on position: an empty first entry still gets its comma.
            std::string joined;
            bool first = true;
            for (const auto& unit : kzxx["btfdwlist"]) {
                if (!first) joined += ",";
                joined += Text(unit, "djxh");
                first = false;
            }
            c->SetBTFDWList(joined);
            if (auto shared = SharedValues()) {
                shared->Remove("BTFDWDJXHLIST");
                shared->Add("BTFDWDJXHLIST", joined);
            }
        }
        return 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TDKDJCompanyDownLoader.PhraseQyxx]") + e.what());
        return -1;
    }
}

}  // namespace helmforge
