#pragma once

// Where the game runs: in a window of its own on a desktop, or on a browser's page
// (platform/web). Start-up and the main loop ask here, and only here, what differs.
namespace Host {

// On a page the browser paces the frames and owns the main loop, draws them in a
// process of its own, and the page brings the data in while the game runs.
#ifdef __EMSCRIPTEN__
inline constexpr bool onAPage = true;
#else
inline constexpr bool onAPage = false;
#endif

// Runs pass until it returns false. On a desktop it then comes back. On a page the
// browser calls pass once per animation frame, the game then ends on the page, and this
// never comes back; the page brings the data in meanwhile, and a load that finds its
// file still on the way waits in the pass for it, as a load waits for a slow disk.
void RunPasses(bool (*pass)());

} // namespace Host
