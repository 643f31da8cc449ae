// A tab area for page tests: no tabs of its own, two counted, and the
// active tab's function code fixed, so a page made under it captures that
// code.
#pragma once
#include <string>
#include <utility>

#include "portal/shell/pages/view_host.h"

namespace pagestest {

class FixedCodeViewHost : public harrowport::IViewHost {
public:
    explicit FixedCodeViewHost(std::string funcCode) : funcCode_(std::move(funcCode)) {}
    bool AddFormTab(const std::string&, QWidget*, const std::string&, bool, std::string&) override { return false; }
    bool ActivateTabByCode(const std::string&) override { return false; }
    bool IsTabOpen(const std::string&) const override { return false; }
    bool CloseTabByCode(const std::string&) override { return false; }
    bool RemoveTabByCode(const std::string&) override { return false; }
    void CloseAllFormTabs() override {}
    std::string CurFuncCode() const override { return funcCode_; }
    int TabCount() const override { return 2; }
    bool IsToolAndListVisible() const override { return false; }

private:
    std::string funcCode_;
};

}  // namespace pagestest
