// Small rules the taxpayer records share (see nsr_base.h).
#include "subapp/services/payerforge/nsr_base.h"

#include <openssl/rand.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "contracts/services/kjywr_info.h"
#include "platform/winsys/text.h"
#include "contracts/services/sb_info.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace payerforge {

namespace {
// Supplies stateless helpers for parameter texts, identity numbers and month steps, together with
// identifiers and guarded access to the global services. Parameter values are encoded on writing
// and decoded on reading, so that the separators can occur inside a value. The month functions
// validate a text, step it as numbers and format it again. Where the global services are missing,
// the agent id throws, the income month becomes empty, and the error list is replaced by the local
// class below.
std::string NsrParamEncode(std::string v) {
    v = winsys::ReplaceAll(v, "=", "&eq%");
    return winsys::ReplaceAll(v, ";", "&lim%");
}
// Applied to a value only after the text has been split; decoding earlier would bring back
// separators that belong to the value.
std::string NsrParamDecode(std::string v) {
    v = winsys::ReplaceAll(v, "&eq%", "=");
    return winsys::ReplaceAll(v, "&lim%", ";");
}
// Tests the half-open range from..to without a bounds check, so callers check the length first.
bool NsrAllDigits(const std::string& s, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}
}  // namespace

std::string NsrGetParam(const std::string& params, const std::string& key) {
    for (const auto& part : winsys::Split(params, ';', false)) {
        // Splits at the first "="; a part without one is skipped. A missing key and an empty value
        // both come back as "".
        size_t eq = part.find('=');
        if (eq == std::string::npos) continue;
        if (winsys::SameText(winsys::Trim(part.substr(0, eq)), key)) return NsrParamDecode(part.substr(eq + 1));
    }
    return "";
}

// Setting "b" to "x;y" in "A=1;B=2" gives "A=1;b=x&lim%y;": the key is matched without letter case
// but written as passed.
std::string NsrSetParam(const std::string& params, const std::string& key, const std::string& value) {
    std::string out;
    bool done = false;
    for (const auto& part : winsys::Split(params, ';', false)) {
        size_t eq = part.find('=');
        if (!done && eq != std::string::npos && winsys::SameText(winsys::Trim(part.substr(0, eq)), key)) {
            out += key + "=" + NsrParamEncode(value) + ";";
            done = true;
        } else {
            // Other parts are copied in their encoded form; encoding or decoding them here would
            // alter their values.
            out += part + ";";
        }
    }
    if (!done) out += key + "=" + NsrParamEncode(value) + ";";
    return out;
}

std::string NsrBirthDateOfSFZ(const std::string& number18) {
    if (number18.size() != 18) return "";
    // Takes the eight characters from offset 6: "19900307" becomes "1990-03-07". Only the length
    // is checked, not whether they form a date.
    return number18.substr(6, 4) + "-" + number18.substr(10, 2) + "-" + number18.substr(12, 2);
}

int NsrSexOfSFZ(const std::string& number18) {
    // Offset 16 is the 17th character. Only this one must be a digit, so a letter in the last
    // place does no harm.
    if (number18.size() != 18 || !NsrAllDigits(number18, 16, 17)) return -1;
    return ((number18[16] - '0') % 2 == 1) ? 1 : 2;
}

namespace {
void NsrSplitMonth(const std::string& month, int& y, int& m) {
    // The digit check comes first, so stoi sees nothing but digits and the one exception type
    // leaves this function.
    if (month.size() != 6 || !NsrAllDigits(month, 0, 6)) throw std::invalid_argument("[" + month + "]不是合法的月份。");
    y = std::stoi(month.substr(0, 4));
    m = std::stoi(month.substr(4, 2));
    if (m < 1 || m > 12) throw std::invalid_argument("[" + month + "]不是合法的月份。");
}
std::string NsrMonthText(int y, int m) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d", y, m);
    return buf;
}
}  // namespace

std::string NsrPrevMonth(const std::string& month) {
    int y = 0, m = 0;
    NsrSplitMonth(month, y, m);
    // January needs its own case: "202401" gives "202312", where plain subtraction would give
    // month 00.
    return m == 1 ? NsrMonthText(y - 1, 12) : NsrMonthText(y, m - 1);
}

std::string NsrNextMonth(const std::string& month) {
    int y = 0, m = 0;
    NsrSplitMonth(month, y, m);
    // December rolls over into the next year: "202312" gives "202401".
    return m == 12 ? NsrMonthText(y + 1, 1) : NsrMonthText(y, m + 1);
}

