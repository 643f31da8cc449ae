// Upgrade service. The script is an XML file <Upgrade> whose <Sql> elements
// are run in order after the schema has been completed; the whole run is
// one transaction, so a failure leaves the database as it was.
#include "subapp/services/helmforge/db_upgrade_service.h"

#include <pugixml.hpp>

#include <stdexcept>

#include "subapp/services/globevault/access/global_vars_access.h"
#include "contracts/services/db_mechanism.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/service_module.h"

namespace helmforge {
namespace {

svcbase::ServiceUnit<svc::IDBUpgradeService, TDBUpgradeService> g_dbUpgradeUnit;

int StoredVersion(svc::IDBMechanism& db) {
    auto q = db.NewQuery();
    if (!q->OpenSQL("PRAGMA user_version") || q->Eof()) return 0;
    return static_cast<int>(q->GetFields()->GetField(0)->AsInteger());
}

std::vector<std::string> ColumnsOf(svc::IDBMechanism& db, const std::string& table) {
    std::vector<std::string> cols;
    if (!db.TableExists(table)) return cols;
    auto q = db.NewQuery();
    // The table name comes from our own schema, never from outside.
    if (!q->OpenSQL("PRAGMA table_info(\"" + table + "\")")) throw std::runtime_error(q->GetLastError());
    for (; !q->Eof(); q->Next()) cols.push_back(q->GetFields()->FieldByName("name")->AsString());
    return cols;
}

void Exec(svc::IDBMechanism& db, const std::string& sql) {
    std::string error;
    if (!db.ExecScript(sql, &error)) throw std::runtime_error(error.empty() ? db.GetLastError() : error);
}

}  // namespace

const svcbase::PropList& TDBUpgradeService::StaticProps() { return Inherited::StaticProps(); }

int TDBUpgradeService::Execute(const std::string& scriptFile, svc::IInterface* connection) {
    svcbase::MethodTrace trace("TDBUpgradeService.Execute");
    lastError_.clear();
    svc::Ref<svc::IDBMechanism> db;
    try {
        // Without a connection of its own the caller means the hub's.
        db = connection ? svc::QueryIntf<svc::IDBMechanism>(connection) : globalvars::GetDKDJConnection();
    } catch (const std::exception& e) {
        lastError_ = e.what();
        trace.Fail(e.what());
        return -1;
    }
    if (!db) {
        lastError_ = "没有可升级的数据库连接。";
        return -1;
    }
    pugi::xml_document doc;
    auto parsed = doc.load_file(scriptFile.c_str());
    if (!parsed || !doc.child("Upgrade")) {
        lastError_ = "升级脚本[" + scriptFile + "]无法读取：" + (parsed ? std::string("缺少Upgrade元素") : parsed.description());
        return -1;
    }
    int stored = StoredVersion(*db);
    if (stored > dkdj_schema::CurrentVersion()) {
        lastError_ = "数据库版本" + std::to_string(stored) + "高于程序的版本" +
                     std::to_string(dkdj_schema::CurrentVersion()) + "，不能升级。";
        return -1;
    }
    bool own = !db->InTransaction();
    try {
        if (own) db->BeginTrans();
        for (auto& s : dkdj_schema::CompletionStatements([&](const std::string& t) { return ColumnsOf(*db, t); }))
            Exec(*db, s);
        for (auto& step : dkdj_schema::UpgradeSteps())
            if (step.version > stored && step.version <= dkdj_schema::CurrentVersion() && !step.sql.empty())
                Exec(*db, step.sql);
        for (auto sql : doc.child("Upgrade").children("Sql")) {
            std::string text = sql.child_value();
            if (text.find_first_not_of(" \t\r\n") != std::string::npos) Exec(*db, text);
        }
        Exec(*db, "PRAGMA user_version = " + std::to_string(dkdj_schema::CurrentVersion()));
        if (own) db->Commit();
        return 0;
    } catch (const std::exception& e) {
        if (own && db->InTransaction()) db->Rollback();
        lastError_ = e.what();
        trace.Fail(e.what());
        return -1;
    }
}

}  // namespace helmforge
