// Tfrm_import_config: the import wizard's dialog. The choice page offers
// copying an earlier month, importing a file in the template's layout, or
// zero-income rows; the file page shows the chosen file's preview with a
// mapping row of drop-downs, matched automatically or taken from the rule
// saved for the import key, and saves the confirmed rule. The dialog only
// chooses; the caller imports.
#pragma once
#include <QLabel>
#include <QStackedWidget>
#include <QTableWidget>
#include <string>
#include <vector>

#include "contracts/services/column_infos.h"
#include "contracts/services/tax_service.h"
#include "subapp/views/framework/base_dialogs.h"
// The combo and edit headers need the bubble they hold a pointer to.
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/sheafview/importer/import_mapping.h"
#include "subapp/views/sheafview/importer/import_rule.h"
#include "subapp/views/sheafview/importer/str_grid_viewer.h"

namespace sheafview {

inline constexpr char kWizardPrompt[] = "ImportPromt";   // with the choice page
inline constexpr char kWizardConfig[] = "ImportConfig";  // the file page alone

inline constexpr char kMissingIdColumn[] =
    "所选文件中缺少 [证照号码]列或无数据行，请确认导入文件是否采用了系统内置模板！";
// The link to the template is part of the line, so that it keeps its place
// in any font.
inline constexpr char kFirstUseTip[] =
    "若是第一次使用，请下载 <a href=\"#\">标准模板</a> 整理数据导入。已整理好导入数据的，无需重复下载。";

class Tfrm_import_config : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    // The kinds of income item the choice page treats apart.
    enum class TItemKind { Other, NormalWage, ForeignWage, AnnualBonus, AnnuityWithdrawal, DeclareChina, DeclareForeign };
    // File kinds.
    static constexpr int kExcel = 1;
    static constexpr int kText = 2;

    explicit Tfrm_import_config(QWidget* owner = nullptr);

    // The income item's name: the dialog's title, and what tells the items
    // the choice page treats apart (compared with the tax service's
    // managers' names).
    void SetItemCaption(const std::string& caption);
    const std::string& ItemCaption() const { return caption_; }
    // The wizard's state, set by the creator functions before showing.
    std::string ImportKey;
    std::string WizardKind = kWizardPrompt;
    std::string Month;           // "YYYYMM"
    std::string FileName;        // the file to import (a tabbed copy for "~~" text)
    std::string Mode = "0";
    int FileKind = kExcel;
    bool OfferPrev = true;       // "上一步" offered
    void SetColumns(svc::IColumnInfos* columns);
    void SetManager(svc::ITaxItemManager* manager) { manager_ = svc::Ref<svc::ITaxItemManager>(manager); }
    TItemKind ItemKind() const { return kind_; }

    // Choice page: the month list and the choices by the calling item.
    void SetupChoicePage(const std::string& historyMonths, const std::string& currentMonth);
    // File page alone (the rule and file dialogs).
    void ShowFilePage();

    // Loads the file: the saved rule, the file check, automatic matching
    // when forced or when the workbook is not the one imported last, the
    // preview. False (the reason shown) when the file could not be used.
    bool LoadFile(const std::string& importKey, const std::string& fileName);
    // "导入": checks the required captions, saves the rule; true when the
    // dialog closed with OK.
    bool Confirm();

    // The user's file as shown in the file box.
    std::string UserFile() const { return edtImpFile->text().toStdString(); }
    // The mapping row's cells and the rule they make.
    std::vector<std::string> MappingRow() const;
    std::string CurrentRule() const;
    bool FixedMapping() const { return fixed_; }
    const std::vector<std::string>& PreviewLines() const { return preview_; }
    const std::vector<std::string>& Choices() const { return choices_; }
    TStrGridViewer* Viewer() const { return viewer_; }
    void ForceMatching() { forceMatch_ = true; }

    // Published parts.
    QStackedWidget* pgcPages;
    QWidget* tsChoice;
    QWidget* tsFile;
    viewfw::TITSRadioButton* RBtnYQYF;
    viewfw::TITSRadioButton* RBtnWBSJ;
    viewfw::TITSRadioButton* RBtnYGXX;
    viewfw::TITSComboBox* cbExistsYF;
    QLabel* lblMBXZ;
    QLabel* pngImage1;
    QLabel* PNGImageState1;
    QLabel* btnHistory;
    QLabel* imgHistory;
    QLabel* Label1;
    viewfw::TITSEdit* edtImpFile;
    viewfw::TITSSpeedButton* BtnBrowser;
    QLabel* LabelTips;
    QLabel* LabelBDX;
    QLabel* lblTips;
    QTableWidget* StringGrid1;
    viewfw::TITSSpeedButton* btnPrevForm;
    viewfw::TITSSpeedButton* btnClear;
    viewfw::TITSSpeedButton* btnOK;
    viewfw::TITSSpeedButton* sBtnClose;
    viewfw::TITSCheckBox* cbtnHasTitleLine;

    // Handlers.
    void ChoiceClick(viewfw::TITSRadioButton* choice);
    void btnOKClick();
    // "选择": the file dialog, then the file is loaded.
    void BtnBrowserClick();
    // A file chosen on the file page (what "选择" does after its dialog).
    bool ChooseFile(const std::string& file);
    void btnClearClick();
    void btnPrevFormClick();
    void sBtnCloseClick();
    void cbtnHasTitleLineClick();
    // "下载模板" and "标准模板".
    void ModuleInfoDownload();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Message(const std::string& text);
    void SetTitleQuiet(bool checked);
    void ShowExcelPreview();
    void ShowTextPreview();
    void FillPreview(const std::vector<std::string>& lines, int letters, int dataFrom, bool mappingRow,
                     const std::vector<std::string>& headerCaptions);
    void BindMapping();
    void RefreshChoices();
    void MappingChanged(const std::string& newText, const std::string& oldText);
    // The required check: tips and the missing captions (empty: passed).
    std::vector<std::string> RequiredCheck();
    void ArrangeFilePage();
    void FocusFirst();
    void ClearPreview();
    bool IsStockOption() const;
    bool CheckChosenFile(const std::string& file);
    // A file that could not be read: said once, with its name and why, and
    // "导入" stays off until a file is read.
    void RefuseFile(const std::string& file, const std::string& why);
    // Columns the system settings hide go from a downloaded template.
    void DropHiddenTemplateColumns(const std::string& file);

    std::string caption_;
    TImportRuleObject rule_;
    TStrGridViewer* viewer_ = nullptr;
    svc::Ref<svc::IColumnInfos> columns_;
    svc::Ref<svc::ITaxItemManager> manager_;
    std::unique_ptr<TImportCaptions> captions_;
    TItemKind kind_ = TItemKind::Other;
    std::vector<std::string> preview_;      // workbook preview lines
    std::vector<std::string> textLines_;    // the text file's non-blank lines
    std::vector<std::string> choices_;
    TExcelColumnInfoItems lastItems_;       // the encoder's items of the last load
    std::string ruleText_, rememberedRule_;
    bool fixed_ = false, forceMatch_ = false, quietTitle_ = false;
};

}  // namespace sheafview
