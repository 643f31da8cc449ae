// The import wizard's dialog: its parts, the choice page, the buttons and
// the template download.
#include "subapp/views/sheafview/importer/import_config_form.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <exception>
#include <filesystem>

#include "contracts/services/platform_manager.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/column_dialogs_ui.h"
#include "subapp/views/framework/view_services.h"

namespace sheafview {

namespace {

// Runs a two-page dialog whose main button does what its own caption says: "立即生成数据" ends the
// choice page, "下一步" opens the file page and "导入" confirms the mapping. The item's caption and
// manager are set first, because the kind derived from the caption decides which rows
// SetupChoicePage offers and preselects. ChoiceClick and the page changes rewrite the button's
// caption, and btnOKClick reads it back to pick its branch. What the user decided is left in Mode,
// Month and FileName for the caller to read after the dialog closes. The template download stands
// apart and changes none of these.
constexpr char kSelectMonth[] = "－请选择－";
// The distance between two rows of the choice page, whose tops are 40, 96 and 152. It must change
// together with those positions in the constructor.
constexpr int kMoveUp = 56;
// Moves the no-history note from x 400 to 280.
constexpr int kNoteLeft = 120;

QLabel* WizardText(QWidget* parent, const QString& text, const QRect& r, const char* name) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    return l;
}

// The "#" target leads nowhere: it only makes Qt emit linkActivated. The label takes the size of
// its text at the origin, so the caller has to move it into place.
QLabel* WizardLink(QWidget* parent, const QString& text, const char* name) {
    auto* l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::RichText);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    l->adjustSize();
    return l;
}

viewfw::TITSRadioButton* WizardChoice(QWidget* parent, const QString& text, const QRect& r, const char* name) {
    auto* b = new viewfw::TITSRadioButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setGeometry(r);
    b->SetTransparent(true);
    return b;
}

void WizardMoveBy(QWidget* w, int dx, int dy) { w->move(w->x() + dx, w->y() + dy); }

// The caption's width up to the gap the link covers.
int WizardWidthOf(const QWidget* w, const QString& text) { return QFontMetrics(w->font()).horizontalAdvance(text); }

// The extension comes back in lower case with its dot, so "Report.XLSX" gives ".xlsx". A dot
// before the last slash belongs to a folder, so "D:\v1.2\report" gives an empty string.
std::string WizardExtensionOf(const std::string& file) {
    auto dot = file.rfind('.');
    auto slash = file.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return winsys::AsciiLower(file.substr(dot));
}

// Removes column col of the sheet: the cells to its right move one left.
void DeleteSheetColumn(svc::ICells* cells, int col) {
    // The sheet keeps its column count: only texts move, and the last column ends up blank. With 4
    // columns and col 1, the text of column 2 goes to 1, that of 3 goes to 2, and 3 is emptied.
    // Copying from left to right reads each cell before it is overwritten.
    const int cols = cells->GetColCount();
    for (int row = 0; row < cells->GetRowCount(); ++row) {
        for (int c = col; c + 1 < cols; ++c) cells->SetCellText(c, row, cells->GetCellText(c + 1, row));
        cells->SetCellText(cols - 1, row, "");
    }
}

}  // namespace

