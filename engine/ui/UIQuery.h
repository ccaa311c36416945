#pragma once
// Where things are on screen, for scripts and flow tests that tap by path: the centre of an
// active UI element's rect, or the screen point of an active object's position seen by the main
// camera. It reads the scene as it is (after the last layout pass) and changes nothing.
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace engine {

// "/Canvas/Lobby/Play" or "Canvas/Lobby/Play"; nullopt when nothing active is there, or when a
// 3D object lies behind the camera.
std::optional<glm::vec2> ScreenCenterOf(const std::string& path);

}  // namespace engine
