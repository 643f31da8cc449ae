// A measuring walk, not a test: it checks no time. The clerk's first month
// with 10,000 persons in the real program on a virtual X display, from a
// fresh copy of the installation on the fake tax server: the persons
// imported from a workbook, 报送 and 获取反馈, the wage list's import wizard
// with a 10,000-row workbook, the wage list opened again. Each step is timed
// from the click to what shows, and while it runs a sampler notes the
// program's CPU, the probe's writes (the probe writes from the window's
// event loop, so a gap is a window that neither repaints nor answers) and
// how often the screen changed. It runs only when CORVANE_CLERK_WALK is set
// (scripts/clerk-walk-10k.sh) and prints its figures on standard output;
// CORVANE_CLERK_WALK_ROWS sets the number of persons (10,000).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "portal/shell/app/tests/withholding_on_display.h"
#include "platform/testkit/made_persons.h"
#include "subapp/services/testing/fake_declare_desk.h"

namespace clerkwalk10k {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::ProbeEntry;
using shelltest::WidgetState;
using Clock = std::chrono::steady_clock;

constexpr char kNsrsbh[] = "91110108MA01MNTH3Q";
constexpr char kCompany[] = "北京青禾商贸有限公司";
constexpr int kStepWait = 300000;

std::string IdNumber(int i) { return testkit::MadeIdNumber(i); }
std::string PersonName(int i) { return testkit::MadePersonName(i); }
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }
// The steady clock is the system's monotonic one: the time a perf record
// made with "-k CLOCK_MONOTONIC" stamps its samples with.
double Monotonic(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

// Samples, every 100 ms, the program's CPU time and the probe file's write
// time and, in a thread of its own, a digest of the screen every 50 ms: the
// longest the screen stayed the same is the longest the window did not
// repaint anything new. A write is timed by the file's own modification
// time: timed by when a sample saw it, two writes 0.21 s apart could read
// 0.31 s (a sample comes every 0.1 s and a little more).
class Sampler {
public:
    Sampler(std::string probe, xtest::VirtualDisplay& display) : probe_(std::move(probe)), display_(display) {}
    ~Sampler() { Stop(); }
    void Start(pid_t pid) {
        pid_ = pid;
        stop_ = false;
        thread_ = std::thread([this] { Run(); });
        // The screen's pictures in a thread of their own: reading one takes
        // long enough to thin the other samples.
        shots_ = std::thread([this] {
            while (!stop_) {
                Sample s;
                const auto began = Clock::now();
                // The frame buffer's bytes as they are: a picture made of them
                // takes longer than the interval.
                std::string bytes = display_.ScreenBytes();
                QImage shot;
                if (bytes.empty()) {
                    shot = display_.Shot();
                    if (!shot.isNull())
                        bytes.assign(reinterpret_cast<const char*>(shot.constBits()), shot.sizeInBytes());
                }
                s.at = Clock::now();
                s.cpu = -1;
                if (!bytes.empty()) {
                    s.shot = true;
                    s.digest = std::hash<std::string_view>()(bytes);
                    KeepPicture(bytes, s.digest, s.at);
                    std::lock_guard<std::mutex> lock(mutex_);
                    samples_.push_back(s);
                }
                // A picture every 50 ms, the time taking it included.
                const auto next = began + std::chrono::milliseconds(50);
                if (Clock::now() < next) std::this_thread::sleep_until(next);
            }
        });
    }
    // With CORVANE_CLERK_WALK_SHOTS naming a folder, each new screen of a
    // step begun with KeepFrom goes there as it was read (an XWD file named
    // by the milliseconds since the step began).
    void KeepFrom(const std::string& step) {
        const char* folder = std::getenv("CORVANE_CLERK_WALK_SHOTS");
        std::lock_guard<std::mutex> lock(keepLock_);
        keepFolder_.clear();
        if (!folder || !*folder || step.empty()) return;
        keepFolder_ = std::string(folder) + "/" + step;
        std::filesystem::create_directories(keepFolder_);
        keepFrom_ = Clock::now();
        keptDigest_ = 0;
    }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (shots_.joinable()) shots_.join();
    }
    // What happened between a and b: the CPU seconds, the longest gap
    // between probe writes, the screen's changes and its longest still time.
    // With answered, b is when the probe first listed what the step waits
    // for (a window, a figure): the screen's last change before b is that
    // answer coming up (the screen just past b shows the same), and the
    // stretch after it, up to the probe's next write and the walk's reading
    // of it, is the program waiting on the clerk; it is given apart and left
    // out of the still time.
    std::string Between(Clock::time_point a, Clock::time_point b, bool answered = false) {
        std::lock_guard<std::mutex> lock(mutex_);
        double cpu0 = -1, cpu1 = -1, lastWrite = -1, maxGap = 0, lastSeen = -1, maxSeenGap = 0, lastChange = -1,
               maxStill = 0, stillFrom = 0;
        int changes = 0, shots = 0;
        std::size_t lastDigest = 0;
        bool haveDigest = false;
        for (const auto& s : samples_) {
            if (s.at < a || s.at > b) continue;
            const double t = Seconds(a, s.at);
            if (s.cpu >= 0) {
                if (cpu0 < 0) cpu0 = s.cpu;
                cpu1 = s.cpu;
            }
            if (s.wrote) {
                maxSeenGap = std::max(maxSeenGap, t - (lastSeen < 0 ? 0 : lastSeen));
                lastSeen = t;
            }
            if (s.shot) {
                ++shots;
                if (haveDigest && s.digest != lastDigest) {
                    ++changes;
                    const double from = lastChange < 0 ? 0 : lastChange;
                    if (t - from > maxStill) {
                        maxStill = t - from;
                        stillFrom = from;
                    }
                    lastChange = t;
                }
                if (!haveDigest) lastChange = t;
                haveDigest = true;
                lastDigest = s.digest;
            }
        }
        // The writes by their own times: those made in the step, seen
        // within it or after it (WaitPast).
        for (const auto& s : samples_) {
            if (!s.wrote || s.at < a || s.writtenAt > b) continue;
            const double w = std::max(0.0, Seconds(a, s.writtenAt));
            maxGap = std::max(maxGap, w - (lastWrite < 0 ? 0 : lastWrite));
            lastWrite = std::max(lastWrite, w);
        }
        const double end = Seconds(a, b);
        maxGap = std::max(maxGap, end - (lastWrite < 0 ? 0 : lastWrite));
        maxSeenGap = std::max(maxSeenGap, end - (lastSeen < 0 ? 0 : lastSeen));
        // Without a change after the step's first picture the answer may
        // have come before it, and a picture just past b unlike the last
        // one before it is the answer painted only after the probe listed
        // it: in both the stretch up to b counts as still.
        bool pictured = answered && changes > 0;
        for (const auto& s : samples_)
            if (pictured && s.shot && s.at > b) {
                pictured = s.digest == lastDigest;
                break;
            }
        if (!pictured && end - (lastChange < 0 ? 0 : lastChange) > maxStill) {
            stillFrom = lastChange < 0 ? 0 : lastChange;
            maxStill = end - stillFrom;
        }
        char line[320];
        std::snprintf(line, sizeof line,
                      "cpu %.1f s; longest gap between probe writes %.3f s (as sampled %.2f s); screen changed %d times "
                      "in %d pictures, longest without a repaint %.2f s (from +%.2f s)",
                      cpu1 - cpu0, maxGap, maxSeenGap, changes, shots, maxStill, stillFrom);
        std::string out = line;
        if (pictured) {
            std::snprintf(line, sizeof line, "; its answer pictured at +%.2f s, seen %.2f s after", lastChange,
                          end - lastChange);
            out += line;
        }
        return out;
    }
    // Until a sample later than b has been taken: a write made just before
    // b is then known by its time.
    void WaitPast(Clock::time_point b) {
        for (int waited = 0; waited < 2000; waited += 10) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stop_) return;
                // The probe's samples are those with the CPU time; a picture
                // past b too, to tell whether the answer was painted by then.
                bool probe = false, shot = false;
                for (auto it = samples_.rbegin(); it != samples_.rend() && it->at > b; ++it) {
                    probe = probe || it->cpu >= 0;
                    shot = shot || it->shot;
                }
                if (probe && shot) return;
            }
            ::usleep(10 * 1000);
        }
    }
    // What the probe showed between a and b, each change with its time.
    std::string Timeline(Clock::time_point a, Clock::time_point b) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string out, last;
        for (const auto& s : samples_) {
            if (s.at < a || s.at > b || !s.wrote || s.seen == last) continue;
            last = s.seen;
            char at[32];
            std::snprintf(at, sizeof at, "  +%.2f s: ", Seconds(a, s.at));
            out += at + s.seen + "\n";
        }
        return out;
    }
    // The screen's changes and the probe's writes between a and b, each by
    // its time after a ("s" a change of the screen, "w" a write by the
    // file's time), to find a still stretch in a profile of the step.
    std::string Changes(Clock::time_point a, Clock::time_point b) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string out;
        std::size_t last = 0;
        bool have = false;
        char at[48];
        for (const auto& s : samples_) {
            if (s.at < a || s.at > b) continue;
            if (s.shot) {
                if (have && s.digest != last) {
                    std::snprintf(at, sizeof at, " s%.2f", Seconds(a, s.at));
                    out += at;
                }
                have = true;
                last = s.digest;
            }
            if (s.wrote) {
                std::snprintf(at, sizeof at, " w%.3f", Seconds(a, s.writtenAt));
                out += at;
            }
        }
        return out + "\n";
    }
    // When the program's CPU last ran above a tenth of a core for a second
    // or more, after a: the time it came to rest (seconds after a).
    double RestAfter(Clock::time_point a, double within) {
        for (int waited = 0; waited < within * 1000; waited += 200) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                std::vector<const Sample*> cpu;
                for (auto it = samples_.rbegin(); it != samples_.rend() && cpu.size() < 11; ++it)
                    if (it->cpu >= 0) cpu.push_back(&*it);
                if (cpu.size() == 11) {
                    const Sample& last = *cpu.front();
                    const Sample& before = *cpu.back();
                    if (last.at > a && before.at > a && last.cpu - before.cpu < 0.1 * Seconds(before.at, last.at))
                        return Seconds(a, before.at);
                }
            }
            ::usleep(200 * 1000);
        }
        return -1;
    }

