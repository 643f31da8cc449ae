// A version store over a fresh sub-application database in a scratch
// folder, with the shipped export configuration, and a company's rows.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "portal/shell/cloud/cloud_data_mgnt.h"
#include "contracts/dkdj_schema/schema.h"

namespace vstore_test {

inline std::string ShippedConfig() { return testkit::DistDir() + "/DKDJ/CloudConfig.xml"; }

// Runs a shell command, answers its output.
inline std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

struct Store {
    std::unique_ptr<sqldb::Database> db;
    cloud::TCloudDataMgnt mgnt;

    Store(const std::string& folder, const std::string& nsrsbh = "91440101MA5XXXXX01", const std::string& djxh = "10114401000012345") {
        std::filesystem::create_directories(folder);
        db = std::make_unique<sqldb::Database>(folder + "/dkdj.db");
        dkdj_schema::Apply(*db);
        mgnt.SetDBConnection(db.get());
        mgnt.SetDjxh(djxh);
        mgnt.SetNsrsbh(nsrsbh);
        mgnt.SetSoftType("DKDJ");
        mgnt.SetAreaCode("44");
        mgnt.SetSubSysCode("57");
        mgnt.SetBaseFolder(folder + "/");
    }
    std::string Path() const { return db->path(); }
    int64_t Count(const std::string& sql, const std::vector<sqldb::Value>& params = {}) {
        return std::get<int64_t>(*db->Scalar(sql, params));
    }
};

// One company (id 1, the store's taxpayer number) with its department
// part, two taxpayers with their additional rows, wage rows of two months
// and a declaration; values with apostrophes, Chinese text and NULLs.
inline void FillCompany(sqldb::Database& db, const std::string& nsrsbh = "91440101MA5XXXXX01", int id = 1) {
    const int64_t k = id;
    db.Exec("insert into KJYWRXXB (KJYWRID, KJYWRBM, KJYWRMC, NSRSBH, DJXH, GSGBZE) values (?, ?, ?, ?, ?, ?)",
            {k, "BM" + std::to_string(id), std::string("广州'测试\"公司"), nsrsbh, std::string("10114401000012345"),
             12345.5});
    db.Exec("insert into KJYWRXXBMFB (KJYWRID, KJYWRBM, BMBH, BMMC) values (?, ?, ?, ?)",
            {k, "BM" + std::to_string(id), std::string("01"), std::string("财务部")});
    for (int p = 1; p <= 2; ++p) {
        const std::string nsrid = std::to_string(id * 100 + p);
        db.Exec("insert into NSRJCXXZB (KJYWRID, NSRID, XM, ZZLX, ZZHM, LXDH) values (?, ?, ?, ?, ?, ?)",
                {k, nsrid, std::string(p == 1 ? "张三" : "O'Neil"), std::string("201"),
                 std::string("44010119900101123") + std::to_string(p), p == 1 ? sqldb::Value{} : sqldb::Value{""}});
        db.Exec("insert into NSRJCXXFB (KJYWRID, NSRID, XMZW, RZQX) values (?, ?, ?, ?)",
                {k, nsrid, std::string("李") + std::to_string(p), int64_t{p}});
    }
    // Month by month, as a clerk enters them.
    for (const char* month : {"202401", "202402"})
        for (int p = 1; p <= 2; ++p)
            db.Exec("insert into ZCGZXJMXB (KJYWRID, NSRID, XM, SDYF, SRE, YNSE, SKFDFS) values (?, ?, ?, ?, ?, ?, ?)",
                    {k, std::to_string(id * 100 + p), std::string("张三"), std::string(month), 10000.25 * p, 35.1,
                     int64_t{0}});
    db.Exec("insert into SBZB (KJYWRID, WYSBH, BBLB, SDYF, SJYNSE) values (?, ?, ?, ?, ?)",
            {k, std::string("WY1"), std::string("1"), std::string("202401"), 70.2});
}

}  // namespace vstore_test
