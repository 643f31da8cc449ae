// The database connection configuration service: reads a sub-application's
// enciphered connection XML, points every local database path under a new
// root folder (keeping the path relative to the root), copies database files
// that are missing there, and writes the file back pretty-printed and
// enciphered. The data source of a server ("MYSQL", "MSSQLSERVER",
// "ORACLE") is a host, left as written. Passwords of the XML never reach
// the log.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace harrowport {

class TDBCChangeService {
public:
    // The portal runtime's whole-file cipher; replaceable for tests.
    using TDecryptFn = std::function<bool(const std::string& file, std::string& content, std::string& reason)>;
    using TEncryptFn = std::function<bool(const std::string& file, std::string_view content, std::string& reason)>;

    TDBCChangeService();

    void SetNewRootPath(const std::string& folder) { newRoot_ = folder; }
    void SetConfigFile(const std::string& path) { configFile_ = path; }
    void SetSourceRootPath(const std::string& folder) { sourceRoot_ = folder; }
    void SetCopyDatabase(bool flag) { copyDatabase_ = flag; }
    // A seam only tests need: the program keeps the installation's cipher.
    void SetCipher(TDecryptFn decrypt, TEncryptFn encrypt);

    // True when nothing had to change or the changed file was saved; false
    // with the reason in LastError. A failed run leaves the file as it was.
    bool ChangeDBC();
    const std::string& LastError() const { return lastError_; }

    bool CopyDBToTavrinWhenNoExist(const std::string& source, const std::string& target, bool isSqlite);
    // Parses the text into doc; the DBCONFIG root, or an empty node.
    static pugi::xml_node LoadDBConfig(const std::string& xml, pugi::xml_document& doc);
    // The pretty-printer of the saved file (CR LF, 8 blanks a level).
    static std::string FormatXmlNode(const pugi::xml_node& node, const std::string& indent);

    // "\" + last folder + "\" + file name of a drive path ("D:\Soft\Data\a.db"
    // or a rooted native path); any other path unchanged.
    static std::string RelativeDbPath(const std::string& path);
    std::string NewDbPath(const std::string& relative) const { return UnderRoot(newRoot_, relative); }
    std::string SourceDbPath(const std::string& relative) const { return UnderRoot(sourceRoot_, relative); }

private:
    static std::string UnderRoot(const std::string& root, const std::string& relative);
    bool GetDecryptFileContent(std::string& content);
    bool SaveXmlContenttoFile(const std::string& content);
    bool MovePath(pugi::xml_node parent, const char* pathName, const char* bakName, bool isSqlite);

    std::string newRoot_, configFile_, sourceRoot_, lastError_;
    bool copyDatabase_ = false;
    TDecryptFn decrypt_;
    TEncryptFn encrypt_;
};

// The XML text with the contents of PASSWORD and JET_OLEDB_PASSWORD masked,
// for logging.
std::string MaskDbConfigSecrets(const std::string& xml);

}  // namespace harrowport
