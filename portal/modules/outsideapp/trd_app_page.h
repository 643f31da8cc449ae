// Tfrm_3rdPartApp ("第三方软件"): the outside desktop programs the
// installation knows, one row each with icon, name, description and "运行"
// (the login of Login3rdPartSysEx), and the header buttons "自动搜索" and
// "管理", which run the functions "01014-01-03" and "01014-01-01".
#pragma once
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <vector>

#include "portal/modules/admin/admin_page.h"
#include "portal/modules/outsideapp/trd_config.h"

namespace keelhub {

class Tfrm_3rdPartAppItem : public QFrame {
    Q_OBJECT
public:
    explicit Tfrm_3rdPartAppItem(QWidget* parent = nullptr);
    // Even rows white, odd rows $F7F7F7.
    void SetIndex(int index);
    void SetAppInfo(const T3rdAppInfo& info);
    const T3rdAppInfo& AppInfo() const { return info_; }
    QColor RestColor() const { return rest_; }
    void btnRunClick();

    QLabel* imgAppIcon;
    QLabel* lblAppCaption;
    QLabel* lblAppDescription;
    QPushButton* btnRun;

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Paint(const QColor& c);
    int index_ = -1;
    T3rdAppInfo info_;
    bool hasInfo_ = false;
    QColor rest_ = Qt::white;
};

// A module page: the container shows it in a tab of the main window.
class Tfrm_3rdPartApp : public TAdminPage {
    Q_OBJECT
public:
    explicit Tfrm_3rdPartApp(QWidget* owner = nullptr);
    void LoadAppList();
    void btnAutoSearchClick();
    void btnManagerClick();
    const std::vector<Tfrm_3rdPartAppItem*>& Rows() const { return rows_; }

    QLabel* lblAppCount;
    QPushButton* btnAutoSearch;
    QPushButton* btnManager;
    QScrollArea* pnlAppArea;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void RunHeaderFunction(const char* funcCode, bool reload);
    QWidget* rowHost_;
    QVBoxLayout* rowLayout_;
    std::vector<Tfrm_3rdPartAppItem*> rows_;
    bool loaded_ = false;
};

// The visit type of an application: "visittype" of the first "*.xml" of
// its "AppComs" folder (file-name order), "10" when there is none.
std::string ReadAppVisitType(const T3rdAppInfo& info);
// The page, handed to the container through the caller's parameter buffer
// (size bytes); shown on its own when there is no container to take it.
Tfrm_3rdPartApp* Show3rdPartAppPage(char* params, size_t size);

}  // namespace keelhub
