// Withholding-system manager: registration state and registration, the
// retrieval frame of the revenue configuration (from the tax server or an
// import file) and its save sequence.
#include <filesystem>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/dkdj_manager.h"
#include "subapp/services/helmforge/dkdj_util.h"
#include "subapp/services/helmforge/dkdj_zip.h"

namespace helmforge {
namespace fs = std::filesystem;

int DefaultEditWSBS(svc::IKjywrInfo* agent) {
    if (!agent) return 0;
    auto current = globalvars::GetKjywrInfo();
    if (!current) return 0;
    std::string account = current->GetDZBSZH();
    size_t dash = account.find('-');
    if (dash != std::string::npos) agent->SetDZBSZH(agent->GetKJYWRBM() + "-" + account.substr(dash + 1));
    return 0;
}

int TDKDJManager::DKDJRegistered(const std::string& nsrsbh) {
    return Frame("DKDJRegistered", -1, [&] { return globalvars::GetGlobalVars()->DoCheckDKDJReged(nsrsbh); });
}

int TDKDJManager::RegisterDKDJ(svc::IDKDJRegInfo* regInfo, svc::IProgressView* progress) {
    return Frame("RegisterDKDJ", -1, [&] {
        if (!regInfo) throw std::invalid_argument("没有传入注册信息。");
        return QueryRevenueInfos(regInfo->GetRegRevenueInfos().get(), "", progress);
    });
}

int TDKDJManager::QueryRevenueInfos(svc::IRevenueInfos* infos, const std::string& params,
                                    svc::IProgressView* progress) {
    return Frame("QueryRevenueInfos", -1, [&] { return GetRevenueInfos(infos, &DefaultEditWSBS, params, progress); });
}

int TDKDJManager::GetRevenueInfos(svc::IRevenueInfos* infos, svc::EditWSBSHandler handler,
                                  const std::string& params, svc::IProgressView* progress) {
    return Frame("GetRevenueInfos", -1, [&] {
        Progress pg(progress);
        showFrmEditWSBS_ = handler;
        Err().Clear();
        if (!infos) throw std::invalid_argument("没有传入配置表集合。");
        pg.Show("正在获取税局信息", 100, "进度");
        pg.ProcessMessages();
        // From here on the display is closed on every way out.
        struct Closer {
            Progress& p;
            ~Closer() {
                p.Close();
                p.ProcessMessages();
            }
        } closer{pg};
        pg.BeginStage(0, 50);
        int mode = infos->GetRegMode();
        int r;
        if (mode == 0) {
            r = DoGetRevenueInfos_Net(pg.View());
        } else if (mode == 1) {
            r = DoGetRevenueInfos_Media(infos, pg.View());
        } else {
            Err().SetErrorFmt(2001002, "不支持的注册方式[%d]。", {static_cast<int64_t>(mode)});
            return -1;
        }
        if (r != 0) return r;
        // What was extracted from an import file is deciphered company
        // data: it goes whether the save succeeds or not.
        struct Extracted {
            svc::IRevenueInfos* infos;
            std::string& folder;
            ~Extracted() {
                std::error_code ec;
                for (auto& f : SplitLines(infos->GetFiles())) fs::remove(winsys::ToNativePath(f), ec);
                if (!folder.empty()) fs::remove_all(folder, ec);
                folder.clear();
            }
        } extracted{infos, mediaFolder_};
        {
            struct Stage {
                Progress& p;
                ~Stage() { p.EndStage(); }
            } stage{pg};
            pg.ProcessMessages();
        }
        {
            pg.BeginStage(50, 100);
            struct Stage {
                Progress& p;
                ~Stage() {
                    p.EndStage();
                    p.ProcessMessages();
                }
            } stage{pg};
            pg.SetText("正在保存税局信息");
            if (DoPersistRevenueInfos(infos, params, pg.View()) != 0) return -1;
        }
        Err().SetError(svc::err::kMessage, "信息获取成功。");
        return 0;
    });
}

int TDKDJManager::GetRevenueInfosEx(svc::IRevenueInfos* infos, const std::string& params,
                                    svc::IProgressView* progress, svc::ChooseCompanyEvent chooser) {
    return Frame("GetRevenueInfosEx", -1, [&] {
        ChooserScope scope(onChooseCompany_, std::move(chooser));
        return QueryRevenueInfos(infos, params, progress);
    });
}

int TDKDJManager::DoGetRevenueInfos_Media(svc::IRevenueInfos* infos, svc::IProgressView* progress) {
    return Frame("DoGetRevenueInfos_Media", -1, [&] {
        Progress pg(progress);
        std::string path = infos->GetImportFile();
        if (path.empty() || !winsys::FileExists(path)) {
            Err().SetErrorFmt(2001003, "文件[%s]不存在，请检查。", {winsys::ExtractFileName(path)});
            return -1;
        }
        pg.SetText("正在解密文件");
        pg.SetPosition(0);
        pg.ProcessMessages();
        auto gv = globalvars::GetGlobalVars();
        auto funcs = gv->GetBaseFuncs();
        std::string key = gv->GetDataFileKey();
        std::string zip = funcs->GetTempFileName(".zip");
        // The deciphered archive never outlives this step.
        struct Remove {
            std::string f;
            ~Remove() {
                std::error_code ec;
                fs::remove(f, ec);
            }
        } removeZip{zip};
        if (!funcs->DecryptDataFile(winsys::ToNativePath(path), zip, 0, key)) {
            Err().SetError(2001004, "文件解密出错！");
            return -1;
        }
        pg.SetText("正在解压文件");
        pg.SetPosition(30);
        pg.ProcessMessages();
        std::string folder = funcs->GetTempFileName(".dir");
        std::error_code ec;
        fs::remove(folder, ec);
        fs::create_directory(folder, ec);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
        std::vector<std::string> files;
        std::string why;
        if (!UnzipToFolder(zip, folder, key, files, why, globalvars::AnswerLimitBytes())) {
            svcbase::LogMessage("[TDKDJManager.DoGetRevenueInfos_Media]" + why);
            fs::remove_all(folder, ec);
            Err().SetError(2001005, "文件解压缩出错！");
            return -1;
        }
        pg.SetText("正在获取初始化文件");
        pg.SetPosition(50);
        pg.ProcessMessages();
        std::string prefix = winsys::IncludeTrailingSlash(folder);
        std::string list;
        for (auto& f : files) {
            if (f == prefix + "." || f == prefix + "..") continue;
            list += f + "\r\n";
        }
        if (!mediaFolder_.empty() && mediaFolder_ != folder) fs::remove_all(mediaFolder_, ec);
        mediaFolder_ = folder;
        infos->SetFiles(list);
        pg.SetText("成功获取初始化文件");
        pg.SetPosition(100);
        pg.ProcessMessages();
        return 0;
    });
}

int TDKDJManager::DoGetRevenueInfos_Net(svc::IProgressView*) {
    return Frame("DoGetRevenueInfos_Net", -1, [&] { return 0; });
}

int TDKDJManager::DoPersistRevenueInfos(svc::IRevenueInfos* infos, const std::string& params,
                                        svc::IProgressView* progress) {
    return Frame("DoPersistRevenueInfos", -1, [&] {
        Progress pg(progress);
        struct Stage {
            Progress& p;
            ~Stage() {
                p.EndStage();
                p.ProcessMessages();
            }
        };
        pg.ProcessMessages();
        {
            pg.BeginStage(0, 50);
            Stage s{pg};
            pg.SetText("正在保存扣缴义务人信息");
            if (DoKjywrFile(infos, params, pg.View()) != 0) return -1;
        }
        pg.ProcessMessages();
        {
            pg.BeginStage(50, 100);
            Stage s{pg};
            pg.SetText("正在保存规则文件信息");
            if (DoRuleFiles(infos, params, pg.View()) != 0) return -1;
        }
        return 0;
    });
}

}  // namespace helmforge