// The body is realigned before its rectangle is read, because the page stack takes its size from
// it. The parts are then built page by page, the handlers are connected once all buttons exist,
// and ArrangeFilePage comes last because it reads labels of both pages and the grid.
Tfrm_import_config::Tfrm_import_config(QWidget* owner) : Tfrm_DKDJCustomDlg(owner) {
    setObjectName(QStringLiteral("frm_import_config"));
    SetClientSize(760, 470);
    RealignBody();
    pnl_client->Realign();
    pnlDlgBackground->Realign();
    QWidget* body = pnlDlgClient;
    pgcPages = new QStackedWidget(body);
    pgcPages->setObjectName(QStringLiteral("pgcPages"));
    pgcPages->setGeometry(body->rect());

    // The choice page.
    tsChoice = new QWidget;
    tsChoice->setObjectName(QStringLiteral("tsChoice"));
    RBtnYQYF = WizardChoice(tsChoice, QStringLiteral("  复制历史数据"), QRect(60, 40, 150, 24), "RBtnYQYF");
    cbExistsYF = new viewfw::TITSComboBox(tsChoice);
    cbExistsYF->setObjectName(QStringLiteral("cbExistsYF"));
    cbExistsYF->SetStyle(viewfw::csDropDownList);
    cbExistsYF->setGeometry(220, 38, 160, 28);
    imgHistory = WizardText(tsChoice, QStringLiteral("ⓘ"), QRect(400, 40, 20, 24), "imgHistory");
    // The caption starts with blanks because imgHistory sits at the same x of 400, and the blanks
    // keep the text clear of the icon.
    btnHistory = WizardText(tsChoice, QStringLiteral("         暂无历史月份数据无法复制"), QRect(400, 40, 320, 24), "btnHistory");
    btnHistory->setStyleSheet(QStringLiteral("color: #808080;"));
    RBtnWBSJ = WizardChoice(tsChoice, QStringLiteral("  标准模板导入"), QRect(60, 96, 150, 24), "RBtnWBSJ");
    PNGImageState1 = WizardText(tsChoice, QStringLiteral("ⓘ"), QRect(220, 96, 20, 24), "PNGImageState1");
    const QString hint = QStringLiteral("         请先            ，完成数据整理后，点击[下一步]进行导入");
    pngImage1 = WizardText(tsChoice, hint, QRect(220, 96, 500, 24), "pngImage1");
    lblMBXZ = WizardLink(tsChoice, QStringLiteral("下载模板"), "lblMBXZ");
    // A first position only: ArrangeFilePage measures the gap again once the label's final font is
    // known. The blanks in the hint and the string measured here must be kept in step, or the link
    // covers the text.
    lblMBXZ->move(220 + WizardWidthOf(pngImage1, QStringLiteral("         请先 ")), 96 + (24 - lblMBXZ->height()) / 2);
    RBtnYGXX = WizardChoice(tsChoice, QStringLiteral("  生成零工资记录，用户手工修改"), QRect(60, 152, 320, 24), "RBtnYGXX");
    pgcPages->addWidget(tsChoice);

    // The file page.
    tsFile = new QWidget;
    tsFile->setObjectName(QStringLiteral("tsFile"));
    Label1 = WizardText(tsFile, QStringLiteral("请选择导入文件"), QRect(20, 14, 100, 28), "Label1");
    edtImpFile = new viewfw::TITSEdit(tsFile);
    edtImpFile->setObjectName(QStringLiteral("edtImpFile"));
    edtImpFile->setGeometry(120, 14, 510, 28);
    edtImpFile->setReadOnly(true);
    BtnBrowser = new viewfw::TITSSpeedButton(tsFile);
    BtnBrowser->setObjectName(QStringLiteral("BtnBrowser"));
    BtnBrowser->SetCaption(QStringLiteral("选择"));
    BtnBrowser->setGeometry(640, 14, 80, 28);
    LabelTips = WizardText(tsFile, QString::fromUtf8(kFirstUseTip), QRect(20, 52, 720, 20), "LabelTips");
    LabelTips->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    LabelBDX = WizardText(tsFile, QString(), QRect(20, 76, 720, 20), "LabelBDX");
    LabelBDX->setStyleSheet(QStringLiteral("color: #D00000;"));
    LabelBDX->hide();
    lblTips = WizardText(tsFile, QStringLiteral("若本次导入的人员已存在此所得数据，则将会被更新。"), QRect(20, 76, 720, 20), "lblTips");
    lblTips->setStyleSheet(QStringLiteral("color: #D00000;"));
    StringGrid1 = new QTableWidget(tsFile);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(26);
    StringGrid1->setGeometry(20, 100, 720, 300);
    pgcPages->addWidget(tsFile);
    viewer_ = new TStrGridViewer(StringGrid1);
    // The viewer reports the new text before the old one, and MappingChanged takes them in the
    // same order. The column and row are not needed, since the lists of all columns are refreshed
    // together.
    viewer_->OnComboChanged = [this](int, int, const std::string& now, const std::string& old) {
        MappingChanged(now, old);
    };

    // The bottom bar.
    cbtnHasTitleLine = new viewfw::TITSCheckBox(pnl_bottom);
    cbtnHasTitleLine->setObjectName(QStringLiteral("cbtnHasTitleLine"));
    cbtnHasTitleLine->setText(QStringLiteral("导入的数据文件有标题行"));
    cbtnHasTitleLine->RightJustify = false;
    cbtnHasTitleLine->SetTransparent(true);
    cbtnHasTitleLine->setGeometry(20, 16, 220, 20);
    cbtnHasTitleLine->hide();
    btnPrevForm = viewfw::DialogButton(pnl_bottom, QStringLiteral("上一步"), "btnPrevForm", 400);
    btnClear = viewfw::DialogButton(pnl_bottom, QStringLiteral("重新设置"), "btnClear", 490);
    btnOK = viewfw::DialogButton(pnl_bottom, QStringLiteral("下一步"), "btnOK", 580);
    sBtnClose = viewfw::DialogButton(pnl_bottom, QStringLiteral("关闭"), "sBtnClose", 670);
    sBtnClose->SetButtonKind(viewfw::mbkCancel);
    btnPrevForm->hide();
    btnClear->hide();

    // The pointer is captured by value, so each handler keeps its own button after the loop ends.
    // The Checked test ignores a call for a button that is not the selected one, which would
    // otherwise set the wrong caption on the main button.
    for (auto* choice : {RBtnYQYF, RBtnWBSJ, RBtnYGXX})
        choice->OnClick = [this, choice](QObject*) {
            if (choice->Checked()) ChoiceClick(choice);
        };
    RBtnWBSJ->SetChecked(true);
    connect(lblMBXZ, &QLabel::linkActivated, this, [this] { ModuleInfoDownload(); });
    connect(LabelTips, &QLabel::linkActivated, this, [this] { ModuleInfoDownload(); });
    BtnBrowser->OnClick = [this](QObject*) { BtnBrowserClick(); };
    btnOK->OnClick = [this](QObject*) { btnOKClick(); };
    btnClear->OnClick = [this](QObject*) { btnClearClick(); };
    btnPrevForm->OnClick = [this](QObject*) { btnPrevFormClick(); };
    sBtnClose->OnClick = [this](QObject*) { sBtnCloseClick(); };
    cbtnHasTitleLine->OnClick = [this](QObject*) { cbtnHasTitleLineClick(); };
    // An object without columns stands in until SetColumns is called, so that the code which
    // dereferences captions_ never meets a null pointer.
    captions_ = std::make_unique<TImportCaptions>(nullptr);
    ArrangeFilePage();
}

