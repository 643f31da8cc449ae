// The desktop agent stand-in: a small floating tool window of the portal's
// own process listing the fixed options the portal added (groups of
// entries); a click on an entry calls the portal's item handler with the
// entry's id and parameters. Entries are found by id or by code for the
// portal's "run by code" request.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "contracts/export.h"
#include "contracts/portal/corvane_agent.h"

namespace {

using namespace portal::agent;

struct Entry {
    std::string id, code, title, params;
};

struct Agent {
    ItemClickFn onClick = nullptr;
    AgentDataFn onData = nullptr;
    ParamRequestFn onParams = nullptr;
    void* context = nullptr;
    std::map<std::string, std::vector<Entry>> groups;  // group id -> entries
    std::unique_ptr<QWidget> window;
    std::string style;
};

Agent& A() {
    static Agent agent;
    return agent;
}

void PutText(char* buffer, size_t size, const std::string& text) {
    if (!buffer || size == 0) return;
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

int RunEntry(const Entry& e, char* params) {
    if (!A().onClick) return -1;
    std::string text = params ? std::string(params) : std::string();
    if (!e.params.empty()) text += e.params;
    std::vector<char> buffer(kParamsBytes, '\0');
    PutText(buffer.data(), buffer.size(), text);
    // The portal runs the entry by its function code.
    const int rc = A().onClick(A().context, 0, (e.code.empty() ? e.id : e.code).c_str(), buffer.data());
    if (params) PutText(params, kParamsBytes, buffer.data());
    return rc;
}

void Rebuild() {
    Agent& a = A();
    if (!a.window) return;
    QWidget* w = a.window.get();
    delete w->layout();
    for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* title = new QLabel(QStringLiteral("税务助手"), w);
    title->setObjectName(QStringLiteral("lblAgentTitle"));
    layout->addWidget(title);
    int n = 0;
    for (const auto& [group, entries] : a.groups) {
        for (const Entry& e : entries) {
            auto* b = new QPushButton(QString::fromStdString(e.title), w);
            b->setObjectName(QStringLiteral("btnAgentItem%1").arg(++n));
            const Entry copy = e;
            QObject::connect(b, &QPushButton::clicked, w, [copy] { RunEntry(copy, nullptr); });
            layout->addWidget(b);
        }
    }
    auto* close = new QPushButton(QStringLiteral("关闭"), w);
    close->setObjectName(QStringLiteral("btnAgentClose"));
    QObject::connect(close, &QPushButton::clicked, w, [w] { w->hide(); });
    layout->addWidget(close);
    w->adjustSize();
}

QWidget* Window() {
    Agent& a = A();
    if (!a.window) {
        a.window = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
        a.window->setObjectName(QStringLiteral("frmCorvaneAgent"));
        a.window->setWindowTitle(QStringLiteral("税务助手"));
        Rebuild();
    }
    return a.window.get();
}

const Entry* Find(const std::string& key, bool byCode) {
    for (const auto& [group, entries] : A().groups)
        for (const Entry& e : entries)
            if ((byCode ? e.code : e.id) == key) return &e;
    return nullptr;
}

}  // namespace

CORVANE_EXPORT int InitMonitor(void*, char* params, ItemClickFn onClick, AgentDataFn onData, ParamRequestFn onParams,
                               void* context) {
    Agent& a = A();
    a.onClick = onClick;
    a.onData = onData;
    a.onParams = onParams;
    a.context = context;
    (void)params;
    return 0;
}

CORVANE_EXPORT int SetApplicationHandleEx(void*, void*, char*) { return 0; }

CORVANE_EXPORT void StartAppMonitor(int, int) {}
CORVANE_EXPORT void StopAppMonitor() {}

// Options: {"RegInfo":[{"Code","Title","ActType","Params"}]}; each entry's
// id is its position in the group.
CORVANE_EXPORT void AddFixedOptions(const char* groupId, const char* json) {
    const std::string group = corvane::ArgString(groupId);
    const auto doc = nlohmann::json::parse(corvane::ArgText(json), nullptr, false);
    if (!doc.is_object() || !doc.contains("RegInfo") || !doc["RegInfo"].is_array()) return;
    std::vector<Entry>& list = A().groups[group];
    for (const auto& r : doc["RegInfo"]) {
        if (!r.is_object()) continue;
        Entry e;
        e.id = group + ":" + std::to_string(list.size());
        e.code = r.value("Code", "");
        std::string title = r.value("Title", "");
        // The title is "title,plain caption," with commas as "#44".
        const auto comma = title.find(',');
        if (comma != std::string::npos) title.resize(comma);
        std::string plain;
        for (size_t i = 0; i < title.size(); ++i) {
            if (title.compare(i, 3, "#44") == 0) {
                plain += ',';
                i += 2;
            } else {
                plain += title[i];
            }
        }
        e.title = plain;
        e.params = r.value("Params", "");
        list.push_back(std::move(e));
    }
    Rebuild();
}

CORVANE_EXPORT void ClearFixedOptions(const char* groupId) {
    const std::string group = corvane::ArgString(groupId);
    if (group.empty()) A().groups.clear();
    else A().groups.erase(group);
    Rebuild();
}

CORVANE_EXPORT void RefreshCorvaneAgent() { Rebuild(); }

CORVANE_EXPORT void ShowCorvaneAgent(int) {
    QWidget* w = Window();
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        w->move(r.right() - w->width() - 24, r.bottom() - w->height() - 48);
    }
    w->show();
    w->raise();
}
CORVANE_EXPORT void ShowCorvaneAgentCG(int mode) { ShowCorvaneAgent(mode); }
CORVANE_EXPORT void HideCorvaneAgent() {
    if (A().window) A().window->hide();
}
CORVANE_EXPORT void CloseCorvaneAgent() { A().window.reset(); }

CORVANE_EXPORT int ExecAppRegFunc(int, int, const char* id, char* params) {
    const Entry* e = Find(corvane::ArgString(id), false);
    return e ? RunEntry(*e, params) : -1;
}

CORVANE_EXPORT int ExecAppRegFuncByCode(int, int, const char* code, char* params) {
    const Entry* e = Find(corvane::ArgString(code), true);
    return e ? RunEntry(*e, params) : -1;
}

CORVANE_EXPORT void ChangeCorvaneAgentStyle(const char* topic, const char* value) {
    A().style = corvane::ArgString(topic) + "=" + corvane::ArgString(value);
}
