// TDKDJManager: the rule files (fetch, check and store in PZB within one
// transaction) and the tax server's update-list query 6021.
#include <fstream>
#include <map>
#include <sstream>

#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_service_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/dkdj_agent_files.h"
#include "subapp/services/helmforge/dkdj_host_calls.h"
#include "subapp/services/helmforge/dkdj_manager.h"
#include "subapp/services/helmforge/dkdj_util.h"
#include "subapp/services/helmforge/dkdj_net_steps.h"
#include "subapp/services/helmforge/dkdj_request_xml.h"
#include "subapp/services/helmforge/tax_links.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"

namespace helmforge {

namespace {

svc::ICodeDictService* g_codeDictService = nullptr;   // owned by the factory

svc::Ref<svc::ICodeDictService> CodeDicts() {
    return svcbase::GetService(g_codeDictService, "获取编码字典服务失败！");
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("文件[" + FileNameOf(path) + "]无法读取。");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Loads a received or imported rule file; raises the format error when it
// is no XML.
void LoadRuleXml(const std::string& path, pugi::xml_document& doc) {
    if (!LoadPeerXml(path, doc)) throw std::runtime_error("配置文件格式不正确，请检查！");
}

}  // namespace

int TDKDJManager::DoRuleFiles(svc::IRevenueInfos* infos, const std::string& params, svc::IProgressView* progress) {
    return Frame("DoRuleFiles", -1, [&]() -> int {
        AnswerRelease release{heldAnswer_};
        std::vector<std::string> files;
        Progress(progress).SetText("正在获取规则信息"); Progress(progress).SetPosition(0);
        if (DoGetRuleFiles(infos, files, progress, params) != 0) return -1;
        Progress(progress).SetText("正在校验规则信息"); Progress(progress).SetPosition(30);
        if (DoCheckRuleFiles(infos, files, progress, params) != 0) return -1;
        Progress(progress).SetText("正在保存规则信息"); Progress(progress).SetPosition(60);
        // One transaction for the whole set: a rule file that fails to store
        // takes the others back with it. Inside a caller's transaction the
        // failure reaches the caller, which rolls back.
        auto con = globalvars::GetDKDJConnection();
        bool own = !con->InTransaction();
        if (own) con->BeginTrans();
        int r = -1;
        try {
            r = DoSaveRuleFiles(infos, files, progress, params);
        } catch (...) {
            if (own) con->Rollback();
            throw;
        }
        if (own) {
            if (r == 0)
                con->Commit();
            else
                con->Rollback();
        }
        if (r != 0) return -1;
        Progress(progress).SetText("成功保存规则信息"); Progress(progress).SetPosition(100);
        return 0;
    });
}

int TDKDJManager::DoGetRuleFiles(svc::IRevenueInfos* infos, std::vector<std::string>& files,
                                 svc::IProgressView* progress, const std::string& params) {
    return Frame("DoGetRuleFiles", -1, [&]() -> int {
        std::map<std::string, std::string> names;   // type ID -> description
        int mode = infos->GetRegMode();
        int r;
        if (mode == 0)
            r = DoGetRuleFiles_Net(infos, files, progress, params);
        else if (mode == 1)
            r = DoGetRuleFiles_Media(infos, files, progress, params);
        else {
            GetLastError()->SetErrorFmt(2001002, "不支持的注册方式[%d]。", {int64_t(mode)});
            return -1;
        }
        if (r != 0) return r;
        pugi::xml_document updateDoc;
        pugi::xml_node record;
        bool seen = false;
        std::string description;
        for (const auto& path : files) {
            pugi::xml_document doc;
            LoadRuleXml(path, doc);
            pugi::xml_node root = doc.document_element();
            if (pugi::xml_node list = root.child("QQGXLBXX")) {
                seen = true;
                updateDoc.reset(doc);
                record = updateDoc.document_element().child("QQGXLBXX").child("RECORD");
            }
            pugi::xml_node head = root.child("HEAD");
            if (head && head.child("LxID")) {
                std::string id = head.child("LxID").text().get();
                if (head.child("Wjsm")) description = head.child("Wjsm").text().get();
                names[id] = description;
            }
        }
        if (!seen) {
            GetLastError()->SetError(2001010, "更新列表反馈文件不存在！");
            return -1;
        }
        for (pugi::xml_node row : record.children("ROWS")) {
            std::string id = winsys::Trim(row.attribute("LXID").value());
            auto it = names.find(id);
            std::string desc = it == names.end() ? std::string() : it->second;
            if (desc.empty()) {
                svcbase::DebugLogFmt("类型LXID为[%s]未找到对应的类型说明。", id);
                continue;
            }
            int index = infos->IndexOfLXID(id);
            svc::Ref<svc::IRevenueInfo> info = index >= 0 ? infos->GetItem(index) : infos->Add(desc);
            info->SetLXID(id);
            info->SetNewGXSJ(svcbase::StrToDateTimeDefEx(winsys::Trim(row.attribute("GXSJ").value()), svcbase::Now()));
            info->SetMD5BM(winsys::Trim(row.attribute("MD5BM").value()));
        }
        return 0;
    });
}

int TDKDJManager::DoGetRuleFiles_Media(svc::IRevenueInfos* infos, std::vector<std::string>& files,
                                       svc::IProgressView*, const std::string&) {
    return Frame("DoGetRuleFiles_Media", -1, [&]() -> int {
        files.clear();
        for (const auto& path : SplitLines(infos->GetFiles())) {
            if (winsys::SameText(FileNameOf(path), "SB_HEAD.xml")) continue;
            pugi::xml_document doc;
            if (!LoadPeerXml(path, doc)) continue;
            pugi::xml_node root = doc.document_element();
            if (root.child("QQGXLBXX") || root.child("HEAD")) files.push_back(path);
        }
        return 0;
    });
}

int TDKDJManager::DoGetRuleFiles_Net(svc::IRevenueInfos* infos, std::vector<std::string>& files,
                                     svc::IProgressView* progress, const std::string& params) {
    return Frame("DoGetRuleFiles_Net", -1, [&]() -> int {
        return DoGetRevenueInfos_Net_CXGXLBXX(files, infos, progress, params) == 0 ? 0 : -1;
    });
}

int TDKDJManager::DoCheckRuleFiles(svc::IRevenueInfos*, const std::vector<std::string>& files, svc::IProgressView*,
                                   const std::string&) {
    return Frame("DoCheckRuleFiles", -1, [&]() -> int {
        for (const auto& path : files) {
            pugi::xml_document doc;
            bool ok = LoadPeerXml(path, doc);
            pugi::xml_node root = doc.document_element();
            pugi::xml_node head = root.child("HEAD");
            if (!ok || (!head && !root.child("QQGXLBXX")) || (head && !head.child("LxID"))) {
                GetLastError()->SetError(2001006, "配置文件格式不正确，请检查！");
                return -1;
            }
        }
        return 0;
    });
}

int TDKDJManager::DoSaveRuleFiles(svc::IRevenueInfos* infos, const std::vector<std::string>& files,
                                  svc::IProgressView*, const std::string& params) {
    return Frame("DoSaveRuleFiles", -1, [&]() -> int {
        for (const auto& path : files) {
            pugi::xml_document doc;
            LoadRuleXml(path, doc);
            pugi::xml_node head = doc.document_element().child("HEAD");
            if (!head || !head.child("LxID")) continue;
            std::string id = head.child("LxID").text().get();
            std::string desc = head.child("Wjsm") ? head.child("Wjsm").text().get() : "";
            svcbase::DebugLogFmt("LXID:[%s] LXSM:[%s]", id, desc);
            if (auto info = infos->FindByLXID(id)) {
                info->SetSYLX(1);
                info->SetXMLWJ(ReadFileBytes(path));
            }
        }
        // A set that does not store whole is not kept in part: the caller
        // rolls the transaction back.
        if (infos->SaveRuleFiles(params) != 0) {
            GetLastError()->Assign(infos->GetLastError().get());
            return -1;
        }
        auto dicts = CodeDicts();
        if (dicts->UpdateAllDict(0) != 0) {
            GetLastError()->Assign(dicts->GetLastError().get());
            return -1;
        }
        auto current = globalvars::GetKjywrInfo();
        if (current->GetJJLXMC().empty()) {
            if (auto djlx = dicts->GetDJLXCodeDict()) current->SetJJLXMC(djlx->CodeToName(current->GetJJLX()));
        }
        if (current->SaveKjywrInfo() != 0) {
            GetLastError()->Assign(current->GetErrorInfo().get());
            return -1;
        }
        KeepPortalCompanyInStep(current.get(), current.get());
        if (current->CallBackToWriteKjywInfo("") != 0) GetLastError()->Assign(current->GetErrorInfo().get());
        // The income items the new rules enable may differ (another company
        // entered while the sub-application runs): the tax service makes its
        // list of income-item managers anew on the next request.
        if (auto tax = GetTaxServiceOrNone())
            if (auto list = tax->GetTaxItemManagerList()) list->Clear();
        return 0;
    });
}

int TDKDJManager::DoBuildRequest_CXGXLBXX(const std::string& requestPath, svc::IProgressView* progress,
                                          const std::string&) {
    return Frame("DoBuildRequest_CXGXLBXX", -1, [&]() -> int {
        Progress(progress).Show("正在加载配置表信息", 100, "进度");
        Progress(progress).SetPosition(0);
        struct Closer {
            svc::IProgressView* p;
            ~Closer() { Progress(p).Close(); }
        } closer{progress};
        auto current = globalvars::GetKjywrInfo();
        int id = current->GetKJYWRID();
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        bool ok = q->OpenSQL(
            "SELECT LXID, GXSJ, MD5BM FROM (SELECT LXID, GXSJ, MD5BM FROM PZB WHERE KJYWRID=?) p1, "
            "(SELECT LXID AS LXID1, MAX(GXSJ) AS GXSJ1 FROM PZB WHERE KJYWRID=? GROUP BY LXID) p2 "
            "WHERE p1.LXID=p2.LXID1 AND p1.GXSJ=p2.GXSJ1 ",
            {int64_t(id), int64_t(id)});
        if (!ok) {
            GetLastError()->SetError(2001014, "获取企业配置表信息出错。");
            return -1;
        }
        Progress(progress).SetPosition(10);
        std::map<std::string, HeldRuleVersion> held;
        int n = q->RecordCount(), r = 0;
        for (; !q->Eof(); q->Next(), ++r) {
            if (n > 0) Progress(progress).SetPosition(r * 40 / n);
            Progress(progress).ProcessMessages();
            auto f = q->GetFields();
            held[f->FieldByName("LXID")->AsString()] = {f->FieldByName("GXSJ")->AsString(),
                                                       f->FieldByName("MD5BM")->AsString()};
        }
        Progress(progress).SetPosition(50);
        RequestHeadFields head;
        head.kjywrbm = current->GetKJYWRBM();
        head.kjywrmc = PortalCurrentCompanyName();
        head.swdjzh = PortalCurrentCompanyCode();
        head.ffyf = CurrentKJYF();
        head.qqrq = svcbase::FormatDateTime("yyyy-MM-dd", svcbase::Now());
        head.wjlx = "29";
        head.fileVersion = globalvars::GetSubAppInfo()->GetVersion();
        if (!WriteGbkFile(requestPath, BuildRuleUpdateRequest(head, held)))
            throw std::runtime_error("请求文件[" + FileNameOf(requestPath) + "]写入失败。");
        Progress(progress).SetPosition(100);
        return 0;
    });
}

int TDKDJManager::DoGetRevenueInfos_Net_CXGXLBXX(std::vector<std::string>& answerFiles, svc::IRevenueInfos*,
                                                 svc::IProgressView* progress, const std::string& params) {
    return Frame("DoGetRevenueInfos_Net_CXGXLBXX", -1, [&]() -> int {
        std::string request = NewRequestFilePath("6021", globalvars::GetKjywrInfo()->GetKJYWRBM(), ".xml");
        struct Cleanup {
            std::string p;
            ~Cleanup() { RemoveQuietly(p); }
        } cleanup{request};
        if (DoBuildRequest_CXGXLBXX(request, progress, params) != 0) return -1;
        auto net = globalvars::GetNetManager();
        auto info = net->NewNetInfo("6021");
        if (!info) {
            GetLastError()->Assign(net->GetLastError().get());
            return -1;
        }
        auto item = info->GetRequestFiles()->NewItem();
        item->SetFileName(ChangeExt(FileNameOf(request), ".zip"));
        item->SetFilePath(request);
        info->GetRequestFiles()->Add(item.get());
        info->GetHead()->SetZIPFILENAME(item->GetFileName());
        if (net->HttpPost(info.get()) != 0) {
            GetLastError()->Assign(net->GetLastError().get());
            return -1;
        }
        answerFiles = SplitAnswerFiles(info.get()).files;
        heldAnswer_ = info->GetResponseFiles();
        return 0;
    });
}

}  // namespace helmforge
