// The reduction views' shared helpers.
#include "subapp/views/sheafview/jmxx/jmxx_support.h"

#include <QLineEdit>
#include <QListWidget>
#include <exception>

#include "contracts/services/sub_app_info.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace sheafview::jmxx {

std::string Amount(winsys::Currency value) { return value.ToString(2); }

std::string MonthText(const std::string& month) {
    if (month.size() != 6) return month;
    return month.substr(0, 4) + "年" + month.substr(4, 2) + "月";
}

std::string ZZLXName(const std::string& code) {
    try {
        return svcbase::GetZZLXCodeDict()->GetNameByCode(code).value_or("");
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[ZZLXName]") + e.what());
        return {};
    }
}

std::string GJName(const std::string& code) {
    try {
        return svcbase::GetGJDQCodeDict()->GetNameByCode(code).value_or("");
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[GJName]") + e.what());
        return {};
    }
}

QStringList DictLines(const std::string& list) { return nsredit::ListLines(list); }

QStringList NamesContaining(const QStringList& names, const QString& text, int limit) {
    QStringList out;
    const QString wanted = text.trimmed().isEmpty() ? QString() : text;
    for (const QString& name : names) {
        if (limit > 0 && out.size() >= limit) break;
        if (wanted.isEmpty() || name.contains(wanted)) out << name;
    }
    return out;
}

QString StepSearchList(QListWidget* list, bool down) {
    if (!list || list->count() == 0) return {};
    int row = list->currentRow();
    if (row < 0)
        row = 0;
    else if (down)
        row = std::min(row + 1, list->count() - 1);
    else
        row = std::max(row - 1, 0);
    list->setCurrentRow(row);
    return list->item(row)->text();
}

std::string OwnPrefixedFuncCode(const std::string& code) {
    std::string own, nsgl;
    try {
        if (auto info = globalvars::GetSubAppInfo()) own = info->GetCode();
        if (auto info = globalvars::GetNsglSubAppInfo()) nsgl = info->GetCode();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[OwnPrefixedFuncCode]") + e.what());
    }
    if (!nsgl.empty() && nsgl != own && code.size() >= nsgl.size() && code.compare(0, nsgl.size(), nsgl) == 0)
        return own + code.substr(nsgl.size());
    return code;
}

void SetPlaceholder(QLineEdit* edit, const QString& placeholder) {
    QPalette p = edit->palette();
    p.setColor(QPalette::PlaceholderText, vcl::ToQColor(kPlaceholderColor));
    edit->setPalette(p);
    edit->setPlaceholderText(placeholder);
}

}  // namespace sheafview::jmxx
