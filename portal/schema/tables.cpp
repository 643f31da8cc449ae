// The tables, columns and indexes of the portal database. Keys and codes
// are TEXT compared without regard to letter case, as the portal's settings
// and sections name them in either case.
#include "portal/schema/portal_schema.h"

namespace portal_schema {

namespace {
constexpr const char* K = "TEXT COLLATE NOCASE NOT NULL";  // key columns
constexpr const char* T = "TEXT";
}  // namespace

const std::vector<Table>& Tables() {
    static const std::vector<Table> tables = {
        // Portal parameters: kind, key, value; the database upgrade keeps
        // its run marks here (kind "OrvixUPDATE", key = section name).
        {"Orvix_PARAMS", {{"CSLX", K}, {"CSM", K}, {"CSZ", T}, {"BZ", T}, {"GXSJ", T}}, "PRIMARY KEY (CSLX, CSM)"},
        // A company's national-tax row; SWDJRQ is the column whose absence
        // tells the upgrade that the database predates its sections.
        {"Orvix_QYGSXX",
         {{"QYID", K}, {"SWDJRQ", T}, {"NSRSBH", T}, {"NSRBM", T}, {"NSRMC", T}, {"FDDBRMC", T}, {"DHHM", T},
          {"YZBM", T}, {"ZCDZ", T}, {"YYDZ", T}, {"SSHY", T}, {"SSHYMC", T}, {"DJZCLX_DM", T}, {"NSRZT", T},
          {"KKYH", T}, {"YHZH", T}, {"NSRLX", T}, {"XYDJ", T}, {"SSSWJG_DM", T}, {"SSSWJG_MC", T}, {"SSDLJG", T},
          {"JKBZ", T}, {"ZDH", T}, {"SQR", T}, {"SMR", T}, {"KSSCJYRQ", T}, {"KSHLND", T}, {"KJZG", T},
          {"ZJFMC", T}, {"ZJGSWDJH", T}, {"FZR", T}, {"JBZH", T}, {"FLZSH", T}, {"ICCARD", T}, {"QYLXDM", T},
          {"QYLXMC", T}, {"GXSJ", T}, {"GXBZ", T}},
         "PRIMARY KEY (QYID)"},
        // Operators, roles and permissions: an operator's local row and its
        // one role, the roles, the permission rows (companies, applications,
        // functions; PRMS_DM ascending), the links of roles to their company
        // rows, and the departments. Orvix_QYKZXX is the company management's
        // company row, which the role trees join.
        {"Orvix_CZYKZXX",
         {{"CZY_DM", K}, {"SFXZSJ", T}, {"XZSJ", "REAL"}, {"ZHDLSJ", "REAL"}, {"BM_DM", "TEXT COLLATE NOCASE"}},
         "PRIMARY KEY (CZY_DM)"},
        {"Orvix_CZYROLE", {{"CZY_DM", K}, {"JS_DM", "TEXT NOT NULL"}}, ""},
        {"Orvix_ROLES", {{"JS_DM", "TEXT NOT NULL"}, {"JS_MC", T}}, "PRIMARY KEY (JS_DM)"},
        {"Orvix_PRMSMAP",
         {{"PRMS_DM", "INTEGER PRIMARY KEY AUTOINCREMENT"}, {"DYDM", T}, {"DYMC", T}, {"PARENT_DM", "INTEGER"},
          {"PRMS_TYPE", T}, {"KZDM", "INTEGER"}},
         ""},
        {"Orvix_ROLEPRMS", {{"JS_DM", "TEXT NOT NULL"}, {"PRMS_DM", "INTEGER NOT NULL"}}, ""},
        {"Orvix_BMXX", {{"QYID", "INTEGER"}, {"BM_DM", "TEXT NOT NULL"}, {"BM_MC", T}}, "PRIMARY KEY (BM_DM)"},
        {"Orvix_QYKZXX",
         {{"QYID", "INTEGER NOT NULL"}, {"QYSBH", T}, {"QYMC", T}, {"ZCXLH", T}, {"SSSWJG", T}, {"XZQHDM", T},
          {"FDDBRMC", T}, {"CWFZR", T}, {"ZCDZ", T}, {"YYDZ", T}, {"YZBM", T}, {"EMAIL", T}, {"QYDHHM", T},
          {"QYCZHM", T}, {"HYMC", T}, {"HYDM", T}, {"ZSID", T}, {"SHXYDM", T}, {"CZY_DM", T}, {"BZ", T},
          {"BSYBGDH", T}},
         "PRIMARY KEY (QYID)"},
        // A company's local-tax row; GSGBZE is an amount kept as its
        // two-decimal text.
        {"Orvix_QYDSXX",
         {{"QYID", K}, {"KJYWRMC", T}, {"KJYWRBM", T}, {"NSRSBH", T}, {"ZGSWJG", T}, {"ZGSWJGMC", T}, {"YZBM", T},
          {"DZ", T}, {"DH", T}, {"DZXX", T}, {"CWFZR", T}, {"FRDB", T}, {"DJZCLX", T}, {"DJZCLXMC", T}, {"HY", T},
          {"HYMC", T}, {"SBYF", T}, {"GSGBZE", T}, {"SFSS", T}, {"GXSJ", T}, {"GXBZ", T}},
         "PRIMARY KEY (QYID)"},
        // Outside-application users of the portal's operators, per company:
        // operator, application, company, the user's code and name there,
        // the password (enciphered for storage), the default mark (Y/N) and
        // a parameter string whose "dlfs" is the login method.
        {"Orvix_CZY3RD",
         {{"CZY_DM", K}, {"XT_DM", K}, {"NSRSBH", K}, {"A3RD_DM", K}, {"A3RD_MC", T}, {"A3RD_PWD", T}, {"MRBZ", T},
          {"BZ", T}},
         "PRIMARY KEY (CZY_DM, XT_DM, NSRSBH, A3RD_DM)"},
        // The portal's log: every line of the runtime's log routines, with
        // its time (days since 1899-12-30), operator, type ("0" system, "1"
        // operation), level code and the sub-system that wrote it.
        {"Orvix_LOG",
         {{"ID", "INTEGER PRIMARY KEY AUTOINCREMENT"}, {"LOGTIME", "REAL"}, {"CZY", T}, {"LOGTYPE", T},
          {"LOGLEVEL", T}, {"ZXTMC", T}, {"MESSAGE", T}},
         ""},
        // The products the server offers a company in the application
        // centre; CPZY is the package's MD5 as the list gives it.
        {"XT_YYZXB",
         {{"NSRSBH", K}, {"CPBM", K}, {"CPMC", T}, {"CPMS", T}, {"CPBB", T}, {"CPDZ", T}, {"CPZY", T}},
         ""},
    };
    return tables;
}

const std::vector<Index>& Indexes() {
    static const std::vector<Index> indexes = {
        {"IX_Orvix_CZYROLE_CZY", "Orvix_CZYROLE", "CZY_DM", false},
        {"IX_Orvix_CZYROLE_JS", "Orvix_CZYROLE", "JS_DM", false},
        {"IX_Orvix_PRMSMAP_PARENT", "Orvix_PRMSMAP", "PARENT_DM", false},
        {"IX_Orvix_PRMSMAP_DYDM", "Orvix_PRMSMAP", "DYDM", false},
        {"IX_Orvix_ROLEPRMS_JS", "Orvix_ROLEPRMS", "JS_DM", false},
        // Two clerks naming a new role alike at one moment: the second is
        // refused.
        {"UX_Orvix_ROLES_JSMC", "Orvix_ROLES", "JS_MC", true},
        {"IX_Orvix_QYKZXX_QYSBH", "Orvix_QYKZXX", "QYSBH", false},
        {"IX_Orvix_QYGSXX_NSRSBH", "Orvix_QYGSXX", "NSRSBH", false},
        {"IX_Orvix_LOG_LOGTIME", "Orvix_LOG", "LOGTIME", false},
    };
    return indexes;
}

const std::vector<std::string>& SeedStatements(sqldb::schema::Dialect dialect) {
    // The four built-in roles and the built-in system account's role and
    // local row, so that a new installation can log in as "admin".
    static const std::vector<std::string> sqlite = {
        "INSERT OR IGNORE INTO Orvix_ROLES(JS_DM, JS_MC) VALUES('0','超级管理员'),('SYSTEM','系统管理员'),"
        "('BUSINESS','业务员'),('AUDITOR','审核员')",
        "INSERT INTO Orvix_CZYROLE(CZY_DM, JS_DM) SELECT 'admin','0' WHERE NOT EXISTS "
        "(SELECT 1 FROM Orvix_CZYROLE WHERE CZY_DM='admin')",
        "INSERT OR IGNORE INTO Orvix_CZYKZXX(CZY_DM, SFXZSJ) VALUES('admin','0')",
    };
    static const std::vector<std::string> mysql = {
        "INSERT IGNORE INTO Orvix_ROLES(JS_DM, JS_MC) VALUES('0','超级管理员'),('SYSTEM','系统管理员'),"
        "('BUSINESS','业务员'),('AUDITOR','审核员')",
        "INSERT INTO Orvix_CZYROLE(CZY_DM, JS_DM) SELECT 'admin','0' FROM DUAL WHERE NOT EXISTS "
        "(SELECT 1 FROM Orvix_CZYROLE WHERE CZY_DM='admin')",
        "INSERT IGNORE INTO Orvix_CZYKZXX(CZY_DM, SFXZSJ) VALUES('admin','0')",
    };
    return dialect == sqldb::schema::Dialect::MySQL ? mysql : sqlite;
}

}  // namespace portal_schema
