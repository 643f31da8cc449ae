// The insurance platform's pension services as the fake JSON service plays
// them: J060 answers built from policy rows, and the paths J060/J061 are
// posted to in the tests' action file.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "subapp/services/testing/fake_tax_server.h"

namespace taxfake {

inline constexpr const char* kPensionJ060Path = "/sxfw/J060";
inline constexpr const char* kPensionJ061Path = "/sxfw/J061";

// The action file lines that send J060/J061 to the paths above.
inline std::string PensionActionIni() {
    return std::string("[J060]\r\nJSONUrl=") + kPensionJ060Path + "\r\n[J061]\r\nJSONUrl=" + kPensionJ061Path + "\r\n";
}

// One policy of a J060 answer; members left empty are not sent.
struct PensionPolicyRow {
    std::string sxclsjid, gj, xm, zjlx, zjhm, syylzhbh, bsjym, ndbf, ydbf, ydpjbf, jfqq, jfzq, sbkcyf, sjxgsj;
};

// {"type":"SUCCESS","code":"0000","data":[…]} with the policies.
inline std::string PensionJ060Answer(const std::vector<PensionPolicyRow>& rows) {
    nlohmann::json data = nlohmann::json::array();
    for (const auto& r : rows) {
        nlohmann::json e = nlohmann::json::object();
        const std::pair<const char*, const std::string*> members[] = {
            {"sxclsjid", &r.sxclsjid}, {"gj", &r.gj},       {"xm", &r.xm},         {"zjlx", &r.zjlx},
            {"zjhm", &r.zjhm},         {"syylzhbh", &r.syylzhbh}, {"bsjym", &r.bsjym}, {"ndbf", &r.ndbf},
            {"ydbf", &r.ydbf},         {"ydpjbf", &r.ydpjbf}, {"jfqq", &r.jfqq},    {"jfzq", &r.jfzq},
            {"sbkcyf", &r.sbkcyf},     {"sjxgsj", &r.sjxgsj}};
        for (const auto& [name, value] : members)
            if (!value->empty()) e[name] = *value;
        data.push_back(std::move(e));
    }
    return nlohmann::json{{"type", "SUCCESS"}, {"code", "0000"}, {"data", std::move(data)}}.dump();
}

// The platform's plain acceptance of an upload.
inline JsonAnswer PensionJ061Accepted() { return {Fault::None, R"({"type":"SUCCESS","code":"0000"})"}; }

}  // namespace taxfake
