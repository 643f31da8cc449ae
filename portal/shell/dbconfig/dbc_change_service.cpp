// The database connection configuration service over pugixml and the portal
// runtime's file cipher.
#include "portal/shell/dbconfig/dbc_change_service.h"

#include <cerrno>
#include <filesystem>
#include <regex>
#include <sstream>

#include "platform/basalt/db_mysql.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/xml_text.h"
#include "platform/ciphers/cfg_file.h"

namespace harrowport {

namespace {

namespace fs = std::filesystem;

const char* const kCrLf = "\r\n";

void DbcLog(const std::string& text) { winsys::LogLine(winsys::LogLevel::Info, text); }

std::string Fmt(std::string pattern, std::initializer_list<std::string> values) {
    for (const auto& v : values) {
        const auto at = pattern.find("%s");
        if (at == std::string::npos) break;
        pattern.replace(at, 2, v);
    }
    return pattern;
}

std::string CdataForm(std::string_view text) {
    const auto at = text.find("]]>");
    if (at == std::string_view::npos) return "<![CDATA[" + std::string(text) + "]]>";
    return "<![CDATA[" + std::string(text.substr(0, at + 1)) + "]]>" + CdataForm(text.substr(at + 1));
}

std::string Attributes(const pugi::xml_node& node) {
    std::string out;
    for (const auto& a : node.attributes()) out += std::string(" ") + a.name() + "=\"" + winsys::XmlEscaped(a.value(), "'") + "\"";
    return out;
}

bool IsGbkDeclared(const std::string& xml) {
    static const std::regex decl(R"(^\s*<\?xml[^>]*encoding\s*=\s*["'](gbk|gb2312|gb18030)["'])", std::regex::icase);
    return std::regex_search(xml, decl);
}

bool HasText(const pugi::xml_node& parent, const char* name) {
    const auto n = parent.child(name);
    return n && !std::string(n.text().get()).empty();
}

// Sets an element's text, creating the element at the end of its parent.
void SetChildText(pugi::xml_node parent, const char* name, const std::string& value) {
    auto n = parent.child(name);
    if (!n) n = parent.append_child(name);
    n.text().set(value.c_str());
}

}  // namespace

std::string MaskDbConfigSecrets(const std::string& xml) {
    static const std::regex secret(R"(<(PASSWORD|JET_OLEDB_PASSWORD)(\s[^>]*)?>[\s\S]*?</\1\s*>)", std::regex::icase);
    return std::regex_replace(xml, secret, "<$1$2>******</$1>");
}

TDBCChangeService::TDBCChangeService()
    : decrypt_([](const std::string& f, std::string& c, std::string& r) { return ciphers::FileDecrypt(f, c, r); }),
      encrypt_([](const std::string& f, std::string_view c, std::string& r) { return ciphers::FileEncrypt(f, c, r); }) {}

void TDBCChangeService::SetCipher(TDecryptFn decrypt, TEncryptFn encrypt) {
    decrypt_ = std::move(decrypt);
    encrypt_ = std::move(encrypt);
}

std::string TDBCChangeService::RelativeDbPath(const std::string& path) {
    const bool drive = path.size() > 3 && path[1] == ':' && path[2] == '\\';
    const bool rooted = path.size() > 1 && path[0] == '/';
    if (!drive && !rooted) return path;
    std::string norm;
    for (size_t i = 0; i < path.size(); ++i) {
        char c = path[i] == '/' ? '\\' : path[i];
        if (c == '\\' && !norm.empty() && norm.back() == '\\') continue;
        norm += c;
    }
    const auto last = norm.rfind('\\');
    if (last == std::string::npos || last == 0) return path;
    const auto second = norm.rfind('\\', last - 1);
    if (second == std::string::npos) return path;
    return norm.substr(second);
}

std::string TDBCChangeService::UnderRoot(const std::string& root, const std::string& relative) {
    if (relative.empty()) return {};
    std::string rel = relative;
    if (rel[0] != '\\' && rel[0] != '/') rel = "\\" + rel;
    std::string base = root;
    while (!base.empty() && (base.back() == '\\' || base.back() == '/')) base.pop_back();
    // A native root keeps native separators, so the path names a file here.
    if (base.find('\\') == std::string::npos && !base.empty() && base[0] == '/')
        for (auto& c : rel)
            if (c == '\\') c = '/';
    return base + rel;
}

pugi::xml_node TDBCChangeService::LoadDBConfig(const std::string& xml, pugi::xml_document& doc) {
    const auto flags = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi;
    if (!doc.load_buffer(xml.data(), xml.size(), flags, pugi::encoding_utf8)) return {};
    return doc.child("DBCONFIG");
}

