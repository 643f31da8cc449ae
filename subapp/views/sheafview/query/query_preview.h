// TFrmShowQueryData: the preview of the income rows that one income-item
// manager finds for the condition its caller set (the declaration overview
// sets the month), page by page, with printing and print preview of all of
// them. Rows, paging, columns and printing are the manager's.
#pragma once
#include <QLabel>
#include <QTimer>
#include <memory>
#include <string>

#include "contracts/services/column_set_manager.h"
#include "contracts/services/tax_service.h"
#include "portal/kit/plova_image_button.h"
#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/framework/its_speed_button.h"

namespace sheafview::query {

class TFrmShowQueryData : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    TFrmShowQueryData(QWidget* owner, svc::ITaxItemManager* manager);
    ~TFrmShowQueryData() override;

    static constexpr const char* kColumnSet = "SBQKMXSJ";

    QWidget* tbcClientPanel;
    viewfw::TITSSpeedButton* btnModify;   // "打印"
    viewfw::TITSSpeedButton* btnAdd;      // "打印预览"
    viewfw::TITSSpeedButton* btnSearch;   // "关闭"
    QLabel* lblPageRecCount;
    QLabel* lblPageInfo;
    kit::TPNGImageButtonEx* btnPagePrev;
    kit::TPNGImageButtonEx* btnPageNext;
    QTimer* tmInitSystem;

    void LoadOnTimer();
    // The manager's Init and the columns; false with the message.
    bool PrepareManager(std::string& message);
    void InitColumns();
    void LoadData();
    void ShowGridData(bool resetPage);
    void ShowPageInfo(bool resetPage);
    void NextPage();
    void PriorPage();
    void DoPreview() { DoPrintOrPreview(true); }
    void DoPrint() { DoPrintOrPreview(false); }
    void VSTSortEvent(viewfw::TVSTColumn* column, bool ascending);
    viewfw::TVSTGridViewer* Grid() const { return grid_.get(); }
    // The columns shown: the manager's, as the clerk's column set of that manager has them.
    svc::IColumnInfos* Columns() const { return columns_.get(); }
    // 33 under the portal of type "93", else the dialogs' style.
    uint16_t GetSkinStyle() override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void DoPrintOrPreview(bool preview);

    svc::Ref<svc::ITaxItemManager> manager_;
    std::unique_ptr<viewfw::TVSTGridViewer> grid_;
    svc::Ref<svc::IColumnSetItems> columnSet_;
    svc::Ref<svc::IColumnInfos> columns_;
    std::vector<svc::Ref<svc::ITaxItem>> pageRows_;
    bool started_ = false;
};

// Shows the preview of the manager's rows modally under the title.
void ShowQueryData(const std::string& title, svc::ITaxItemManager* manager);

}  // namespace sheafview::query
