// Test helper: the service library loaded by hand and published under the
// process-wide class name, with a factory in front of it that forwards every
// call and counts it, so a test sees what a module asks of the factory.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/tollbury/global_class.h"
#include "platform/winsys/module.h"
#include "contracts/services/service_factory.h"
#include "contracts/services/service_protocol.h"
#include "subapp/services/svcbase/service_locator.h"

namespace svctest {

class SpyFactory final : public svc::IServiceFactory {
public:
    explicit SpyFactory(svc::IServiceFactory* real) : real_(real) {}

    int calls = 0;        // operations asked of the factory
    int obtained = 0;     // times a module fetched the factory from the record
    int procLookups = 0;  // GetProcByName
    // Answers GetProcByName instead of the library when set.
    std::function<void*(const std::string&)> procs;

    int32_t QueryInterface(std::string_view iid, void** out) override { return R()->QueryInterface(iid, out); }
    // Lives as long as the test; the counts of the real factory are not ours.
    int32_t AddRef() override { return 2; }
    int32_t Release() override { return 1; }

    svc::Ref<svc::ISharedValues> GetSharedValues() override { return R()->GetSharedValues(); }
    svc::Ref<svc::IListService> GetListService() override { return R()->GetListService(); }
    svc::Ref<svc::IDebugger> GetDebugger() override { return R()->GetDebugger(); }
    std::string GetAppCode() override { return R()->GetAppCode(); }
    void SetAppCode(const std::string& c) override { R()->SetAppCode(c); }
    bool Initialize(const std::string& f, const std::string& c, void* r) override {
        return R()->Initialize(f, c, r);
    }
    std::string GetLastErrorMsg() override { return R()->GetLastErrorMsg(); }
    svc::Ref<svc::IInterface> FindService(const std::string& i) override { return R()->FindService(i); }
    void RegisterService(const std::string& i, svc::IInterface* s) override { R()->RegisterService(i, s); }
    void RegisterAppService(const std::string& i, const std::string& a, svc::IInterface* s) override {
        R()->RegisterAppService(i, a, s);
    }
    svc::Ref<svc::IInterface> FindAppService(const std::string& i, const std::string& a) override {
        return R()->FindAppService(i, a);
    }
    void UnregisterService(const std::string& i) override { R()->UnregisterService(i); }
    void AddServiceRef(void** a) override { R()->AddServiceRef(a); }
    bool HasServiceRef(void** a) override { return R()->HasServiceRef(a); }
    void RemoveServiceRef(void** a) override { R()->RemoveServiceRef(a); }
    bool CreateService(const std::string& n, const std::string& i, svc::Ref<svc::IInterface>& out) override {
        return R()->CreateService(n, i, out);
    }
    void* GetProcByName(const std::string& name) override {
        ++calls;
        ++procLookups;
        return procs ? procs(name) : real_->GetProcByName(name);
    }

private:
    // The real factory, counting the call.
    svc::IServiceFactory* R() {
        ++calls;
        return real_;
    }
    svc::IServiceFactory* real_;
};

// The library at `file` loaded by this test (not through the locator, so
// the locator can be pointed at the spy), its factory published like the
// loader module publishes it. Spy() puts the spy's record in its place.
class SpiedLibrary {
public:
    explicit SpiedLibrary(const std::string& file) {
        std::string error;
        lib_ = winsys::LoadModule(file, &error);
        EXPECT_NE(lib_, nullptr) << error;
        if (!lib_) return;
        namespace proto = svc::protocol;
        real_.serviceFactory = winsys::GetExportAs<proto::ServiceFactoryFn>(lib_, proto::kServiceFactory);
        real_.freeServiceFactory = winsys::GetExportAs<proto::FreeServiceFactoryFn>(lib_, proto::kFreeServiceFactory);
        reg_ = winsys::GetExportAs<tollbury::RegisterClassFn>(lib_, tollbury::kRegisterClassExport);
        unreg_ = winsys::GetExportAs<tollbury::UnregisterClassFn>(lib_, tollbury::kUnregisterClassExport);
        real_.serviceFactory(factory_.put());
        spy_ = new SpyFactory(factory_.get());
        Current() = spy_;
        Publish(&real_);
    }
    ~SpiedLibrary() {
        if (!lib_) return;
        Publish(nullptr);
        Current() = nullptr;
        delete spy_;
        factory_.reset();
        real_.freeServiceFactory();
        winsys::FreeModule(lib_);
    }
    SpiedLibrary(const SpiedLibrary&) = delete;
    SpiedLibrary& operator=(const SpiedLibrary&) = delete;

    svc::IServiceFactory* Real() const { return factory_.get(); }
    SpyFactory& Spy() {
        Publish(&spyRecord_);
        return *spy_;
    }

private:
    static SpyFactory*& Current() {
        static SpyFactory* current = nullptr;
        return current;
    }
    static void SpyEntry(svc::IServiceFactory** out) {
        ++Current()->obtained;
        *out = Current();
    }
    // Replaces the published record and lets this module find it again.
    void Publish(const svc::protocol::FactoryRecord* record) {
        unreg_(svc::protocol::kTollburyClassName);
        if (record) reg_(svc::protocol::kTollburyClassName, record);
        svcbase::RelocateTollbury();
    }

    winsys::ModuleHandle lib_ = nullptr;
    svc::protocol::FactoryRecord real_;
    svc::protocol::FactoryRecord spyRecord_{&SpyEntry, nullptr};
    tollbury::RegisterClassFn reg_ = nullptr;
    tollbury::UnregisterClassFn unreg_ = nullptr;
    svc::Ref<svc::IServiceFactory> factory_;
    SpyFactory* spy_ = nullptr;
};

}  // namespace svctest
