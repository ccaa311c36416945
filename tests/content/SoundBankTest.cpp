// The sound bank: every clip the game plays by name is listed in Sound/bank.json, and every listed
// file is a whole Ogg Vorbis stream of a sensible length. The streams are read page by page
// (capture pattern, checksum, end-of-stream flag) without an audio device or a decoder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Holds the bank listing against two sources, the effect names below and the music table of the
// content plan, and then opens each listed file and walks its bytes. LoadBank and PlannedMusic
// return an empty list when they cannot read their input, and ReadVorbis returns a stream with an
// error text, so a test has to check for these before its loops mean anything. The last tests turn
// to the reader itself, with damaged copies of a good file and with files of known length.
const fs::path kContent = SHARDLANDS_CONTENT_RESOURCES;
const fs::path kSource = SHARDLANDS_SOURCE_DIR;

// The one-shot effects the game's screens play by name.
const std::vector<std::string> kEffects = {
    "se_cardopen", "popup_natural", "popup_negative", "se_menuopen", "se_equip", "se_exit",
    "se_success", "se_getcoin", "se_appear", "se_landchange", "se_shutter", "se_click",
    "se_coin_arrive", "se_sparkle", "se_hint", "se_star",
};

constexpr double kLongestEffectSeconds = 3.0;
constexpr double kShortestMusicSeconds = 60.0;   // a loop long enough not to tire in a long session
constexpr double kLongestMusicSeconds = 120.0;

// Binary mode keeps line-ending conversion from altering the bytes, which would break the
// checksums. A file that cannot be opened gives an empty string, and ReadVorbis reports that as an
// empty file.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string Lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// ------------------------------------------------------------------------------------------------
// Ogg pages and the Vorbis identification header.

struct VorbisStream {
    bool valid = false;
    std::string error;       // why the stream is not valid
    int channels = 0;
    uint32_t sampleRate = 0;
    int64_t lastGranule = -1;  // samples per channel at the end of the last page

    // The granule counts samples per channel, so the channel count stays out of the division:
    // 2,646,000 at 44,100 Hz is 60 seconds in mono and stereo alike. A rate that was never read
    // gives 0 instead of a division by zero.
    double Seconds() const { return sampleRate ? double(lastGranule) / sampleRate : 0.0; }
};

uint32_t ReadLe32(const std::string& b, size_t at) {
    // Each byte goes through uint8_t first, since a negative char would spread its sign over the
    // higher bits. The bytes 44 AC 00 00 give 0xAC44, or 44,100. The caller must make sure that
    // four bytes remain.
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

int64_t ReadLe64(const std::string& b, size_t at) {
    return int64_t(uint64_t(ReadLe32(b, at)) | uint64_t(ReadLe32(b, at + 4)) << 32);
}

// Ogg's page checksum: CRC-32, polynomial 0x04c11db7, no reflection, initial value 0, computed
// with the checksum field itself set to zero.
uint32_t OggCrc(const std::string& page) {
    // Built once, on the first call. Each entry is the remainder of one byte after eight shifts;
    // for byte 1 the top bit is reached on the last shift, which leaves the polynomial itself,
    // 0x04c11db7.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        // Bytes 22 to 25 hold the stored checksum and are read as zero, so the page can be passed
        // in as it stands in the file.
        uint8_t byte = (i >= 22 && i < 26) ? 0 : uint8_t(page[i]);
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff];
    }
    return crc;
}

