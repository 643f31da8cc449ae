// The frame registry of the income edit dialog: which edit frame
// (TTaxEditFrame descendant) edits rows of which income-item code, with an
// optional region key (the report fill mode's current key) for a region's
// own layout. Each frame unit declares its registration with
// SHEAF_INCOME_FRAME; RegisterIncomeFrames hands them all to the view
// framework's registry once, in the fixed order of IncomeFrameTable, before
// the first dialog shows a frame. The dialog never names a frame class.
#pragma once
#include <string>
#include <vector>

#include "subapp/views/framework/frame_base.h"

namespace sheafview {

// One registration: form id (an income-item code, or "010999" for the
// stock-option detail row), region key (empty for all regions) and class.
struct TIncomeFrameEntry {
    std::string formId;
    std::string region;
    std::string className;
    viewfw::TFrameClass frameClass = nullptr;
};

// Declares a registration (called at module load by SHEAF_INCOME_FRAME);
// true, so that it can initialise a constant.
bool AddIncomeFrame(const std::string& formId, viewfw::TFrameClass frameClass, const std::string& region = {});
template <class T>
bool AddIncomeFrame(const std::string& formId, const std::string& region = {}) {
    return AddIncomeFrame(formId, viewfw::FrameClassOf<T>(), region);
}

// The registrations the module performs, in their order: form id, region
// key and class name (frameClass empty here).
const std::vector<TIncomeFrameEntry>& IncomeFrameTable();

// Performs the declared registrations once, those of IncomeFrameTable in its
// order first, any others after them; later calls do nothing. Duplicates
// keep the first class (the framework writes "[RegFrameClass]" to the debug
// output). The registry is emptied when the module goes.
void RegisterIncomeFrames();

// The class the dialog gets for a form id under a region key ("" when none
// is registered: the framework then logs "[FindFrameClass]..."). A seam for
// the tests over the registrations; the dialog goes through the frame
// manager.
std::string IncomeFrameClassName(const std::string& formId, const std::string& region = {});

}  // namespace sheafview

#define SHEAF_INCOME_FRAME_CAT2(a, b) a##b
#define SHEAF_INCOME_FRAME_CAT(a, b) SHEAF_INCOME_FRAME_CAT2(a, b)
// Declares at namespace scope of a frame unit: frame class Class edits rows
// of formId (a string literal) in region (a string literal, "" for all).
#define SHEAF_INCOME_FRAME(Class, formId, region)                                                        \
    namespace {                                                                                          \
    [[maybe_unused]] const bool SHEAF_INCOME_FRAME_CAT(sheafIncomeFrame_, __COUNTER__) =                  \
        ::sheafview::AddIncomeFrame<Class>(formId, region);                                              \
    }
