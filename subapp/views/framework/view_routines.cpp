// The views' shared routines.
#include "subapp/views/framework/view_routines.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/window.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/temp_file_guard.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/date_edit.h"
#include "subapp/views/framework/intelligent_search.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/skin_manage.h"
#include "subapp/views/framework/vert_list_control.h"
#include "subapp/views/framework/view_services.h"

namespace viewfw {

// Turns service answers and widget measures into messages, widths and texts. The services come
// from accessors that may yield nothing, and a missing one then means a zero, an empty text or a
// skipped step. For the combo box, AdjustComboDropWidth gathers the measures,
// ComputeComboDropWidth does the arithmetic on plain numbers, and the result goes back onto the
// widget. The head and field splitters return their piece through a reference parameter. The
// identity numbers build on SpecialIdType and GetAgentPseudoNo.
void PostMainViewMessage(int code) {
    auto hub = GlobalVarsOrNull();
    if (!hub) return;
    winsys::HWND view = 0;
    try {
        auto info = hub->GetSubAppInfo();
        view = info ? info->GetMainViewHandle() : 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[PostMainViewMessage]") + e.what());
    }
    if (view) winsys::PostMessage(view, kMainViewMsg, 0, static_cast<winsys::LPARAM>(code));
}

int ShowErrorInfo(const std::string& caption, svc::IErrorInfo* errorInfo, const std::string& buttonCaption) {
    if (!errorInfo) return 0;
    auto ui = UIServiceOrNull();
    const std::string message = errorInfo->GetErrorMsg();
    if (errorInfo->GetErrorCode() == svc::err::kReportFile) {
        // An empty name means there is no report to show or to drop.
        if (message.empty()) return 0;
        const int pressed = ui ? ui->ShowResult(message, true, buttonCaption, caption) : 0;
        // This must follow ShowResult, because message names the very file the viewer shows. It
        // also runs without a UI service, so the report does not stay behind.
        svcbase::DropReportFile(errorInfo);
        return pressed;
    }
    // Numbers of the system errors reach the user as the system's text.
    if (!message.empty() && ui) ui->ShowMessage(errorInfo->GetErrorText());
    return 0;
}

// ---- column widths --------------------------------------------------------

std::vector<int> FitColumnWidths(const std::vector<int>& widths, int room) {
    long long total = 0;
    for (int w : widths) total += w;
    // A total of zero would be divided by below, so such widths go back as they came.
    if (room <= 0 || total <= 0) return widths;
    // Columns grow as well as shrink: widths adding up to 400 are spread over 600 when room is
    // 600, and over 300 when it is 300. With room 100 the target stops at 200, half the total.
    const long long target = std::max<long long>(room, total / 2);
    std::vector<int> out(widths.size());
    long long given = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        // The product is formed in long long before the division, so it neither overflows int nor
        // loses the proportion. Each share is cut down: three widths of 100 with room 200 give 66
        // each, 198 in all, and the first column then takes the missing 2.
        out[i] = static_cast<int>(widths[i] * target / total);
        given += out[i];
    }
    // The rounding's remainder goes to the first column, never past the room.
    if (!out.empty()) out.front() += static_cast<int>(target - given);
    return out;
}

// ---- combo drop-down width ------------------------------------------------

