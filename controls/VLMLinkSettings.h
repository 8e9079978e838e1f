#pragma once

// Our web and e-mail addresses: the defaults of the link labels and what the
// information window shows. Change them here and nowhere else.

namespace VLMLinkSettings {

// Written as the user types it, short enough for the information window;
// opening it makes it a web address.
inline constexpr char WebAddress[] = "www.velmora.de";
inline constexpr char MailAddress[] = "info@velmora.de";

} // namespace VLMLinkSettings