std::string TDBCChangeService::FormatXmlNode(const pugi::xml_node& node, const std::string& indent) {
    std::string out;
    const std::string deeper = indent + std::string(8, ' ');
    const auto type = node.type();
    if (type == pugi::node_document) {
        for (const auto& c : node.children()) out += FormatXmlNode(c, indent);
        return out;
    }
    if (node.first_child()) {
        bool onlyText = true;
        int count = 0;
        std::string text;
        for (const auto& c : node.children()) {
            ++count;
            if (c.type() == pugi::node_pcdata) text += c.value();
            else onlyText = false;
        }
        const std::string open = indent + "<" + node.name() + Attributes(node) + ">";
        const std::string close = std::string("</") + node.name() + ">" + kCrLf;
        if (onlyText) return open + winsys::XmlEscaped(text, "'") + close;
        if (count == 1 && node.first_child().type() == pugi::node_cdata)
            return open + CdataForm(node.first_child().value()) + close;
        out = open + kCrLf;
        for (const auto& c : node.children()) out += FormatXmlNode(c, deeper);
        return out + indent + close;
    }
    switch (type) {
        case pugi::node_declaration: {
            std::string value;
            for (const auto& a : node.attributes())
                value += (value.empty() ? "" : " ") + std::string(a.name()) + "=\"" + a.value() + "\"";
            return indent + "<?" + node.name() + " " + value + "?>" + kCrLf;
        }
        case pugi::node_pi: return indent + "<?" + node.name() + " " + node.value() + "?>" + kCrLf;
        case pugi::node_comment: return indent + "<!--" + node.value() + "-->" + kCrLf;
        case pugi::node_pcdata: return {};
        case pugi::node_cdata: return indent + CdataForm(node.value()) + kCrLf;
        default: return indent + "<" + node.name() + Attributes(node) + "/>" + kCrLf;
    }
}

bool TDBCChangeService::GetDecryptFileContent(std::string& content) {
    DbcLog("begin TDBCChangeService.GetDecryptFileContent ");
    bool ok = false;
    if (!winsys::FileExists(configFile_)) {
        lastError_ = Fmt("File [%s] not found!", {configFile_});
    } else {
        std::string reason;
        if (!decrypt_(configFile_, content, reason)) {
            lastError_ = Fmt("FileDecrypt File [%s]  ErrInfo:[%s]", {configFile_, reason});
        } else if (content.empty()) {
            lastError_ = Fmt("warning FileDecrypt File [%s]  Content is Empty ", {configFile_});
        } else {
            ok = true;
        }
    }
    if (!ok) DbcLog(lastError_);
    DbcLog("end TDBCChangeService.GetDecryptFileContent");
    return ok;
}

bool TDBCChangeService::SaveXmlContenttoFile(const std::string& content) {
    DbcLog("begin TDBCChangeService.SaveXmlContenttoFile ");
    bool ok = false;
    try {
        std::string reason;
        ok = encrypt_(configFile_, content, reason);
        if (!ok) {
            lastError_ = Fmt("FileEncrypt [%s] Err :[%s]", {configFile_, reason});
            DbcLog(lastError_);
        }
    } catch (const std::exception& e) {
        lastError_ = std::string("TDBCChangeService.SaveXmlContenttoFile err :") + e.what();
        DbcLog(lastError_);
    }
    DbcLog("end TDBCChangeService.SaveXmlContenttoFile");
    return ok;
}

bool TDBCChangeService::MovePath(pugi::xml_node parent, const char* pathName, const char* bakName, bool isSqlite) {
    const std::string current = parent.child(pathName).text().get();
    const std::string relative = HasText(parent, bakName) ? std::string(parent.child(bakName).text().get())
                                                           : RelativeDbPath(current);
    const std::string moved = NewDbPath(relative);
    bool changed = false;
    if (moved != current) {
        SetChildText(parent, pathName, moved);
        SetChildText(parent, bakName, relative);
        changed = true;
    }
    if (copyDatabase_) CopyDBToTavrinWhenNoExist(SourceDbPath(relative), moved, isSqlite);
    return changed;
}

