// Field hints: labels, buttons and pictures of the income and edit windows
// explain themselves. The text comes from the follow-help dictionary, keyed
// by a code derived from the control's name or caption; the bubble is the
// custom hint window of custom_hint.h.
#pragma once
#include <QString>
#include <string>

class QWidget;

namespace viewfw {

// Step 1 of the key: the upper-cased name without its first four
// characters when it carries the kind's prefix ("lbl_", "btn_", "img_"),
// else the key of the first known word the caption holds, else the caption.
std::string HintKeyOf(const QString& name, const QString& caption, const QString& prefix);
// Step 2: each GB2312 character becomes the upper-case initial of its
// pinyin (characters outside the first level are dropped); of the other
// characters only digits, letters and "|" stay.
std::string NormaliseHintKey(const std::string& utf8Key);
// The pinyin initial of a GB2312 area-position code (first byte x 100 +
// second byte - 16160); 0 when the table has none.
char PinyinInitialOfAreaCode(int code);

class TGSDKDJHintMgr {
public:
    // Switches the custom hints on (the application's hint window becomes
    // the custom one) unless leaveHintClass is set; the destructor switches
    // them off likewise.
    TGSDKDJHintMgr();
    explicit TGSDKDJHintMgr(bool leaveHintClass);   // CreateEx
    ~TGSDKDJHintMgr();
    TGSDKDJHintMgr(const TGSDKDJHintMgr&) = delete;
    TGSDKDJHintMgr& operator=(const TGSDKDJHintMgr&) = delete;

    // Gives the hint of the group to every label the owner owns whose Tag
    // property is not 1 (with all, to every label).
    void ExchangeControls(const std::string& group, QWidget* owner, bool all);
    void ExchangeDlgControls(const std::string& group, QWidget* dialog) { ExchangeControls(group, dialog, false); }
    // One control: labels, speed buttons, picture buttons and images.
    void ExchangeControl(QWidget* control);
    // The follow-help text of the key in the group; empty when none.
    std::string GetHintText(const std::string& key, const std::string& group);

    const std::string& Group() const { return group_; }

private:
    std::string group_;
    bool leaveHintClass_ = false;
};

}  // namespace viewfw
