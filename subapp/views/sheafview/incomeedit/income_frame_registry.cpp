// The frame registry of the income edit dialog.
#include "subapp/views/sheafview/incomeedit/income_frame_registry.h"

#include <algorithm>

namespace sheafview {

namespace {

// Filled by the frame units' constants at load, before main or dlopen's
// return; read on the GUI thread only.
std::vector<TIncomeFrameEntry>& Declared() {
    // A local static is built on the first call, so a frame unit's constant can add to it whatever
    // order the units are initialised in.
    static std::vector<TIncomeFrameEntry> declared;
    return declared;
}

// Set by the first RegisterIncomeFrames; it also tells the destructor below whether there is
// anything to clear.
bool g_registered = false;

// Empties the framework's registry when the module goes.
struct TIncomeFrameRegistryEnd {
    ~TIncomeFrameRegistryEnd() {
        if (g_registered) viewfw::ClearFrameClasses();
    }
} g_registryEnd;

}  // namespace

bool AddIncomeFrame(const std::string& formId, viewfw::TFrameClass frameClass, const std::string& region) {
    // Qt names a class with its namespace; the table names it alone.
    std::string name = frameClass ? frameClass->className : std::string();
    // Cuts through the last "::", so "a::b::C" is kept as "C" and can equal a className of the
    // table. A null class keeps an empty name, which matches no row there.
    if (const auto at = name.rfind("::"); at != std::string::npos) name.erase(0, at + 2);
    Declared().push_back({formId, region, name, frameClass});
    return true;
}

const std::vector<TIncomeFrameEntry>& IncomeFrameTable() {
    // One form id may have a row per region (0102), and one class may serve two ids (0112 and
    // 0113). The order of the rows is the order of registration.
    static const std::vector<TIncomeFrameEntry> table = {
        {"0101", "", "Tfrm_zzgzxj"},        {"0102", "", "Tfrm_wjgzxj"},     {"0102", "4400", "Tfrm_wjgzxj_gd"},
        {"0104", "", "Tfrm_wzssyjj"},       {"0110", "", "Tfrm_qynj"},       {"0103", "", "Tfrm_qnjj"},
        {"0107", "", "Tfrm_nbty"},          {"0111", "", "Tfrm_tqtx"},       {"0109", "", "Tfrm_gpqqxq"},
        {"0108", "", "Tfrm_jcht"},          {"0106", "", "Tfrm_tshynx"},     {"0904", "", "Tfrm_xsgzr"},
        {"0801", "", "Tfrm_cczlsd"},        {"0901", "", "Tfrm_cczrsd"},     {"0501", "", "Tfrm_gcsd"},
        {"0401", "", "Tfrm_lwbc"},          {"0701", "", "Tfrm_lxgxhlsd"},   {"1001", "", "Tfrm_orsd"},
        {"0905", "", "Tfrm_pmsd"},          {"9901", "", "Tfrm_qtsd"},       {"0601", "", "Tfrm_txqsyfsd"},
        {"0112", "", "Tfrm_njlq"},          {"0113", "", "Tfrm_njlq"},       {"0802", "", "Tfrm_grfwczsd"},
        {"0803", "", "Tfrm_qtcczlsd"},      {"0907", "", "Tfrm_gpzrsd"},     {"0902", "", "Tfrm_grfwzrsd"},
        {"0906", "", "Tfrm_gqzrsd"},        {"0999", "", "Tfrm_qtcczrsd"},   {"010999", "", "Tframe_gpqqxq_mx"},
        {"9999", "", "Tfrm_syylj"},
    };
    return table;
}

void RegisterIncomeFrames() {
    if (g_registered) return;
    g_registered = true;
    // Works on a copy, so Declared() stays complete while matched entries are taken out.
    std::vector<TIncomeFrameEntry> pending = Declared();
    auto perform = [](const TIncomeFrameEntry& e) { viewfw::RegFrameClass(e.formId, e.frameClass, e.region); };
    for (const auto& row : IncomeFrameTable()) {
        // Id, region and class must all agree. A declaration with a known id but another class is
        // left for the last loop, behind the table's own.
        auto it = std::find_if(pending.begin(), pending.end(), [&row](const TIncomeFrameEntry& e) {
            return e.formId == row.formId && e.region == row.region && e.className == row.className;
        });
        // A table row that no unit has declared is passed over.
        if (it == pending.end()) continue;
        perform(*it);
        pending.erase(it);
    }
    // What is left, second copies of a matched declaration included, follows in the order of
    // declaration.
    for (const auto& e : pending) perform(e);
}

std::string IncomeFrameClassName(const std::string& formId, const std::string& region) {
    // Makes the answer independent of whether a dialog has been opened yet.
    RegisterIncomeFrames();
    viewfw::TFrameClass cls = nullptr;
    if (viewfw::FindFrameClass(formId, cls, region) != 0 || !cls) return {};
    std::string name = cls->className;
    if (const auto at = name.rfind("::"); at != std::string::npos) name.erase(0, at + 2);
    return name;
}

}  // namespace sheafview
