// The SDL backend's events: SDL's own, pushed into its queue, as the game receives them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/backend/Backend.h"
#include "engine/input/Input.h"

namespace {

// Events as SDL delivers them, turned into the game's: a touchscreen's first finger is the pointer
// (SDL makes it a left button with SDL_TOUCH_MOUSEID), the wheel keeps its fractions and its
// natural-scrolling sign, and the keys that scroll lists arrive as scroll keys.
TEST(SdlEventsTest, TouchWheelAndScrollKeysBecomeTheGamesEvents) {
    engine::Backend& backend = engine::Backend::Get();
    std::string error;
    ASSERT_TRUE(backend.Start(false, error)) << error;
    using T = engine::BackendEvent::Type;
    struct Case {
        const char* name;
        SDL_Event event;
        T type;
        glm::vec2 position;
        int key;
    };
    auto button = [](Uint32 type, Uint32 which, Uint8 b) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = b;
        e.button.x = 120;
        e.button.y = 340;
        return e;
    };
    auto motion = [](Uint32 which) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = 130;
        e.motion.y = 350;
        return e;
    };
    auto wheel = [](float x, float y, Uint32 direction) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseX = x;
        e.wheel.preciseY = y;
        e.wheel.direction = direction;
        return e;
    };
    auto key = [](SDL_Keycode k, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        return e;
    };
    const Case cases[] = {
        {"a touch's press", button(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT), T::MouseDown, {120, 340}, 0},
        {"a touch's move", motion(SDL_TOUCH_MOUSEID), T::MouseMove, {130, 350}, 0},
        {"a touch's release", button(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT), T::MouseUp, {120, 340}, 0},
        {"the mouse's press", button(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT), T::MouseDown, {120, 340}, 0},
        {"the wheel", wheel(0.0f, -1.5f, SDL_MOUSEWHEEL_NORMAL), T::Wheel, {0.0f, -1.5f}, 0},
        {"the wheel, natural scrolling", wheel(0.5f, 2.0f, SDL_MOUSEWHEEL_FLIPPED), T::Wheel, {-0.5f, -2.0f}, 0},
        {"page down", key(SDLK_PAGEDOWN), T::ScrollKey, {0, 0}, static_cast<int>(engine::ScrollKey::PageDown)},
        {"home", key(SDLK_HOME), T::ScrollKey, {0, 0}, static_cast<int>(engine::ScrollKey::Home)},
        {"the up arrow", key(SDLK_UP), T::ScrollKey, {0, 0}, static_cast<int>(engine::ScrollKey::Up)},
        {"enter", key(SDLK_RETURN), T::EditKey, {0, 0}, static_cast<int>(engine::EditKey::Enter)},
        {"alt+enter", key(SDLK_RETURN, KMOD_LALT), T::ToggleFullscreen, {0, 0}, 0},
    };
    engine::BackendEvent out;
    while (backend.PollEvent(out)) {
    }
    for (const Case& c : cases) {
        SDL_Event e = c.event;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        ASSERT_TRUE(backend.PollEvent(out)) << c.name;
        EXPECT_EQ(out.type, c.type) << c.name;
        EXPECT_EQ(out.position, c.position) << c.name;
        if (c.type == T::ScrollKey || c.type == T::EditKey) {
            EXPECT_EQ(out.key, c.key) << c.name;
        }
        // As the game's loop does each frame: read until SDL has nothing more (its end-of-pump mark).
        engine::BackendEvent rest;
        EXPECT_FALSE(backend.PollEvent(rest)) << c.name;
    }
    // The right button is not the game's.
    SDL_Event right = button(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT);
    SDL_PushEvent(&right);
    EXPECT_FALSE(backend.PollEvent(out));
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);   // what Start took, leaving the rest of SDL to other tests
}

}  // namespace
