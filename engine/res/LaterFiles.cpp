#include "engine/res/LaterFiles.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <system_error>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"

namespace engine {
namespace {

std::string Key(const std::filesystem::path& file) { return file.lexically_normal().generic_string(); }

// The file whole or not at all: a reader never sees half a track.
bool WriteWhole(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot make the folder " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(part, ec);
            error = "cannot write " + part.string();
            return false;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        error = "cannot rename " + part.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

LaterFiles& LaterFiles::Main() {
    static LaterFiles files;
    return files;
}

bool LaterFiles::ReadListing(const std::filesystem::path& listing, std::string& error) {
    const std::string where = "the listing of files that come later (" + listing.string() + ")";
    auto text = ReadFileText(listing);
    if (!text) {
        error = where + " cannot be read";
        return false;
    }
    nlohmann::json entries;
    try {
        entries = ParseJson(*text);
    } catch (const nlohmann::json::parse_error& e) {
        error = where + " is not valid JSON: " + e.what();
        return false;
    }
    if (!entries.is_array()) {
        error = where + " must be a list";
        return false;
    }
    std::string bad;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        const bool good = e.is_object() && e.contains("file") && e["file"].is_string() && e.contains("address") &&
                          e["address"].is_string() && !e["file"].get<std::string>().empty() &&
                          !e["address"].get<std::string>().empty() &&
                          (!e.contains("bytes") || e["bytes"].is_number_unsigned());
        if (!good) {
            if (bad.empty()) bad = where + " entry " + std::to_string(i) + ": needs a \"file\" and an \"address\"";
            continue;
        }
        std::optional<size_t> bytes;
        if (e.contains("bytes")) bytes = e["bytes"].get<size_t>();
        Add(e["file"].get<std::string>(), e["address"].get<std::string>(), bytes);
    }
    error = bad;
    return bad.empty();
}

void LaterFiles::Add(const std::filesystem::path& file, std::string address, std::optional<size_t> bytes) {
    Entry& entry = m_Files[Key(file)];
    entry.address = std::move(address);
    entry.bytes = bytes;
    entry.step = Step::Waiting;
    entry.error.clear();
}

void LaterFiles::Reset() {
    m_Files.clear();
    m_Fetcher = nullptr;
    ++m_Generation;
}

bool LaterFiles::IsListed(const std::filesystem::path& file) const { return m_Files.count(Key(file)) != 0; }

LaterFiles::State LaterFiles::Request(const std::filesystem::path& file) {
    const std::string key = Key(file);
    auto it = m_Files.find(key);
    if (it == m_Files.end()) return State::Here;
    Entry& entry = it->second;
    switch (entry.step) {
        case Step::Here: return State::Here;
        case Step::Downloading: return State::Coming;
        case Step::Failed:
            entry.step = Step::Waiting;  // said once; the next ask tries again
            return State::Failed;
        case Step::Waiting: break;
    }
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        entry.step = Step::Here;
        return State::Here;
    }
    if (!m_Fetcher) {
        entry.error = "this build cannot download " + entry.address;
        Log::Error("Content: " + key + ": " + entry.error);
        return State::Failed;
    }
    entry.step = Step::Downloading;
    entry.error.clear();
    Log::Info("Content: downloading " + entry.address + " for " + key);
    const unsigned generation = m_Generation;
    m_Fetcher(entry.address, [this, key, generation](std::optional<std::string> bytes, const std::string& error) {
        Arrived(key, generation, std::move(bytes), error);
    });
    // A fetcher may answer at once (a file already at hand).
    return Request(file);
}

void LaterFiles::Arrived(const std::string& key, unsigned generation, std::optional<std::string> bytes,
                         const std::string& error) {
    if (generation != m_Generation) return;
    auto it = m_Files.find(key);
    if (it == m_Files.end() || it->second.step != Step::Downloading) return;
    Entry& entry = it->second;
    std::string why = error;
    if (why.empty() && !bytes) why = "nothing came";
    if (why.empty() && entry.bytes && bytes->size() != *entry.bytes)
        why = "got " + std::to_string(bytes->size()) + " bytes instead of " + std::to_string(*entry.bytes);
    if (why.empty()) WriteWhole(key, *bytes, why);
    if (!why.empty()) {
        entry.step = Step::Failed;
        entry.error = why;
        Log::Error("Content: " + entry.address + " could not be downloaded: " + why);
        return;
    }
    entry.step = Step::Here;
    Log::Info("Content: " + key + " has come (" + std::to_string(bytes->size()) + " bytes)");
}

std::string LaterFiles::LastError(const std::filesystem::path& file) const {
    auto it = m_Files.find(Key(file));
    return it == m_Files.end() ? "" : it->second.error;
}

size_t LaterFiles::pending() const {
    size_t n = 0;
    for (const auto& [key, entry] : m_Files) n += entry.step == Step::Downloading;
    return n;
}

}  // namespace engine
