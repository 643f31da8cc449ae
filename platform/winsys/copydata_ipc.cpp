// Cross-process copy-data over AF_UNIX stream sockets "hwnd-<handle>.sock" in
// the private runtime folder, with "hwnd-<handle>.info" naming the window.
// Both ends check that the peer runs as the same user (SO_PEERCRED). The
// listener receives its connections side by side, each within a deadline
// for its whole message, and hands the messages to the window in turn.
#include "platform/winsys/copydata_ipc.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/winsys/log.h"
#include "platform/winsys/runtime_dir.h"
#include "platform/winsys/text.h"

namespace winsys {

namespace {

constexpr char kRequestMagic[4] = {'C', 'V', 'C', 'D'};
constexpr char kReplyMagic[4] = {'C', 'V', 'C', 'R'};
// A sender has this long, from its connection on, to deliver its whole
// message; the time the window takes to handle other messages meanwhile
// does not count against it.
constexpr int kMessageDeadlineMs = 2000;
// Connections received at the same time; more wait in the listen queue.
constexpr size_t kMaxOpenConnections = 64;

#pragma pack(push, 1)
// Sent as raw memory, so both ends must agree on this layout. Packed it is 4+4+8+8+8+4 = 36 bytes;
// with natural alignment it would be padded to 40. Exactly length data bytes follow it.
struct RequestHeader {
    char magic[4];
    uint32_t version;
    uint64_t dataWord;
    uint64_t sender;
    uint64_t target;
    uint32_t length;
};
// Packed to 4+8 = 12 bytes; the sender checks the magic before it uses the result.
struct ReplyFrame {
    char magic[4];
    int64_t result;
};
#pragma pack(pop)

// Lower-case hex without a prefix, which FindPublishedWindow parses back with base 16: handle 26
// gives "1a" and so "hwnd-1a.sock".
std::string HandleText(HWND h) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(h));
    return buf;
}

std::string SocketPath(const std::string& folder, HWND h) { return folder + "/hwnd-" + HandleText(h) + ".sock"; }
std::string InfoPath(const std::string& folder, HWND h) { return folder + "/hwnd-" + HandleText(h) + ".info"; }

// False when the path and its terminating zero do not fit sun_path; a cut path would name another
// socket.
bool FillAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A failed query counts as another user, so the connection is then refused.
bool PeerIsSameUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

// Leaves pid and uid as they were when the query fails, so an Incoming keeps its zeros.
void PeerCredentials(int fd, int& pid, uint32_t& uid) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0) {
        pid = cred.pid;
        uid = cred.uid;
    }
}