// Steps from page to page, with at on the first byte of the current one. The first broken rule
// ends the walk through fail, which returns the fields read so far with valid still false; valid
// is set only after the whole input has been consumed and the last page carried the end flag.
VorbisStream ReadVorbis(const std::string& bytes) {
    VorbisStream s;
    auto fail = [&s](std::string why) { s.error = std::move(why); return s; };
    size_t at = 0;
    int pageIndex = 0;
    bool sawEnd = false;
    uint32_t serial = 0;
    while (at < bytes.size()) {
        // Tested before the next page is read, so anything behind the end page is refused, even
        // another well-formed page.
        if (sawEnd) return fail("data after the end-of-stream page");
        // 27 bytes is the fixed part of a page header. With that much known to remain, the reads
        // up to byte 26 below stay inside the string.
        if (bytes.size() - at < 27 || bytes.compare(at, 4, "OggS") != 0)
            return fail("no \"OggS\" capture pattern at byte " + std::to_string(at));
        if (bytes[at + 4] != 0) return fail("unknown Ogg version");
        const uint8_t flags = uint8_t(bytes[at + 5]);
        const int64_t granule = ReadLe64(bytes, at + 6);
        const uint32_t pageSerial = ReadLe32(bytes, at + 14);
        const uint32_t crc = ReadLe32(bytes, at + 22);
        const size_t segments = uint8_t(bytes[at + 26]);
        if (bytes.size() - at < 27 + segments) return fail("page header cut short");
        size_t body = 0;
        // The segment table has one length byte per segment, and their sum is the body size. Three
        // segments of 255, 255 and 40 make a body of 550 and a page of 27 + 3 + 550 = 580 bytes.
        for (size_t i = 0; i < segments; ++i) body += uint8_t(bytes[at + 27 + i]);
        const size_t pageSize = 27 + segments + body;
        if (bytes.size() - at < pageSize) return fail("page " + std::to_string(pageIndex) + " cut short");
        if (OggCrc(bytes.substr(at, pageSize)) != crc)
            return fail("checksum mismatch on page " + std::to_string(pageIndex));
        if (pageIndex == 0) {
            if (!(flags & 0x02)) return fail("first page is not marked as the beginning of the stream");
            serial = pageSerial;
            // The identification header: packet type 1, "vorbis", version 0, channels, rate, ...
            const size_t id = at + 27 + segments;
            // The size test comes first because the fields below reach up to byte 29 of the
            // packet.
            if (body < 30 || bytes[id] != 0x01 || bytes.compare(id + 1, 6, "vorbis") != 0)
                return fail("first packet is not a Vorbis identification header");
            if (ReadLe32(bytes, id + 7) != 0) return fail("unknown Vorbis version");
            s.channels = uint8_t(bytes[id + 11]);
            s.sampleRate = ReadLe32(bytes, id + 12);
            if ((bytes[id + 29] & 1) == 0) return fail("identification header without framing bit");
        } else if (pageSerial != serial) {
            return fail("more than one logical stream");
        }
        // A granule of -1 marks a page on which no packet ends; the position of the page before it
        // stays in force.
        if (granule != -1) s.lastGranule = granule;
        sawEnd = (flags & 0x04) != 0;
        at += pageSize;
        ++pageIndex;
    }
    if (pageIndex == 0) return fail("empty file");
    // Catches a file cut exactly between two pages, where each remaining page is whole and has a
    // correct checksum.
    if (!sawEnd) return fail("the stream has no end-of-stream page (file cut short?)");
    s.valid = true;
    return s;
}

// ------------------------------------------------------------------------------------------------
// The bank listing and the music table of the content plan.

struct BankEntry {
    std::string name, file, kind;
};

std::vector<BankEntry> LoadBank() {
    std::vector<BankEntry> bank;
    std::ifstream in(kContent / "Sound" / "bank.json");
    if (!in) return bank;
    // With exceptions turned off, broken JSON comes back as a discarded value, which is not an
    // array and so ends as an empty bank.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_array()) return bank;
    for (const auto& e : json)
        bank.push_back({e.value("name", ""), e.value("file", ""), e.value("kind", "")});
    return bank;
}

// The "resource (clip)" column of the music table in docs/content-plan.md.
std::vector<std::string> PlannedMusic() {
    std::ifstream in(kSource / "docs" / "content-plan.md");
    std::vector<std::string> names;
    std::string line;
    bool inMusic = false;
    while (std::getline(in, line)) {
        // Each second-level heading switches the section on or off; a "### " heading does not
        // match and leaves it as it was.
        if (line.rfind("## ", 0) == 0) inMusic = line.find("Music") != std::string::npos;
        if (!inMusic || line.empty() || line[0] != '|') continue;
        std::vector<std::string> cells;
        // Dropping the leading bar makes the first column cell 0: "| 2 | bgm_tide_pool |" gives
        // "2" and "bgm_tide_pool".
        std::stringstream row(line.substr(1));
        std::string cell;
        while (std::getline(row, cell, '|')) {
            cell.erase(0, cell.find_first_not_of(' '));
            cell.erase(cell.find_last_not_of(' ') + 1);
            cells.push_back(cell);
        }
        // Only rows that begin with a number are tracks, which passes over the column titles and
        // the dashed line below them.
        if (cells.size() >= 2 && !cells[0].empty() && std::isdigit(uint8_t(cells[0][0])))
            names.push_back(cells[1]);
    }
    return names;
}

// Compares names exactly, case included, and returns the first match or null. The pointer leads
// into the given vector and holds only as long as that is unchanged.
const BankEntry* FindEntry(const std::vector<BankEntry>& bank, const std::string& name) {
    for (const auto& e : bank)
        if (e.name == name) return &e;
    return nullptr;
}

class SoundBankTest : public ::testing::Test {
protected:
    std::vector<BankEntry> bank = LoadBank();
};

TEST_F(SoundBankTest, ListsEveryEffectTheGamePlays) {
    ASSERT_FALSE(bank.empty()) << "Sound/bank.json is missing, not an array or empty";
    for (const auto& name : kEffects) {
        SCOPED_TRACE(name);
        const BankEntry* e = FindEntry(bank, name);
        ASSERT_NE(e, nullptr) << "no bank entry";
        EXPECT_EQ(e->kind, "effect");
        EXPECT_EQ(e->file, "Sound/" + name);
    }
}

TEST_F(SoundBankTest, ListsEveryPlannedMusicTrack) {
    const auto music = PlannedMusic();
    // Without a lower bound, a renamed heading or a moved table would give an empty list and the
    // loop below would pass without checking a thing.
    ASSERT_GE(music.size(), 8u) << "the content plan's music table could not be read";
    for (const auto& name : music) {
        SCOPED_TRACE(name);
        const BankEntry* e = FindEntry(bank, name);
        ASSERT_NE(e, nullptr) << "no bank entry";
        EXPECT_EQ(e->kind, "music");
        EXPECT_EQ(e->file, "Music/" + name);
    }
}

