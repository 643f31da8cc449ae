// TDKDJManager: download of a withholding agent's information (6002), the
// reading of its answer files into an agent record, and the storage stage
// of a registration's agent information.
#include <memory>

#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_service_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/dkdj_agent_files.h"
#include "subapp/services/helmforge/dkdj_host_calls.h"
#include "subapp/services/helmforge/dkdj_manager.h"
#include "subapp/services/helmforge/dkdj_net_steps.h"
#include "subapp/services/helmforge/dkdj_request_xml.h"
#include "subapp/services/helmforge/dkdj_util.h"
#include "subapp/services/helmforge/dkdj_zip.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"

namespace helmforge {

namespace {

constexpr const char* kBadAgentFile = "当前获取的企业信息异常，无法保存，请联系主管税务机关处理。";
// The service provider's hotline in the text of a several-registrations fault.
constexpr const char* kHotline = "12366";

svc::ICodeDictService* g_dictsForIndustry = nullptr;   // owned by the factory

std::string IndustryName(const std::string& code) {
    auto dicts = svcbase::GetService(g_dictsForIndustry, "获取编码字典服务失败！");
    auto hy = dicts->GetHYCodeDict();
    return hy ? hy->CodeToName(code) : std::string();
}

// Removes the deciphered temporaries when the reading ends.
struct TempFiles {
    std::vector<std::string> paths;
    ~TempFiles() {
        for (auto& p : paths) RemoveQuietly(p);
    }
};

}  // namespace

int TDKDJManager::DownLoadKjywrInfo(svc::IKjywrInfo* agent, int, svc::IProgressView* progress) {
    Progress pg(progress);
    svc::IProgressView* view = pg.View();
    GetLastError()->Clear();
    return Frame("DownLoadKjywrInfo", -1, [&]() -> int {
        struct Closer {
            svc::IProgressView* p;
            ~Closer() { Progress(p).Close(); }
        } closer{view};
        Progress(view).Show("正在获取企业信息", 100, "进度");
        Progress(view).ProcessMessages();
        Progress(view).SetPosition(20);
        RequestHeadFields f{agent->GetKJYWRBM(), agent->GetKJYWRMC(), agent->GetSWDJZH(), CurrentKJYF(), "", "25",
                            globalvars::GetSubAppInfo()->GetVersion()};
        std::string request = NewRequestFilePath("6002", agent->GetKJYWRBM(), ".xml");
        TempFiles temps{{request}};
        if (!WriteGbkFile(request, BuildAgentInfoRequest(f)))
            throw std::runtime_error("请求文件[" + FileNameOf(request) + "]写入失败。");
        auto net = globalvars::GetNetManager();
        auto info = net->NewNetInfo("6002");
        if (!info) {
            GetLastError()->Assign(net->GetLastError().get());
            return -1;
        }
        auto head = info->GetHead();
        FillAgentRequestHead(head.get(), agent);
        head->SetTAG("QYXGXX=Y");
        auto item = info->GetRequestFiles()->NewItem();
        item->SetFileName(ChangeExt(FileNameOf(request), ".zip"));
        item->SetFilePath(request);
        info->GetRequestFiles()->Add(item.get());
        info->GetHead()->SetZIPFILENAME(item->GetFileName());
        Progress(view).SetPosition(40);
        if (net->HttpPost(info.get()) != 0) {
            GetLastError()->Assign(net->GetLastError().get());
            return -1;
        }
        // A successful post has read the answer's head file (the network
        // manager may have taken it out of the list): what counts is that
        // business files came with it.
        AnswerFiles answer = SplitAnswerFiles(info.get());
        if (answer.files.empty()) {
            GetLastError()->SetError(svc::err::kMessage, "获取企业信息失败。");
            return -1;
        }
        return GetKjywrInfoByFiles(answer.files, agent);
    });
}

int TDKDJManager::DownLoadKjywrInfoEx(svc::IKjywrInfo* agent, int option, svc::IProgressView* progress,
                                      svc::ChooseCompanyEvent chooser) {
    svcbase::LogMethodEnter("TDKDJManager.DownLoadKjywrInfoEx");
    ChooserScope scope(onChooseCompany_, std::move(chooser));
    int r = DownLoadKjywrInfo(agent, option, progress);
    svcbase::LogMethodLeave("TDKDJManager.DownLoadKjywrInfoEx");
    return r;
}

int TDKDJManager::GetKjywrInfoByFiles(const std::vector<std::string>& files, svc::IKjywrInfo* agent) {
    return Frame("GetKjywrInfoByFiles", -1, [&]() -> int {
        auto gv = globalvars::GetGlobalVars();
        // The record handed in changes only when the whole reading succeeds.
        auto work = gv->NewKjywrInfo();
        work->AssignFrom(agent);
        TempFiles temps;
        std::shared_ptr<pugi::xml_document> doc, nodeDoc;
        pugi::xml_node node;
        std::string relatedPath;
        auto load = [&](const std::string& path) {
            auto d = std::make_shared<pugi::xml_document>();
            if (!LoadPeerXml(path, *d)) throw std::runtime_error(kBadAgentFile);
            doc = d;
        };
        for (const auto& path : files) {
            std::string name = FileNameOf(path);
            if (winsys::SameText(name, "qyjbxx.zip")) {
                std::string dat = NewTempPath(".dat");
                std::string folder = NewTempPath("");
                temps.paths.push_back(dat);
                temps.paths.push_back(folder);
                if (!gv->GetBaseFuncs()->DecryptDataFile(path, dat, 0, gv->GetDataFileKey())) {
                    GetLastError()->SetError(svc::err::kMessage, "解析企业信息文件失败。");
                    return -1;
                }
                std::vector<std::string> unpacked;
                std::string why;
                if (!UnzipToFolder(dat, folder, "", unpacked, why, globalvars::AnswerLimitBytes())) {
                    svcbase::LogMessage("[TDKDJManager.GetKjywrInfoByFiles]" + why);
                    GetLastError()->SetError(svc::err::kMessage, "解压缩企业信息文件失败。");
                    return -1;
                }
                for (auto it = unpacked.rbegin(); it != unpacked.rend(); ++it) {
                    if (winsys::SameText(FileNameOf(*it), "SB_HEAD.xml")) continue;
                    load(*it);
                    break;
                }
            } else if (winsys::SameText(name, "qyxgxx.xml")) {
                relatedPath = path;
                continue;
            } else if (winsys::SameText(name, "tfdw.xml")) {
                std::string list = ParseBranchUnitList(path);
                if (auto shared = svcbase::GetServiceFactory()->GetSharedValues()) {
                    shared->Remove("BTFDWDJXHLIST");
                    shared->Add("BTFDWDJXHLIST", list);
                }
            } else {
                load(path);
            }
            if (doc && doc->document_element().child("SB_KJYWRJBXX")) {
                nodeDoc = doc;
                node = doc->document_element().child("SB_KJYWRJBXX");
            }
        }
        if (node) {
            pugi::xml_node root = nodeDoc->document_element();
            std::vector<pugi::xml_node> children;
            for (pugi::xml_node c : root.children())
                if (c.type() == pugi::node_element) children.push_back(c);
            if (children.size() > 1) {
                std::vector<svc::Ref<svc::IKjywrInfo>> candidates;
                for (pugi::xml_node c : children) {
                    pugi::xml_node row = c.child("ROW");
                    if (!row) throw std::runtime_error("局端下发的企业信息缺少ROW节点。");
                    auto cand = gv->NewKjywrInfo();
                    FillCandidateFromRow(row, *cand);
                    candidates.push_back(cand);
                }
                if (!agent->GetDJXH().empty() && !candidates.empty()) {
                    svcbase::LogMessage(svcbase::Format(
                        "TDKDJManager.GetKjywrInfoByFiles  获取登记序号为【%s】时局端下发多条企业信息。", agent->GetDJXH()));
                    GetLastError()->SetError(2001019, std::string("系统异常，请联系服务提供商（") + kHotline + "）！");
                    return -1;
                }
                svc::Ref<svc::IKjywrInfo> chosen;
                for (;;) {
                    chosen.reset();
                    if (candidates.size() >= 2) {
                        if (!static_cast<bool>(onChooseCompany_)) {
                            svcbase::LogMessage("报验户企业选择事件为空。");
                            GetLastError()->SetError(svc::err::kMessage, "报验户选择启动异常，请联系服务提供商。");
                            return -1;
                        }
                        onChooseCompany_(candidates, chosen);
                    } else if (candidates.size() == 1) {
                        chosen = candidates.front();
                    }
                    if (!chosen) {
                        GetLastError()->SetError(2001018, "单位注册失败，请检查填写信息。");
                        return -1;
                    }
                    if (AskUser("您选择的单位为【" + chosen->GetKJYWRMC() + "】，主管税务机关为【" +
                                chosen->GetZGSWJGMC() + "】，是否继续？") != 2)
                        break;
                }
                for (pugi::xml_node c : children) {
                    if (RowMatchesCandidate(c.child("ROW"), *chosen)) {
                        node = c;
                        break;
                    }
                }
            }
        }
        if (!node || !node.child("BTXX")) {
            GetLastError()->SetError(2001008, "规则文件信息不正确：未找到扣缴义务人信息文件。");
            return -1;
        }
        pugi::xml_node row = node.child("JCXX") ? node.child("JCXX").child("ROW") : node.child("ROW");
        FillKjywrFromRow(row, *work, globalvars::GetKjywrInfo().get(), IndustryName);
        if (!relatedPath.empty() && !ApplyRelatedInfo(relatedPath, *work)) throw std::runtime_error(kBadAgentFile);
        agent->AssignFrom(work.get());
        return 0;
    });
}

std::string TDKDJManager::phraseBTFDWDJXHLIST(const std::string& path) {
    std::string list;
    Frame("phraseBTFDWDJXHLIST", -1, [&]() -> int {
        list = ParseBranchUnitList(path);
        return 0;
    });
    return list;
}

int TDKDJManager::DoBuildRequest_HQQYJBXX(const std::string& requestPath, svc::IProgressView*, const std::string&) {
    return Frame("DoBuildRequest_HQQYJBXX", -1, [&]() -> int {
        std::string time;
        if (!GetKjywrFileTime(time)) return -1;
        auto current = globalvars::GetKjywrInfo();
        RequestHeadFields f{current->GetKJYWRBM(), current->GetKJYWRMC(), current->GetSWDJZH(), CurrentKJYF(), time,
                            "25", globalvars::GetSubAppInfo()->GetVersion()};
        if (!WriteGbkFile(requestPath, BuildAgentInfoRequest(f)))
            throw std::runtime_error("请求文件[" + FileNameOf(requestPath) + "]写入失败。");
        return 0;
    });
}

int TDKDJManager::DoGetRevenueInfos_Net_HQQYJBXX(std::vector<std::string>& answerFiles, svc::IRevenueInfos*,
                                                 svc::IProgressView* progress, const std::string& params) {
    return Frame("DoGetRevenueInfos_Net_HQQYJBXX", -1, [&]() -> int {
        Progress(progress).SetPosition(30);
        std::string request = NewRequestFilePath("6002", globalvars::GetKjywrInfo()->GetKJYWRBM(), ".xml");
        TempFiles temps{{request}};
        if (DoBuildRequest_HQQYJBXX(request, progress, params) != 0) return -1;
        auto net = globalvars::GetNetManager();
        auto info = net->NewNetInfo("6002");
        if (!info) {
            GetLastError()->Assign(net->GetLastError().get());
            return -1;
        }
        info->GetHead()->SetTAG("QYXGXX=Y");
        auto item = info->GetRequestFiles()->NewItem();
        item->SetFileName(ChangeExt(FileNameOf(request), ".zip"));
        item->SetFilePath(request);
        info->GetRequestFiles()->Add(item.get());
        info->GetHead()->SetZIPFILENAME(item->GetFileName());
        Progress(progress).SetPosition(40);
        if (net->HttpPost(info.get()) != 0) {
            GetLastError()->Assign(net->GetLastError().get());
            return -1;
        }
        answerFiles = SplitAnswerFiles(info.get()).files;
        heldAnswer_ = info->GetResponseFiles();
        // The head file alone: the information held is current.
        return answerFiles.empty() ? 1 : 0;
    });
}

int TDKDJManager::DoKjywrFile(svc::IRevenueInfos* infos, const std::string& params, svc::IProgressView* progress) {
    return Frame("DoKjywrFile", -1, [&]() -> int {
        AnswerRelease release{heldAnswer_};
        std::vector<std::string> files;
        Progress(progress).SetText("正在获取扣缴义务人信息"); Progress(progress).SetPosition(0);
        int r = DoGetKjywrFile(infos, files, progress, params);
        if (r == -1) return -1;
        if (r == 1) return 0;
        Progress(progress).SetText("正在保存扣缴义务人信息"); Progress(progress).SetPosition(50);
        r = DoSaveKjywrInfos(infos, files, progress, params);
        if (r != 0) return r;
        Progress(progress).SetText("成功保存扣缴义务人信息"); Progress(progress).SetPosition(100);
        return 0;
    });
}

int TDKDJManager::DoGetKjywrFile(svc::IRevenueInfos* infos, std::vector<std::string>& files,
                                 svc::IProgressView* progress, const std::string& params) {
    return Frame("DoGetKjywrFile", -1, [&]() -> int {
        int mode = infos->GetRegMode();
        if (mode == 1) return DoGetKjywrFile_Media(infos, files, progress, params);
        if (mode == 0) return DoGetKjywrFile_Net(infos, files, progress, params);
        GetLastError()->SetErrorFmt(2001002, "不支持的注册方式[%d]。", {int64_t(mode)});
        return -1;
    });
}

int TDKDJManager::DoGetKjywrFile_Media(svc::IRevenueInfos* infos, std::vector<std::string>& files,
                                       svc::IProgressView*, const std::string&) {
    return Frame("DoGetKjywrFile_Media", -1, [&]() -> int {
        files.clear();
        bool found = false;
        for (const auto& path : SplitLines(infos->GetFiles())) {
            std::string name = FileNameOf(path);
            if (winsys::SameText(name, "qyjbxx.zip") || winsys::SameText(name, "qyxgxx.xml")) {
                files.push_back(path);
                continue;
            }
            pugi::xml_document doc;
            if (!LoadPeerXml(path, doc)) throw std::runtime_error(kBadAgentFile);
            if (doc.document_element().child("SB_KJYWRJBXX")) {
                files.push_back(path);
                found = true;
            }
        }
        if (!found) {
            if (globalvars::GetSysConfig()->GetCheckKjywrRevenueFile()) {
                GetLastError()->SetError(2001008, "规则文件信息不正确：未找到扣缴义务人信息文件。");
                return -1;
            }
            return 1;
        }
        return 0;
    });
}

int TDKDJManager::DoGetKjywrFile_Net(svc::IRevenueInfos* infos, std::vector<std::string>& files,
                                     svc::IProgressView* progress, const std::string& params) {
    return Frame("DoGetKjywrFile_Net", -1, [&]() -> int { return DoGetRevenueInfos_Net_HQQYJBXX(files, infos, progress, params); });
}

int TDKDJManager::DoSaveKjywrInfos(svc::IRevenueInfos*, const std::vector<std::string>& files,
                                   svc::IProgressView* progress, const std::string&) {
    return Frame("DoSaveKjywrInfos", -1, [&]() -> int {
        auto gv = globalvars::GetGlobalVars();
        auto current = gv->GetKjywrInfo();
        auto record = gv->NewKjywrInfo();
        record->AssignFrom(current.get());
        if (GetKjywrInfoByFiles(files, record.get()) != 0) return -1;
        if (auto source = registeSource_; source && source->GetRegMode() == 0) {
            if (!DoSBMMCheckWhileReg(record.get(), source->GetSBMM(), progress)) return -1;
        }
        std::string curDjxh = current->GetDJXH();
        auto codeMatches = [&] {
            return winsys::SameText(record->GetKJYWRBM_OLD(), current->GetKJYWRBM()) ||
                   winsys::SameText(record->GetKJYWRBM(), current->GetKJYWRBM());
        };
        if (!curDjxh.empty() && !winsys::SameText(curDjxh, record->GetDJXH())) {
            if (current->GetDJXHGHBZ() >= record->GetDJXHGHBZ() || !codeMatches()) {
                GetLastError()->SetError(
                    2001012, "处理扣缴义务人信息出错。原因：登记序号不一致，请确认企业信息是否属于当前企业。");
                return -1;
            }
        } else if (curDjxh.empty() && !codeMatches()) {
            GetLastError()->SetError(
                2001011, "处理扣缴义务人信息出错。原因：扣缴义务人编码不一致，请确认企业信息是否属于当前企业。");
            return -1;
        }
        if (record->GetKJYWRBM() != record->GetSWDJZH()) record->SetKJYWRBM(record->GetSWDJZH());
        if (record->GetSBMS() == 1 && !current->GetDZBSZH().empty() &&
            current->GetDZBSZH().find(record->GetKJYWRBM()) == std::string::npos)
            ThreeLicenseToOne(record.get());
        if (record->SaveKjywrInfo() != 0) {
            GetLastError()->Assign(record->GetErrorInfo().get());
            return -1;
        }
        if (current->UpdateByKJYWRID() != 0) {
            GetLastError()->Assign(current->GetErrorInfo().get());
            return -1;
        }
        KeepPortalCompanyInStep(record.get(), current.get());
        std::string change = winsys::SameText(PortalCurrentCompanyCode(), record->GetSWDJZH()) ? "0" : "1";
        std::string params = gv->GetBaseFuncs()->SetParamValue("", "QYSBH_CHANGE", change);
        // The local record already holds the new number: a portal that did not take it (above all
        // a refused change of the taxpayer number) is a failed download, not a quiet success.
        if (current->CallBackToWriteKjywInfo(params) != 0) {
            GetLastError()->Assign(current->GetErrorInfo().get());
            return -1;
        }
        return 0;
    });
}

}  // namespace helmforge