private:
    void KeepPicture(const std::string& bytes, std::size_t digest, Clock::time_point at) {
        std::lock_guard<std::mutex> lock(keepLock_);
        if (keepFolder_.empty() || digest == keptDigest_) return;
        keptDigest_ = digest;
        char name[32];
        std::snprintf(name, sizeof name, "/%06lld.xwd",
                      static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(at - keepFrom_).count()));
        std::ofstream(keepFolder_ + name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    struct Sample {
        Clock::time_point at;
        double cpu = 0;
        bool wrote = false;
        Clock::time_point writtenAt;   // at a probe write: the file's modification time
        bool shot = false;
        std::size_t digest = 0;
        std::string seen;  // at a probe write: its windows and the list's count
    };
    double Cpu() const {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const auto close = all.rfind(')');
        if (close == std::string::npos) return 0;
        std::istringstream rest(all.substr(close + 2));
        std::string f;
        std::vector<std::string> fields;
        while (rest >> f) fields.push_back(f);
        // utime and stime are the 14th and 15th fields: 12th and 13th here.
        if (fields.size() < 13) return 0;
        return (std::stod(fields[11]) + std::stod(fields[12])) / double(::sysconf(_SC_CLK_TCK));
    }
    void Run() {
        std::optional<std::pair<long, long>> write;
        while (!stop_) {
            Sample s;
            s.at = Clock::now();
            s.cpu = Cpu();
            struct stat file {};
            if (::stat(probe_.c_str(), &file) == 0 &&
                (!write || *write != std::pair<long, long>(file.st_mtim.tv_sec, file.st_mtim.tv_nsec))) {
                s.wrote = write.has_value();
                write = {file.st_mtim.tv_sec, file.st_mtim.tv_nsec};
                // The modification time is the system's clock: on the
                // steady clock by the two clocks' difference now.
                const auto since = std::chrono::system_clock::now() -
                                   std::chrono::system_clock::time_point(std::chrono::duration_cast<
                                       std::chrono::system_clock::duration>(std::chrono::seconds(file.st_mtim.tv_sec) +
                                                                            std::chrono::nanoseconds(file.st_mtim.tv_nsec)));
                s.writtenAt = Clock::now() - std::chrono::duration_cast<Clock::duration>(since);
                const WidgetState st(testkit::ScratchDir::read(probe_));
                for (const auto& e : st.Entries())
                    if (e.kind == 'T') s.seen += e.name + " ";
                if (auto count = st.Widget("lblPageRecCount", "frm_MainFrame")) s.seen += "[" + count->text + "]";
                if (auto persons = st.Widget("lblRS", "frm_MainFrame")) s.seen += " persons " + persons->text;
                if (auto add = st.Widget("btn_Add", "frm_MainFrame")) s.seen += add->flag ? " add-on" : " add-off";
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                samples_.push_back(s);
            }
            ::usleep(100 * 1000);
        }
    }
    std::string probe_;
    xtest::VirtualDisplay& display_;
    pid_t pid_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_, shots_;
    std::mutex mutex_;
    std::vector<Sample> samples_;
    std::mutex keepLock_;
    std::string keepFolder_;
    Clock::time_point keepFrom_;
    std::size_t keptDigest_ = 0;
};

