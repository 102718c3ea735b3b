// Starts a program with one of its standard handles missing, as a service or a task
// scheduler may start it, the others this program's own; exits with its status.
//
//   no_handle.exe in|out|err PROGRAM [ARGUMENT...]     (arguments without blanks)
#include <windows.h>

#include <string>

namespace {

HANDLE inheritable(DWORD which) {
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), GetStdHandle(which), GetCurrentProcess(), &copy, 0,
                    TRUE, DUPLICATE_SAME_ACCESS);
    return copy;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 64;
    const std::wstring missing = argv[1];
    std::wstring command;
    for (int i = 2; i < argc; ++i) command += (i > 2 ? L" " : L"") + std::wstring(argv[i]);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = missing == L"in" ? nullptr : inheritable(STD_INPUT_HANDLE);
    startup.hStdOutput = missing == L"out" ? nullptr : inheritable(STD_OUTPUT_HANDLE);
    startup.hStdError = missing == L"err" ? nullptr : inheritable(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process))
        return 70;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 70;
    GetExitCodeProcess(process.hProcess, &status);
    return static_cast<int>(status);
}
