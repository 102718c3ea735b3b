#include "windows/win32_events.hpp"

#include <atomic>
#include <csignal>
#include <mutex>

#include <windows.h>

namespace zolm {

namespace {

std::atomic<bool> g_interrupted{false};
HANDLE g_event = nullptr;
std::mutex g_mutex;
std::function<void()> g_give_back;
bool g_heard = false;
LPTOP_LEVEL_EXCEPTION_FILTER g_previous_filter = nullptr;
void (*g_previous_abort)(int) = SIG_DFL;

// A crash may have come while the lock was held: then nothing is given back.
void give_back(bool may_wait) {
    std::unique_lock<std::mutex> lock(g_mutex, std::defer_lock);
    if (may_wait) lock.lock();
    else if (!lock.try_lock()) return;
    const std::function<void()> once = std::move(g_give_back);
    g_give_back = nullptr;
    if (once) once();
}

// On the system's own thread. Returning FALSE for the rest lets the system end the
// program as it would have.
BOOL WINAPI on_control(DWORD type) {
    if (type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT) {
        g_interrupted = true;
        SetEvent(g_event);
        return TRUE;
    }
    give_back(true);
    return FALSE;
}

LONG WINAPI on_crash(EXCEPTION_POINTERS* exception) {
    give_back(false);
    return g_previous_filter != nullptr ? g_previous_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

void on_abort(int) { give_back(false); }

}  // namespace

void* control_event() {
    if (g_event == nullptr) g_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    return g_event;
}

bool take_control_interrupt() { return g_interrupted.exchange(false); }

void run_on_abrupt_end(std::function<void()> give_back) {
    control_event();
    std::lock_guard<std::mutex> lock(g_mutex);
    g_give_back = std::move(give_back);
    if (!g_heard) {
        SetConsoleCtrlHandler(on_control, TRUE);
        g_previous_filter = SetUnhandledExceptionFilter(on_crash);
        g_previous_abort = std::signal(SIGABRT, on_abort);
        // Stack left for the crash filter after a stack overflow.
        ULONG reserve = 64 * 1024;
        SetThreadStackGuarantee(&reserve);
        g_heard = true;
    }
}

}  // namespace zolm
