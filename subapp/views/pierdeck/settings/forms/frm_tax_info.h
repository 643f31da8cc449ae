// Tfrm_TaxInfoMgr: the settings page on which the clerk updates the
// withholding agent's tax-handling information from the tax authority, by
// network download or by importing a medium file, and sees when each kind of
// information was updated.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <string>
#include <vector>

#include "contracts/services/dkdj_manager.h"
#include "portal/kit/plova_panel.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/pierdeck/settings/tax_info.h"

namespace pierdeck {

class Tfrm_TaxInfoMgr : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit Tfrm_TaxInfoMgr(QWidget* owner = nullptr, settings::TaxInfoHost host = {});
    ~Tfrm_TaxInfoMgr() override;

    viewfw::TITSSpeedButton* btnSave;      // 导入
    viewfw::TITSSpeedButton* btnDownLoad;  // 下载
    kit::TPlovaPanel* pnlDownload;
    QRadioButton* rbnDownload;
    QRadioButton* rbnMediumImp;
    kit::TPlovaPanel* pnlFile;
    QLineEdit* edtPZBFileName;
    QPushButton* sBtnSelectPzbFile;
    QTableWidget* VSTGrid;

    void btnDownLoadClick() { DoSave(1); }
    void btnSaveClick() { DoSave(0); }
    void sBtnSelectPzbFileClick();
    void rbnDownloadClick();
    void rbnMediumImpClick();
    // 1 network download, 0 medium import.
    void DoSave(int mode);

    const std::vector<settings::RevenueRow>& Rows() const { return rows_; }
    // The file the medium import reads (a test may set it as chosen).
    void SetChosenFile(const std::string& path) { file_ = path; }

private:
    void ShowColumns();
    void LoadInitData();
    // The grid's texts from the rows: column 0 the row number, then name,
    // previous and latest time; rows beyond the list are empty.
    void RefreshGrid(int rowCount);

    settings::TaxInfoHost host_;
    std::vector<settings::RevenueRow> rows_;
    svc::Ref<svc::IDKDJManager> manager_;
    svc::Ref<svc::IRevenueInfos> infos_;
    svc::Ref<settings::TRevenueValueObject> values_;
    std::string file_;
};

}  // namespace pierdeck
