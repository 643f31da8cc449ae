// Company synchronisation with the portable device and an outside program's
// registration (see header).
#include "portal/modules/companynet/companynet_sync.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "contracts/portal/tavrin_device.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/modules/companynet/companynet_context.h"
#include "portal/modules/companynet/companynet_device.h"
#include "portal/modules/companynet/companynet_settings.h"
#include "portal/modules/dbaccess/sim_ado_query.h"

namespace keelhub {

namespace {
std::mutex g_syncLock;
// Made on first use: the module's wiring installs the creator while the
// module's files are still being initialised.
TLocalCompanyCreator& SyncCreatorStore() {
    static TLocalCompanyCreator creator;
    return creator;
}

std::string SyncLog(const std::string& text) {
    basalt::WriteLog(text);
    return text;
}

std::string SyncValidSwjgdm(const std::string& code, const std::string& what) {
    if (!code.empty() && cnet::IsValidSwjgdm(code)) return code;
    if (!code.empty())
        basalt::WriteLog(what + "获取的税务机关代码经校验不正确,将采用默认税务机关代码... [" + code + "]");
    return cnet::DefaultSwjgdm();
}

std::string SyncNoCreator() { return "本地企业创建服务未提供"; }
}  // namespace

TCompanyEntity* TCompanyList::Items(int index) {
    return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

const TCompanyEntity* TCompanyList::Items(int index) const {
    return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

bool TCompanyList::Exists(const std::string& nsrsbh) const {
    std::string key = winsys::AsciiUpper(nsrsbh);
    for (const auto& item : items_)
        if (winsys::AsciiUpper(item->nsrsbh) == key) return true;
    return false;
}

TCompanyEntity& TCompanyList::Add(const std::string& nsrsbh) {
    items_.push_back(std::make_unique<TCompanyEntity>());
    items_.back()->nsrsbh = nsrsbh;
    return *items_.back();
}

bool TCompanySyncBase::Sync(const TCompanyList& other) {
    basalt::WriteLog("begin TCompanySyncBase.Sync ");
    struct Leave {
        ~Leave() { basalt::WriteLog("end TCompanySyncBase.Sync"); }
    } leave;
    try {
        for (int i = 0; i < other.Count(); ++i) {
            const TCompanyEntity* entity = other.Items(i);
            if (list_.Exists(entity->nsrsbh)) continue;
            if (!writeData(*entity)) return false;
        }
        return true;
    } catch (const std::exception& e) {
        message_ = SyncLog(std::string("TCompanySyncBase.Sync err :") + e.what());
        return false;
    }
}

void SetLocalCompanyCreator(TLocalCompanyCreator creator) {
    std::lock_guard<std::mutex> lock(g_syncLock);
    SyncCreatorStore() = std::move(creator);
}

bool TLocalCompanySync::ReadData() {
    std::vector<cnet::TAccountCompany> companies;
    std::string error;
    if (!cnet::AccountCompanies(companies, error)) {
        message_ = SyncLog("GetCompanyList.GetCompanyList Err :" + error);
        return false;
    }
    TSimAdoQuery query;
    if (!ExecSimAdoQuery("MainAppCon", "SELECT QYID, QYSBH, QYMC, SSSWJG FROM Orvix_QYKZXX", query, error, true)) {
        message_ = SyncLog("读取本地企业信息失败：" + error);
        return false;
    }
    for (; !query.Eof(); query.Next()) {
        std::string qyid = query.FieldByName("QYID")->AsString();
        std::string nsrsbh = query.FieldByName("QYSBH")->AsString();
        bool known = false;
        for (const auto& c : companies) known = known || c.qyid == qyid;
        if (!known || nsrsbh.empty() || list_.Exists(nsrsbh)) continue;
        std::string name = query.FieldByName("QYMC")->AsString();
        std::string swjg = query.FieldByName("SSSWJG")->AsString();
        TCompanyEntity& entity = list_.Add(nsrsbh);
        entity.nsrmc = name;
        entity.zonecode = SyncValidSwjgdm(swjg, "从扩展信息表中");
    }
    return true;
}

bool TLocalCompanySync::writeData(const TCompanyEntity& entity) {
    basalt::WriteLog("begin TLocalCompanySync.writeData ");
    TLocalCompanyCreator creator;
    {
        std::lock_guard<std::mutex> lock(g_syncLock);
        creator = SyncCreatorStore();
    }
    try {
        std::string edition = basalt::GetAppVerTypeCode();
        if (edition == "50") {
            if (!creator.createAgentCompany) {
                message_ = SyncNoCreator();
                return false;
            }
            return creator.createAgentCompany(entity, message_);
        }
        if (edition == "10") {
            if (!creator.createUnit) {
                message_ = SyncNoCreator();
                return false;
            }
            return creator.createUnit(entity, message_);
        }
        return true;
    } catch (const std::exception& e) {
        message_ = SyncLog(std::string("TLocalCompanySync.writeData Err: ") + e.what());
        return false;
    }
}

bool TTavrinCompanySync::ReadData() {
    try {
        std::string params = "IsReadMHDB=0";
        int ret = TavrinGetTaxpayer(params, portal::tavrin::kTaxpayerListBufferBytes);
        if (ret != 0) {
            message_ = SyncLog("调用接口TavrinGetTaxpayer 返回失败 Ret:" + std::to_string(ret));
            return false;
        }
        std::string file = portal::GetFuncParamsValue(params, "taxpayerfile");
        std::string text;
        if (file.empty() || !winsys::ReadFileBytes(winsys::ToNativePath(file), text)) {
            message_ = SyncLog("调用接口TavrinGetTaxpayer 返回文件路径[taxpayerfile:" + file + "]不存在或为空:");
            return false;
        }
        auto json = nlohmann::json::parse(text, nullptr, false);
        if (!json.is_object() || !json.contains("taxpayers") || !json["taxpayers"].is_array()) {
            message_ = SyncLog("调用接口TavrinGetTaxpayer 返回数据格式不正确请检查[taxpayerfile:" + file + "]:");
            return false;
        }
        for (const auto& item : json["taxpayers"]) {
            if (!item.is_object()) continue;
            std::string nsrsbh = item.value("nsrsbh", "");
            if (nsrsbh.empty() || list_.Exists(nsrsbh)) continue;
            TCompanyEntity& entity = list_.Add(nsrsbh);
            entity.nsrmc = item.value("nsrmc", "");
            entity.zonecode = item.value("zonecode", "");
        }
        return true;
    } catch (const std::exception& e) {
        message_ = SyncLog(std::string("调用接口TavrinGetTaxpayer  异常 err:") + e.what());
        return false;
    }
}

bool TTavrinCompanySync::writeData(const TCompanyEntity& entity) {
    basalt::WriteLog("begin TTavrinCompanySync.writeData ");
    struct Leave {
        ~Leave() { basalt::WriteLog("end TTavrinCompanySync.writeData  "); }
    } leave;
    std::string params = portal::SetFuncParamsValue("", "nsrsbh", entity.nsrsbh);
    params = portal::SetFuncParamsValue(params, "nsrmc", entity.nsrmc);
    params = portal::SetFuncParamsValue(params, "zonecode", entity.zonecode);
    int ret = TavrinAddTaxpayer(params);
    if (ret == 0) return true;
    message_ = SyncLog("TavrinAddTaxpayer Fail: iRet:" + std::to_string(ret) +
                       ", msg:" + portal::GetFuncParamsValue(params, "ResultMsgStr"));
    return false;
}

bool T3trdCompanySync::ReadData() {
    std::string nsrsbh = cnet::MainFrameValue("DLCS_RegNsrsbh");
    if (nsrsbh.empty()) nsrsbh = cnet::MainFrameValue("DLCS_Qysbh");
    // No registered company: nothing to bring over.
    if (nsrsbh.empty()) return true;
    TCompanyEntity& entity = list_.Add(nsrsbh);
    entity.nsrmc = cnet::MainFrameValue("DLCS_RegNsrmc");
    entity.qytype = cnet::MainFrameValue("DLCS_qytype_dm");
    entity.zonecode = SyncValidSwjgdm(cnet::MainFrameValue("DLCS_RegSwjgdm"), "从DLCS_RegSwjgdm ");
    entity.officePhone = cnet::MainFrameValue("DLCS_Regfddbrmc");
    return true;
}

TSyncCompanyDataHelper::TSyncCompanyDataHelper(std::unique_ptr<TCompanySyncBase> local,
                                               std::unique_ptr<TCompanySyncBase> other)
    : local_(std::move(local)), other_(std::move(other)) {}

int TSyncCompanyDataHelper::DoSyncCompanyData() {
    basalt::WriteLog("begin TSyncCompanyDataHelper.DoSyncCompanyData ");
    struct Leave {
        ~Leave() { basalt::WriteLog("end TSyncCompanyDataHelper.DoSyncCompanyData"); }
    } leave;
    try {
        // A side that cannot be read would look empty and have every company
        // of the other side written to it again.
        if (!local_->ReadData()) {
            message_ = local_->Message();
            return -1;
        }
        if (!other_->ReadData()) {
            message_ = other_->Message();
            return -1;
        }
        if (!local_->Sync(other_->List())) {
            message_ = local_->Message();
            SyncLog("从从其它软件同步到本地出错 " + message_);
            return -1;
        }
        if (!other_->Sync(local_->List())) {
            message_ = other_->Message();
            SyncLog("从本地同步到其它软件出错 " + message_);
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        message_ = SyncLog(std::string("TSyncCompanyDataHelper.DoSyncCompanyData err :") + e.what());
        return -1;
    }
}

bool TSyncCompanyBusiness::Run() {
    if (!Enabled()) return true;
    auto helper = MakeHelper();
    bool ok = helper->DoSyncCompanyData() == 0;
    message_ = helper->Message();
    return ok;
}

bool TTavrinSyncCompanyBusiness::Enabled() { return IsTavrinCompanySyncEnabled(); }

std::unique_ptr<TSyncCompanyDataHelper> TTavrinSyncCompanyBusiness::MakeHelper() {
    return std::make_unique<TSyncCompanyDataHelper>(std::make_unique<TLocalCompanySync>(),
                                                    std::make_unique<TTavrinCompanySync>());
}

bool T3rdSyncCompanyBusiness::Enabled() { return cnet::MainFrameValue("DLCS_regmode") == "3"; }

std::unique_ptr<TSyncCompanyDataHelper> T3rdSyncCompanyBusiness::MakeHelper() {
    return std::make_unique<TSyncCompanyDataHelper>(std::make_unique<TLocalCompanySync>(),
                                                    std::make_unique<T3trdCompanySync>());
}

TSyncCompanyBusinessMgr::TSyncCompanyBusinessMgr() {
    kinds_.push_back(std::make_unique<TTavrinSyncCompanyBusiness>());
    kinds_.push_back(std::make_unique<T3rdSyncCompanyBusiness>());
}

TSyncCompanyBusinessMgr::TSyncCompanyBusinessMgr(std::vector<std::unique_ptr<TSyncCompanyBusiness>> kinds)
    : kinds_(std::move(kinds)) {}

bool TSyncCompanyBusinessMgr::DoSyncCompanyData() {
    bool all = true;
    message_.clear();
    for (auto& kind : kinds_) {
        if (kind->Run()) continue;
        all = false;
        if (message_.empty()) message_ = kind->Message();
        SyncLog("TSyncCompanyBusinessMgr.DoSyncCompanyData Err:" + kind->Message() + "|Classname:" +
                kind->ClassName());
    }
    return all;
}

bool DoSyncCompanyData() {
    TSyncCompanyBusinessMgr mgr;
    return mgr.DoSyncCompanyData();
}

}  // namespace keelhub
