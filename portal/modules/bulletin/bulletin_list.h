// The bulletin module's list of notices ("公告", the message centre's
// messages of process type "10"), put onto the shell's notice form: newest
// first, unread ones in bold; a click opens the notice.
#pragma once
#include <QListWidget>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/basalt/message_center.h"

namespace keelhub {

class TfrmBulletinList : public QWidget {
    Q_OBJECT
public:
    TfrmBulletinList(std::shared_ptr<basalt::IMessageCenter> center, QWidget* parent);
    // Reads the notices again (only the unread ones with onlyNew); false
    // with the centre's reason when it cannot.
    bool Reload(bool onlyNew, std::string& error);
    void OpenRow(int row);
    QListWidget* lstBulletin;

private:
    std::shared_ptr<basalt::IMessageCenter> center_;
    basalt::TMessageInfos notices_;
};

// The exports' work: the notice form (the shell's widget) gets the module's
// list on its page "LumaskinTabSheet1", made once and reloaded. False with
// the reason in error.
bool PutBulletinsOnForm(void* bulletinForm, bool onlyNew, std::string& error);

}  // namespace keelhub
