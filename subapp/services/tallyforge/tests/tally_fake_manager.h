// A stand-in income-item manager for the tests of the manager list and the
// tax service: its codes, table, report category and Init result are set per
// instance; the template makes one class per family slot, and each class
// counts its instances. Header-only, for tests.
#pragma once
#include <stdexcept>
#include <string>

#include "contracts/services/tax_service.h"
#include "platform/winsys/text.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/tallyforge/tax_error_info.h"

namespace tallytest {

class FakeTaxManagerBase : public svcbase::TBusinessObject, public virtual svc::ITaxItemManager {
    SVC_CLASS(FakeTaxManagerBase, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxItemManager)
public:
    FakeTaxManagerBase() : error_(tallyforge::NewTaxErrorInfo()) {}
    std::string GetItemCaption() override { return caption; }
    std::string GetSDXMList() override { return codes; }
    void ResetManager() override {}
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    std::string GetSDXMText() override { return codes; }
    std::string GetSDXMName() override { return caption; }
    std::string GetBBLB() override { return bblb; }
    std::string GetTableName() override { return table; }
    bool IsMultiSDXM() override { return codes.find(',') != std::string::npos; }
    bool HasSDXM(const std::string& code) override {
        for (const auto& c : winsys::Split(codes, ',', false))
            if (c == code) return true;
        return false;
    }
    bool GetInited() override { return inited; }
    int Init(int) override {
        ++initCalls;
        if (!initError.empty()) {
            error_->SetError(1, initError);
            return -1;
        }
        inited = true;
        return 0;
    }

    std::string codes, caption, table, bblb = "SB0603", initError;
    bool inited = false;
    int initCalls = 0;

private:
    svc::Ref<svc::IErrorInfo> error_;
};

inline const svcbase::PropList& FakeTaxManagerBase::StaticProps() { return svcbase::TBusinessObject::StaticProps(); }

// Set before a class is made to make its constructor throw.
inline bool& FakeTaxManagerThrows() {
    static bool on = false;
    return on;
}

// Slot N: its own class, codes and table (set by Setup before use).
template <int N>
class FakeTaxManager : public FakeTaxManagerBase {
public:
    static std::string_view StaticClassName() {
        static const std::string name = "FakeTaxManager" + std::to_string(N);
        return name;
    }
    std::string_view ClassName() const override { return StaticClassName(); }
    FakeTaxManager() {
        if (FakeTaxManagerThrows()) throw std::runtime_error("管理器创建失败");
        codes = Codes();
        caption = "管理器" + std::to_string(N);
        table = "TABLE" + std::to_string(N);
        initError = InitError();
        ++Made();
    }
    static int& Made() {
        static int n = 0;
        return n;
    }
    static std::string& Codes() {
        static std::string c;
        return c;
    }
    static std::string& InitError() {
        static std::string e;
        return e;
    }
};


}  // namespace tallytest