bool TDBCChangeService::ChangeDBC() {
    DbcLog("begin TDBCChangeService.ChangeDBC ");
    bool result = false;
    try {
        std::string content;
        if (GetDecryptFileContent(content)) {
            const bool gbk = IsGbkDeclared(content);
            if (gbk) content = winsys::GbkToUtf8(content);
            DbcLog("begin LoadDBCONFIGBYXML.");
            pugi::xml_document doc;
            auto root = LoadDBConfig(content, doc);
            DbcLog("end LoadDBCONFIGBYXML.");
            if (!root) {
                lastError_ = "LoadDBCONFIGBYXML Err  dbcXml is Nil.";
                DbcLog(lastError_);
            } else if (!root.child("DATABASES")) {
                lastError_ = Fmt("waring File[%s] DATABASES Node is Nil .", {configFile_});
                DbcLog(lastError_);
            } else {
                std::ostringstream before;
                root.print(before);
                bool changed = false;
                for (auto db : root.child("DATABASES").children("DATABASE")) {
                    if (HasText(db, "LOCALDB"))
                        changed |= MovePath(db, "LOCALDB", "LOCALDB_BAKUP",
                                            std::string(db.child("CONTYPE").text().get()) == "SQLITE" &&
                                                db.child("CONTYPE"));
                    // A server's data source is a host or service name, not a file.
                    auto details = db.child("DETAILS");
                    if (details && HasText(details, "DATASOURCE") &&
                        !basalt::IsServerDBKind(db.child("DBTYPE").text().get()))
                        changed |= MovePath(details, "DATASOURCE", "DATASOURCE_BAKUP", false);
                }
                DbcLog(Fmt("File [%s] is Need change:[%s].", {configFile_, changed ? "-1" : "0"}));
                if (!changed) {
                    result = true;
                } else {
                    std::ostringstream after;
                    root.print(after);
                    DbcLog("before ChangeXML:\r\n" + MaskDbConfigSecrets(before.str()));
                    DbcLog("After ChangeXML:\r\n" + MaskDbConfigSecrets(after.str()));
                    std::string text;
                    try {
                        text = FormatXmlNode(doc, "");
                    } catch (const std::exception& e) {
                        DbcLog(std::string("TDBCChangeService.GetFormatXmlData  waring  Err:") + e.what());
                        text = std::string("<?xml version=\"1.0\" encoding=\"GBK\"?>") + kCrLf + after.str();
                    }
                    DbcLog("End FormatXml:\r\n" + MaskDbConfigSecrets(text));
                    if (gbk) text = winsys::Utf8ToGbk(text);
                    if (SaveXmlContenttoFile(text)) {
                        result = true;
                    } else {
                        lastError_ = "SaveXmlContenttoFile Err.";
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        lastError_ = e.what();
        DbcLog(Fmt("TDBCChangeService.ChangeDBC File:[%s] ,err :[%s]", {configFile_, e.what()}));
        result = false;
    }
    DbcLog("end TDBCChangeService.ChangeDBC");
    return result;
}

bool TDBCChangeService::CopyDBToTavrinWhenNoExist(const std::string& source, const std::string& target,
                                                  bool isSqlite) {
    DbcLog("begin TDBCChangeService.CopyDBToTavrinWhenNoExist ");
    bool result = true;
    try {
        const std::string src = winsys::ToNativePath(source), dst = winsys::ToNativePath(target);
        if (!source.empty() && !target.empty() && !fs::exists(dst)) {
            if (!fs::exists(src)) {
                DbcLog(Fmt("源文件[%s]不存在,拷贝操作取消!", {source}));
                result = false;
            } else {
                const std::string folder = fs::path(dst).parent_path().string();
                std::error_code ec;
                // The folder holds the user's databases: readable by the user alone.
                if (!folder.empty() && !winsys::ForcePrivateDirectories(folder)) {
                    DbcLog(Fmt("目录无法创建[%s], LastErr:[%s]!", {folder, std::to_string(errno)}));
                    result = false;
                } else {
                    DbcLog(Fmt("开始拷贝数据库文件src:[%s],dest:[%s]!", {source, target}));
                    if (!fs::copy_file(src, dst, fs::copy_options::none, ec)) {
                        DbcLog(Fmt("拷贝文件失败src:[%s],dest:[%s],LastErr:[%s]!",
                                   {source, target, std::to_string(ec.value())}));
                        result = false;
                    } else {
                        DbcLog(Fmt("结束拷贝数据库文件src:[%s],dest:[%s]", {source, target}));
                        // The copy is readable by the user alone, whatever the source was.
                        constexpr auto kPrivate = fs::perms::owner_read | fs::perms::owner_write;
                        fs::permissions(dst, kPrivate, fs::perm_options::replace, ec);
                        if (isSqlite) {
                            for (const char* side : {"-wal", "-shm"}) {
                                const std::string s = src + side, d = dst + side;
                                fs::remove(d, ec);
                                if (!fs::exists(s)) continue;
                                if (!fs::copy_file(s, d, fs::copy_options::overwrite_existing, ec))
                                    DbcLog(Fmt("waring 拷贝文件失败src:[%s],dest:[%s],LastErr:[%s]!",
                                               {s, d, std::to_string(ec.value())}));
                                else
                                    fs::permissions(d, kPrivate, fs::perm_options::replace, ec);
                            }
                        }
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        DbcLog(std::string("TDBCChangeService.CopyDBToTavrinWhenNoExist err :") + e.what());
        result = false;
    }
    DbcLog("end TDBCChangeService.CopyDBToTavrinWhenNoExist");
    return result;
}

}  // namespace harrowport
