// The pension deduction editor's in-cell editing: the column descriptions
// from which its grid's header is built (TVSTColumnInfoEx, AddColumnInfoEx,
// BuildTreeColumns) and the editor link that writes an edited cell into a
// pension deduction item and moves on to the next cell on Enter or Tab
// (TPropertyEditLink_DWInfo). The grid viewer's read-only editor is another
// class (subapp/views/framework/property_edit_link.h).
#pragma once
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "contracts/services/syylbx_items.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/vst_tree.h"

namespace sheafview::insure {

// Edit kinds of a column description.
inline constexpr uint8_t kEditText = 1;
inline constexpr uint8_t kEditCheckCode = 3;
inline constexpr uint8_t kEditAmount = 7;

struct TVSTColumnInfoEx {
    std::string Caption;   // at most 100 characters
    int32_t Width = 0;
    uint8_t Alignment = 0;   // 0 left, 1 right, 2 centre
    bool Visible = true;
    int32_t MinWidth = 0;
    bool Fixed = false;
    int32_t ImageIndex = -1;
    std::string PropName;   // empty for the number column
    std::string Caption2;
    int32_t Reserved1 = -1;
    uint8_t EditKind = kEditText;
    std::string Format;
    int32_t Reserved2 = 0;
    bool Flag = true;
    bool ReadOnly = false;
};
using TVSTColumnInfoExs = std::vector<TVSTColumnInfoEx>;

// Appends one description; texts longer than 100 characters are cut.
void AddColumnInfoEx(TVSTColumnInfoExs& infos, const std::string& caption, int32_t width, uint8_t alignment,
                     bool visible, int32_t minWidth, bool fixed, int32_t imageIndex, const std::string& propName,
                     uint8_t editKind, bool readOnly);
// Replaces the tree's header columns by those of infos[0..highIndex]; in
// mode 2 a hidden column is kept as a fixed one.
void BuildTreeColumns(viewfw::TVSTStringTree* tree, const TVSTColumnInfoExs& infos, int highIndex, int mode);

class TPropertyEditLink_DWInfo : public QObject, public viewfw::IVTEditLink {
    Q_OBJECT
public:
    using TAfterEdit = std::function<void(bool stored)>;
    TPropertyEditLink_DWInfo(int editorKind, TAfterEdit afterEdit, svc::ISYYLBXSummaryItem* summary,
                             const TVSTColumnInfoExs& infos);
    ~TPropertyEditLink_DWInfo() override;

    bool BeginEdit() override;
    bool CancelEdit() override;
    bool EndEdit() override;
    QRect GetBounds() override;
    bool PrepareEdit(viewfw::TVSTStringTree* tree, viewfw::TVSTNode* node, int column) override;
    void ProcessMessage(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) override;
    void SetBounds(QRect r) override;

    viewfw::TITSEdit* EditBox() const { return edit_; }
    // The control's key filter: digits and Backspace only (month and check
    // code columns); every other character is dropped.
    static bool DigitsOnlyKey(QChar key);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FreeEditBox();
    // Enter or Tab after a successful end: the next cell, or the next row.
    void MoveOn();

    int editorKind_;
    TAfterEdit afterEdit_;
    svc::Ref<svc::ISYYLBXSummaryItem> summary_;
    TVSTColumnInfoExs infos_;
    QPointer<viewfw::TITSEdit> edit_;
    QPointer<viewfw::TVSTStringTree> tree_;
    viewfw::TVSTNode* node_ = nullptr;
    int column_ = -1;
    std::string propName_;
};

}  // namespace sheafview::insure
