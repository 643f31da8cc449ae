// TFrmCorrectDeclare ("申报更正"): the declared reports of a range of income
// months for which a correction can be started, or a correction or a
// declaration withdrawn. Starting a correction reopens the month through the
// data-access service's correction part and opens the income entry of the
// report kind; the corrected data is sent again from "申报及反馈".
#pragma once
#include <QComboBox>
#include <QColor>
#include <QLabel>
#include <QRect>
#include <string>
#include <vector>

#include "contracts/services/data_access.h"
#include "contracts/services/declare_info.h"
#include "platform/winsys/window.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/framework/vst_tree.h"

namespace echodesk {

// The colour of the 更正 and 撤销 marks: the view's blue, brown inside the tax-management
// software, green in the "Tavrin2" run mode.
QColor CorrectMarkColour();

class TFrmCorrectDeclare : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit TFrmCorrectDeclare(QWidget* owner = nullptr);
    ~TFrmCorrectDeclare() override;

    QComboBox* cbbQSSBYF;
    QComboBox* cbbZZSBYF;
    viewfw::TITSSpeedButton* btnSearch;
    QLabel* imgQXTip;
    QLabel* lblQXTip;
    viewfw::TVSTStringTree* VSTInfoList;
    QWidget* pnlTip;
    QLabel* ImageJZSB;

    // The four actions of a row, as the correction service answered when
    // the rows were loaded.
    struct TRowFlags {
        bool canAmend = false, canRevokeAmend = false, canInvalid = false, invalidPending = false;
    };
    svc::IDeclareInfos* Rows() const { return rows_.get(); }
    const TRowFlags& Flags(int index) const { return flags_[size_t(index)]; }

    void FormShow() override;
    void InitData();
    // The chosen bounds (yyyyMM, empty = none); false, after its message,
    // when the range is not accepted.
    bool GetQueryCondition(std::string& first, std::string& last);
    void btnSearchClick();
    void LoadData();
    // The operation of a row (the picture's click).
    void OperationClick(int index);
    // Whether the grid point (its own coordinates) lies on a row's
    // correction or withdrawal picture.
    bool PictureAt(QPoint p);
    int DoModifyAction(svc::IDeclareInfo* record);
    void RevokeAction(svc::IDeclareInfo* record);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RevokedAmend(svc::IDeclareInfo* record);
    void RevokeDeclareData(svc::IDeclareInfo* record);
    svc::IAmendDeclare* Amend();
    svc::IDeclareInfo* RowAt(viewfw::TVSTNode* node) const;

    svc::Ref<svc::IDeclareInfos> rows_;
    std::vector<TRowFlags> flags_;
    svc::Ref<svc::IAmendDeclare> amend_;
    QPoint pressPoint_;
};

// The export's work.
bool ShowCorrectDeclareView(winsys::HWND appHandle, int32_t reserved, char** params);

}  // namespace echodesk