TComboDropWidth ComputeComboDropWidth(const QStringList& items, int fontHeight, int dropDownCount, int comboWidth,
                                      int leftInForm, int screenWidth) {
    TComboDropWidth out;
    // The width allowed for one GBK byte is half the font height, so a two-byte Chinese character
    // counts as about one full height. Height 16 gives 8, and 15 gives 8 too, as lround rounds
    // halves away from zero. The sign of the height does not matter.
    const int c = static_cast<int>(std::lround(std::abs(fontHeight) / 2.0));
    int w = 0;
    for (const QString& item : items) {
        const int bytes = static_cast<int>(winsys::GbkLength(item.toStdString()));
        // The 5 pixels are a margin on top of the widest item so far. An item that fits inside the
        // margin leaves w alone: with c 4, ten bytes give 45, and a later item of eleven bytes
        // needs only 44.
        if (w < c * bytes) w = c * bytes + 5;
    }
    const bool scrolls = items.size() > dropDownCount;
    // Room for the vertical scroll bar, which takes its width from the items.
    if (scrolls) w += 20;
    // The box is already wide enough, so the list keeps its width, needs no horizontal scrolling
    // and shows no hint.
    if (comboWidth >= w) {
        out.horizontalExtent = 0;
        out.dropWidth = comboWidth;
        return out;
    }
    if (scrolls) {
        out.horizontalExtent = w + 10;
        int b = std::min(450, w);
        // Keeps the right edge 25 pixels inside the screen: with left edge 700 on a screen of
        // 1024, a list of 450 shrinks to 299. The max below keeps the list from getting narrower
        // than the box, even when this result is negative.
        if (leftInForm + b > screenWidth - 25) b = screenWidth - leftInForm - 25;
        out.dropWidth = std::max(b, comboWidth);
    } else {
        out.dropWidth = w;
    }
    out.showHint = true;
    return out;
}