std::string NsrNewIDText() {
    // A random 64-bit prefix per process and a counter: unique within the
    // process, and across processes but for a 2^-64 chance, at a fraction
    // of the cost of fresh random bytes for each of thousands of records.
    static const uint64_t prefix = [] {
        uint64_t p = 0;
        // If the random source fails, the prefix is derived from the clock instead, so an
        // identifier is still produced.
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&p), sizeof p) != 1)
            p = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) * 0x9E3779B97F4A7C15ull;
        return p;
    }();
    // Atomic, so threads asking at the same time get different numbers. Initialisation of both
    // statics is thread-safe by the language.
    static std::atomic<uint64_t> counter{static_cast<uint64_t>(
        std::chrono::system_clock::now().time_since_epoch().count())};
    char buf[40];
    // Two zero-padded groups of 16 digits give a constant length of 32, which fits the buffer with
    // its terminator.
    std::snprintf(buf, sizeof buf, "%016llX%016llX", static_cast<unsigned long long>(prefix),
                  static_cast<unsigned long long>(++counter));
    return buf;
}

// Throws without an agent, unlike NsrCurrentSDYF, which falls back to an empty text.
int NsrCurrentKJYWRID() {
    auto agent = globalvars::GetKjywrInfo();
    if (!agent) throw std::runtime_error("当前扣缴义务人未设置。");
    return agent->GetKJYWRID();
}

std::string NsrCurrentSDYF() {
    try {
        auto sb = globalvars::GetSBInfo();
        return sb ? sb->GetSDYF() : std::string();
    } catch (const std::exception&) {
        return "";
    }
}

namespace {
// The error list of a record made without the global services.
class TNsrLocalError final : public svc::IErrorInfo {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        // A successful query counts as a new reference, which the caller must release.
        if (svc::SameGuid(iid, svc::IErrorInfo::kIID) || svc::SameGuid(iid, svc::IInterface::kIID)) {
            *out = static_cast<svc::IErrorInfo*>(this);
            AddRef();
            return svc::S_OK_;
        }
        *out = nullptr;
        return svc::E_NOINTERFACE_;
    }
    int32_t AddRef() override { return ++count_; }
    int32_t Release() override {
        // The new count is kept in a local variable because count_ is gone after the delete.
        int32_t n = --count_;
        if (n == 0) delete this;
        return n;
    }
    int GetErrorCode() override { return code_; }
    std::string GetErrorMsg() override { return msg_; }
    void SetErrorCode(int code) override { code_ = code; }
    void SetErrorMsg(const std::string& msg) override { msg_ = msg; }
    svcbase::TBusinessObject* GetObject() override { return nullptr; }
    void Assign(svc::IErrorInfo* source) override {
        if (!source) return;
        code_ = source->GetErrorCode();
        msg_ = source->GetErrorMsg();
    }
    void Clear() override {
        // Code 1 with an empty message is also the state of a new object.
        code_ = 1;
        msg_.clear();
    }
    void SetError(int code, const std::string& msg) override {
        code_ = code;
        msg_ = msg;
    }
    void SetErrorFmt(int code, std::string_view format, const std::vector<svc::ErrorArg>&) override {
        SetError(code, std::string(format));
    }
    std::string GetErrorText() override {
        // Codes from 1000000 up hide their message behind a general text that shows only the code,
        // for example 1000001. A smaller code with an empty message gets the general text as well.
        if (code_ < 1000000 && !msg_.empty()) return msg_;
        return "系统处理失败，请联系服务商。错误代码[" + std::to_string(code_) + "]";
    }

private:
    // Starts at 0, so the object lives from its first AddRef until the matching Release.
    std::atomic<int32_t> count_{0};
    int code_ = 1;
    std::string msg_;
};
}  // namespace

svc::Ref<svc::IErrorInfo> NsrNewErrorInfo() {
    svc::Ref<svc::IErrorInfo> e;
    try {
        e = svcbase::CreateErrorInfo();
    } catch (const std::exception&) {
    }
    // Reached both when the services threw and when they returned nothing, so the caller gets an
    // object in either case.
    if (!e) e = svc::Ref<svc::IErrorInfo>(new TNsrLocalError());
    return e;
}

void NsrLogError(svc::IErrorInfo* error, const std::string& label, const std::string& message) {
    // Logged before error is tested, so the message is kept even when the caller has no error
    // list.
    svcbase::LogMessage(label + message);
    if (error) error->SetError(svc::err::kUnexpected, label + message);
}

}  // namespace payerforge
