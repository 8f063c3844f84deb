// Small platform helpers of the core: colour packing, the settings folder and
// the version text. Standard library only, so every core header may use the
// colour type. The keys live with the pages (key_state.h), the mouse position
// and the shortcuts with the shell (desktop.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorin {

using TAlphaColor = uint32_t;  // $AARRGGBB

// An always-opaque colour from its three channels.
constexpr TAlphaColor FMXRGB(uint8_t R, uint8_t G, uint8_t B) {
    return 0xFF000000u | (uint32_t(R) << 16) | (uint32_t(G) << 8) | uint32_t(B);
}

// The current user's configuration folder: $XDG_CONFIG_HOME when it holds an
// absolute path, else ".config" in $HOME or, without HOME, in the home folder
// of the user's password entry; empty when no home is known. Not created here.
std::string GetApplicationDirectry();
// GetApplicationDirectry + "/PELMO PROJECT/" + the program's file name without
// its extension ("QUORIN7" while no application object exists) + "/". The
// settings file and the plug-ins' settings files live here. Not created here.
// Empty when no configuration folder is known: then no settings file is read
// or written.
std::string GetApplicationPath();

// Version drops one final "." ("1.2." gives "1.2", "1.2.." gives "1.2.").
std::string AppVersionText(std::string_view Version);
// The program's version, compiled in from the build's project version.
std::string AppVersion();

}  // namespace quorin
