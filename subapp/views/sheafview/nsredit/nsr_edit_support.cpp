// Helpers of the taxpayer edit dialogs.
#include "subapp/views/sheafview/nsredit/nsr_edit_support.h"

#include <cmath>
#include <stdexcept>

#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/views/framework/calendar_info.h"

namespace sheafview::nsredit {

// Turns stored text and day numbers into what the dialogs show, and verification answers into go
// or stop. ToQDate and FromQDate share one empty date, so an empty value survives the trip both
// ways. AcceptVerifyAnswer reaches its messages through UI(), which throws instead of returning an
// empty service.
QStringList ListLines(const std::string& list) {
    QStringList out;
    for (QString line : Q(list).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // Trimming only decides whether the line is blank; a kept entry retains its outer spaces.
        if (!line.trimmed().isEmpty()) out << line;
    }
    return out;
}

namespace {
const QDate kDayZero(1899, 12, 30);
}

bool IsEmptyDate(double dayNumber) { return dayNumber <= svcbase::kMinDateTime + 0.5; }

QDate ToQDate(double dayNumber) {
    if (IsEmptyDate(dayNumber)) return viewfw::MinDate();
    // The floor drops the time of day: 1.75 becomes day 1, 1899-12-31.
    return kDayZero.addDays(static_cast<qint64>(std::floor(dayNumber)));
}

double FromQDate(const QDate& date) {
    // Invalid dates, and MinDate itself, go back as the empty day number.
    if (!date.isValid() || date <= viewfw::MinDate()) return svcbase::kMinDateTime;
    return static_cast<double>(kDayZero.daysTo(date));
}

svc::Ref<svc::IUIService> UI() {
    auto ui = globalvars::GetUIService();
    if (!ui) throw std::runtime_error("未找到界面服务。");
    return ui;
}

svc::Ref<svc::IBaseFuncs> BaseFuncs() {
    auto funcs = globalvars::GetBaseFuncs();
    if (!funcs) throw std::runtime_error("未找到基础函数服务。");
    return funcs;
}

bool AcceptVerifyAnswer(int answer, const std::string& message, bool others) {
    switch (answer) {
    case 0: return true;
    case -1:
    case 1:
        if (!message.empty()) UI()->ShowMessage(message);
        // Both answers show the message, but only 1 lets the caller go on.
        return answer == 1;
    case 4: {
        const int reply = UI()->ShowQuestion(message, svc::kQuestionYesNo);
        return reply == svc::kAnswerYes || reply == svc::kAnswerOK;
    }
    default:
        if (!others && !message.empty()) UI()->ShowMessage(message);
        return others;
    }
}

}  // namespace sheafview::nsredit