// Clips are looked up ignoring case, so two names that differ only in case would shadow each other.
TEST_F(SoundBankTest, EntriesAreWellFormedAndNamesUniqueIgnoringCase) {
    ASSERT_FALSE(bank.empty());
    std::set<std::string> seen;
    for (const auto& e : bank) {
        SCOPED_TRACE(e.name);
        EXPECT_FALSE(e.name.empty());
        EXPECT_TRUE(seen.insert(Lower(e.name)).second) << "duplicate name";
        if (e.kind != "effect" && e.kind != "music") {
            ADD_FAILURE() << "kind \"" << e.kind << "\"";
            // The expected folder depends on the kind, so an unknown kind has nothing further to
            // compare.
            continue;
        }
        const std::string folder = e.kind == "effect" ? "Sound/" : "Music/";
        EXPECT_EQ(e.file.rfind(folder, 0), 0u) << "file \"" << e.file << "\" is not under " << folder;
        EXPECT_EQ(fs::path(e.file).extension().string(), "") << "file is a resource path, without extension";
    }
}

TEST_F(SoundBankTest, EveryFileIsAVorbisStreamOfTheRightLength) {
    ASSERT_FALSE(bank.empty());
    for (const auto& e : bank) {
        SCOPED_TRACE(e.file);
        const fs::path file = kContent / (e.file + ".ogg");
        if (!fs::is_regular_file(file)) {
            // Recorded without stopping the test, so one run names all the missing or broken
            // files.
            ADD_FAILURE() << file << " is missing";
            continue;
        }
        const VorbisStream s = ReadVorbis(ReadBytes(file));
        if (!s.valid) {
            ADD_FAILURE() << s.error;
            continue;
        }
        EXPECT_TRUE(s.sampleRate == 44100 || s.sampleRate == 48000) << s.sampleRate << " Hz";
        EXPECT_TRUE(s.channels == 1 || s.channels == 2) << s.channels << " channels";
        EXPECT_GT(s.lastGranule, 0);
        if (e.kind == "effect") {
            EXPECT_LE(s.Seconds(), kLongestEffectSeconds);
        } else {
            EXPECT_GE(s.Seconds(), kShortestMusicSeconds);
            EXPECT_LE(s.Seconds(), kLongestMusicSeconds);
        }
    }
}

// The stream reader itself must turn down damaged files, or the test above proves nothing.
TEST(VorbisStreamReaderTest, RejectsDamagedStreams) {
    const std::string good = ReadBytes(kContent / "Sound" / "se_click.ogg");
    ASSERT_GT(good.size(), 200u);
    ASSERT_TRUE(ReadVorbis(good).valid) << ReadVorbis(good).error;

    std::string flipped = good;
    // A single changed bit in the middle of the file; a CRC detects each single-bit error.
    flipped[good.size() / 2] ^= 0x10;
    std::string badId = good;
    badId[good.find("vorbis") + 1] = 'X';
    std::string noCapture = good;
    noCapture[0] = 'X';

    // The copy cut at the last "OggS" still consists of whole pages, so it tests the end-of-stream
    // rule. The RIFF text needs its explicit length of 16, as a plain literal would end at its
    // first zero byte, and the 64 zeros make it long enough to reach the capture pattern check.
    const std::map<std::string, std::string> damaged = {
        {"a flipped bit in the audio", flipped},
        {"a cut-off end", good.substr(0, good.size() - 10)},
        {"whole pages missing at the end", good.substr(0, good.rfind("OggS"))},
        {"a damaged identification header", badId},
        {"no capture pattern", noCapture},
        {"not an Ogg file", std::string("RIFF\0\0\0\0WAVEfmt ", 16) + std::string(64, '\0')},
        {"an empty file", ""},
    };
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(ReadVorbis(bytes).valid);
    }
}

TEST(VorbisStreamReaderTest, ReadsRateChannelsAndLengthOfKnownFiles) {
    // Effects are made mono and music stereo; the music loops are a whole number of bars.
    const VorbisStream effect = ReadVorbis(ReadBytes(kContent / "Sound" / "se_success.ogg"));
    ASSERT_TRUE(effect.valid) << effect.error;
    EXPECT_EQ(effect.channels, 1);
    EXPECT_EQ(effect.sampleRate, 44100u);
    EXPECT_GT(effect.Seconds(), 0.5);

    const VorbisStream music = ReadVorbis(ReadBytes(kContent / "Music" / "bgm_tide_pool.ogg"));
    ASSERT_TRUE(music.valid) << music.error;
    EXPECT_EQ(music.channels, 2);
    EXPECT_EQ(music.sampleRate, 44100u);
    // 8 bars of 4 are 32 beats, which last 30 seconds at 64 a minute; played twice that is 60
    // seconds, or 2,646,000 samples. The comparison is exact, so a loop that is one sample off
    // fails.
    EXPECT_EQ(music.lastGranule, 60 * 44100);  // 8 bars of 4 at 64 beats a minute, played twice
}

}  // namespace
