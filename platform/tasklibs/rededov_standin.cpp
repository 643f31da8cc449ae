// Stand-in of the crypt management library: the crypt types of a
// sub-application come from its cryptConfig.xml
// (<CryptConfig><CryptType name="..." desc="..." mode="..." camode="..."
// caismulti="..."/>...), or in the shipped form
// (<CRYPTS><CRYPT><NAME>..</NAME><DESC>..</DESC>...</CRYPT>...), whose
// further child elements are keys. GetCryptList lists "name=desc" a line;
// GetCryptInfo answers the type's keys (and any further attribute of the
// element as a key of its own). SetRevenueCAFile records what it is handed:
// the parameters are appended to "revenue.log" beside the configuration and
// the two certificate files are copied to "revenue/<type>_enc.dat" and
// "revenue/<type>_sign.dat". SetCryptParams keeps a type's Password and
// UserName for a taxpayer ("stored/<type>_<taxpayer>.txt" beside the
// configuration), which GetCryptInfo answers from then on. The other
// certificate routines are not offered
// by this stand-in and answer false with a message. StandInCustomFunc is a
// crypt type's own routine for the tests: it echoes its input under
// "Echo" and answers true.
#include <cstdint>
#include <fstream>
#include <pugixml.hpp>
#include <string>

#include "contracts/export.h"
#include "contracts/portal/task_library.h"
#include "platform/tasklibs/standin_common.h"
#include "platform/winsys/paths.h"

using namespace portal::tasklib;

namespace {

bool LoadConfig(const char* cfgFile, pugi::xml_document& doc) {
    std::string bytes = standin::ReadFile(standin::In(cfgFile));
    return !bytes.empty() && doc.load_buffer(bytes.data(), bytes.size());
}

std::string StoredFile(const char* cfgFile, const std::string& type, const char* nsrsbh) {
    return winsys::JoinPath(winsys::JoinPath(standin::FolderOf(standin::In(cfgFile)), "stored"),
                            type + "_" + standin::In(nsrsbh) + ".txt");
}

// The type's keys with what SetCryptParams kept for the taxpayer.
int AnswerInfo(const char* cfgFile, const std::string& type, const char* nsrsbh, std::string p, char** params) {
    std::string kept = standin::ReadFile(StoredFile(cfgFile, type, nsrsbh));
    for (const char* key : {"Password", "UserName"})
        if (!standin::GetParam(kept, key).empty()) p = standin::SetParam(p, key, standin::GetParam(kept, key));
    return params && *params && standin::Out(p, *params, kCryptParamBytes) ? 1 : 0;
}

int Refuse(char** params, size_t size, const std::string& msg) {
    if (params && *params) standin::Out(standin::SetParam(standin::In(*params), "ResultMsgStr", msg), *params, size);
    return 0;
}

}  // namespace

CORVANE_EXPORT int GetCryptList(uintptr_t, const char* cfgFile, char* list, char** params) {
    pugi::xml_document doc;
    if (!LoadConfig(cfgFile, doc)) return Refuse(params, kCryptParamBytes, "加密配置文件无效");
    std::string text;
    for (pugi::xml_node t : doc.document_element().children("CryptType"))
        text += std::string(t.attribute("name").as_string()) + "=" + t.attribute("desc").as_string() + "\n";
    for (pugi::xml_node t : doc.document_element().children("CRYPT"))
        text += std::string(t.child_value("NAME")) + "=" + t.child_value("DESC") + "\n";
    if (!standin::Out(text, list, kCryptListBytes)) return Refuse(params, kCryptParamBytes, "加密类型列表过长");
    return 1;
}