// The captions object is built around one column list, so it is replaced together with the list.
// Call this before a file is loaded: the default matches, the choices and the required captions
// all come from it.
void Tfrm_import_config::SetColumns(svc::IColumnInfos* columns) {
    columns_ = svc::Ref<svc::IColumnInfos>(columns);
    captions_ = std::make_unique<TImportCaptions>(columns);
}

// The kind is found by comparing the caption with the name each manager reports, and the first
// equal name wins. A manager that is null simply does not match. Call this before SetupChoicePage,
// which lays out its rows by the kind.
void Tfrm_import_config::SetItemCaption(const std::string& caption) {
    caption_ = caption;
    SetSysTitle(QString::fromStdString(caption));
    setWindowTitle(QString::fromStdString(caption));
    // Reset first, so that a caption matching no manager, or an exception during the comparison,
    // leaves Other and not the kind of an earlier caption.
    kind_ = TItemKind::Other;
    try {
        auto tax = svcbase::GetTaxService();
        auto named = [&](svc::Ref<svc::ITaxItemManager> m) { return m && m->GetItemCaption() == caption; };
        if (named(tax->GetTaxZCGZXJManager())) kind_ = TItemKind::NormalWage;
        else if (named(tax->GetTaxWJRYGZXJManager())) kind_ = TItemKind::ForeignWage;
        else if (named(tax->GetTaxQNYCXJJManager())) kind_ = TItemKind::AnnualBonus;
        else if (named(tax->GetTaxNJLQManager())) kind_ = TItemKind::AnnuityWithdrawal;
        else if (named(tax->GetTaxKJSBManager_China())) kind_ = TItemKind::DeclareChina;
        else if (named(tax->GetTaxKJSBManager_Foreign())) kind_ = TItemKind::DeclareForeign;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_import_config.SetItemCaption]") + e.what());
    }
}

