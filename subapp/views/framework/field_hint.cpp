// Field hints: keys from names and captions, texts from the follow-help
// dictionary.
#include "subapp/views/framework/field_hint.h"

#include <QLabel>
#include <QWidget>
#include <exception>

#include "platform/winsys/text.h"
#include "portal/kit/plova_image.h"
#include "portal/kit/plova_image_button.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/custom_hint.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/framework/skin_manage.h"
#include "subapp/views/framework/view_services.h"

namespace viewfw {

namespace {

// Captions that name their key by a word they hold, first match wins.
struct TCaptionKey {
    const char* word;
    const char* key;
};
constexpr TCaptionKey kCaptionKeys[] = {
    {"起始日期", "QSRQ"},       {"终止日期", "ZZRQ"},
    {"应发工资", "SRE"},        {"基本养老保险费", "YLBX"},
    {"基本医疗保险费", "YLOBX"}, {"失业保险费", "SYBX"},
    {"准予扣除公积金", "ZYKCZFGJJ"}, {"不含税收入", "BHSSRE"},
    {"证券帐户号", "ZQZH"},     {"小计", "YZSFHJ"},
    {"国籍", "GJ"},             {"工资薪金所得总额", "DYGZ"},
    {"当月工资薪金低于减除费用的差额", "GZXJDYFYKCBZCE"},
    {"当月工薪应纳税所得额", "YYNSSDE"}, {"本年度累计行权收入", "LJXQSR"},
    {"适用协定税率", "CanUseXdsl"}, {"语言培训费", "YYPXF"},
};

// First area-position code of each initial (I, U and V have none).
struct TInitialRange {
    int first, last;
    char initial;
};
constexpr TInitialRange kInitials[] = {
    {1601, 1636, 'A'}, {1637, 1832, 'B'}, {1833, 2077, 'C'}, {2078, 2273, 'D'}, {2274, 2301, 'E'},
    {2302, 2432, 'F'}, {2433, 2593, 'G'}, {2594, 2786, 'H'}, {2787, 3105, 'J'}, {3106, 3211, 'K'},
    {3212, 3471, 'L'}, {3472, 3634, 'M'}, {3635, 3722, 'N'}, {3723, 3729, 'O'}, {3730, 3857, 'P'},
    {3858, 4026, 'Q'}, {4027, 4085, 'R'}, {4086, 4389, 'S'}, {4390, 4557, 'T'}, {4558, 4683, 'W'},
    {4684, 4924, 'X'}, {4925, 5248, 'Y'}, {5249, 5589, 'Z'},
};

bool IsAsciiAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

char PinyinInitialOfAreaCode(int code) {
    for (const auto& r : kInitials)
        if (code >= r.first && code <= r.last) return r.initial;
    return 0;
}

std::string HintKeyOf(const QString& name, const QString& caption, const QString& prefix) {
    const QString upper = name.toUpper();
    if (!prefix.isEmpty() && upper.contains(prefix.toUpper())) return upper.mid(4).toStdString();
    const std::string text = caption.toStdString();
    for (const auto& k : kCaptionKeys)
        if (text.find(k.word) != std::string::npos) return k.key;
    return text;
}

std::string NormaliseHintKey(const std::string& utf8Key) {
    const std::string gbk = winsys::Utf8ToGbk(utf8Key);
    std::string out;
    for (size_t i = 0; i < gbk.size(); ++i) {
        const auto b = static_cast<unsigned char>(gbk[i]);
        if (b >= 0x81 && i + 1 < gbk.size()) {
            const auto t = static_cast<unsigned char>(gbk[i + 1]);
            ++i;
            if (char initial = PinyinInitialOfAreaCode(b * 100 + t - 16160)) out += initial;
        } else if (IsAsciiAlnum(b) || b == '|') {
            out += static_cast<char>(b);
        }
    }
    return out;
}

TGSDKDJHintMgr::TGSDKDJHintMgr() : TGSDKDJHintMgr(false) {}

TGSDKDJHintMgr::TGSDKDJHintMgr(bool leaveHintClass) : leaveHintClass_(leaveHintClass) {
    if (!leaveHintClass_) TCustomHint::SetAppHintClass(true);
}

TGSDKDJHintMgr::~TGSDKDJHintMgr() {
    if (!leaveHintClass_) TCustomHint::SetAppHintClass(false);
}

void TGSDKDJHintMgr::ExchangeControls(const std::string& group, QWidget* owner, bool all) {
    group_ = group;
    ForEachOwnedComponent(owner, [this, all](QObject* o) {
        auto* label = qobject_cast<QLabel*>(o);
        if (!label) return;
        if (all || label->property("Tag").toInt() != 1) ExchangeControl(label);
    });
}

std::string TGSDKDJHintMgr::GetHintText(const std::string& key, const std::string& group) {
    if (!ServicesRunning()) return {};
    try {
        auto dict = svcbase::GetFollowHelpCodeDict();
        if (!dict) return {};
        return dict->HintByPropName(key, group).value_or(std::string());
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TGSDKDJHintMgr.GetHintText]") + e.what());
        return {};
    }
}

void TGSDKDJHintMgr::ExchangeControl(QWidget* control) {
    svcbase::MethodTrace trace("TGSDKDJHintMgr.ExchangeControl");
    try {
        if (!control) return;
        QString caption, prefix;
        if (auto* l = qobject_cast<QLabel*>(control)) {
            caption = l->text();
            prefix = QStringLiteral("lbl_");
        } else if (auto* b = qobject_cast<TITSSpeedButton*>(control)) {
            caption = b->Caption();
            prefix = QStringLiteral("btn_");
        } else if (auto* p = qobject_cast<kit::TPNGImageButtonEx*>(control)) {
            caption = p->Caption();
            prefix = QStringLiteral("img_");
        } else if (qobject_cast<kit::TPNGImageButton*>(control) || qobject_cast<kit::TPlovaImage*>(control)) {
            prefix = QStringLiteral("img_");
        } else {
            return;
        }
        const std::string key = NormaliseHintKey(HintKeyOf(control->objectName(), caption, prefix));
        std::string text = GetHintText(key, group_);
        if (text.empty() && group_ == "NSGLRY") text = GetHintText("NSGLRY_" + key, group_);
        if (!text.empty()) control->setToolTip(QString::fromStdString(text));
        control->setCursor(Qt::PointingHandCursor);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

}  // namespace viewfw
