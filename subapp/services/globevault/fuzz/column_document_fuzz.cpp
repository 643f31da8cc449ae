// libFuzzer target: column definition documents (after deciphering) and the
// attribute readers must take any bytes without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/winsys/fuzz/fuzz_scratch.h"
#include "subapp/services/globevault/column_info.h"

// Hands each input to the two attribute readers as text, then writes it to a scratch file for
// LoadDocument and looks up every loaded caption. A std::exception from the document part counts
// as a refusal; one from the attribute readers ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    globevault::ColumnBoolAttr(text);
    globevault::ColumnIntAttr(text);
    static const fuzzscratch::Scratch scratch("column_document_fuzz");
    static const std::string file = (scratch.Path() / "columns.xml").string();
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // keep holds the counted reference; list is usable only while keep lives.
    auto* list = new globevault::TColumnInfos();
    svc::Ref<svc::IColumnInfos> keep(list);
    try {
        list->LoadDocument(file);
        for (int i = 0; i < keep->GetCount(); ++i) keep->IndexOfCaption(keep->GetItem(i)->GetCaption());
    } catch (const std::exception&) {
    }
    return 0;
}
