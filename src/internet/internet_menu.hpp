#pragma once

namespace zolm {

// The web address shown in the Internet menu.
inline constexpr const char* kSiteAddress = "http://zolm.zarvotek.example/";

// "Internet": mail, the web site and uploads.
void internet_menu();

// The day's mail, once a day; its draws are taken on every use.
void check_mail();

}  // namespace zolm
