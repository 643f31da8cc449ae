// Test fixture of the person declaration: the taxpayer manager's fixture
// with a fake JSON service of the tax authority (J063, J064, J057, J075 on
// their own paths), the portal scripted to name it, and helpers that build
// the taxML answers. Header-only, for tests.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "contracts/services/nsr_declare.h"
#include "subapp/services/payerforge/nsr_declare_support.h"
#include "subapp/services/payerforge/tests/nsr_manager_fixture.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/testing/fake_tax_server.h"

namespace nsrdecltest {

class NsrDeclareTest : public nsrmgrtest::NsrManagerTest {
protected:
    static std::string PathOf(const std::string& service) { return "/dkdj/json/" + service; }

    void SetUp() override {
        NsrManagerTest::SetUp();
        {
            std::ofstream ini(root_ + "DKDJ/Action.ini");
            for (const char* s : {"J063", "J064", "J057", "J075"})
                ini << "[" << s << "]\r\nJSONUrl=" << PathOf(s) << "\r\nIsCrypt=0\r\n";
        }
        platform_ = std::make_unique<svctest::PlatformScript>();
        ASSERT_TRUE(*platform_);
        (*platform_)->SetAnswer("GetAcceptServerAddress:" + globalvars::GetSubAppInfo()->GetCode(),
                             server_.Host() + "||" + std::to_string(server_.Port()) + "|10");
        // The JSON manager reads the server address when it starts.
        ASSERT_EQ(globalvars::GetNetManagerJson()->Init(""), 0);
    }
    void TearDown() override {
        d.reset();
        m.reset();
        platform_.reset();
        NsrManagerTest::TearDown();
    }

    void Start() {
        m = NewManager();
        ASSERT_EQ(m->Init(0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
        d = svc::QueryIntf<svc::ITaxNsrDeclare>(m);
        ASSERT_TRUE(d);
    }

    // A JSON answer of the service whose data is the Base64 of that taxML.
    void QueueTaxML(const std::string& service, const std::string& taxml) {
        server_.QueueJson(PathOf(service),
                          {taxfake::Fault::None,
                           taxfake::JsonEnvelope("SUCCESS", "", "", "",
                                                 nlohmann::json(payerforge::nsrdecl::Base64Encode(taxml)).dump())});
    }
    void QueueError(const std::string& service, const std::string& code, const std::string& message) {
        server_.QueueJson(PathOf(service),
                          {taxfake::Fault::None, taxfake::JsonEnvelope("ERROR", code, message, "", "")});
    }
    // One person of a J064 answer.
    struct Fk {
        std::string sfzjlxDm, sfzjhm, zrrdjxh, jdjg, djjg, sfyzzt, jdsbyy, djsbyy;
    };
    static std::string FeedbackXml(const std::string& bsjg, const std::string& sbyy, const std::vector<Fk>& persons,
                                   bool withList = true) {
        std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML><bsjg>" + bsjg + "</bsjg><sbyy>" + sbyy +
                        "</sbyy>";
        if (withList) {
            s += "<cjxxfkLb>";
            for (const auto& p : persons)
                s += "<cjxxfk><sfzjlxDm>" + p.sfzjlxDm + "</sfzjlxDm><sfzjhm>" + p.sfzjhm + "</sfzjhm><zrrdjxh>" +
                     p.zrrdjxh + "</zrrdjxh><zrrdah>DA" + p.zrrdjxh + "</zrrdah><nsrsbh>S" + p.sfzjhm +
                     "</nsrsbh><djjg>" + p.djjg + "</djjg><djsbyy>" + p.djsbyy + "</djsbyy><jdjg>" + p.jdjg +
                     "</jdjg><jdsbyy>" + p.jdsbyy + "</jdsbyy><sfyzzt>" + p.sfyzzt + "</sfyzzt></cjxxfk>";
            s += "</cjxxfkLb>";
        }
        return s + "</taxML>";
    }

    // A stored person's column.
    std::string PersonText(const std::string& nsrid, const std::string& column, int kjywrid = 7) {
        return Scalar("SELECT " + column + " FROM NSRJCXXZB WHERE KJYWRID = ? AND NSRID = ?",
                      {int64_t(kjywrid), nsrid});
    }

    std::unique_ptr<svctest::PlatformScript> platform_;
    taxfake::FakeTaxServer server_;
    svc::Ref<svc::ITaxNsrManager> m;
    svc::Ref<svc::ITaxNsrDeclare> d;
};

}  // namespace nsrdecltest
