// TPropertyEditLink_TaxBase: the in-cell editor of the income lists' grids.
// Leaving an amount with Enter or Tab lets a copy of the row take the value
// (by the grid column's caption), compute, be verified and saved through
// the manager; only then does the list's row take the copy's values, and
// the edit moves on to the next editable cell (or the next row's first).
// A refused value keeps the edit open with the typed text.
#pragma once
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "contracts/services/column_info.h"
#include "contracts/services/tax_service.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/vst_tree.h"

namespace sheafview {

class TPropertyEditLink_TaxBase : public QObject, public viewfw::IVTEditLink {
    Q_OBJECT
public:
    // The list's open-the-row operation (double click in the editor).
    using TDblClick = std::function<void(svc::IBusinessObject* row)>;
    // After a successful save: 1 (an update).
    using TSaved = std::function<void(int kind)>;
    TPropertyEditLink_TaxBase(svc::ITaxItemManager* manager, TDblClick onDblClick, TSaved onSaved);
    ~TPropertyEditLink_TaxBase() override;

    bool BeginEdit() override;
    bool CancelEdit() override;
    bool EndEdit() override;
    QRect GetBounds() override;
    bool PrepareEdit(viewfw::TVSTStringTree* tree, viewfw::TVSTNode* node, int column) override;
    void ProcessMessage(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) override;
    void SetBounds(QRect r) override;

    viewfw::TITSEdit* EditBox() const { return edit_; }
    const std::string& PropName() const { return propName_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FreeEditBox();
    void KeepOpen();
    // Enter or Tab after a successful end.
    void MoveOn();
    svc::Ref<svc::IColumnInfo> InfoOfColumn(int column);

    svc::Ref<svc::ITaxItemManager> manager_;
    TDblClick onDblClick_;
    TSaved onSaved_;
    QPointer<viewfw::TITSEdit> edit_;
    QPointer<viewfw::TVSTStringTree> tree_;
    viewfw::TVSTNode* node_ = nullptr;
    int column_ = -1;
    std::string propName_;
};

}  // namespace sheafview
