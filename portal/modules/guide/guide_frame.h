// The add-company guide's page base (TBaseGuideFrame), the guide record the
// pages share and the page descriptor: a page checks, saves and reverts what
// it collected; the guide window decides the order.
#pragma once
#include <QWidget>
#include <memory>
#include <string>

#include "portal/modules/company/company_tax_records.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/guide/guide_params.h"

namespace keelhub {

class TBaseGuideFrame;

// The record one guide fills: the company, the agency, the person, and
// whether the company's users already exist on the account server.
struct TGuideRecord {
    TRegInfo Reg;
    bool UsersSynced = false;
};

// One page of the guide.
struct TGuideInfo {
    GuidePageKind Kind = GuidePageKind::Company;
    TBaseGuideFrame* Page = nullptr;
    std::string Caption;
    int Index = 0;
};

class TBaseGuideFrame : public QWidget {
    Q_OBJECT
public:
    // account: the account service the page calls (default GetOrvixAccountImp()).
    TBaseGuideFrame(QWidget* owner, TGuideRecord* regInfo, const TConrtolParams& params, TGuideInfo* guideInfo,
                    std::shared_ptr<IOrvixAccountInterFace> account = nullptr);
    ~TBaseGuideFrame() override;

    // Runs InitFrame, then LoadData (after construction, so that the
    // overrides run).
    void Prepare();

    virtual void InitFrame() {}
    virtual void LoadData() {}
    virtual bool CheckData(std::string& message);
    virtual bool SaveData(std::string& message);
    virtual bool UndoData(std::string& message);

    int SaveCount = 0;
    bool FinishAfterPage = false;
    bool StayOnPage = false;
    TConrtolParams Params;
    TGuideRecord* RegInfo = nullptr;
    TGuideInfo* GuideInfo = nullptr;
    QWidget* GuideWnd = nullptr;

    IOrvixAccountInterFace& Account() const { return *account_; }

protected:
    // The fill-in hint of a hint button: the module's balloon titled
    // "填写提示" below the button's middle for a minute; a click on the page
    // closes it.
    static void ShowFillHint(QWidget* button, const std::string& text);
    static void CloseFillHint();
    void mousePressEvent(QMouseEvent* e) override;
    // Yes/No question in the host's box; true for Yes.
    static bool GuideConfirm(const std::string& text);
    static void GuideInfoBox(const std::string& text);

private:
    std::shared_ptr<IOrvixAccountInterFace> account_;
};

// Guide texts shared by the pages.
inline constexpr char kGuideNamePlaceholder[] = "单位全称";
inline constexpr char kGuideAgencyPlaceholder[] = "代理机构全称";
inline constexpr char kGuidePhonePlaceholder[] = "请输入手机号";

}  // namespace keelhub