void SetTimeouts(int fd, int ms) {
    // Splits the milliseconds into seconds and microseconds: 2500 gives 2 s and 500000 us. The
    // limit holds for each socket call, not for their sum.
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// A stream may hand over a block in pieces, so this loops until n bytes are in. False on an error,
// a timeout or an end of stream before that; the buffer may then be partly filled.
bool ReadExact(int fd, void* buf, size_t n) {
    auto* p = static_cast<char*>(buf);
    while (n) {
        ssize_t r = ::recv(fd, p, n, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

bool WriteExact(int fd, const void* buf, size_t n) {
    auto* p = static_cast<const char*>(buf);
    while (n) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE
        // could end the process.
        ssize_t r = ::send(fd, p, n, MSG_NOSIGNAL);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

// The -1 defaults mark descriptors not yet opened, so ClosePublished also works after a setup that
// failed halfway.
struct Published {
    int listenFd = -1;
    int stopPipe[2] = {-1, -1};
    std::string socketPath, infoPath;
    std::thread thread;
    // Set by the listener as its last step and polled by UnpublishWindow, which cannot simply join
    // because its own thread may have to handle a message first.
    std::atomic<bool> finished{false};
};

struct PublishedTable {
    std::mutex m;
    std::map<HWND, std::shared_ptr<Published>> items;
};

PublishedTable& Table() {
    static auto* t = new PublishedTable;  // never destroyed: listener threads may outlive statics
    return *t;
}

// One connection whose message is being received.
struct Incoming {
    int fd = -1;
    int peerPid = 0;
    uint32_t peerUid = 0;
    // Set at accept, then moved forward by Serve for the time spent in deliveries.
    std::chrono::steady_clock::time_point deadline;
    RequestHeader header{};
    // Header bytes received so far; the header's fields mean something only once this equals its
    // size.
    size_t headerGot = 0;
    std::string data;  // grows as bytes arrive, never beyond header.length
};

// Incomplete keeps the connection open unless its deadline has passed; the other two end with it
// closed.
enum class ReadState { Incomplete, Complete, Failed };

// Reads what the connection has ready without waiting.
ReadState ReadAvailable(HWND hwnd, Incoming& in) {
    for (;;) {
        char* into;
        size_t want;
        char buf[65536];
        if (in.headerGot < sizeof in.header) {
            // The header may arrive in pieces too, so each read continues where the last one
            // stopped.
            into = reinterpret_cast<char*>(&in.header) + in.headerGot;
            want = sizeof in.header - in.headerGot;
        } else {
            // A length of 0 is complete as soon as the header is, without another read.
            if (in.data.size() == in.header.length) return ReadState::Complete;
            into = buf;
            // Never asks for more than the message still lacks: with a length of 100000, a full
            // first read takes 65536 bytes and the next asks for 34464.
            want = std::min(sizeof buf, static_cast<size_t>(in.header.length) - in.data.size());
        }
        ssize_t r = ::recv(in.fd, into, want, MSG_DONTWAIT);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return ReadState::Incomplete;
        // Zero means the sender closed its end before the whole message was in.
        if (r <= 0) return ReadState::Failed;
        if (in.headerGot < sizeof in.header) {
            in.headerGot += static_cast<size_t>(r);
            // Checked before any data is stored, so a length above kMaxCopyDataBytes never makes
            // the buffer grow. The target must be this window, even though the socket's name
            // already carries the handle.
            if (in.headerGot == sizeof in.header &&
                (std::memcmp(in.header.magic, kRequestMagic, 4) != 0 || in.header.version != 1 ||
                 in.header.target != hwnd || in.header.length > kMaxCopyDataBytes))
                return ReadState::Failed;
        } else {
            in.data.append(buf, static_cast<size_t>(r));
        }
    }
}

// Hands a whole message to the window (on its thread) and answers the sender.
void Deliver(HWND hwnd, Incoming& in) {
    COPYDATASTRUCT cds;
    cds.dwData = static_cast<uintptr_t>(in.header.dataWord);
    cds.cbData = in.header.length;
    // Points into in.data, so the handler may use the block only until SendMessage returns and
    // must copy what it wants to keep.
    cds.lpData = in.data.data();
    cds.senderPid = in.peerPid;
    cds.senderUid = in.peerUid;
    LRESULT res = SendMessage(hwnd, WM_COPYDATA, static_cast<WPARAM>(in.header.sender), reinterpret_cast<LPARAM>(&cds));
    ReplyFrame reply{};
    std::memcpy(reply.magic, kReplyMagic, 4);
    reply.result = res;
    // The reply is far smaller than an empty socket buffer.
    (void)!::send(in.fd, &reply, sizeof reply, MSG_NOSIGNAL | MSG_DONTWAIT);
}

// Receives every connection side by side, so that a sender who connects and
// then idles or trickles holds up nobody but itself; each must deliver its
// whole message within kMessageDeadlineMs.
void Serve(HWND hwnd, Published* pub) {
    using Clock = std::chrono::steady_clock;
    std::vector<Incoming> open;
    for (;;) {
        std::vector<pollfd> fds;
        // Slot 0 is the stop pipe, slot 1 the listening socket, and slot i + 2 belongs to open[i];
        // the code below relies on this order.
        fds.push_back({pub->stopPipe[0], POLLIN, 0});
        // poll skips a negative descriptor. At the limit the listener is left out, as a waiting
        // connection that cannot be taken would wake the loop again and again.
        fds.push_back({open.size() < kMaxOpenConnections ? pub->listenFd : -1, POLLIN, 0});
        for (const auto& in : open) fds.push_back({in.fd, POLLIN, 0});
        // With no open connection there is no deadline, and poll waits until something happens.
        int timeoutMs = -1;
        const auto now = Clock::now();
        for (const auto& in : open) {
            // The cast drops fractions, so 0.4 ms left would become 0 and poll would spin until
            // the deadline; the added 1 makes it wait 1 ms. A deadline already past is held at 0,
            // since a negative timeout means no limit.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(in.deadline - now).count() + 1;
            if (left < 0) left = 0;
            if (timeoutMs < 0 || left < timeoutMs) timeoutMs = static_cast<int>(left);
        }
        int pr = ::poll(fds.data(), fds.size(), timeoutMs);
        // After an interrupting signal the pass goes on with nothing marked ready, which still
        // lets it find late connections.
        if (pr < 0 && errno != EINTR) break;
        // A stop request comes before all other work: connections still open are closed without an
        // answer.
        if (pr > 0 && (fds[0].revents & POLLIN)) break;
        if (pr > 0 && (fds[1].revents & POLLIN)) {
            while (open.size() < kMaxOpenConnections) {
                int c = ::accept4(pub->listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (c < 0) break;
                if (!PeerIsSameUser(c)) {
                    LogLine(LogLevel::Warn, "[CopyData.Serve]refused a connection from another user");
                    ::close(c);
                    continue;
                }
                Incoming in;
                in.fd = c;
                PeerCredentials(c, in.peerPid, in.peerUid);
                in.deadline = Clock::now() + std::chrono::milliseconds(kMessageDeadlineMs);
                open.push_back(std::move(in));
            }
        }
        // Which connections have something (data, end, error) to look at;
        // those accepted just now are looked at straight away.
        std::vector<bool> ready(open.size(), true);
        // fds was built before the accepts, so it covers only the older connections. With two open
        // and one just accepted it has 4 entries: ready[0] and ready[1] are set from it, and
        // ready[2] stays true.
        for (size_t i = 0; i + 2 < fds.size(); ++i) ready[i] = pr > 0 && fds[i + 2].revents != 0;
        // In the order they came, each connection that is ready or out of
        // time is read, answered or dropped.
        for (size_t i = 0; i < open.size();) {
            Incoming& in = open[i];
            const bool late = Clock::now() >= in.deadline;
            // A late connection is read once more, so a message whose last bytes are already
            // waiting is delivered instead of dropped.
            ReadState st = (ready[i] || late) ? ReadAvailable(hwnd, in) : ReadState::Incomplete;
            if (st == ReadState::Incomplete && !late) {
                ++i;
                continue;
            }
            if (st == ReadState::Complete) {
                const auto started = Clock::now();
                Deliver(hwnd, in);
                // The window's time is not the other senders' time.
                const auto spent = Clock::now() - started;
                for (auto& other : open) other.deadline += spent;
            }
            ::close(in.fd);
            // The next connection moves into place i, so i is not advanced, and ready is shortened
            // in step to keep both indexes matching. The reference in must not be used after this.
            open.erase(open.begin() + static_cast<long>(i));
            ready.erase(ready.begin() + static_cast<long>(i));
        }
    }
    for (auto& in : open) ::close(in.fd);
    // Must stay the last use of pub, because UnpublishWindow goes on to join and clean up once it
    // sees this.
    pub->finished = true;
}

// Call it only when no listener thread is running: before the thread starts, or after it is
// joined. A descriptor closed under a running poll could be reused for something else.
void ClosePublished(Published& pub) {
    if (pub.listenFd >= 0) ::close(pub.listenFd);
    for (int fd : pub.stopPipe)
        if (fd >= 0) ::close(fd);
    ::unlink(pub.socketPath.c_str());
    ::unlink(pub.infoPath.c_str());
}

// Signal 0 only asks whether the process exists, and EPERM means it does but may not be signalled.
// The test for pid > 0 matters because kill takes 0 and negative numbers as process groups.
bool ProcessAlive(int pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

}  // namespace

// The socket listens before the .info file is written, so whoever finds the window through that
// file can already connect.
bool PublishWindow(HWND hwnd, std::string* error) {
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    if (!IsWindow(hwnd)) return fail("no such window");
    // Publishing again changes nothing: the .info file keeps the title of the first time.
    if (IsWindowPublished(hwnd)) return true;
    const std::string folder = RuntimeFolder();
    if (folder.empty()) return fail("no private runtime folder");
    auto pub = std::make_shared<Published>();
    pub->socketPath = SocketPath(folder, hwnd);
    pub->infoPath = InfoPath(folder, hwnd);
    sockaddr_un addr;
    if (!FillAddress(pub->socketPath, addr)) return fail("socket path too long: " + pub->socketPath);
    ::unlink(pub->socketPath.c_str());  // a leftover of an ended process with a reused id
    // Not blocking: the listener takes every waiting connection, then goes back to poll.
    pub->listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (pub->listenFd < 0 || ::bind(pub->listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(pub->listenFd, 16) != 0 || ::pipe2(pub->stopPipe, O_CLOEXEC) != 0) {
        // Taken before ClosePublished, whose own system calls may overwrite errno.
        std::string why = std::strerror(errno);
        ClosePublished(*pub);
        return fail("cannot listen on " + pub->socketPath + ": " + why);
    }
    {
        std::ofstream info(pub->infoPath, std::ios::trunc);
        // One line each for process id, class and title; the lookup functions read them back in
        // this order.
        info << ::getpid() << '\n' << GetWindowClassName(hwnd) << '\n' << GetWindowTitle(hwnd) << '\n';
    }
    // The thread does not own the object. The table's pointer, and later the one in
    // UnpublishWindow, keeps it alive until the join.
    Published* raw = pub.get();
    pub->thread = std::thread([hwnd, raw] { Serve(hwnd, raw); });
    std::lock_guard<std::mutex> lk(Table().m);
    Table().items[hwnd] = std::move(pub);
    return true;
}

// Looks only at windows this process published, unlike the functions that read the .info files.
bool IsWindowPublished(HWND hwnd) {
    std::lock_guard<std::mutex> lk(Table().m);
    return Table().items.count(hwnd) > 0;
}

void UnpublishWindow(HWND hwnd) {
    std::shared_ptr<Published> pub;
    {
        std::lock_guard<std::mutex> lk(Table().m);
        auto it = Table().items.find(hwnd);
        if (it == Table().items.end()) return;
        pub = it->second;
        // Erased before the wait, so a second call for the same handle returns at once and the
        // table is not locked while the listener stops.
        Table().items.erase(it);
    }
    // Serve never reads this byte, so the pipe stays readable until its next poll sees it.
    char stop = 1;
    (void)!::write(pub->stopPipe[1], &stop, 1);
    // The listener may be waiting for this very thread to take its message;
    // keep delivering until it has stopped.
    while (!pub->finished) {
        // Only the window's own thread can take its messages; any other caller just waits.
        if (GetWindowThread(hwnd) == std::this_thread::get_id()) PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pub->thread.join();
    ClosePublished(*pub);
}

HWND FindPublishedWindow(std::string_view className, std::string_view title) {
    const std::string folder = RuntimeFolder();
    if (folder.empty()) return 0;
    std::error_code ec;
    HWND found = 0;
    // With ec, a folder that cannot be opened gives an empty loop instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("hwnd-", 0) != 0 || e.path().extension() != ".info") continue;
        std::ifstream f(e.path());
        std::string pidText, cls, ttl;
        std::getline(f, pidText);
        std::getline(f, cls);
        std::getline(f, ttl);
        // Skips the five characters of "hwnd-" and stops at the dot: "hwnd-1a.info" gives 26.
        HWND h = std::strtoull(name.c_str() + 5, nullptr, 16);
        int pid = StrToIntDef(pidText, 0);
        if (!ProcessAlive(pid)) {
            std::filesystem::remove(e.path(), ec);
            // A bound socket path stays on disk when its process dies, so it is removed along with
            // the .info file.
            std::filesystem::remove(SocketPath(folder, h), ec);
            continue;
        }
        if (!className.empty() && !SameText(cls, className)) continue;
        if (!title.empty() && !SameText(ttl, title)) continue;
        if (!found || h < found) found = h;  // lowest handle, whatever the folder order
    }
    return found;
}

// Only reads: unlike FindPublishedWindow it removes no leftovers, and a process that has ended
// gives an empty list.
std::vector<PublishedWindowInfo> PublishedWindowsOfProcess(int pid) {
    std::vector<PublishedWindowInfo> found;
    const std::string folder = RuntimeFolder();
    if (folder.empty() || pid <= 0 || !ProcessAlive(pid)) return found;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("hwnd-", 0) != 0 || e.path().extension() != ".info") continue;
        std::ifstream f(e.path());
        std::string pidText, cls;
        std::getline(f, pidText);
        std::getline(f, cls);
        if (StrToIntDef(pidText, 0) != pid) continue;
        found.push_back({std::strtoull(name.c_str() + 5, nullptr, 16), cls});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.hwnd < b.hwnd; });
    return found;
}

// Opens the one file named after the handle, without going through the folder.
int PublishedWindowProcessId(HWND hwnd) {
    const std::string folder = RuntimeFolder();
    if (folder.empty()) return 0;
    std::ifstream f(InfoPath(folder, hwnd));
    std::string pidText;
    if (!std::getline(f, pidText)) return 0;
    int pid = StrToIntDef(pidText, 0);
    return ProcessAlive(pid) ? pid : 0;
}

// A result of 0 may also be the handler's own answer, so the caller cannot tell it from a failure.
LRESULT SendCopyDataToProcess(HWND target, HWND sender, uintptr_t dataWord, std::string_view bytes, int timeoutMs) {
    if (bytes.size() > kMaxCopyDataBytes) {
        LogFailure("CopyData", "Send", "data block too large: " + std::to_string(bytes.size()));
        return 0;
    }
    const std::string folder = RuntimeFolder();
    sockaddr_un addr;
    if (folder.empty() || !FillAddress(SocketPath(folder, target), addr)) return 0;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    LRESULT result = 0;
    SetTimeouts(fd, timeoutMs > 0 ? timeoutMs : 10000);
    // The listener's user is checked before the first byte of the message is sent.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && PeerIsSameUser(fd)) {
        RequestHeader h{};
        std::memcpy(h.magic, kRequestMagic, 4);
        h.version = 1;
        h.dataWord = dataWord;
        h.sender = sender;
        h.target = target;
        h.length = static_cast<uint32_t>(bytes.size());
        ReplyFrame reply{};
        // Each step runs only if the one before succeeded. Empty data sends just the header, with
        // length 0.
        if (WriteExact(fd, &h, sizeof h) && WriteExact(fd, bytes.data(), bytes.size()) &&
            ReadExact(fd, &reply, sizeof reply) && std::memcmp(reply.magic, kReplyMagic, 4) == 0) {
            result = static_cast<LRESULT>(reply.result);
        }
    }
    ::close(fd);
    return result;
}

}  // namespace winsys