bool Tfrm_import_config::IsStockOption() const {
    if (!manager_) return false;
    // This code applies when the dictionary is absent or throws. The assignment happens only after
    // GetCode0109 has returned, so a failure cannot leave a half-set value.
    std::string code = "0109";
    try {
        if (auto dict = svcbase::GetSDXMCodeDict()) code = dict->GetCode0109();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_import_config.IsStockOption]") + e.what());
    }
    // The stock-option list's own manager, not one of the withholding
    // report's that handle the stock options among all their items: those
    // import and hand out their templates as every other list does.
    return manager_->HasSDXM(code) && !manager_->IsMultiSDXM();
}

// Works in three steps whose order matters: the month list is filled, the switch sets the rows and
// the preselected choice by kind, and the presence of months may then override that choice. The
// controls are moved relative to where they stand, so a second call on the same dialog would shift
// them again.
void Tfrm_import_config::SetupChoicePage(const std::string& historyMonths, const std::string& currentMonth) {
    std::string current;
    try {
        // The current month is brought to the form the history lines use, for example "202403" to
        // "2024年03月", so that it can be left out of the list by plain comparison. If the
        // formatting throws, current stays empty and no month is left out.
        current = globalvars::GetBaseFuncs()->FormatYM(currentMonth, "yyyy年MM月");
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_import_config.SetupChoicePage]") + e.what());
    }
    Month = currentMonth;
    cbExistsYF->clear();
    cbExistsYF->addItem(QString::fromUtf8(kSelectMonth));
    for (const auto& line : winsys::Split(winsys::ReplaceAll(historyMonths, "\r\n", "\n"), '\n', false)) {
        std::string m = winsys::Trim(line);
        if (!m.empty() && m != current) cbExistsYF->addItem(QString::fromStdString(m));
    }
    // Item 0 is the prompt, so the first real month is at index 1. With only the prompt in the
    // list the index stays 0, which btnOKClick takes as no month chosen.
    cbExistsYF->setCurrentIndex(cbExistsYF->count() >= 2 ? 1 : 0);
    Mode = "0";
    FileName.clear();
    pgcPages->setCurrentWidget(tsChoice);

    // Takes away the whole copy row and closes the gap: the template row goes from 96 to 40 and
    // the zero-record row from 152 to 96. The link, hint and icon move with their button.
    auto hideCopyRow = [this] {
        for (QWidget* w : std::initializer_list<QWidget*>{RBtnYQYF, cbExistsYF, btnHistory, imgHistory}) w->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{RBtnWBSJ, pngImage1, lblMBXZ, RBtnYGXX, PNGImageState1})
            WizardMoveBy(w, 0, -kMoveUp);
    };
    switch (kind_) {
        case TItemKind::AnnualBonus:
            RBtnYGXX->SetChecked(true);
            RBtnYGXX->setText(QStringLiteral("  生成零奖金记录，用户手工修改"));
            hideCopyRow();
            break;
        // This kind gets no zero-record choice, so the template is preselected here. The months
        // block below still switches to copying when there is a month to copy.
        case TItemKind::AnnuityWithdrawal:
            RBtnWBSJ->SetChecked(true);
            RBtnYGXX->hide();
            break;
        case TItemKind::ForeignWage:
            RBtnYGXX->SetChecked(true);
            hideCopyRow();
            break;
        default:
            break;
    }
    // The prompt counts as one item, so more than one means at least one earlier month.
    const bool months = cbExistsYF->count() > 1;
    if (!months) {
        // With nothing to copy, these kinds start on the zero-record choice. The month box is
        // hidden as well, and the note moves left into the space it frees.
        if (kind_ == TItemKind::NormalWage || kind_ == TItemKind::DeclareChina || kind_ == TItemKind::DeclareForeign) {
            RBtnYQYF->setEnabled(false);
            cbExistsYF->setEnabled(false);
            cbExistsYF->hide();
            RBtnYGXX->SetChecked(true);
            WizardMoveBy(btnHistory, -kNoteLeft, 0);
            WizardMoveBy(imgHistory, -kNoteLeft, 0);
        } else if (kind_ == TItemKind::AnnuityWithdrawal) {
            RBtnYQYF->setEnabled(false);
            cbExistsYF->setEnabled(false);
            WizardMoveBy(btnHistory, -kNoteLeft, 0);
            WizardMoveBy(imgHistory, -kNoteLeft, 0);
        }
    } else {
        // Only these two kinds start on copying when there are months. The others keep what the
        // switch or the constructor selected.
        if (kind_ == TItemKind::NormalWage || kind_ == TItemKind::AnnuityWithdrawal) RBtnYQYF->SetChecked(true);
        // The note says there is no month to copy: not shown when there is.
        btnHistory->hide();
        imgHistory->hide();
    }
    // Run once the selection is final, so that the main button's caption and the template hint
    // agree with the checked choice whatever was set on the way here.
    for (auto* choice : {RBtnYQYF, RBtnWBSJ, RBtnYGXX})
        if (choice->Checked()) ChoiceClick(choice);
}

