// The tool pages of the administration functions (operators, privileges,
// log): hosted in a tab of the main window, which hands them over through
// the function's parameter buffer and then embeds them.
#pragma once
#include <QPushButton>
#include <QWidget>
#include <cstddef>

#include "portal/kit/custom_dlg_new.h"

namespace keelhub {

class TAdminPage : public kit::Tfrm_CustomEx {
    Q_OBJECT
public:
    explicit TAdminPage(QWidget* parent = nullptr);
    // Answers the container's embedding (kEmbedViewMsg): the page becomes a
    // child of the container window and takes its size.
    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) override;

protected:
    // A button of the tool bar at x; it does not take Return from the
    // page's fields.
    QPushButton* AddToolButton(const char* text, int x, int width = 72, bool checkable = false);
};

// Hands the page to the container through the caller's buffer (UI_HANDLE,
// never past size bytes); without a buffer, or when the answer does not
// fit, the page is shown as a window of its own.
void HandOverAdminPage(TAdminPage* page, char* params, size_t size);
// The page inside a parent control, client-aligned and shown.
void PlaceAdminPage(TAdminPage* page, QWidget* parent);

}  // namespace keelhub
