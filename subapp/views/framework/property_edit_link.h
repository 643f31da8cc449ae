// TPropertyEditLink: the grid's default in-cell editor. A read-only edit box
// over the cell that shows its value and forwards a double click with the
// row; Enter ends, Escape cancels, Up and Down move to the next row.
// Changing values is left to the owners' own editors.
#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

#include "contracts/services/business_object.h"
#include "subapp/views/framework/vst_tree.h"

namespace viewfw {

class TITSEdit;

class TPropertyEditLink : public QObject, public IVTEditLink {
    Q_OBJECT
public:
    using TDblClick = std::function<void(svc::IBusinessObject* row, int level)>;
    explicit TPropertyEditLink(TDblClick onDblClick);
    ~TPropertyEditLink() override;

    bool BeginEdit() override;
    bool CancelEdit() override;
    bool EndEdit() override;
    QRect GetBounds() override;
    bool PrepareEdit(TVSTStringTree* tree, TVSTNode* node, int column) override;
    void ProcessMessage(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) override;
    void SetBounds(QRect r) override;

    TITSEdit* EditBox() const { return edit_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FreeEditBox();

    TDblClick onDblClick_;
    QPointer<TITSEdit> edit_;
    QPointer<TVSTStringTree> tree_;
    TVSTNode* node_ = nullptr;
    int column_ = -1;
};

}  // namespace viewfw