// The "导入" caption makes btnOKClick go to Confirm. The button stays disabled until ChooseFile has
// loaded a file, so an empty mapping cannot be confirmed from here.
void Tfrm_import_config::ShowFilePage() {
    pgcPages->setCurrentWidget(tsFile);
    cbtnHasTitleLine->show();
    btnOK->SetCaption(QStringLiteral("导入"));
    btnOK->setEnabled(false);
    btnPrevForm->setVisible(OfferPrev);
    LabelTips->setText(QString::fromUtf8(kFirstUseTip));
    ArrangeFilePage();
}

void Tfrm_import_config::ChoiceClick(viewfw::TITSRadioButton* choice) {
    if (choice == RBtnWBSJ) {
        btnOK->SetCaption(QStringLiteral("下一步"));
        // For the two wage kinds and the annual bonus the template can still be chosen, but its
        // hint, icon and link are left out of the page.
        const bool offered =
            kind_ != TItemKind::NormalWage && kind_ != TItemKind::ForeignWage && kind_ != TItemKind::AnnualBonus;
        lblMBXZ->setVisible(offered);
        pngImage1->setVisible(offered);
        PNGImageState1->setVisible(offered);
        BtnBrowser->setEnabled(true);
        return;
    }
    lblMBXZ->hide();
    pngImage1->hide();
    PNGImageState1->hide();
    BtnBrowser->setEnabled(false);
    btnOK->SetCaption(QStringLiteral("立即生成数据"));
}

