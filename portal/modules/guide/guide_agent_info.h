// TAgentInfo, the guide page "代理机构信息" of the agency edition: the tax
// agency the operator works under, registered with the account service and
// stored as a portal row together. An agency already registered under the
// code is refused, never replaced.
#pragma once
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "portal/modules/guide/guide_frame.h"

namespace keelhub {

class TAgentInfo : public TBaseGuideFrame {
    Q_OBJECT
public:
    TAgentInfo(QWidget* owner, TGuideRecord* regInfo, const TConrtolParams& params, TGuideInfo* guideInfo,
               std::shared_ptr<IOrvixAccountInterFace> account = nullptr);

    void InitFrame() override;
    void LoadData() override;
    bool CheckData(std::string& message) override;
    bool SaveData(std::string& message) override;
    bool UndoData(std::string& message) override;

    // Region code of the selection: its first four characters.
    std::string GetCantonCode() const;

    QLineEdit* edtAgentCode;
    QPushButton* btnCodeHint;
    QLineEdit* edtAgentName;
    QLabel* lblCantonCode;
    QComboBox* cbbCantonCode;

private:
    std::vector<std::string> cantons_;
    bool registeredHere_ = false;
};

}  // namespace keelhub