class ClerkWalk10kOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    void SetUp() override {
        if (!std::getenv("CORVANE_CLERK_WALK")) GTEST_SKIP() << "a measuring walk: set CORVANE_CLERK_WALK to run it";
        if (const char* n = std::getenv("CORVANE_CLERK_WALK_ROWS"); n && *n) rows_ = std::atoi(n);
        shelltest::WithholdingOnDisplay::SetUp();
    }
    void ServeTheRegistration() {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML><bsjg>1</bsjg><sbyy></sbyy><cjxxfkLb>";
        for (int i = 0; i < rows_; ++i) {
            const std::string id = IdNumber(i), dj = "DJ" + std::to_string(100000000 + i);
            xml += "<cjxxfk><sfzjlxDm>201</sfzjlxDm><sfzjhm>" + id + "</sfzjhm><zrrdjxh>" + dj + "</zrrdjxh><zrrdah>DA" +
                   dj + "</zrrdah><nsrsbh>" + id + "</nsrsbh><djjg></djjg><djsbyy></djsbyy><jdjg>00</jdjg><jdsbyy>" +
                   "</jdsbyy><sfyzzt>0</sfyzzt></cjxxfk>";
        }
        xml += "</cjxxfkLb></taxML>";
        const std::string data = "\"" + QByteArray::fromStdString(xml).toBase64().toStdString() + "\"";
        server_.SetJson("/dkdj/service/J064", {taxfake::Fault::None, taxfake::JsonEnvelope("SUCCESS", "", "", "", data)});
    }
    // A click on the entry once it takes clicks; the moment of the click.
    Clock::time_point ClickAt(const std::optional<ProbeEntry>& e, const std::string& what) {
        if (!e) throw std::runtime_error("nothing to click: " + what);
        const QPoint at = Settled(*e).rect.center();
        const auto t = Clock::now();
        EXPECT_TRUE(display_.Click(at.x(), at.y())) << what;
        return t;
    }
    // A step's figures; answered unless its end is not something the
    // probe lists coming up (the program's coming to rest).
    void Report(const std::string& step, Clock::time_point a, Clock::time_point b, const std::string& more = "",
                bool answered = true) {
        sampler_->WaitPast(b);
        std::printf("STEP %-28s %7.2f s  (%s)%s%s\n", step.c_str(), Seconds(a, b),
                    sampler_->Between(a, b, answered).c_str(),
                    more.empty() ? "" : "; ", more.c_str());
        std::fflush(stdout);
    }
    // The import wizard's 导入, then its result viewers and questions until
    // done holds; each viewer's appearance is noted (seconds after the
    // click) and the viewer's button clicked.
    Clock::time_point ImportTimed(const std::string& name, const std::function<bool(const WidgetState&)>& done,
                                  const std::string& question) {
        WidgetState s = Now();
        Clock::time_point t0 = ClickAt(s.Widget("btnOK", "frm_import_config"), "导入");
        Clock::time_point phase = t0;
        int viewers = 0;
        for (int round = 0; round < 12; ++round) {
            if (!shelltest::WaitForState(state_, [&](const WidgetState& st) {
                    return done(st) || BoxShows(st) || st.Window("ResultViewer") ||
                           (st.Widget("btnOK", "frm_import_config") && st.Widget("btnOK", "frm_import_config")->flag &&
                            !st.Widget("BtnBrowser", "frm_import_config"));
                }, kStepWait, &s))
                break;
            const auto seen = Clock::now();
            if (done(s)) {
                Report(name + " to the list", phase, seen);
                Report(name + " whole", t0, seen);
                std::printf("STEP %s's probe:\n%s", name.c_str(), sampler_->Timeline(t0, seen).c_str());
                return seen;
            }
            if (auto viewer = s.Window("ResultViewer")) {
                std::string text;
                if (auto m = s.Widget("memResult", "ResultViewer")) text = m->text.substr(0, 160);
                Report(name + " result " + std::to_string(++viewers), phase, seen, viewer->text + ": " + text);
                Picture("clerk10k_" + name + "_result_" + std::to_string(viewers));
                auto go = s.Widget("btnResult1", "ResultViewer");
                if (!go) go = s.Widget("btnClose", "ResultViewer");
                if (!go) break;
                const std::string button = go->name, title = viewer->text;
                phase = ClickAt(go, "the viewer's " + go->text);
                shelltest::WaitForState(state_, [&](const WidgetState& st) {
                    auto v = st.Window("ResultViewer");
                    return !v || v->text != title || !st.Widget(button, "ResultViewer");
                }, kShortWait);
            } else if (BoxShows(s)) {
                if (!question.empty() && s.Window("QMessageBox") && s.WindowShows("QMessageBox", question)) {
                    Report(name + " question", phase, seen, question);
                    AnswerMessage(question, "否");
                    phase = Clock::now();
                } else {
                    std::string text;
                    for (const auto& e : s.Entries())
                        if (e.kind == 'W' && e.window == "QMessageBox" && e.name == "qt_msgbox_label") text = e.text;
                    Report(name + " box", phase, seen, text);
                    if (!CloseBox(s)) break;
                    phase = Clock::now();
                }
            } else if (auto ok = s.Widget("btnOK", "frm_import_config")) {
                Report(name + " rule page", phase, seen);
                phase = ClickAt(ok, "the rule's 导入");
                shelltest::WaitForState(state_, [](const WidgetState& st) { return !st.Widget("btnOK", "frm_import_config"); },
                                        kShortWait);
            }
        }
        ADD_FAILURE() << name << " did not end\n" << testkit::ScratchDir::read(state_);
        throw std::runtime_error(name + " did not end");
    }
    WidgetState OpenTheMainView(WidgetState s) {
        return ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel",
                          [](const WidgetState& st) {
                              auto m = st.Widget("qt_spinbox_lineedit", "frm_MainFrame");
                              return st.PageNamed("代扣代缴") && st.Widget("cellDeclare", "frm_MainFrame") && m &&
                                     !m->text.empty();
                          });
    }

    // With CORVANE_CLERK_WALK_PERF naming a folder, perf records the
    // program's stacks during a step into name.data there.
    pid_t StartPerf(const std::string& name) {
        const char* folder = std::getenv("CORVANE_CLERK_WALK_PERF");
        if (!folder || !*folder) return -1;
        const std::string out = std::string(folder) + "/" + name + ".data", pid = std::to_string(pid_);
        // CORVANE_CLERK_WALK_PERF_SWITCHES records where the threads wait
        // (each switch away from the processor) instead of where they run.
        const bool switches = std::getenv("CORVANE_CLERK_WALK_PERF_SWITCHES") != nullptr;
        const pid_t perf = ::fork();
        if (perf == 0) {
            if (switches)
                ::execlp("perf", "perf", "record", "-q", "-e", "sched:sched_switch", "--call-graph", "dwarf,16384", "-p",
                         pid.c_str(), "-o", out.c_str(), nullptr);
            else
                ::execlp("perf", "perf", "record", "-q", "-k", "CLOCK_MONOTONIC", "--call-graph", "dwarf,16384", "-F",
                         "199", "-p", pid.c_str(), "-o", out.c_str(), nullptr);
            ::_exit(127);
        }
        ::usleep(300 * 1000);
        return perf;
    }
    static void StopPerf(pid_t perf) {
        if (perf <= 0) return;
        ::kill(perf, SIGINT);
        shelltest::ShellInstall::Wait(perf, 20000);
    }

    int rows_ = 10000;
    std::unique_ptr<Sampler> sampler_;
};

