// The tables, columns and indexes of the sub-application database. Money is
// NUMERIC(18,4) everywhere, months "YYYYMM" and dates are TEXT, flags and
// identifiers INTEGER. Tables that the services build themselves at run time
// (JMSXLSB, SSXDSXLSB, SYJKBXLSB, SYYLBXLSB) are not part of it.
#include <initializer_list>

#include "contracts/dkdj_schema/schema.h"

namespace dkdj_schema {
namespace {

// No default: a row written without the column holds NULL, unlike one of type F.
constexpr const char* I = "INTEGER";          // identifiers, counts, codes held as numbers
// The default also serves completion, as ALTER TABLE ADD COLUMN makes existing rows read 0. SQLite
// refuses to add a NOT NULL column that has no default, so a column added later to an existing
// table should take one of these five types.
constexpr const char* F = "INTEGER DEFAULT 0";  // flags and counters
constexpr const char* T = "TEXT";
// SQLite reads this as numeric affinity only and enforces neither the 18 digits nor the four
// decimals, so rounding is up to the writer. A whole amount such as 8000.0 is stored as the
// integer 8000.
constexpr const char* M = "NUMERIC(18,4) DEFAULT 0";  // money, four decimals
constexpr const char* R = "REAL DEFAULT 0";           // ratios and day counts

using Cols = std::vector<Column>;

// Joins column lists in the order written and does not remove repeats. A name that occurs twice
// makes CREATE TABLE fail, so a table may list a column itself only when none of its shared groups
// has it: QNYCXSR names QT and YXKCSF because it leaves out Insurance().
Cols operator+(Cols a, const Cols& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives every listed name the same type, so a column that needs NOT NULL or another default is
// written out in a Cols list instead.
Cols Of(const char* type, std::initializer_list<const char*> names) {
    Cols c;
    for (auto* n : names) c.push_back({n, type});
    return c;
}

// Columns shared by every income row (the tax item's published columns).
Cols ItemBase() {
    // A column added here reaches every income table, its BG copy and KJSDSBGB. KJYWRID, SDYF,
    // CBBZ, SDXM and NSRID must stay, since BuildIndexes recognises income rows by them.
    // Completion appends missing columns at the end, so column order can differ between databases
    // and statements should name their columns.
    return Cols{{"KJYWRID", "INTEGER NOT NULL"}, {"WYID", T}, {"GH", T}, {"XM", T}, {"ZZLX", T}, {"ZZHM", T},
                {"NSRID", T}, {"SDXM", T}, {"SDZM", T}, {"QSRQ", T}, {"ZZRQ", T}, {"SDYF", T}, {"KJYF", T}} +
           Of(M, {"SRE", "SRE_CJ", "SRE_SF", "SRE_BHS"}) + Cols{{"SKFDFS", F}, {"GZFDBL", R}} +
           Of(M, {"GZFDSE", "SJJZE", "ZYKCJZE", "ZYKCJZE_SX", "FYKCBZ", "YNSSDE", "MSXMHJ", "SL", "SSKCS", "YNSE",
                  "JMSE", "YJSE", "YSBSE", "SJYNSE", "YSBSRE"}) +
           Of(F, {"SJLY", "GXBZ", "CBBZ", "XZCS"}) + Of(T, {"BBLB", "BZ"}) + Of(M, {"KCJJCXMHJ", "MSSD"}) +
           Cols{{"YXLZJZBL", F}} + Of(M, {"SQKCXMHJ", "YINGKJSE"});
}

// The other deductions of the wage family.
Cols WageBase() { return Of(M, {"QTSYJKBX", "QTTXF", "QTQTFY", "QTSYYLBX", "KJRYXJJLMSBF"}); }

// Social insurance, housing fund and the other pre-tax deductions.
Cols Insurance() { return Of(M, {"YLBX", "YLOBX", "SYBX", "ZFGJJ", "ZYKCZFGJJ", "QT", "NJGRBF", "YXKCSF", "QTNJ"}); }

// Tax already declared under fiscal unified payroll.
Cols Cztf() { return Of(M, {"DYYSBSE", "CZTFSE"}); }

// Carries no table constraint, so the income tables have neither a primary key nor a unique rule
// and the database accepts repeated rows.
struct IncomeTable {
    const char* name;
    Cols cols;
};

// An entry here is enough for a new income table: Build() also makes its BG copy, and
// BuildIndexes() derives the indexes of both from the columns.
std::vector<IncomeTable> IncomeTables() {
    return {
        {"ZCGZXJMXB", ItemBase() + WageBase() + Insurance() + Cztf() + Of(M, {"QTTZDK"})},
        {"WJRYXJMXB",
         ItemBase() + WageBase() + Insurance() + Of(M, {"YGYNSE"}) + Of(F, {"SFYZS", "SYGS", "DYTS"}) +
             Of(R, {"JNTS", "JWTS", "ZHJZNS", "BNYJZHTS", "BNLJJZTS", "BNZHGZTS", "YCLJZCTS"}) +
             Of(M, {"JNSDJNZF", "JWSDJNZF", "JNSDJWZF", "JWSDJWZF", "SRE_JN", "SRE_JW", "SRE_JN_CJ", "ZFBT", "HSBT",
                    "XYF", "BQF", "CCBT", "TQF", "YYPXF", "ZNJYF", "QTFY"})},
        {"QNYCXSR", ItemBase() + WageBase() + Cztf() +
                        Of(M, {"DYGZ", "DYGZJCFY", "GZXJDYFYKCBZCE", "YGYNSE", "QT", "YXKCSF", "YGZXJSDYJCFYECE"})},
        {"WZSGRSYJJB", ItemBase() + WageBase() + Cols{{"JNTS", R}, {"FTYFS", F}} + Of(M, {"YGYNSE", "QT", "YXKCSF"})},
        {"NTBCB", ItemBase() + WageBase() + Insurance() + Cols{{"FTYFS", F}} +
                      Of(M, {"DYGZ", "DYGZJCFY", "YJBCE", "YYNSSDE"})},
        {"JCHTBCB", ItemBase() + WageBase() + Insurance() + Of(M, {"SJGZNXS"})},
        {"GPQQXQSRMXB", ItemBase() + WageBase() + Cols{{"GPQQSRLB", T}, {"GDYFS", F}} +
                            Of(M, {"LJXQSR", "QT", "BCYNSSDE"})},
        {"QYNJB", ItemBase() + WageBase() + Insurance() + Of(M, {"DYGZ", "DYGZJCFY", "DNPJYNSSDE"})},
        {"NJLQB", ItemBase() + WageBase() + Cols{{"SFYCXLQ", F}, {"FTYFS", F}} + Of(M, {"YWSJFE", "QBJFE", "QT"})},
        {"TSHYGZXJB", ItemBase() + WageBase() + Insurance() + Of(F, {"QSYFQ", "QSYFZ", "FTYFS"}) +
                          Of(M, {"YYNSSDE", "YPJYNSE", "YPJFYKCBZ"})},
        {"TQTXBTB", ItemBase() + WageBase() + Cols{{"FTYFS", F}} + Of(M, {"YJBTE", "YJYNSSDE", "QT"})},
        {"XSGZRSDB", ItemBase() + Of(T, {"ZQZH", "ZJZHH", "GPMC", "GPDM"}) + Cols{{"ZRGS", F}} +
                         Of(M, {"MGJSJG", "XSGYZ", "HLSF", "YZSFHJ"})},
        // Non-wage incomes: the columns of every non-wage item class (0401 to 9999).
        {"FGZXJB", ItemBase() + WageBase() + Insurance() + Of(F, {"SFTGCCYZPZ", "FTYFS", "SYGS"}) + Of(M, {"CCYZ"}) +
                       Of(M, {"LJSRE", "XDSL", "QTTZDK"}) + Of(F, {"CGYFS", "NCXYS"})},
    };
}

// The optional third value of a table is its constraint text. It takes effect only when the table
// is created: completion adds tables, columns and indexes, so a constraint changed here does not
// reach a database that already has the table.
std::vector<Table> Build() {
    std::vector<Table> t;
    // Withholding agents: one company row per code, one department row per identifier.
    t.push_back({"KJYWRXXB",
                 Cols{{"KJYWRID", I}, {"KJYWRBM", "TEXT NOT NULL"}} +
                     Of(T, {"KJYWRMC", "DZBSZH", "NSRSBH", "ZGSWJG", "ZGSWJGMC", "YZBM", "DZ", "DH", "DZXX",
                            "CWFZR", "FRDB", "DJZCLX", "JJLXMC", "HY", "HYMC", "ASPZCM", "XJHZBZ", "DJXH",
                            "DWLSGX_DM", "ZGSWSKFJ_DM", "ZGSWSKFJ_MC", "SSGLY_DM", "BSRXM", "XSJGDM", "SWGLM",
                            "DLB_LXR", "DLB_QQ", "DLB_BZ", "DLB_DLFWDQSJ", "KZZTDJLX_DM", "KZZTDJLX_MC", "DJRQ",
                            "YHM", "JDXZDM", "REGISTETIME", "KJYWRBM_OLD", "GXSJ"}) +
                     Cols{{"GSGBZE", M}} +
                     Of(F, {"GXBZ", "SFTDHY", "NJBABZ", "NJLQBABZ", "SFZDGS", "SBMS", "DJXHGHBZ", "FBMSBBABZ",
                            "SFTFDW", "ZCLY", "SFSSGS"}) +
                     Cols{{"YXBZ", "INTEGER DEFAULT 1"}},
                 "UNIQUE (KJYWRBM)"});
    // An INTEGER column that is the sole primary key is SQLite's own row number, so a lookup by
    // KJYWRID needs no further index and BuildIndexes() passes this table over. YXBZ defaults to 1
    // here and in KJYWRXXB, where the type F would give 0.
    t.push_back({"KJYWRXXBMFB",
                 Cols{{"KJYWRID", "INTEGER NOT NULL"}, {"KJYWRBM", T}, {"FBMSBSFQY", F}, {"BMBH", T}, {"BMMC", T},
                      {"SBMS", F}, {"BZ", T}, {"YXBZ", "INTEGER DEFAULT 1"}},
                 "PRIMARY KEY (KJYWRID)"});
    // Declarations, their detail rows and voids.
    t.push_back({"SBZB",
                 Cols{{"KJYWRID", "INTEGER NOT NULL"}} +
                     Of(T, {"WYSBH", "BBLB", "SDYF", "KJYF", "FKSJ", "SBSJ", "SBFKXX", "KKFKXX", "MD5BM", "BMBH",
                            "YHDZSPHM"}) +
                     Of(F, {"SBLX", "SBCS", "XZCS", "SBBZ", "SBFKBZ", "KKFKBZ", "SBFS", "KKFS", "NSRS", "NSRC",
                            "CBBZ"}) +
                     Of(M, {"SJYNSE", "SJYJSE", "WJSE", "ZFSRE", "YBTSE", "YINGKJSE"})});
    // Has no CBBZ, so its month index covers KJYWRID and SDYF alone, while that of SBZB takes CBBZ
    // as a third column.
    t.push_back({"SBCB", Cols{{"KJYWRID", "INTEGER NOT NULL"}} + Of(T, {"SDYF", "BBLB", "SDXM", "GXSJ"}) +
                             Of(F, {"GXBZ", "RS"}) + Cols{{"SRE", M}}});
    t.push_back({"SBZFB", Cols{{"KJYWRID", "INTEGER NOT NULL"}} +
                              Of(T, {"WYSBH", "ZFPCH", "SDYF", "KJYF", "BBLB", "ZFSJ", "FKSJ", "ZFXX"}) +
                              Cols{{"ZT", F}}});
    t.push_back({"SBCXRZB", Cols{{"KJYWRID", "INTEGER NOT NULL"}, {"SDYF", T}}});
    // Each network sending of a declaration, written before the post: the
    // serial (YBLSH) its feedback is asked with, the package digest, and
    // ZT 0 answer unknown, 1 received, 2 not taken, 3 feedback received.
    t.push_back({"SBFSJLB", Cols{{"KJYWRID", "INTEGER NOT NULL"}} +
                                Of(T, {"WYSBH", "BBLB", "SDYF", "YBLSH", "BWMD5", "FSSJ", "FKSJ", "FKXX"}) +
                                Cols{{"ZT", F}}});
    // Has neither SDYF nor NSRID, so the only index derived for it is the one on KJYWRID.
    t.push_back({"NSRJCXXSBB", Cols{{"KJYWRID", "INTEGER NOT NULL"}, {"YBLSH", T}, {"SBZT", F}} +
                                   Of(T, {"SBSJ", "FKSJ", "FKXX", "WYSBH"})});
    // The withholding report: the income row with every deduction column.
    t.push_back({"KJSDSBGB", ItemBase() + WageBase() + Insurance() + Of(M, {"CCYZ", "QTTZDK"}) + Cols{{"SFDY", F}}});
    // Income tables of the item managers and their correction copies (…BG).
    for (auto& it : IncomeTables()) {
        // The table and its copy take the same column list, so a row can be moved between
        // ZCGZXJMXB and ZCGZXJMXBBG without mapping columns.
        t.push_back({it.name, it.cols});
        t.push_back({std::string(it.name) + "BG", it.cols});
    }
    t.push_back({"GPQQXQSRFB",
                 Cols{{"KJYWRID", "INTEGER NOT NULL"}} +
                     Of(T, {"SDYF", "NSRID", "WYID", "GPQQSRLB", "XQR", "JJR", "SQR", "GPMC", "GPDM", "GPLX"}) +
                     Of(M, {"GPQQXQGPMGJG", "GPQQZFMGSQJG", "GPZZXQRGPJG", "GPZZSQRGPJG", "XZXGPDJRJG",
                            "XZXGPJJZJG", "XZXGPJJGPFS", "XZXGPBJLDXGPFS", "XZXGPBJLDXZFJE", "BCXQSR"}) +
                     Of(F, {"GPQQGPSL", "GPZZXQGPFS"})});
    // Kept in a variable because the BG table below extends the same list; a column added here
    // reaches both.
    Cols cztf = Cols{{"KJYWRID", "INTEGER NOT NULL"}, {"SDYF", T}, {"KJYF", T}, {"CBBZ", F}, {"DYYSBSE", M}};
    t.push_back({"CZTFYSBSEB", cztf});
    // XZCS has to be added by hand here, whereas the income tables already get it from ItemBase().
    t.push_back({"CZTFYSBSEBBG", cztf + Cols{{"XZCS", F}}});
    // Filings that the taxpayer probe reads by company, taxpayer and month.
    for (auto* n : {"JWRYNDSBHZB", "DYBA_FSSGS_GPQQMXB", "DYBA_FSSGS_GQJLMXB", "DYBA_FSSGS_XZXGPMXB",
                    "DYBA_SSGS_GPQQMXB", "DYBA_SSGS_GQJLMXB", "DYBA_SSGS_XZXGPMXB", "DYBA_JSRG_BASEMXB",
                    "KJCGBA_HJRYB"})
        t.push_back({n, Cols{{"KJYWRID", "INTEGER NOT NULL"}, {"NSRID", T}, {"SDYF", T}, {"WYID", T}}});
    // Reductions and treaty items per income row.
    Cols jm = Cols{{"KJYWRID", "INTEGER NOT NULL"}} +
              Of(T, {"NSRID", "SDYF", "SDXM", "FGZXJID", "JMSXDM", "JMXZDM", "JMSX", "JMXZ"}) + Cols{{"JMSE", M}} +
              Of(F, {"SJLY", "CBBZ"});
    // This list holds company, month, CBBZ, SDXM and NSRID, so both tables built from it also get
    // the row-key index meant for income rows.
    t.push_back({"KJSDSJMSXB", jm});
    t.push_back({"TSHYJMSXB", jm});
    // Also meets the row-key condition. Its columns are listed separately from jm, so a change to
    // that list does not reach this table.
    t.push_back({"SSXDSXB", Cols{{"KJYWRID", "INTEGER NOT NULL"}} +
                                Of(T, {"NSRID", "SDYF", "SDXM", "FGZXJID", "XDNRDM", "XDNR", "SSXDMCJTK", "SSXDDM",
                                       "SSXDTK", "SSXDJMSXDM", "SSXDJMXZDM"}) +
                                Cols{{"JMSE", M}} + Of(F, {"SJLY", "CBBZ"})});
    // Commercial health and tax-deferred pension insurance, and the platform's copies.
    t.push_back({"SYJKBXMXB", Cols{{"KJYWRID", "INTEGER NOT NULL"}} +
                                  Of(T, {"NSRID", "SDYF", "BBLB", "SYSBM", "QSRQ", "ZZRQ", "BZ", "BDSXRQ", "LSID"}) +
                                  Of(M, {"NDBF", "YDBF", "BQKCJE"}) + Cols{{"SJLY", F}}});
    // Unlike SYJKBXMXB it carries the person's name and document beside NSRID, and it has no BBLB
    // or SJLY.
    t.push_back({"SYJKBXMXB_ZBX", Cols{{"KJYWRID", "INTEGER NOT NULL"}} +
                                      Of(T, {"SDYF", "LSID", "NSRID", "GH", "XM", "ZZLX", "ZZHM", "GJ", "SYSBM",
                                             "SJXGSJ", "BDSXRQ", "BDZT", "DKZT"}) +
                                      Of(M, {"NDBF", "NDKDKBF", "YDBF", "YDKDKBF", "BQKCJE"})});
    // Holds SBKCYF_Q and SBKCYF_Z where the ZBX table has a single SBKCYF, so rows cannot pass
    // between the two by column name alone.
    t.push_back({"SYYLBXMXB", Cols{{"KJYWRID", "INTEGER NOT NULL"}} +
                                  Of(T, {"NSRID", "SDYF", "BBLB", "SYYLZHBH", "SBKCYF_Q", "SBKCYF_Z", "BSJYM",
                                         "LSID"}) +
                                  Of(M, {"NDBF", "YDBF", "BQKCJE"}) + Cols{{"SJLY", F}}});
    t.push_back({"SYYLBXMXB_ZBX", Cols{{"KJYWRID", "INTEGER NOT NULL"}} +
                                      Of(T, {"SDYF", "LSID", "NSRID", "GH", "XM", "GJ", "ZZLX", "ZZHM", "SYYLZHBH",
                                             "BSJYM", "JFQQ", "JFQZ", "SBKCYF", "SJXGSJ", "BDZT", "DKZT"}) +
                                      Of(M, {"NDBF", "YDBF", "YDPJBF", "BQKCJE"})});
    t.push_back({"ZBXSFPZXXB", Cols{{"KJYWRID", "INTEGER NOT NULL"}, {"SDYF", T}, {"SFPZ", T}, {"PZLX", F},
                                    {"SFSC", F}, {"SCSJ", T}}});
    // Taxpayers: the main table, its twin of abnormal persons, the data of
    // overseas persons, monthly changes and document changes.
    Cols nsr = Cols{{"KJYWRID", "INTEGER NOT NULL"}, {"NSRID", "TEXT NOT NULL"}} +
               Of(T, {"ZZLX", "ZZHM", "SSDQ", "NSRSBH", "BMID", "GH", "XM", "GJ", "CSNY", "LXDZ", "LXDH", "DZYX",
                      "GZDW", "GXSJ", "JRDWSJ", "CJGZSJ", "SJHM", "YHZH", "ZDY1", "ZDY2", "ZDY3", "ZDY4", "ZDY5",
                      "ZDY6", "ZDY7", "ZDY8", "ZDY9", "ZDY10", "NSRBZ", "YZBM", "LXDZ_SHENG", "LXDZ_SHI", "LXDZ_QX",
                      "LXDZ_JD", "DZTXFS", "RZSGRQ", "LZRQ", "KHYH", "ZZRDJXH", "ZZRDZDAH", "ZY", "XL", "CJZH",
                      "LSZH", "HJSZD_SHENG", "HJSZD_SHI", "HJSZD_QX", "HJSZD_JD", "HJSZD_XXDZ", "FKXX", "WYSBH"}) +
               Of(F, {"XB", "XDGJM", "GXBZ", "SFTDHY", "RYLB", "SFJWRY", "SFTSTZR", "SFBMD", "RZZT", "SFCJ", "SFGL",
                      "SFLS", "SBZT"}) +
               Cols{{"GRGBZE", M}};
    // SQLite builds an index of its own for this two-column key. It serves lookups by company and
    // by company with taxpayer, which is why BuildIndexes() exempts this table, its twin and
    // NSRJCXXFB from the general indexes.
    t.push_back({"NSRJCXXZB", nsr, "PRIMARY KEY (KJYWRID, NSRID)"});
    // Uses the same column list and key as the main table, so one person may stand in both; no
    // constraint links the two.
    t.push_back({"NSGL_NSRJCXXZB_YC", nsr, "PRIMARY KEY (KJYWRID, NSRID)"});
    // The key allows one row per taxpayer. No foreign key ties it to NSRJCXXZB, so code that
    // deletes a taxpayer has to delete this row itself.
    t.push_back({"NSRJCXXFB",
                 Cols{{"KJYWRID", "INTEGER NOT NULL"}, {"NSRID", "TEXT NOT NULL"}} +
                     Of(T, {"XMZW", "LHSJ", "YJLJSJ", "YJLJDD", "JWZFDGJ", "GXSJ", "JNRZDWMC", "JNRZKJYWRBM",
                            "JNRZDWDZ", "JNRZYZBM", "JNSPDWMC", "JNSPKJYWRBM", "JNSPDWDZ", "JNSPYZBM", "JWPQDWMC",
                            "JWPQDWDZ", "JWZFFMC", "JWZFFDZ", "JWZFFYZBM", "JWNSRSBH", "CSD", "SCRJSJ"}) +
                     Of(F, {"RZQX", "JNZW", "JWZW", "ZFD"}),
                 "PRIMARY KEY (KJYWRID, NSRID)"});
    // SFWZS stays NULL when unknown; the readers map it with ifnull(SFWZS,-1).
    t.push_back({"NSRJCXXBDB", Cols{{"KJYWRID", "INTEGER NOT NULL"}, {"NSRID", "TEXT NOT NULL"}, {"SDYF", T},
                                    {"BDYF", T}} +
                                   Of(F, {"SFCJLSGL", "SFGD", "SFGY", "NSRZT"}) + Cols{{"GXSJ", T}, {"SFWZS", I}}});
    // Has no NSRID: a change is recorded only by the old and new document type and number within a
    // company and month.
    t.push_back({"ZZHMBHB", Cols{{"KJYWRID", "INTEGER NOT NULL"}} +
                                Of(T, {"OLDZZLX", "OLDZZHM", "NEWZZLX", "NEWZZHM", "SDYF", "GXSJ"})});
    t.push_back({"NSGL_NSRDYSXB", Cols{{"KJYWRID", "INTEGER NOT NULL"}, {"ZDM", T}, {"ZDYMC", T}, {"ZDYLX", F},
                                       {"ZDYCD", F}, {"SFXS", F}}});
    // LBBH is indexed within the company further down but not declared unique, so the database
    // does not refuse a repeated code.
    t.push_back({"NSGL_RYLB", Cols{{"KJYWRID", "INTEGER NOT NULL"}, {"LBBH", T}, {"LBMC", T}, {"SFMR", F}}});
    t.push_back({"BMXXB", Cols{{"KJYWRID", "INTEGER NOT NULL"}, {"BMID", T}, {"BMMC", T}, {"SJBMID", T}}});
    // KJYWRID may be NULL here, unlike in most company tables. The table still gets the indexes by
    // company and month and by taxpayer.
    t.push_back({"NSGL_GZXJB", Cols{{"KJYWRID", I}, {"NSRID", T}, {"SDYF", T}}});
    t.push_back({"CZTF_KYQYLB", Cols{{"KJYWRID", "INTEGER NOT NULL"}, {"SDYF", T}, {"NSRID", T}}});
    // Parameters, logs, settings, operators, certificates, rules and reminders.
    t.push_back({"CSB", Of(T, {"CSLX", "CSM", "CSZ", "GXSJ", "BZ"}), "UNIQUE (CSLX, CSM)"});
    // The key is part of the column's type because SQLite accepts AUTOINCREMENT only directly
    // after INTEGER PRIMARY KEY. Numbers of deleted entries are not given out again, and an entry
    // may lack a company.
    t.push_back({"RZB", Cols{{"RZID", "INTEGER PRIMARY KEY AUTOINCREMENT"}, {"KJYWRID", I}, {"YHM", T}, {"CZSJ", T},
                             {"CZNR", T}}});
    // YXBZ has type F here, so a setting inserted without it gets 0, not the 1 of the two company
    // tables.
    t.push_back({"USERPZB", Cols{{"KJYWRID", "INTEGER NOT NULL"}} + Of(T, {"PZMC", "PZMS", "PZLX", "PZVALUE"}) +
                                Cols{{"YXBZ", F}}});
    t.push_back({"SHCAXXB", Cols{{"KJYWRID", "INTEGER NOT NULL"}, {"CAPSD", T}, {"CAXLH", T}}});
    // Has no KJYWRID, so the rows belong to no single company and no index is derived for the
    // table.
    t.push_back({"CZYXXB", Of(T, {"XM", "SJ", "GDDH", "GW", "LXDZ", "MM", "GXSJ", "WYSBH", "QQ", "GWZZ", "YHM"}) +
                               Of(F, {"SFQY", "SFJZMM", "GXBZ"})});
    t.push_back({"PZB", Cols{{"KJYWRID", I}} + Of(T, {"LXID", "LXSM", "XMLWJ", "MD5BM", "SYLX", "GXSJ"})});
    t.push_back({"PZB_NEW", Cols{{"KJYWRID", I}} + Of(T, {"LXID", "GZXX", "MD5BM", "GXSJ"})});
    t.push_back({"YWTX", Cols{{"KJYWRID", "INTEGER NOT NULL"}} + Of(T, {"SDYF", "YWTXM", "YWTXZ", "GXSJ"})});
    t.push_back({"YHDJKPZXXB", Cols{{"KJYWRID", "INTEGER NOT NULL"}, {"WYSBH", T}, {"DYCS", F}}});
    // Vouchers of foreign persons' income rows: one row per file.
    t.push_back({"CQWJRPZXXB", Cols{{"KJYWRID", "INTEGER NOT NULL"}} + Of(T, {"NSRID", "SDYF", "SDXM", "WJMC", "WJLJ"}) +
                                   Cols{{"WJDX", I}, {"ZT", F}}});
    // Identity pictures of foreign persons: one row per file of a person.
    t.push_back({"CQWJRRYPZXXB", Cols{{"KJYWRID", "INTEGER NOT NULL"}} + Of(T, {"ZZLX", "ZZHM", "WJMC", "WJLJ", "SCSJ"}) +
                                     Cols{{"WJDX", I}}});
    // The cloud backup's version store: pack archive versions known locally,
    // the pack files of each version, and changes still to reach the cloud.
    t.push_back({"FileVerMgnt",
                 Cols{{"guid", "varchar(50) NOT NULL"}, {"spaceName", "varchar(200) NOT NULL"},
                      {"businessMonth", "varchar(40) NOT NULL"}, {"packName", "varchar(200) NOT NULL"},
                      {"areaCode", "varchar(20) NOT NULL"}, {"softType", "varchar(20) NOT NULL"},
                      {"djxh", "varchar(100) NOT NULL"}, {"Ver", "integer NOT NULL"}},
                 "PRIMARY KEY (guid ASC), CONSTRAINT FileVerMgnt_KEY UNIQUE (spaceName ASC, businessMonth ASC, "
                 "packName ASC, areaCode ASC, softType ASC, djxh ASC) ON CONFLICT FAIL"});
    // The same file name may occur under several pguid values but once under each. ON CONFLICT
    // FAIL makes a repeat raise an error while keeping the rows the statement had already written
    // and leaving the transaction open.
    t.push_back({"FileMgntDetail",
                 Cols{{"pguid", "varchar(50) NOT NULL"}, {"FileName", "varchar(200) NOT NULL"},
                      {"subGroupName", "varchar(200) NOT NULL"}, {"tableName", "varchar(100) NOT NULL"},
                      {"modifyGuid", "varchar(50) NOT NULL"}},
                 "CONSTRAINT FileMgntDetail_KEY UNIQUE (FileName ASC, pguid ASC) ON CONFLICT FAIL"});
    // Tag is part of the key, so one change can be recorded once for each Tag value. SQLite treats
    // NULLs in such a key as distinct, so rows with NULL in, say, Filter are not refused as
    // repeats. Time fills itself with the local time when an insert leaves it out.
    t.push_back({"QOXDataRecord",
                 Cols{{"TableName", "varchar(200) NOT NULL"}, {"RegID", "varchar(100) NOT NULL"},
                      {"subGroupName", "varchar(200)"}, {"BusinessMonth", "varchar(15)"}, {"Filter", "varchar(2000)"},
                      {"RestoreFilter", "varchar(2000)"}, {"PackName", "varchar(255)"}, {"Nsrsbh", "varchar(30)"},
                      {"Tag", "INTEGER NOT NULL DEFAULT 0"}, {"Time", "datetime DEFAULT (datetime('now', 'localtime'))"}},
                 "PRIMARY KEY (TableName ASC, RegID ASC, subGroupName ASC, BusinessMonth ASC, Filter ASC, "
                 "RestoreFilter ASC, PackName ASC, Nsrsbh ASC, Tag ASC) ON CONFLICT FAIL, CONSTRAINT PKMAINKEY UNIQUE "
                 "(TableName, RegID, subGroupName, BusinessMonth, Filter, RestoreFilter, PackName, Nsrsbh, Tag)"});
    return t;
}

// Derives most indexes from column names, then adds those that suit a single table. Creation goes
// by index name, so a definition changed under its old name does not reach a database that already
// has that index; give it a new name.
std::vector<Index> BuildIndexes(const std::vector<Table>& tables) {
    std::vector<Index> ix;
    // Compares names exactly, including case, though SQLite itself ignores case. A column spelled
    // in lower case would get no index here.
    auto has = [](const Table& t, const char* c) {
        for (auto& col : t.columns)
            if (col.name == c) return true;
        return false;
    };
    // Tables without a company column, such as CSB, CZYXXB and the three of the cloud backup, are
    // skipped and rely on the indexes behind their own keys.
    for (auto& t : tables) {
        // Every table with a company column is read by company and month or by taxpayer.
        if (!has(t, "KJYWRID") || t.name == "KJYWRXXBMFB") continue;
        // For ZCGZXJMXB this gives IX_ZCGZXJMXB_KJYWRID_SDYF on KJYWRID, SDYF, CBBZ; the name
        // stays the same whether or not CBBZ is included. A table without SDYF gets an index on
        // the company alone.
        if (has(t, "SDYF"))
            ix.push_back({"IX_" + t.name + "_KJYWRID_SDYF", t.name,
                          has(t, "CBBZ") ? "KJYWRID, SDYF, CBBZ" : "KJYWRID, SDYF"});
        else if (t.name != "NSRJCXXZB" && t.name != "NSGL_NSRJCXXZB_YC" && t.name != "NSRJCXXFB")
            ix.push_back({"IX_" + t.name + "_KJYWRID", t.name, "KJYWRID"});
        // The index names SDYF without testing for it. The three tables excluded are those with
        // NSRID but no SDYF; another of that kind must be excluded too, or CREATE INDEX fails on
        // the missing column and Apply() rolls back.
        if (has(t, "NSRID") && t.name != "NSRJCXXZB" && t.name != "NSGL_NSRJCXXZB_YC" && t.name != "NSRJCXXFB")
            ix.push_back({"IX_" + t.name + "_NSRID", t.name, "NSRID, SDYF"});
        // Income rows are updated and deleted by company, month, flag, code and taxpayer.
        if (has(t, "SDYF") && has(t, "CBBZ") && has(t, "SDXM") && has(t, "NSRID"))
            ix.push_back({"IX_" + t.name + "_ROWKEY", t.name, "KJYWRID, SDYF, CBBZ, SDXM, NSRID"});
    }
    // The primary key finds a department by its identifier; this index finds the departments of a
    // company code, and one of them by BMBH.
    ix.push_back({"IX_KJYWRXXBMFB_KJYWRBM", "KJYWRXXBMFB", "KJYWRBM, BMBH"});
    ix.push_back({"IX_KJYWRXXB_NSRSBH", "KJYWRXXB", "NSRSBH"});
    // Finds a person by document within a company. It is not unique, so two taxpayers with the
    // same document can be stored.
    ix.push_back({"IX_NSRJCXXZB_ZZHM", "NSRJCXXZB", "KJYWRID, ZZLX, ZZHM"});
    // The taxpayer load reads an agent's taxpayers newest first.
    ix.push_back({"IX_NSRJCXXZB_GXSJ", "NSRJCXXZB", "KJYWRID, GXSJ"});
    // An agent's change records come ordered by taxpayer and month unsorted,
    // read from the index alone: it holds every column the load reads.
    ix.push_back({"IX_NSRJCXXBDB_LOAD", "NSRJCXXBDB", "KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS"});
    // The derived index on SBZB has CBBZ in third place, so it narrows by company and month only;
    // this one goes on to the report kind.
    ix.push_back({"IX_SBZB_BBLB", "SBZB", "KJYWRID, SDYF, BBLB"});
    ix.push_back({"IX_SBCB_BBLB", "SBCB", "KJYWRID, SDYF, BBLB"});
    // Finds the sendings of one declaration by WYSBH without knowing the month, which the derived
    // index needs as its second column.
    ix.push_back({"IX_SBFSJLB_WYSBH", "SBFSJLB", "KJYWRID, WYSBH"});
    // USERPZB has no month, so its derived index covers only the company; this one leads on to a
    // single setting by name and type.
    ix.push_back({"IX_USERPZB_PZMC", "USERPZB", "KJYWRID, PZMC, PZLX"});
    ix.push_back({"IX_BMXXB_BMID", "BMXXB", "KJYWRID, BMID"});
    ix.push_back({"IX_NSGL_RYLB_LBBH", "NSGL_RYLB", "KJYWRID, LBBH"});
    return ix;
}

}  // namespace

const std::vector<Table>& Tables() {
    // Built on the first call and kept until the program ends, so references to the list and
    // pointers from FindTable() stay valid. C++ makes this first initialisation safe across
    // threads.
    static const std::vector<Table> t = Build();
    return t;
}

const std::vector<Index>& Indexes() {
    // Calls Tables() rather than reading a global, so the tables are complete before their indexes
    // are derived, whichever of the two functions is called first.
    static const std::vector<Index> ix = BuildIndexes(Tables());
    return ix;
}

}  // namespace dkdj_schema
