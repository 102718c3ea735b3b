#pragma once
// UTF-8, as the program holds text, and the UTF-16 of Windows' calls: for the Windows
// side of this folder (files_windows.cpp defines them).
#include <cstddef>
#include <string>

namespace zolm {

std::wstring wide(const std::string& text);
std::string utf8(const wchar_t* text, std::size_t length);

}  // namespace zolm
