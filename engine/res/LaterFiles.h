#pragma once
// Files of the content that arrive after the game has started. The browser build leaves the music
// out of its first download, so that the first screen comes sooner, and fetches each track the
// first time it is played. A listing names those files (where each goes in the file system and
// the address it comes from); the resource index finds a listed file before it is there, so clips
// load as usual, and whoever reads the file asks Request() first: the first ask starts its
// download, and the file is written (whole, under a temporary name, then renamed) when it comes.
//
// A build with no listing (the desktop) has nothing coming later: every file is Here. How a file
// is fetched is the backend's (SetFetcher); with no fetcher a listed file cannot come and is
// Failed. A failed download answers Failed once; the Request after that tries again. Main thread
// only.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class LaterFiles {
public:
    static LaterFiles& Main();

    enum class State { Here, Coming, Failed };

    // Fetches `address` and calls `done` once, on the main thread, with the bytes or an error.
    using Done = std::function<void(std::optional<std::string> bytes, const std::string& error)>;
    using Fetcher = std::function<void(const std::string& address, Done done)>;

    // A listing is JSON: [{"file": "/res/content/Music/x.ogg", "address": "later/x.ogg", "bytes": 123}, ...]
    // ("bytes" is optional; a download of another size is refused). False, with the reason, when
    // the listing cannot be read; its good entries are still taken.
    bool ReadListing(const std::filesystem::path& listing, std::string& error);
    void Add(const std::filesystem::path& file, std::string address, std::optional<size_t> bytes = std::nullopt);
    void SetFetcher(Fetcher fetcher) { m_Fetcher = std::move(fetcher); }
    void Reset();                                  // nothing listed, no fetcher

    bool IsListed(const std::filesystem::path& file) const;   // listed, whether it has come or not
    State Request(const std::filesystem::path& file);         // starts the download on the first ask
    std::string LastError(const std::filesystem::path& file) const;  // why it failed ("" if it did not)
    size_t pending() const;                                   // downloads under way

private:
    enum class Step { Waiting, Downloading, Here, Failed };
    struct Entry {
        std::string address;
        std::optional<size_t> bytes;
        Step step = Step::Waiting;
        std::string error;
    };
    std::map<std::string, Entry> m_Files;          // by the file's normal path
    Fetcher m_Fetcher;
    unsigned m_Generation = 0;                     // Reset() forgets downloads under way

    void Arrived(const std::string& key, unsigned generation, std::optional<std::string> bytes, const std::string& error);
};

}  // namespace engine
