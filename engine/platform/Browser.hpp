#pragma once
// What differs when the game runs in a web page instead of a desktop window. Desktop builds get
// the same functions, so callers need no conditional code of their own: there the loop simply runs
// in place and the rest does nothing.
#include <functional>
#include <string>

namespace engine::Browser {

#ifdef __EMSCRIPTEN__
inline constexpr bool IN_BROWSER = true;
#else
inline constexpr bool IN_BROWSER = false;
#endif

// The folder whose files live in the browser's own storage (mounted and read in before main runs).
inline constexpr const char* STORE_FOLDER = "/brevo";

// Calls frame() once per frame until it returns false, then done(). On the desktop both run here
// and this returns after done(); in a page frames come from the browser's frame callback, so this
// returns at once and everything frame and done use must outlive the caller.
void RunFrames(std::function<bool()> frame, std::function<void()> done);

// Copies the files of STORE_FOLDER into the browser's storage. The copy finishes after this
// returns; a call made while one is running starts another pass when it ends, so the last write
// is always copied. Nothing on the desktop, whose files are already on disk.
void PersistFiles();
// Whether a copy started by PersistFiles is still running (always false on the desktop).
bool Persisting();

// Opens an address (a web page or a mailto: draft) as a link from the page; false on the desktop
// or when the page refused it.
bool OpenLink(const std::string& url);

// A line on the browser's developer console (standard output on the desktop).
void Console(const std::string& line);

}  // namespace engine::Browser