void Tfrm_import_config::btnOKClick() {
    // Return and Enter reach this method through keyPressEvent without going through the button,
    // so a hidden or disabled button has to be checked here. isHidden looks at the button's own
    // flag and not at whether its parents are on screen.
    if (btnOK->isHidden() || !btnOK->isEnabled()) return;
    const QString caption = btnOK->Caption();
    if (caption == QStringLiteral("立即生成数据")) {
        if (RBtnYQYF->Checked()) {
            if (cbExistsYF->currentIndex() > 0) {
                // Keeps only the digits of the shown month, so "2024年03月" gives "202403", the form
                // the caller expects in Month.
                std::string digits;
                for (char c : cbExistsYF->currentText().toStdString())
                    if (c >= '0' && c <= '9') digits += c;
                Month = digits;
                // Mode tells the caller the outcome: "1" copies the month in Month, "2" imports a
                // file, "3" makes zero records, and "0" stands for nothing to do, as after
                // closing.
                Mode = "1";
                accept();
            } else {
                Message("请选择要导入生成数据的所得月份！");
            }
        } else if (RBtnYGXX->Checked()) {
            Mode = "3";
            accept();
        } else if (!RBtnWBSJ->Checked()) {
            accept();
        } else if (CheckChosenFile(UserFile())) {
            Mode = "2";
            accept();
        }
        return;
    }
    if (caption == QStringLiteral("下一步")) {
        LabelTips->setText(QString::fromUtf8(kFirstUseTip));
        if (RBtnYGXX->Checked()) {
            Mode = "3";
            accept();
            return;
        }
        Mode = RBtnWBSJ->Checked() ? "2" : "1";
        // "导入" shows greyed until a file was read.
        ShowFilePage();
        BtnBrowser->setFocus();
        return;
    }
    Confirm();
}

// Undoes what ShowFilePage and ChooseFile set up. The main button must be enabled again, because
// the file page may have left it disabled, and its caption goes back to the one that leads on to
// the file page. The stored lines are emptied along with the grid, so a later toggle of the title
// box finds nothing to draw.
void Tfrm_import_config::btnPrevFormClick() {
    btnPrevForm->hide();
    btnClear->hide();
    cbtnHasTitleLine->hide();
    btnOK->SetCaption(QStringLiteral("下一步"));
    btnOK->setEnabled(true);
    btnOK->show();
    pgcPages->setCurrentWidget(tsChoice);
    edtImpFile->clear();
    FileName.clear();
    preview_.clear();
    textLines_.clear();
    ClearPreview();
    FocusFirst();
}

void Tfrm_import_config::sBtnCloseClick() {
    Mode = "0";
    reject();
}

void Tfrm_import_config::RefuseFile(const std::string& file, const std::string& why) {
    btnOK->setEnabled(false);
    cbtnHasTitleLine->setEnabled(false);
    Mode = "0";
    const std::string reason = why.empty() ? std::string("读取文件出错。") : why;
    // The file name is put in front only when the reason does not already contain it. For
    // "D:\a.xls" and the reason "X", the text becomes "无法读取文件[D:\a.xls]：X".
    Message(reason.find(file) != std::string::npos ? reason : "无法读取文件[" + file + "]：" + reason);
}

void Tfrm_import_config::Message(const std::string& text) {
    if (!text.empty()) viewfw::ColumnDialogMessage(text);
}

// While the flag is set, cbtnHasTitleLineClick returns at once. LoadFile sets the box while the
// rule and the preview are still being replaced, and a redraw at that moment would mix old and new
// state.
void Tfrm_import_config::SetTitleQuiet(bool checked) {
    quietTitle_ = true;
    cbtnHasTitleLine->SetChecked(checked);
    quietTitle_ = false;
}

