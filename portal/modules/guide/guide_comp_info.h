// Tframe_CompInfo, the guide page "企业信息": a new company's tax number,
// name, region, industry, identity and legal representative, and the App and
// reminder choices; saving registers the company with the account service
// and stores its portal row together.
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

#include "portal/modules/guide/guide_frame.h"
#include "portal/modules/guide/guide_lists.h"

namespace keelhub {

class Tframe_CompInfo : public TBaseGuideFrame {
    Q_OBJECT
public:
    Tframe_CompInfo(QWidget* owner, TGuideRecord* regInfo, const TConrtolParams& params, TGuideInfo* guideInfo,
                    std::shared_ptr<IOrvixAccountInterFace> account = nullptr);

    void InitFrame() override;
    void LoadData() override;
    bool CheckData(std::string& message) override;
    bool SaveData(std::string& message) override;
    bool UndoData(std::string& message) override;

    // Registers the company (deferred: only the checks and the record).
    bool SaveCompany(std::string& message, bool deferred);

    std::string GetCantonCode() const;
    bool IsLeafCanton() const;

    // Published parts.
    QLabel* lblNsrsbh;
    QLineEdit* edtNsrsbh;
    QPushButton* btnNsrsbhHint;
    QWidget* pnlNameRegion;
    QLabel* lblNsrmc;
    QLabel* lblNsrmcFull;
    QLineEdit* edtNsrmc;
    QComboBox* cbbCantonCode;
    QWidget* pnlIndustry;
    QComboBox* cmbHyList;
    QPushButton* btnHyHint;
    QWidget* pnlNsrlb;
    QLabel* lblNsrsf;
    QRadioButton* rbXgmnsr;
    QRadioButton* rbYbnsr;
    QLabel* lblFddbr;
    QLineEdit* edtFddbr;
    QWidget* pnlApp;
    QCheckBox* chkKTZT;
    QLabel* lblAppPwd;
    QLineEdit* edtAppPwd;
    QWidget* pnlJSSJXX;
    QCheckBox* chkJSSJXX;

    bool ShowNsrlb = false;
    bool OnlyShowFDDBR = false;
    bool MustLeafXzqh = false;

private:
    bool CanAddCompany();
    bool AskAddAnother();
    void ClearForNextCompany();
    void UpdateAppPwdVisible();
    void DeleteRegisteredCompany();
    void WriteFirstRegFile();
    void ReadFirstRegFile();
    std::string FirstRegFile() const;
    std::string NameText() const;

    std::vector<std::string> cantons_;
    std::vector<THyInfo> industries_;
};

}  // namespace keelhub
