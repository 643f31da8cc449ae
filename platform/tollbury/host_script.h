// Test control of the host services' stand-ins (platform manager, user
// interface). Query IPlatformScript from an IPlatformManager instance and
// IUIScript from an IUIService instance; the state is one per process, so
// every instance answers the same. Without a script, portal operations that
// this build does not have answer empty or fail with a logged message.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/interface.h"

namespace tollbury {

class IPlatformScript : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{8E0C2F51-6A3D-4B19-9F27-D4E6A1B03C75}";
    // On: every operation answers from the script; switching clears it.
    virtual void SetScripted(bool on) = 0;
    virtual bool IsScripted() = 0;
    // The answer of an operation by its name. A name may carry its argument
    // after ":" ("GetStartParam:ticket", "GetPlatformParam:SFCAYH",
    // "GetAcceptServerAddress:57" → "host|path|port|timeout"). Write
    // operations ("SwitchPortalCompany", "AddPortalCompany", ...) answer the
    // number given here instead of doing their work. "GetProxySettings" →
    // "enabled|mode|server|port|user|password".
    virtual void SetAnswer(const std::string& operation, const std::string& value) = 0;
    virtual void ClearAnswer(const std::string& operation) = 0;
    // The fake portal's companies, parameter texts with QYID, QYSBH, QYMC;
    // adding, deleting, updating and switching act on this list.
    virtual void SetPortalCompanies(const std::vector<std::string>& companies) = 0;
    virtual std::vector<std::string> PortalCompanies() = 0;
    virtual void SetCurrentCompanyId(const std::string& qyid) = 0;   // empty: none
    // Every operation that changes something, in order: its name and its
    // arguments, separated by "|" (passwords never appear).
    virtual std::vector<std::string> Calls() = 0;
    virtual void ClearCalls() = 0;
};

class IUIScript : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{2D7A94C8-E1B5-4F06-8C3A-59F0B7E26D14}";
    // On: questions take the queued answers and nothing is shown or logged
    // beyond the record below; switching clears the queue and the record.
    virtual void SetScripted(bool on) = 0;
    // Answers of the next questions, in order. An empty queue answers
    // cancel (and the record notes it).
    virtual void QueueAnswer(int answer) = 0;
    virtual int PendingAnswers() = 0;
    // What was shown, in order: "message|text", "error|text",
    // "question|text|answer", "questioncheck|text|check caption|answer|
    // ticked" (two queued answers: the button, then non-zero ticking the box),
    // "choice|caption|text|buttons|answer" (a queued
    // answer is the button pressed, 0 without one), "tip|caption|text|check
    // caption|ticked" (a queued answer, non-zero ticking the box),
    // "wait|text", "wait-hide", and of progress views "show|caption|max|
    // title", "position|n", "caption|text", "close".
    virtual std::vector<std::string> Shown() = 0;
    virtual void ClearShown() = 0;
    // Entries of the next input boxes and file dialogs, in order: each
    // confirms with its text; an empty queue cancels. The record notes
    // "input|caption|text", "open|title|path", "save|title|path" (text
    // "<cancel>" when cancelled) and "result|caption|text"; a result viewer
    // of several buttons takes the next queued answer as the button pressed
    // and notes "result|caption|text|buttons|answer".
    virtual void QueueText(const std::string& text) { (void)text; }
};

}  // namespace tollbury
