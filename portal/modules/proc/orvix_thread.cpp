// TOrvixThread: the OS thread exists from construction (so it has an id for
// the traces) and waits at a gate until Resume; destruction terminates,
// opens the gate without running Execute when never resumed, and joins.
#include "portal/modules/proc/orvix_thread.h"

#include <cxxabi.h>
#include <unistd.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/winsys/log.h"

namespace portal {

TOrvixThread::TOrvixThread() {
    thread_ = std::thread([this] { Run(); });
    std::unique_lock<std::mutex> lk(m_);
    cv_.wait(lk, [&] { return threadId_ != 0; });
}

TOrvixThread::~TOrvixThread() {
    // Subclasses stop their work in their own destructors by calling
    // Terminate and WaitFor; here only the thread object itself ends.
    // The class name was taken at construction: here the object is no longer its subclass.
    winsys::DebugOutput(OrvixThreadDestroyedTrace(className_, threadId_));
    Terminate();
    {
        std::lock_guard<std::mutex> lk(m_);
        if (!started_) cancelled_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::string TOrvixThread::ClassName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && name) ? name : mangled;
    std::free(name);
    auto colon = out.rfind("::");
    return colon == std::string::npos ? out : out.substr(colon + 2);
}

void TOrvixThread::AfterConstruction(bool createSuspended) {
    className_ = ClassName();
    winsys::DebugOutput(OrvixThreadCreatedTrace(className_, threadId_, createSuspended));
    if (!createSuspended) Resume();
}

void TOrvixThread::Resume() {
    {
        std::lock_guard<std::mutex> lk(m_);
        if (started_ || cancelled_) return;
        started_ = true;
    }
    cv_.notify_all();
}

bool TOrvixThread::Suspended() const {
    std::lock_guard<std::mutex> lk(m_);
    return !started_;
}

void TOrvixThread::WaitFor() {
    std::unique_lock<std::mutex> lk(m_);
    if (!started_) return;
    cv_.wait(lk, [&] { return finished_; });
}

void TOrvixThread::Run() {
    {
        std::lock_guard<std::mutex> lk(m_);
        threadId_ = static_cast<int>(::gettid());
    }
    cv_.notify_all();
    {
        std::unique_lock<std::mutex> lk(m_);
        cv_.wait(lk, [&] { return started_ || cancelled_; });
        if (cancelled_) return;
    }
    try {
        Execute();
    } catch (const std::exception& e) {
        winsys::LogFailure(className_, "Execute", e.what());
    } catch (...) {
        winsys::LogFailure(className_, "Execute", "unknown exception");
    }
    {
        std::lock_guard<std::mutex> lk(m_);
        finished_ = true;
    }
    cv_.notify_all();
}

}  // namespace portal
