// libFuzzer target of the formula language: the text evaluator must end on
// any input, and the compiled form must give the number the text gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/winsys/text.h"
#include "subapp/services/codedict/calc_expr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string formula(reinterpret_cast<const char*>(data), size);
    const double amounts[] = {0, 1, 1234.5678};
    codedict::CompiledFormula c = codedict::CompiledFormula::Compile(codedict::SplitAt(formula, "jsje"));
    for (double a : amounts) {
        double want = 0;
        bool ok;
        try {
            std::string text = winsys::ReplaceAll(formula, "jsje", codedict::FormatNumber(a));
            ok = codedict::ReadNumber(winsys::Trim(codedict::Calc(text)), want);
        } catch (const codedict::CalcError&) {
            ok = false;
        }
        if (!c.Usable()) continue;
        double got = 0;
        bool cok = true;
        try {
            got = c.Evaluate(a);
        } catch (const codedict::CalcError&) {
            cok = false;
        }
        if (ok != cok || (ok && want != got)) std::abort();
    }
    return 0;
}
