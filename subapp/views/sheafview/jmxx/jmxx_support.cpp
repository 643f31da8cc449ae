// The reduction views' shared helpers.
#include "subapp/views/sheafview/jmxx/jmxx_support.h"

#include <QFrame>
#include <QLabel>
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

// These are stateless helpers: some turn codes and amounts into display text, others build widgets
// that the given parent owns. The dictionary lookups catch and log exceptions, so a caller gets an
// empty text instead of a failure while it fills a dialog. The search list is made here but driven
// by its dialog, which filters its keys, supplies the action for a choice and asks for the next
// row.
std::string Amount(winsys::Currency value) { return value.ToString(2); }

std::string MonthText(const std::string& month) {
    // Only the length is tested: "202403" becomes "2024年03月", while "2024" or an empty text comes
    // back unchanged.
    if (month.size() != 6) return month;
    return month.substr(0, 4) + "年" + month.substr(4, 2) + "月";
}

// An unknown code and a failed lookup both give an empty text; only the failure leaves a line in
// the log.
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
    // Blank input means no filter. Other text is matched as typed, with its outer blanks and with
    // case.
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
    // With no current row either direction starts at the first one. In a list of three, down goes
    // 0, 1, 2 and stays at 2; up stays at 0.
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
    // With nsgl "AB" and own "CD", "AB07" becomes "CD07" and "XY07" stays. If a lookup above
    // throws, nsgl is still empty, so the code is returned unchanged.
    if (!nsgl.empty() && nsgl != own && code.size() >= nsgl.size() && code.compare(0, nsgl.size(), nsgl) == 0)
        return own + code.substr(nsgl.size());
    return code;
}

QLabel* PlacedLabel(QWidget* parent, const char* text, int x, int y, int w, const char* name) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setGeometry(x, y, w, 24);
    if (name) l->setObjectName(QString::fromLatin1(name));
    return l;
}

TPersonLine PlacePersonLine(QWidget* parent, int y, const int (&x)[3], const int (&width)[3]) {
    // The first three are captions and the last three the object names of their value labels,
    // paired by i and i + 3.
    const char* captions[] = {"姓名：", "证照类型：", "证照号码：", "lblXM", "lblZZLX", "lblZZHM"};
    QLabel* values[3];
    for (int i = 0; i < 3; ++i) {
        // The value starts where its caption ends: with x[0] = 20 the name stands at 68.
        const int captionWidth = i == 0 ? 48 : 72;
        PlacedLabel(parent, captions[i], x[i], y, captionWidth);
        values[i] = PlacedLabel(parent, "", x[i] + captionWidth, y, width[i], captions[i + 3]);
    }
    return {values[0], values[1], values[2]};
}

// Hands back two widgets: the frame through panel and the list as the result. The list is a child
// of the frame, so hiding, moving or deleting the frame takes the list with it.
QListWidget* MakeSearchList(QWidget* parent, QFrame*& panel, QObject* filter, std::function<void()> choose) {
    panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("pnlSearch"));
    panel->setFrameShape(QFrame::Box);
    auto* list = new QListWidget(panel);
    list->setObjectName(QStringLiteral("lstSearch"));
    panel->hide();
    list->installEventFilter(filter);
    QObject::connect(list, &QListWidget::itemClicked, list, [choose] { choose(); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [choose] { choose(); });
    return list;
}

QLabel* InfoLine(QWidget* parent, const char* text, const char* name, int x, int y, int w, int h) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #E58A00;"));
    l->setGeometry(x, y, w, h);
    return l;
}

void SetPlaceholder(QLineEdit* edit, const QString& placeholder) {
    // Only the placeholder role of the edit's own palette changes, so typed text keeps its colour.
    QPalette p = edit->palette();
    p.setColor(QPalette::PlaceholderText, vcl::ToQColor(kPlaceholderColor));
    edit->setPalette(p);
    edit->setPlaceholderText(placeholder);
}

}  // namespace sheafview::jmxx
