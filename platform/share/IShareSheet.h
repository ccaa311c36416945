#pragma once
// The phone's share sheet: hand one file to whatever the player picks. A desktop has no share
// sheet, so there the picture is copied into the player's pictures folder (XDG Pictures, in a
// "Shardlands" folder, named by date and time, never overwriting another) and opened with the
// desktop's default viewer, without a shell. The fake only remembers what was shared.
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct ShareResult {
    bool ok = false;
    std::filesystem::path placedAt;   // where the desktop put its copy ("" for the fake and on failure)
    std::string error;                // why it failed
};

// How a link was handed on: to a share sheet the player picks from, or to the clipboard.
enum class LinkShare { Shared, Copied, Failed };

class IShareSheet {
public:
    virtual ~IShareSheet() = default;
    virtual ShareResult ShareFile(const std::filesystem::path& file) = 0;
    // Hands a web address on, with a title for the message. A desktop has no share sheet: the
    // link goes to the clipboard (Copied); a browser uses its share sheet where it has one.
    virtual LinkShare ShareLink(const std::string& title, const std::string& link) = 0;
};

class DesktopShareSheet : public IShareSheet {
public:
    std::string opener = "xdg-open";   // the program that opens the copy, run with its path as the one argument
    ShareResult ShareFile(const std::filesystem::path& file) override;
    LinkShare ShareLink(const std::string& title, const std::string& link) override;

    // The player's pictures folder: XDG_PICTURES_DIR from the user-dirs file, else ~/Pictures.
    static std::filesystem::path PicturesFolder();
    // "Shardlands 2026-12-24 20-31-05.png", then " (2)", " (3)", ... when taken.
    static std::filesystem::path FreeName(const std::filesystem::path& folder, const std::string& stamp);
};

class FakeShareSheet : public IShareSheet {
public:
    std::vector<std::filesystem::path> shared;
    std::vector<std::string> links;   // the links handed on, in order
    bool fails = false;
    ShareResult ShareFile(const std::filesystem::path& file) override;
    LinkShare ShareLink(const std::string& title, const std::string& link) override;   // Copied, or Failed when it fails
};

}  // namespace platform
