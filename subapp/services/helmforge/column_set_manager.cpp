// The column set manager: column lists to column sets and back, and their
// stored text in the user configuration.
#include "subapp/services/helmforge/column_set_manager.h"

#include <stdexcept>
#include <vector>

#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/text_lists.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace helmforge {

const svcbase::PropList& TColumnSetItem::StaticProps() {
    static const auto list = svcbase::DeriveProps<TColumnSetItem>(Inherited::StaticProps(), [](auto& b) {
        b.String("FieldName", &TColumnSetItem::FieldName)
            .String("Caption", &TColumnSetItem::Caption)
            .Integer("XH", &TColumnSetItem::XH)
            .Bool("IsVisible", &TColumnSetItem::IsVisible)
            .Integer("IsSum", &TColumnSetItem::IsSum)
            .Bool("IsExport", &TColumnSetItem::IsExport)
            .Bool("IsFix", &TColumnSetItem::IsFix)
            .Enum("SortDirection", "TColSortDirection", &TColumnSetItem::SortDirection, {"sdNull", "sdAsc", "sdDesc"})
            .Bool("bMust", &TColumnSetItem::bMust);
    });
    return list;
}

void* TColumnSetItems::FindInterface(std::string_view iid) {
    if (svc::SameGuid(iid, svc::IColumnSetItems::kIID)) return static_cast<svc::IColumnSetItems*>(this);
    return TItems::FindInterface(iid);
}

svc::Ref<svc::IColumnSetItem> TColumnSetItems::GetSetItem(int index) {
    return svc::QueryIntf<svc::IColumnSetItem>(GetItem(index));
}

void TColumnSetItems::SetSetItem(int index, svc::IColumnSetItem* item) { SetItem(index, item); }

svc::Ref<svc::IColumnSetItem> TColumnSetItems::FindByFieldName(const std::string& fieldName) {
    for (int i = 0; i < GetCount(); ++i) {
        auto item = GetSetItem(i);
        if (item && item->GetFieldName() == fieldName) return item;
    }
    return {};
}

void TColumnSetItems::ClearSortDirection() {
    for (int i = 0; i < GetCount(); ++i)
        if (auto item = GetSetItem(i)) item->SetSortDirection(svc::sdNull);
}

const svcbase::PropList& TColumnSetManager::StaticProps() { return Inherited::StaticProps(); }

TColumnSetManager::TColumnSetManager()
    : items_(new TColumnSetItems()), error_(svcbase::CreateErrorInfo()) {}

svc::Ref<svc::IColumnSetItem> TColumnSetManager::NewColumnSetItem() {
    return svc::Ref<svc::IColumnSetItem>(new TColumnSetItem());
}

svc::Ref<svc::IColumnSetItems> TColumnSetManager::NewColumnSetItems() {
    return svc::Ref<svc::IColumnSetItems>(new TColumnSetItems());
}

std::string TColumnSetManager::StorageSection() {
    std::string section = globalvars::GetSubAppInfo()->GetSFNSGLRJ() ? "NSGL" : "DKDJ";
    auto agent = globalvars::GetKjywrInfo();
    if (!agent) throw std::runtime_error("当前扣缴义务人不存在！");
    return section + std::to_string(agent->GetKJYWRID());
}

svc::Ref<svc::IColumnSetItems> TColumnSetManager::MergeDefaultItems(svc::IColumnInfos* columns) {
    items_->Clear();
    if (!columns) return items_;
    for (int i = 0; i < columns->GetCount(); ++i) {
        auto col = columns->GetItem(i);
        if (!col || col->GetPropName().empty()) continue;
        auto* item = new TColumnSetItem();
        svc::Ref<svc::IColumnSetItem> keep(item);
        item->FieldName = col->GetPropName();
        item->Caption = col->GetCaption();
        item->XH = i;
        item->IsVisible = col->GetVisible();
        item->IsExport = col->GetIsExport();
        item->IsFix = col->GetFix();
        item->bMust = col->GetIsMust();
        int type = col->GetFieldType();
        item->IsSum = (type == 2 || type == 3) ? (item->IsVisible ? 1 : 0) : -1;
        if (name_ == "RYTZ_foreign" || name_ == "RYTZ_Chinese") item->IsSum = -1;
        if (name_ == "KXPZ") {
            const std::string& f = item->FieldName;
            item->IsSum = (f == "GH" || f == "XM" || f == "ZZLX" || f == "ZZHM" || f == "BZ") ? -1
                                                                                              : (item->IsVisible ? 1 : 0);
        }
        items_->Add(keep.get());
    }
    return items_;
}

std::string TColumnSetManager::ConvertItemsToStr(svc::IColumnSetItems* items) {
    std::string text;
    if (!items) return text;
    auto flag = [](bool b) { return b ? "1" : "0"; };
    for (int i = 0; i < items->GetCount(); ++i) {
        auto it = items->GetSetItem(i);
        if (!it) continue;
        if (!text.empty()) text += "|";
        text += it->GetFieldName() + "," + std::to_string(it->GetXH()) + "," + flag(it->GetIsVisible()) + "," +
                std::to_string(it->GetIsSum()) + "," + flag(it->GetIsExport()) + "," + flag(it->GetIsFix()) + "," +
                std::to_string(static_cast<int>(it->GetSortDirection()));
    }
    return text;
}

