// Helpers the withholding-system manager's download, identity and
// company-entry steps share: request file names, temporary paths, the agent
// fields of a request head and the answer files of an exchange.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/error_info.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/net_manager.h"

namespace helmforge {

// The path of a new request file in the sub-application's temporary folder:
// code + "_" + agent code + "_" + a unique text + ext. Characters of the
// agent code that could leave the folder are replaced.
std::string NewRequestFilePath(const std::string& code, const std::string& kjywrbm, const std::string& ext);

// A name for a temporary file or folder in the sub-application's temporary
// folder (unique text + ext).
std::string NewTempPath(const std::string& ext);

// The file name of a path (after the last "/" or "\").
std::string FileNameOf(const std::string& path);
// The path with its extension replaced.
std::string ChangeExt(const std::string& name, const std::string& ext);

// Answer files of an exchange: the paths of every file but "SB_HEAD.xml"
// (letter case ignored), and whether the head file came.
struct AnswerFiles {
    bool hasHead = false;
    std::vector<std::string> files;
};
AnswerFiles SplitAnswerFiles(svc::INetInfo* info);

// Fills the head fields of an exchange about a withholding agent from that
// agent: SENDER, XJHZBZ ("N" when empty), ZZDJXH, DZBSZHH, SWJGDM, DJXHHZBZ.
void FillAgentRequestHead(svc::IHttpHead* head, svc::IKjywrInfo* agent);

// Removes a file or folder tree, quietly.
void RemoveQuietly(const std::string& path);

}  // namespace helmforge
