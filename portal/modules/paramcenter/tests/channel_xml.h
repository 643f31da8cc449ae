// Plain parameter-centre files for the tests: channels, menus, the document.
#pragma once
#include <string>

namespace channelxml {

inline std::string Chanel(const std::string& id, const std::string& name, const std::string& icon) {
    return "<CHANEL><ID>" + id + "</ID><ICONFOCUS>" + icon + "_f.png</ICONFOCUS><ICONNORMAL>" + icon +
           "_n.png</ICONNORMAL><DISPLAYNAME>" + name + "</DISPLAYNAME></CHANEL>";
}

inline std::string Menue(const std::string& chanel, const std::string& code, const std::string& parent,
                  const std::string& name, const std::string& filter = "", const std::string& frames = "") {
    return "<MENUE><CHANELID>" + chanel + "</CHANELID><CODE>" + code + "</CODE><PARENTCODE>" + parent +
           "</PARENTCODE><ICONFOCUS>m_f.png</ICONFOCUS><ICONNORMAL>m_n.png</ICONNORMAL><DISPLAYNAME>" + name +
           "</DISPLAYNAME><INNERAPPTYPEFILTER>" + filter + "</INNERAPPTYPEFILTER><FrameCodes>" + frames +
           "</FrameCodes></MENUE>";
}

inline std::string Doc(const std::string& chanels, const std::string& menues) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT><CHANELS>" + chanels + "</CHANELS><MENUES>" + menues +
           "</MENUES></ROOT>";
}

}  // namespace channelxml
