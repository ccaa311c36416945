#pragma once
// The land browser's pictures, made from the land scenes themselves so that they always match
// them: the land as it looks once every stage is solved (all its decorations up, the owner on
// its base, the walkers where the scene puts them, no bird), seen from above and in front against
// its own sky, framed to fit the card. The build renders one PNG per land in use with
// shardlands-land-pictures into the resource "UI/Lands/<land resource>"; the browser's cells show
// them, and a test renders them again to check that the shipped pictures are these.
#include <optional>
#include <string>

#include "engine/render/FrameCapture.h"

namespace LandPicture {

constexpr int kWidth = 440;        // the carousel cell's picture, in reference pixels
constexpr int kHeight = 440;
constexpr int kSupersample = 2;    // drawn at twice the size and averaged down: smooth edges

std::string ResourcePath(const std::string& landResource);   // "UI/Lands/Land_Meadow"

// Loads "Scenes/<landResource>" into a scene of its own in the current engine, draws it offscreen
// (a GL context must be current) and unloads it again. Nothing on failure, with an error line.
std::optional<engine::CapturedFrame> Render(const std::string& landResource, int width = kWidth, int height = kHeight);

}  // namespace LandPicture