namespace {

int StrictInt(const std::string& s) {
    size_t used = 0;
    int v = std::stoi(s, &used);
    if (used != s.size()) throw std::invalid_argument("'" + s + "' is not a valid integer value");
    return v;
}

}  // namespace

void TColumnSetManager::ConvertStrToItems(const std::string& text) {
    svcbase::MethodTrace t("TColumnSetManager.ConvertStrToItems");
    try {
        size_t start = 0;
        while (start <= text.size()) {
            size_t bar = text.find('|', start);
            std::string part = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            start = bar == std::string::npos ? text.size() + 1 : bar + 1;
            auto fields = SplitCommaText(part);
            if (fields.empty() || fields[0].empty()) continue;
            auto item = items_->FindByFieldName(fields[0]);
            if (!item) continue;
            auto field = [&](size_t i) {
                if (i >= fields.size()) throw std::invalid_argument("'' is not a valid integer value");
                return fields[i];
            };
            item->SetXH(StrictInt(field(1)));
            item->SetIsVisible(field(2) == "1");
            item->SetIsSum(StrictInt(field(3)));
            item->SetIsExport(field(4) == "1");
            item->SetIsFix(field(5) == "1");
            if (fields.size() > 6) {
                int dir = 0;
                try {
                    dir = StrictInt(fields[6]);
                } catch (const std::exception&) {
                    dir = 0;
                }
                if (dir < 0 || dir > 2) dir = 0;
                item->SetSortDirection(static_cast<svc::TColSortDirection>(dir));
            }
        }
    } catch (const std::exception& e) {
        t.Fail(e.what());
        error_->SetError(svc::err::kUnexpected, "[" + t.Name() + "]" + e.what());
    }
}

void TColumnSetManager::GetUserConfigColumnPZ() {
    svcbase::MethodTrace t("TColumnSetManager.GetUserConfigColumnPZ");
    try {
        std::string text = globalvars::GetUserConfig()->ReadUserValue(StorageSection(), name_, "");
        if (!text.empty()) ConvertStrToItems(text);
    } catch (const std::exception& e) {
        t.Fail(e.what());
        error_->SetError(svc::err::kUnexpected, "[" + t.Name() + "]" + e.what());
    }
}

svc::Ref<svc::IColumnSetItems> TColumnSetManager::LoadColumnSet(const std::string& name, svc::IColumnInfos* columns) {
    name_ = name;
    MergeDefaultItems(columns);
    GetUserConfigColumnPZ();
    return items_;
}

void TColumnSetManager::ResetColumnSet(const std::string& name, svc::IColumnInfos* columns) {
    items_->Clear();
    name_ = name;
    MergeDefaultItems(columns);
    GetUserConfigColumnPZ();
    std::vector<svc::Ref<svc::IColumnSetItem>> sorted;
    for (int i = 0; i < items_->GetCount(); ++i) sorted.push_back(items_->GetSetItem(i));
    // Each item moves in front of every earlier item of an equal or greater
    // position, so of equal positions the later column comes first.
    for (size_t i = 1; i < sorted.size(); ++i)
        for (size_t j = i; j > 0 && sorted[j - 1]->GetXH() >= sorted[j]->GetXH(); --j) std::swap(sorted[j - 1], sorted[j]);
    if (!columns) return;
    auto copy = svcbase::CreateColumnInfos();
    if (!copy) throw std::runtime_error("创建列信息失败！");
    copy->Assign(columns);
    columns->Clear();
    for (auto& item : sorted) {
        int at = copy->IndexOfPropName(item->GetFieldName());
        if (at < 0) continue;
        auto col = copy->GetItem(at);
        col->SetVisible(item->GetIsVisible());
        col->SetTag(std::to_string(item->GetIsSum()));
        columns->Add(col.get());
    }
}

int TColumnSetManager::SaveColumnSetItems(const std::string& name, svc::IColumnSetItems* items) {
    svcbase::MethodTrace t("TColumnSetManager.SaveColumnSetItems");
    try {
        if (!globalvars::GetUserConfig()->WriteUserValue(StorageSection(), name, ConvertItemsToStr(items)))
            throw std::runtime_error("列设置写入用户配置文件失败。");
        return 0;
    } catch (const std::exception& e) {
        t.Fail(e.what());
        error_->SetError(svc::err::kUnexpected, "[" + t.Name() + "]" + e.what());
        return -1;
    }
}

void TColumnSetManager::GetSortColumn(svc::TColSortDirection& direction, std::string& fieldName) {
    direction = svc::sdNull;
    for (int i = 0; i < items_->GetCount(); ++i) {
        auto item = items_->GetSetItem(i);
        if (item && item->GetSortDirection() != svc::sdNull) {
            direction = item->GetSortDirection();
            fieldName = item->GetFieldName();
            return;
        }
    }
}

namespace {
svcbase::ServiceUnit<svc::IColumnSetManager, TColumnSetManager> columnSetManagerUnit;
}

}  // namespace helmforge
