// The extra columns of the company lists: which sub-applications add
// columns ([logininfo] of their system configuration) and the calls into
// their libraries for the values.
#include "portal/modules/company/company_othinfo_mgr.h"

#include <cstring>
#include <exception>
#include <memory>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace keelhub {

namespace {

constexpr size_t kOthMaxColumns = 5;

std::vector<std::string> OthParts(std::string text) {
    if (text.empty() || text.back() != '|') text += '|';
    std::vector<std::string> parts = winsys::Split(text, '|');
    parts.pop_back();  // after the trailing "|"
    return parts;
}

}  // namespace

TCompanyOthinfoMgr::TCompanyOthinfoMgr() {
    const std::string edition = basalt::GetAppVerTypeCode();
    for (const std::string& code : basalt::GetALLSubAppCodeList()) {
        if (columns_.size() >= kOthMaxColumns) break;
        auto param = [&](const char* key, const char* def) {
            return basalt::GetSubAppSysConfigParam(code, "logininfo", key, def);
        };
        if (param("need", "") != "1") continue;
        if (param("cplb", "").find("|" + edition + "|") == std::string::npos) continue;
        TBusinessInfo info;
        info.qysbhWidth = winsys::StrToIntDef(param("qysbhwidth", "120"), 120);
        info.qymcWidth = winsys::StrToIntDef(param("qymcwidth", "250"), 250);
        info.libraryPath = winsys::IncludeTrailingSlash(basalt::GetSubAppPath(code)) + param("dllname", "");
        info.funcName = param("funcname", "");
        if (!business_.empty()) info.firstIndex = business_.back().firstIndex + business_.back().columnCount;
        const std::vector<std::string> captions = OthParts(param("cap", ""));
        const std::vector<std::string> widths = OthParts(param("width", ""));
        const std::vector<std::string> defaults = OthParts(param("default", ""));
        info.columnCount = static_cast<int>(captions.size());
        business_.push_back(info);
        for (size_t i = 0; i < captions.size() && columns_.size() < kOthMaxColumns; ++i) {
            TBlzdInfo column;
            column.caption = captions[i];
            column.width = i < widths.size() ? winsys::StrToIntDef(widths[i], 0) : 0;
            column.defaultValue = i < defaults.size() ? defaults[i] : std::string();
            columns_.push_back(column);
        }
    }
}

std::vector<TCompanyListColumn> TCompanyOthinfoMgr::ApplyColumns(bool withIndexColumn) const {
    std::vector<TCompanyListColumn> out;
    if (columns_.empty()) return out;
    if (withIndexColumn) out.push_back({"序号", 40});
    out.push_back({"纳税人识别号", business_.front().qysbhWidth});
    out.push_back({"纳税人名称", business_.front().qymcWidth});
    for (const auto& column : columns_) out.push_back({column.caption, column.width});
    return out;
}

void TCompanyOthinfoMgr::AddLoginOtherInfo(const std::string& nsrsbh, TLoginOtherInfoList& list) const {
    if (columns_.empty()) return;
    TLoginOtherInfo info;
    info.nsrsbh = nsrsbh;
    for (size_t i = 0; i < columns_.size(); ++i) info.values[i] = columns_[i].defaultValue;
    list.push_back(std::move(info));
}

void TCompanyOthinfoMgr::FillLoginOtherInfos(TLoginOtherInfoList& list) const {
    auto buffer = std::make_unique<char[]>(kLoginOtherInfoBufferSize);
    for (const TBusinessInfo& info : business_) {
        basalt::WriteDebugLog("dll=" + info.libraryPath);
        winsys::ModuleHandle module = winsys::LoadModule(winsys::ToNativePath(info.libraryPath));
        if (!module) continue;
        std::memset(buffer.get(), 0, kLoginOtherInfoBufferSize);
        basalt::WriteDebugLog("funcName=" + info.funcName);
        const std::string name = winsys::Trim(info.funcName);
        if (auto fn = winsys::GetExportAs<TGetLoginOtherInfoFn>(module, name.c_str())) {
            basalt::WriteDebugLog("aGetLoginInfo call ");
            try {
                fn(info.firstIndex, info.columnCount, &list, buffer.get());
            } catch (const std::exception&) {
            }
            basalt::WriteDebugLog("aGetLoginInfo call end");
        }
        basalt::WriteDebugLog("FreeLibrary ");
        winsys::FreeModule(module);
        basalt::WriteDebugLog("FreeLibrary end ");
    }
}

}  // namespace keelhub
