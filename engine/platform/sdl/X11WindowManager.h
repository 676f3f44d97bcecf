#pragma once

struct SDL_Window;

namespace engine {

// Whether `window` is on an X11 display that no window manager looks after. Nobody acts on a
// full-screen request there, yet SDL reports the display's size as the window's: the window
// must cover the display itself. False on any other video driver, and when it cannot tell.
bool X11WithoutWindowManager(SDL_Window* window);

}  // namespace engine