void Tfrm_import_config::ArrangeFilePage() {
    // The link sits in the gap its line leaves for it, measured in the font
    // the line is shown in (known once it is polished).
    pngImage1->ensurePolished();
    lblMBXZ->ensurePolished();
    lblMBXZ->adjustSize();
    lblMBXZ->move(pngImage1->x() + pngImage1->contentsRect().left() +
                      WizardWidthOf(pngImage1, QStringLiteral("         请先 ")),
                  pngImage1->y() + (pngImage1->height() - lblMBXZ->height()) / 2);
    // Without a manager the update note is hidden. The personnel list is left out by its caption,
    // as its rows are people and not income data.
    const bool showTips = caption_.find("人员信息") == std::string::npos && manager_ &&
                          winsys::StartsText("01", manager_->GetSDXMText());
    lblTips->setVisible(showTips);
    // QRect::bottom is the last row inside the label, so 1 is added to get below it and 4 more for
    // the gap. A label at 52 with height 20 has its bottom at 71, which puts the next line at 76,
    // and one more line of height 20 puts the one after at 100.
    int y = LabelTips->geometry().bottom() + 1 + 4;
    if (showTips) {
        lblTips->move(lblTips->x(), y);
        y += lblTips->height() + 4;
    }
    // isHidden is used because this also runs while the page is not on screen. isVisible would
    // then be false even for a label that is due to show, and the grid would be laid over it.
    if (!LabelBDX->isHidden()) {
        LabelBDX->move(LabelBDX->x(), y);
        y += LabelBDX->height() + 4;
    }
    // The grid gets what remains of the page above a margin of 8, but never less than 60, so
    // stacked notes cannot squeeze it to a zero or negative height.
    StringGrid1->setGeometry(StringGrid1->x(), y, StringGrid1->width(), std::max(60, tsFile->height() - y - 8));
}

// On the choice page the focus goes to the checked button if it can take it. isVisibleTo asks
// whether the button would show along with the dialog, so the answer also holds before the dialog
// is on screen.
void Tfrm_import_config::FocusFirst() {
    if (pgcPages->currentWidget() == tsFile) {
        BtnBrowser->setFocus();
        return;
    }
    for (auto* choice : {RBtnYQYF, RBtnWBSJ, RBtnYGXX})
        if (choice->Checked() && choice->isVisibleTo(this) && choice->isEnabled()) {
            choice->setFocus();
            return;
        }
    RBtnWBSJ->setFocus();
}

// The stack is fitted again to the client area as it is now, since the constructor could only use
// the size of that time. The labels are arranged after that, because the grid's height depends on
// the page's height.
void Tfrm_import_config::showEvent(QShowEvent* e) {
    Tfrm_DKDJCustomDlg::showEvent(e);
    pgcPages->setGeometry(pnlDlgClient->rect());
    ArrangeFilePage();
    FocusFirst();
}

// Both Enter keys act as the main button and go no further, so the base dialog does not handle
// them a second time.
void Tfrm_import_config::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnOKClick();
        return;
    }
    Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

