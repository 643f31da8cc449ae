// The feedback page ("我要吐槽") of the maker's web service: the module does
// not open it; it checks that the network answers, builds the page's
// address with an enciphered token naming the company, the operator, the
// installed products and the server time, and hands the address and the
// browser's options back to the host, which opens the page.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace keelhub {

// What the token tells the service.
struct TFeedbackFacts {
    std::string nsrsbh;       // the current company's tax number (QYSBH)
    std::string nickName;     // the operator's name (CZY_MC)
    std::string accountId;    // the operator's code (CZY_DM)
    std::string softCode;     // "<product code>=<status>;" for every product
    std::string dljgdm;       // the agency's tax number, when there is one
    std::string zbsrsbh;      // multi-company edition: the first user's mobile
    std::string serverTime;   // the main frame's "serverTime"
};
// The facts of the running portal.
TFeedbackFacts GatherFeedbackFacts();

// The token: the facts as one JSON object (nsrsbh, nick_name, account_id,
// soft_code, dljgdm, zbsrsbh, server_time, strings, escaped as JSON wants),
// its UTF-8 bytes enciphered with AES-128 under the setting
// ProxyPasswordKey, as uppercase hexadecimal.
std::string FeedbackTokenJson(const TFeedbackFacts& facts);
std::string FeedbackToken(const TFeedbackFacts& facts);

struct TFeedbackPage {
    std::string url;      // base address + "/tucao/gotoAddAdvise.action?t=" + token
    std::string options;  // openMode=webkit;online=1;showmodal=1;modalSize=835,505;modalCaption=…;showIcon=0;
};
// 1 with the page, or 0 with the message the user is shown: the network
// does not answer (syncTime false) or no service address is configured.
int BuildFeedbackPage(const TFeedbackFacts& facts, const std::function<bool()>& syncTime, TFeedbackPage& page,
                      std::string& message);
// The network time service synchronised at once: true when a server answered.
bool SyncFeedbackTime();

// BrowseTuCaoWebProc on the caller's three buffers (address, second text,
// options): on 1 the address and options are written and the second text
// emptied; a page that does not fit its buffers whole is refused (0, the
// buffers left as they were) and the user told. A failure shows its message.
int BrowseTuCaoWebBuffers(const TFeedbackFacts& facts, const std::function<bool()>& syncTime, char* url,
                          size_t urlSize, char* second, size_t secondSize, char* options, size_t optionsSize);

}  // namespace keelhub