TEST_F(ClerkWalk10kOnDisplayTest, TheClerksFirstMonthWithTenThousandPersonsStepByStep) {
    taxfake::FakeDeclareDesk desk(server_);
    install_.AddSubApp();
    install_.SetIni("DKDJ/AppComs/Net/Communication.ncc", shelltest::CommunicationFile(server_));
    ServeTheCompany(kNsrsbh, kCompany, "10111101000000000021");
    ServeTheRegistration();
    const std::string n = std::to_string(rows_);

    const std::string people = install_.Scratch() + "/people.xlsx";
    const std::string wages = install_.Scratch() + "/wages.xlsx";
    {
        std::vector<std::vector<std::string>> p = {{"工号", "姓名", "证照类型", "证照号码", "性别", "出生日期", "手机号码",
                                                    "任职受雇从业日期"}};
        std::vector<std::vector<std::string>> w = {{"姓名", "证照类型", "证照号码", "收入额", "基本养老保险费"}};
        for (int i = 0; i < rows_; ++i) {
            const std::string id = IdNumber(i);
            p.push_back({"G" + std::to_string(i), PersonName(i), "居民身份证", id, (id[16] - '0') % 2 ? "男" : "女",
                         id.substr(6, 4) + "-" + id.substr(10, 2) + "-" + id.substr(12, 2), "13900139000", "2020-01-01"});
            w.push_back({PersonName(i), "居民身份证", id, std::to_string(3000 + (i * 37) % 90000), std::to_string(i % 800)});
        }
        WriteWorkbook(people, p);
        WriteWorkbook(wages, w);
        std::printf("WORKBOOKS persons %ju bytes, wages %ju bytes\n", std::uintmax_t(std::filesystem::file_size(people)),
                    std::uintmax_t(std::filesystem::file_size(wages)));
    }
    const std::string last = PersonName(rows_ - 1);

    WidgetState s = FirstStartToTheMainWindow(kNsrsbh);
    sampler_ = std::make_unique<Sampler>(state_, display_);
    sampler_->Start(pid_);
    s = OpenTheMainView(s);
    s = FinishTheMainViewGuide("clerk10k_main_view_guide");
    s = OpenTaxpayerView(s);

    // The persons' workbook: its preview, then the import.
    s = ClickUntil(s.Widget("btnImport", "frm_MainFrame"), "导入", [](const WidgetState& st) {
        return st.WidgetWithText("FrmPopMenuControl", "导入文件").has_value();
    });
    s = ClickUntil(s.WidgetWithText("FrmPopMenuControl", "导入文件"), "导入文件",
                   [](const WidgetState& st) { return st.Widget("BtnBrowser", "frm_import_config").has_value(); });
    s = ClickUntil(s.Widget("BtnBrowser", "frm_import_config"), "选择",
                   [](const WidgetState& st) { return st.Widget("fileNameEdit", "OpenFileDialog").has_value(); });
    TypeInto("OpenFileDialog", "fileNameEdit", people);
    pid_t perf = StartPerf("persons_preview");
    sampler_->KeepFrom("persons_preview");
    auto t0 = Clock::now();
    EXPECT_TRUE(display_.Key("Return"));
    s = CloseBoxesUntil("the persons' preview", [&](const WidgetState& st) {
        auto file = st.Widget("edtImpFile", "frm_import_config");
        return !st.Window("OpenFileDialog") && file && file->text == people && st.Row("StringGrid1", "张").has_value();
    });
    Report("persons preview", t0, Clock::now());
    std::printf("STEP persons preview's probe:\n%s", sampler_->Timeline(t0, Clock::now()).c_str());
    sampler_->KeepFrom("");
    StopPerf(perf);
    perf = StartPerf("persons_import");
    ImportTimed("persons import", [&](const WidgetState& st) {
        auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
        return !st.Window("frm_import_config") && count && count->text == "共" + n + "条记录" && !BoxShows(st);
    }, "");
    StopPerf(perf);
    Picture("clerk10k_persons");

    // 报送: the question, then the sending until its message.
    s = CloseBoxes();
    s = ClickUntil(s.Widget("btnBSDJ", "frm_MainFrame"), "报送",
                   [](const WidgetState& st) { return BoxShows(st) || st.Window("ResultViewer"); });
    const std::string ask = "系统共检测到有[" + n + "]位人员需要进行信息提交";
    s = Await("the question of 报送", [&](const WidgetState& st) { return st.WindowShows("QMessageBox", ask); });
    perf = StartPerf("declare");
    t0 = ClickAt(s.WidgetWithText("QMessageBox", "是"), "是");
    s = Await("报送's end", [&](const WidgetState& st) {
        return st.WindowShows("QMessageBox", "人员信息报送成功") || st.Window("ResultViewer") ||
               (st.Window("QMessageBox") && !st.WindowShows("QMessageBox", ask));
    }, kStepWait);
    Report("报送", t0, Clock::now());
    std::printf("STEP 报送's changes (from %.3f s):%s", Monotonic(t0), sampler_->Changes(t0, Clock::now()).c_str());
    StopPerf(perf);
    Picture("clerk10k_sent");
    AnswerMessage("人员信息报送成功", "确定");
    s = CloseBoxesUntil("获取反馈", [](const WidgetState& st) { return st.Widget("btnHQFK", "frm_MainFrame").has_value(); });
    perf = StartPerf("feedback");
    t0 = ClickAt(s.Widget("btnHQFK", "frm_MainFrame"), "获取反馈");
    s = Await("获取反馈's end", [](const WidgetState& st) {
        return st.WindowShows("QMessageBox", "人员信息反馈") || st.Window("ResultViewer");
    }, kStepWait);
    Report("获取反馈", t0, Clock::now());
    StopPerf(perf);
    Picture("clerk10k_feedback");
    if (s.Window("ResultViewer"))
        ClickUntil(s.WidgetWithText("ResultViewer", "关闭"), "the feedback's 关闭",
                   [](const WidgetState& st) { return !st.Window("ResultViewer"); });
    s = CloseBoxesUntil("the persons registered", [](const WidgetState& st) {
        return !st.Window("ResultViewer") && st.Widget("btnHQFK", "frm_MainFrame");
    });

    // The income forms, the empty wage list (its question: not now).
    s = OpenTheIncomeForms(s, "0.00", "btnSBBBS");
    s = OpenTheWageList(s, "还没有生成过正常工资薪金明细数据", 0);

    // The wage import wizard: 标准模板导入, the workbook, its preview, 导入.
    ToTheWageWizardsFilePage(s);
    s = Now();
    s = ClickUntil(s.Widget("BtnBrowser", "frm_import_config"), "选择",
                   [](const WidgetState& st) { return st.Widget("fileNameEdit", "OpenFileDialog").has_value(); });
    TypeInto("OpenFileDialog", "fileNameEdit", wages);
    perf = StartPerf("wage_preview");
    sampler_->KeepFrom("wage_preview");
    t0 = Clock::now();
    EXPECT_TRUE(display_.Key("Return"));
    s = CloseBoxesUntil("the wages' preview", [&](const WidgetState& st) {
        auto file = st.Widget("edtImpFile", "frm_import_config");
        return !st.Window("OpenFileDialog") && file && file->text == wages && st.Row("StringGrid1", "张").has_value();
    });
    Report("wage preview", t0, Clock::now());
    std::printf("STEP wage preview's probe:\n%s", sampler_->Timeline(t0, Clock::now()).c_str());
    sampler_->KeepFrom("");
    StopPerf(perf);
    perf = StartPerf("wage_import");
    ImportTimed("wage import", WageListed(rows_), "没有工资信息");
    StopPerf(perf);
    Picture("clerk10k_wages");

    // 返回, then the wage list opened again from the income forms.
    s = ClickUntil(Now().Widget("lblReturn", "frm_MainFrame"), "返回",
                   [](const WidgetState& st) { return st.Widget("VSTShowInfo", "frm_MainFrame").has_value(); });
    s = CloseBoxesUntil("the income forms", [](const WidgetState& st) {
        auto sum = st.Widget("lblSRZE", "frm_MainFrame");
        return st.Widget("VSTShowInfo", "frm_MainFrame") && sum && sum->text != "0.00" && !sum->text.empty();
    });
    auto fill = FirstFill(s);
    ASSERT_TRUE(fill);
    perf = StartPerf("list_open");
    t0 = ClickAt(fill, "填写 正常工资薪金");
    // The list's step guide comes up over it before the list loads: the
    // load is timed from the clerk's 我知道了.
    s = Await("the wage list or its guide", [&](const WidgetState& st) {
        return WageListed(rows_)(st) || st.Window("frmStepInfo");
    }, kStepWait);
    if (s.Window("frmStepInfo")) {
        Report("list open, its guide", t0, Clock::now());
        // Clicked where it shows now: the guide takes a click at once.
        const auto close = s.Widget("btnClose", "frmStepInfo");
        ASSERT_TRUE(close);
        t0 = Clock::now();
        EXPECT_TRUE(display_.Click(close->rect.center().x(), close->rect.center().y()));
        // Until the probe no longer lists it: a box still listed is not
        // the list's own.
        Await("the guide closed", [](const WidgetState& st) { return !st.Window("frmStepInfo"); }, kStepWait);
    }
    s = CloseBoxesUntil("the wage list again", WageListed(rows_));
    const auto shown = Clock::now();
    Report("list open, first page", t0, shown);
    // The view keeps its window disabled until its first load has ended.
    s = Await("the list taking clicks", [](const WidgetState& st) {
        auto add = st.Widget("btn_Add", "frm_MainFrame");
        return add && add->flag;
    }, kStepWait);
    Report("list open, takes clicks", t0, Clock::now());
    const double rest = sampler_->RestAfter(t0, 120);
    Report("list open, to idle", t0, t0 + std::chrono::milliseconds(int(rest * 1000)), "", false);
    std::printf("STEP list open's probe:\n%s", sampler_->Timeline(t0, Clock::now()).c_str());
    StopPerf(perf);
    Picture("clerk10k_list");

    // 返回, then the income forms' 申报表报送: the view generates the
    // month's report and says so in a result.
    s = ClickUntil(Now().Widget("lblReturn", "frm_MainFrame"), "返回",
                   [](const WidgetState& st) { return st.Widget("btnSBBBS", "frm_MainFrame").has_value(); });
    s = CloseBoxesUntil("the income forms again", [](const WidgetState& st) {
        auto declare = st.Widget("btnSBBBS", "frm_MainFrame");
        return declare && declare->flag;
    });
    perf = StartPerf("generate");
    t0 = ClickAt(s.Widget("btnSBBBS", "frm_MainFrame"), "申报表报送");
    auto generated = [](const WidgetState& st) {
        return st.Window("ResultViewer") && st.WindowShows("ResultViewer", "已生成");
    };
    s = Await("the generation's result", [&](const WidgetState& st) { return generated(st) || BoxShows(st); },
              kStepWait);
    // A box before the generation (the view's guide) is the clerk's to
    // close: the generation is timed from its close.
    if (!generated(s)) {
        Report("申报表报送 box", t0, Clock::now());
        CloseBox(s);
        t0 = Clock::now();
        s = CloseBoxesUntil("the generation's result", generated);
    }
    Report("申报表报送 (generate)", t0, Clock::now());
    std::printf("STEP 申报表报送's changes (from %.3f s):%s", Monotonic(t0), sampler_->Changes(t0, Clock::now()).c_str());
    StopPerf(perf);
    Picture("clerk10k_generated");
    sampler_->Stop();
    std::printf("LOAD %s\n", [] {
        std::ifstream f("/proc/loadavg");
        std::string l;
        std::getline(f, l);
        return l;
    }().c_str());
}

}  // namespace clerkwalk10k