// Finds the shipped template by the item's name, asks where to save it, copies it there and then
// removes the columns the settings hide. A cancelled dialog, or no UI service, ends quietly, and
// exceptions are logged and not passed on to the caller.
void Tfrm_import_config::ModuleInfoDownload() {
    svcbase::LogMethodEnter("Tfrm_import_config.ModuleInfoDownload");
    try {
        // The templates are shipped under the item names the lists' own
        // "模板下载" uses (the annuity list's caption "年金领取收入" is not its
        // template's name "年金领取").
        std::string name = manager_ ? manager_->GetSDXMName() : caption_;
        if (name.empty() && manager_) name = manager_->GetItemCaption();
        std::string help = globalvars::GetSubAppInfo()->GetHelpPath();
        if (caption_ == "人员信息" && globalvars::GetPlatformManager()->GetRunMode() == "97")
            if (auto nsgl = globalvars::GetNsglSubAppInfo()) help = nsgl->GetHelpPath();
        const bool stock = IsStockOption();
        // Our templates are workbooks of the .xlsx kind under the item's name.
        const std::string ext = stock ? ".zip" : ".xlsx";
        // The help path is used as it comes, so it has to end with a separator. For the name
        // "年金领取" the path then ends in "zy\年金领取.xlsx".
        const std::string source = help + "zy\\" + name + ext;
        if (!winsys::FileExists(source)) {
            Message("模板文件不存在！");
        } else {
            auto ui = viewfw::UIServiceOrNull();
            std::string target = name + ext;
            const std::string filter = stock ? "导出压缩文件（*.zip）|*.zip" : "导出EXCEL文件（*.xlsx）|*.xlsx";
            // target goes in as the suggested name and comes back as the chosen path. The default
            // extension is passed without its dot.
            if (ui && ui->SaveFileDialog("保存", filter, ext.substr(1), target)) {
                // A missing or different extension is added to and not replaced: "D:\a.xls"
                // becomes "D:\a.xls.xlsx". This comes before the checks below, so that they test
                // the very file which is about to be written.
                if (WizardExtensionOf(target) != ext) target += ext;
                auto funcs = globalvars::GetBaseFuncs();
                if (funcs->IsFileInUse(target)) {
                    Message("\"" + target + "\"文件正在被使用，请先关闭该文件，再进行本操作。");
                } else if (!funcs->CheckSaveFile(target)) {
                    // No file can be written there.
                } else {
                    // With an error code the copy reports a failure here instead of throwing, and
                    // an existing target is overwritten.
                    std::error_code ec;
                    std::filesystem::copy_file(winsys::ToNativePath(source), winsys::ToNativePath(target),
                                               std::filesystem::copy_options::overwrite_existing, ec);
                    if (ec) {
                        svcbase::LogMessage("[Tfrm_import_config.ModuleInfoDownload]" + ec.message());
                    } else if (stock) {
                        Message("模板下载成功。\n模板中包括三种收入类型模板：股票期权、股票增值权、限制性股票。请根据实际收入类型选择对应的模板填写。");
                    } else {
                        // Runs on the user's copy, so the shipped template keeps all its columns.
                        // The stock-option archive is no workbook and takes the branch above.
                        if (manager_) DropHiddenTemplateColumns(target);
                        Message(name + "模板下载成功！");
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_import_config.ModuleInfoDownload]") + e.what());
    }
    svcbase::LogMethodLeave("Tfrm_import_config.ModuleInfoDownload");
}

// Collects the header captions to hide, then removes each column whose trimmed cell in row 0
// equals one of them. If nothing is to be hidden, it returns before a spreadsheet service is
// created.
void Tfrm_import_config::DropHiddenTemplateColumns(const std::string& file) {
    auto config = globalvars::GetSysConfig();
    std::vector<std::string> drop;
    if (!config->GetShowQTTXF()) drop.push_back("通讯费");
    if (kind_ == TItemKind::ForeignWage && !config->GetShowWJRSKFDFS())
        drop.insert(drop.end(), {"税款负担方式", "雇主负担比例", "雇主负担税额"});
    if (drop.empty()) return;
    svc::Ref<svc::IExcelService> excel;
    try {
        excel = NewImportExcelService();
    } catch (const std::exception& e) {
        // The template is there whole; only its hidden columns stay.
        svcbase::LogMessage(std::string("[Tfrm_import_config.ModuleInfoDownload]") + e.what());
        return;
    }
    if (!excel->OpenFile(file)) return;
    auto cells = excel->GetSheet()->GetCells();
    bool changed = false;
    // Goes from right to left because a deletion moves the later columns one to the left. Those
    // have been checked already, whereas going from left to right would skip the column that moves
    // into the deleted place.
    for (int c = cells->GetColCount() - 1; c >= 0; --c)
        for (const auto& caption : drop)
            if (winsys::Trim(cells->GetCellText(c, 0)) == caption) {
                DeleteSheetColumn(cells.get(), c);
                changed = true;
                // Column c now holds its former right neighbour, which has had its turn, so the
                // remaining captions are not compared with it.
                break;
            }
    if (changed && !excel->SaveToFile(file))
        svcbase::LogMessage("[Tfrm_import_config.ModuleInfoDownload]" + excel->GetErrorText());
}

}  // namespace sheafview
