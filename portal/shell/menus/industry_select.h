// TfrmSelectHY, the industry drop-down of the Brisavel banner: a borderless
// stay-on-top list (one menu bar, one item per industry) under the banner's
// industry label; a pick hands the industry to the banner, losing the
// activation hides it without one.
#pragma once
#include <QWidget>
#include <functional>
#include <string>

#include "portal/kit/plova_panel.h"
#include "portal/shell/menus/menubar_control.h"
#include "portal/shell/nav/nav_dispatch.h"

namespace harrowport {

class TfrmSelectHY : public QWidget {
    Q_OBJECT
public:
    // Called with the chosen industry's record.
    using TOnPick = std::function<void(const THyInfo* record)>;
    explicit TfrmSelectHY(QWidget* owner);

    // Builds one item per line (the record given with it), selects the
    // current one (names compared ignoring case) and sizes the form: height
    // min(maxHeight, items x 32 + 1) + 14, width the widest title + 40 but
    // at least 155.
    void Fill(const TNavIndustryList& list, const std::string& current, int maxHeight, TOnPick onPick);
    // Centred below the screen point; the current industry selected without
    // a pick; shown and focused.
    void ShowAt(int x, int y, const std::string& current);

    kit::TPlovaPanel* PlovaPanel1;
    menubar::TMenuBar* mbHySelect;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Picked(menubar::TQoxMenuItem* item, bool& canSelect);
    void SelectQuietly(const std::string& current);
    TOnPick onPick_;
};

}  // namespace harrowport
