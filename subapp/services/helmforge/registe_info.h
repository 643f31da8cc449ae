// TDKDJRegisteInfo: one company registration request (code, name, password,
// declaration mode, registration type, start parameter) and its check by
// registration type.
#pragma once
#include <atomic>
#include <string>

#include "contracts/services/dkdj_company_manager.h"

namespace helmforge {

class TDKDJRegisteInfo final : public svc::IDKDJRegisteInfo {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override { return ++refs_; }
    int32_t Release() override {
        int32_t n = --refs_;
        if (n == 0) delete this;
        return n;
    }

    std::string GetKJYWRBM() override { return code_; }
    std::string GetKJYWRMC() override { return name_; }
    std::string GetPassword() override { return password_; }
    int GetSBMS() override { return sbms_; }
    int GetRegisteType() override { return type_; }
    std::string GetStartParam() override { return startParam_; }
    void SetKJYWRBM(const std::string& v) override { code_ = v; }
    void SetKJYWRMC(const std::string& v) override { name_ = v; }
    void SetPassword(const std::string& v) override { password_ = v; }
    void SetSBMS(int v) override { sbms_ = v; }
    void SetRegisteType(int v) override { type_ = v; }
    void SetStartParam(const std::string& v) override { startParam_ = v; }
    void Clear() override;
    bool Verify(std::string& message) override;

private:
    ~TDKDJRegisteInfo() = default;
    std::atomic<int32_t> refs_{0};
    std::string code_, name_, password_, startParam_;
    int sbms_ = 1;
    int type_ = 0;
};

}  // namespace helmforge
