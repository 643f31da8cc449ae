// List look decorator: one process-wide manager gives every string tree
// the same look (skin fonts, 30-pixel rows and header, light header with a
// thin separator, zebra rows, white text on selected rows), click-to-sort
// on the header and, on request, check boxes that mirror the selection. It
// takes over seven of the tree's events and calls the form's own handlers
// from its own; detaching gives them back.
#pragma once
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/virtual_tree.h"

namespace kit {

class TDoohckeyMgr;

class TBaseDoohckey {
public:
    TBaseDoohckey(TDoohckeyMgr* mgr, vcl::TVirtualStringTree* tree, bool checkSync, bool sortEnabled);
    ~TBaseDoohckey();
    void Hook();
    void Unhook();
    vcl::TVirtualStringTree* Tree() const { return tree_; }
    bool SortEnabled() const { return sortEnabled_; }
    bool CheckSync() const { return checkSync_; }
    std::string ExcludedColumns = "0";

private:
    TDoohckeyMgr* mgr_;
    bool sortEnabled_, checkSync_;
    QPointer<vcl::TVirtualStringTree> tree_;
    vcl::THeaderQueryEvent oldQuery_;
    vcl::TAdvancedHeaderDrawEvent oldDraw_;
    vcl::TCheckedEvent oldChecked_;
    vcl::TChangeEvent oldChange_;
    vcl::THeaderClickEvent oldClick_;
    vcl::TBeforeItemEraseEvent oldErase_;
    vcl::TPaintTextEvent oldPaintText_;
    bool hooked_ = false;
};

// Applies the common look (AutoSort switches automatic sorting on).
void ApplyListLook(vcl::TVirtualStringTree* tree, bool autoSort);

class TDoohckeyMgr {
public:
    ~TDoohckeyMgr();
    void AttachTree(vcl::TVirtualStringTree* tree, bool checkSync, bool sortEnabled);
    void DetachTree(vcl::TVirtualStringTree* tree);
    int IndexOfTree(vcl::TVirtualStringTree* tree) const;
    int Count() const { return int(items_.size()); }

private:
    std::vector<std::unique_ptr<TBaseDoohckey>> items_;
};

TDoohckeyMgr* GetDoohckeyMgr();

}  // namespace kit
