// libFuzzer target of the business objects' text conversions, which read
// values from imported files and grids: any text must either convert or be
// refused with an exception, never crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/format.h"

namespace {

// Feeds one input text through the property setters, the date reader and both formatters. The
// class holds one field for each property registered in StaticProps, so a loop over the property
// indexes reaches all of these conversions. LLVMFuzzerTestOneInput keeps a single object for all
// runs, so a value stored by one input is still there when the next begins.
class TFuzzTarget : public svcbase::TBusinessObject {
    SVC_CLASS(TFuzzTarget, svcbase::TBusinessObject)
public:
    int i = 0;
    uint8_t b = 0;
    int64_t big = 0;
    bool flag = false;
    int kind = 0;
    uint32_t set = 0;
    std::string text;
    winsys::Currency money;
    double rate = 0;
    svcbase::TDateTime day = 0, stamp = 0, clock = 0;
};

const svcbase::PropList& TFuzzTarget::StaticProps() {
    static const auto list = svcbase::DeriveProps<TFuzzTarget>(Inherited::StaticProps(), [](auto& p) {
        p.Integer("I", &TFuzzTarget::i)
            .Integer("B", &TFuzzTarget::b)
            .Integer("Big", &TFuzzTarget::big)
            .Bool("Flag", &TFuzzTarget::flag)
            .Enum("Kind", "TKind", &TFuzzTarget::kind, {"kA", "kB"})
            .Set("Set", "TSet", &TFuzzTarget::set, {"sA", "sB", "sC"})
            .String("Text", &TFuzzTarget::text)
            .Money("Money", &TFuzzTarget::money)
            .Float("Rate", &TFuzzTarget::rate)
            .Date("Day", &TFuzzTarget::day)
            .DateTime("Stamp", &TFuzzTarget::stamp)
            .Time("Clock", &TFuzzTarget::clock);
    });
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input has no terminator, so it is copied by length; zero bytes inside it are kept.
    std::string text(reinterpret_cast<const char*>(data), size);
    static TFuzzTarget* obj = [] {
        auto* o = new TFuzzTarget();
        o->AddRef();
        return o;
    }();
    for (int k = 0; k < obj->GetPropCount(); ++k) {
        // One try for each property, so a text refused by one still reaches the others.
        try {
            obj->SetPropText(k, text);
            (void)obj->GetPropText(k);
        } catch (const std::exception&) {
        }
    }
    (void)svcbase::StrToDateTimeDefEx(text, 0);
    // The input serves first as a quoted value, then as the format itself, where an invalid
    // placeholder or a mismatched argument is an expected refusal.
    try {
        (void)svcbase::FormatSQL("A=%q AND B=%d", text, static_cast<int>(size));
        (void)svcbase::FormatV(text, {int64_t{1}, std::string("x")});
    } catch (const std::exception&) {
    }
    return 0;
}