void AdjustComboDropWidth(QComboBox* combo) {
    if (!combo) return;
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    int left = 0;
    // Adds up the offsets of the box and its parents but stops before the window, so left counts
    // from the form's edge and not from the screen's.
    for (const QWidget* w = combo; w && !w->isWindow(); w = w->parentWidget()) left += w->x();
    const QScreen* screen = combo->screen() ? combo->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 1024;
    const int fontHeight = combo->fontMetrics().height();
    const TComboDropWidth r =
        ComputeComboDropWidth(items, fontHeight, combo->maxVisibleItems(), combo->width(), left, screenWidth);
    combo->setProperty("HorizontalExtent", r.horizontalExtent);
    combo->setProperty("DroppedWidth", r.dropWidth);
    if (QAbstractItemView* view = combo->view()) {
        // The popup follows the minimum width of its view, so this is what makes the list wider
        // than the box.
        view->setMinimumWidth(r.dropWidth);
        view->setHorizontalScrollBarPolicy(r.horizontalExtent > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
    if (r.showHint) combo->setToolTip(combo->currentText());
}

// ---- texts -------------------------------------------------------------------

std::string InsertSelectPrompt(const std::string& listText) {
    // A blank list gives the prompt alone, since a line break after it would add an empty row.
    if (winsys::Trim(listText).empty()) return kSelectPrompt;
    return std::string(kSelectPrompt) + "\r\n" + listText;
}

QString GetControlValuesStr(QWidget* container) {
    QString out;
    if (!container) return out;
    // Values are joined without separators in the order the components are visited, so the text
    // serves for comparing two snapshots of one container, not for reading values back.
    ForEachOwnedComponent(container, [&out](QObject* o) {
        const auto* w = qobject_cast<QWidget*>(o);
        // isHidden looks at the control's own state, so controls whose parent is not showing still
        // count; isVisible would leave them out.
        if (!w || w->isHidden()) return;
        if (const auto* e = qobject_cast<const TITSEdit*>(w)) {
            out += e->text();
        } else if (const auto* l = qobject_cast<const QLabel*>(w)) {
            // Only labels whose text begins with "lb", in any letter case, add to the snapshot;
            // ordinary captions do not.
            if (l->text().startsWith(QStringLiteral("lb"), Qt::CaseInsensitive)) out += l->text();
        } else if (const auto* c = qobject_cast<const TITSComboBox*>(w)) {
            out += c->Text();
        } else if (const auto* s = qobject_cast<const TIntelligentSearch*>(w)) {
            out += s->Text();
        } else if (const auto* cb = qobject_cast<const TITSCheckBox*>(w)) {
            out += cb->isChecked() ? QStringLiteral("是") : QStringLiteral("否");
        } else if (const auto* rb = qobject_cast<const TITSRadioButton*>(w)) {
            out += rb->isChecked() ? QStringLiteral("是") : QStringLiteral("否");
        } else if (auto* d = qobject_cast<TgsLumaskinDateEdit*>(const_cast<QWidget*>(w))) {
            out += d->Date().toString(QStringLiteral("yyyyMMdd"));
        } else if (const auto* v = qobject_cast<const TVertListControl*>(w)) {
            out += v->Box1Text() + v->Box2Text() + v->Box3Text() + v->Box4Text();
        }
    });
    return out;
}

// With remove, "a,b,c" split at "," gives head "a" and leaves "b,c"; the last part empties s, so a
// caller can loop until s is empty. An empty separator counts as not found, because find would
// match it at 0 and s would never shrink. s and head must be different strings.
void FetchHeadstr(bool remove, const std::string& sep, std::string& s, std::string& head) {
    const size_t at = sep.empty() ? std::string::npos : s.find(sep);
    if (at == std::string::npos) {
        head = s;
        if (remove) s.clear();
        return;
    }
    head = s.substr(0, at);
    if (remove) s.erase(0, at + sep.size());
}

// Only head is trimmed; blanks at the start of the remaining s stay until the next fetch.
void FetchHeadstrTrim(bool remove, const std::string& sep, std::string& s, std::string& head) {
    FetchHeadstr(remove, sep, s, head);
    head = winsys::Trim(head);
}

void DeleteBlankLines(std::vector<std::string>& lines) {
    auto funcs = BaseFuncsOrNull();
    std::vector<std::string> kept;
    kept.reserve(lines.size());
    for (const std::string& line : lines) {
        std::string bare = funcs ? funcs->DropText(line, "\t", 0) : line;
        if (!funcs) bare.erase(std::remove(bare.begin(), bare.end(), '\t'), bare.end());
        // The test uses the copy without tabs, but the line is kept as it was, tabs included.
        if (!winsys::Trim(bare).empty()) kept.push_back(line);
        // A long list keeps the window answering.
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
    }
    lines.swap(kept);
}

void GetDelimitedField(const std::string& s, int n, char delimiter, std::string& field) {
    field.clear();
    if (n < 0) return;
    // The added delimiter puts one before field 0 too, so n + 1 cuts always reach field n. For
    // "a;b;c" and n 1, ";a;b;c" becomes "a;b;c", then "b;c", and the field is "b". With n 3 the
    // search fails and field stays empty. As field is cleared first, it must not be the same
    // string as s.
    std::string rest = std::string(1, delimiter) + s;
    for (int i = 0; i <= n; ++i) {
        const size_t at = rest.find(delimiter);
        if (at == std::string::npos) return;
        rest.erase(0, at + 1);
    }
    const size_t end = rest.find(delimiter);
    field = end == std::string::npos ? rest : rest.substr(0, end);
}

int CountChar(const std::string& s, char c) { return static_cast<int>(std::count(s.begin(), s.end(), c)); }

// ---- pseudo-taxpayers --------------------------------------------------------

namespace {
// Gives an empty text when the dictionary is missing or raises; the numbers built on it then start
// with "_".
std::string SpecialIdType() {
    try {
        auto dict = svcbase::GetZZLXCodeDict();
        return dict ? dict->GetSpecialCode() : std::string();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[GetZZLXCodeDict]") + e.what());
        return {};
    }
}
}  // namespace

// Without agent information the number is just "XX".
void GetAgentPseudoNo(std::string& out) {
    auto agent = globalvars::GetKjywrInfo();
    out = "XX" + (agent ? agent->GetKJYWRBM() : std::string());
}

// With special type "T" and agent code "123" the result is "T_XX123".
void GetShareholderGroupNo(std::string& out) {
    std::string agentNo;
    GetAgentPseudoNo(agentNo);
    out = SpecialIdType() + "_" + agentNo;
}

void GetCreditCoopNo(std::string& out) { out = SpecialIdType() + "_NCXYS0000000000"; }

void GetSummaryDeclNo(std::string& out) { out = SpecialIdType() + "_HZSB0000000000"; }

}  // namespace viewfw