CORVANE_EXPORT int GetCryptInfo(uintptr_t, const char* cfgFile, const char* cryptType, const char* nsrsbh,
                                char** params) {
    pugi::xml_document doc;
    if (!LoadConfig(cfgFile, doc)) return Refuse(params, kCryptParamBytes, "加密配置文件无效");
    std::string type = standin::In(cryptType);
    for (pugi::xml_node t : doc.document_element().children("CryptType")) {
        if (type != t.attribute("name").as_string()) continue;
        std::string p = params && *params ? standin::In(*params) : std::string();
        p = standin::SetParam(p, "DESC", t.attribute("desc").as_string());
        p = standin::SetParam(p, "MODE", t.attribute("mode").as_string());
        p = standin::SetParam(p, "CAMODE", t.attribute("camode").as_string());
        p = standin::SetParam(p, "CAISMULTI", t.attribute("caismulti").as_string());
        for (pugi::xml_attribute a : t.attributes()) {
            std::string n = a.name();
            if (n != "name" && n != "desc" && n != "mode" && n != "camode" && n != "caismulti")
                p = standin::SetParam(p, n, a.as_string());
        }
        return AnswerInfo(cfgFile, type, nsrsbh, p, params);
    }
    for (pugi::xml_node t : doc.document_element().children("CRYPT")) {
        if (type != t.child_value("NAME")) continue;
        std::string p = params && *params ? standin::In(*params) : std::string();
        for (pugi::xml_node k : t.children())
            if (std::string(k.name()) != "NAME") p = standin::SetParam(p, k.name(), k.child_value());
        return AnswerInfo(cfgFile, type, nsrsbh, p, params);
    }
    return Refuse(params, kCryptParamBytes, "加密类型[" + type + "]不存在");
}

#define REDEDOV_UNOFFERED(name)                                                                         \
    CORVANE_EXPORT int name(uintptr_t, const char*, const char*, const char*, char** params) {          \
        return Refuse(params, kCryptParamBytes, "加密管理组件未提供" #name);                           \
    }
REDEDOV_UNOFFERED(CreateCAFile)
REDEDOV_UNOFFERED(GetCertFile)
REDEDOV_UNOFFERED(ChangeCAPassword)
REDEDOV_UNOFFERED(ValidateCert)
CORVANE_EXPORT int SetCryptParams(uintptr_t, const char* cfgFile, const char* cryptType, const char* nsrsbh,
                                  char** params) {
    if (!params || !*params) return 0;
    std::string p = standin::In(*params), file = StoredFile(cfgFile, standin::In(cryptType), nsrsbh);
    std::string kept;
    for (const char* key : {"Password", "UserName"}) kept = standin::SetParam(kept, key, standin::GetParam(p, key));
    winsys::ForceDirectories(standin::FolderOf(file));
    return winsys::WriteFileAtomic(file, kept) ? 1 : Refuse(params, kCryptParamBytes, "无法保存加密参数");
}
CORVANE_EXPORT int SetCaFile(uintptr_t, const char*, const char*, const char*, char** params) {
    return Refuse(params, kSetCaFileParamBytes, "加密管理组件未提供SetCaFile");
}
CORVANE_EXPORT int SetRevenueCAFile(uintptr_t, const char* cfgFile, const char* cryptType, char** params) {
    if (!params || !*params) return 0;
    std::string p = standin::In(*params), type = standin::In(cryptType);
    std::string dir = standin::FolderOf(standin::In(cfgFile));
    std::ofstream(winsys::JoinPath(dir, "revenue.log"), std::ios::app) << type << "|" << p << "\n";
    std::string kept = winsys::JoinPath(dir, "revenue");
    winsys::ForceDirectories(kept);
    winsys::WriteFileAtomic(winsys::JoinPath(kept, type + "_enc.dat"),
                            standin::ReadFile(standin::GetParam(p, "RevenueEncCertFile")));
    winsys::WriteFileAtomic(winsys::JoinPath(kept, type + "_sign.dat"),
                            standin::ReadFile(standin::GetParam(p, "RevenueSignCertFile")));
    return 1;
}

CORVANE_EXPORT int StandInCustomFunc(const char* cryptType, char* buffer) {
    std::string p = standin::In(buffer);
    p = standin::SetParam(p, "Echo", standin::In(cryptType));
    return standin::Out(p, buffer, kCustomFuncParamBytes) ? 1 : 0;
}
