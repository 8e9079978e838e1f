#pragma once

// The maker's two addresses: the defaults of the link labels and what the
// information window shows. Change them here and nowhere else.

namespace VLMLinkSettings {

inline constexpr char WebAddress[] = "https://www.velmora.de";
inline constexpr char MailAddress[] = "info@velmora.de";

} // namespace VLMLinkSettings
