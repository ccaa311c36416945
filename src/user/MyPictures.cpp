#include "src/user/MyPictures.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/user/Global.h"
#include "src/user/SaveJson.h"
#include "src/user/Stage.h"

bool MyPictures::IsValidId(const std::string& id) {
    if (id.empty() || id.size() > kMaxIdLength || id.front() == '.') return false;
    return std::none_of(id.begin(), id.end(), [](char c) {
        // Where char is signed, the bytes of a UTF-8 name from 0x80 up are negative and would
        // count as control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':';
    });
}

const MyPictures::Record* MyPictures::Get(const std::string& id) const {
    auto it = m_Records.find(id);
    return it == m_Records.end() ? nullptr : &it->second;
}

int32_t MyPictures::SetResult(const TableManager& tables, const std::string& id, int32_t seconds) {
    if (!IsValidId(id)) return 0;
    seconds = std::max(seconds, 0);
    const int32_t star = Stage::GetStar(tables, seconds);   // beyond an hour: no star, as for the stages
    seconds = std::min(seconds, Global::PlayMaxTime);
    auto it = m_Records.find(id);
    if (it == m_Records.end()) {
        if (m_Records.size() >= kMaxPictures) return star;
        m_Records.emplace(id, Record{star, seconds});
        return star;
    }
    it->second.star = std::max(it->second.star, star);
    it->second.playTime = std::min(it->second.playTime, seconds);
    return star;
}

bool MyPictures::Remove(const std::string& id) { return m_Records.erase(id) > 0; }

nlohmann::ordered_json MyPictures::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [id, r] : m_Records) j[id] = {{"st", r.star}, {"pt", r.playTime}};
    return j;
}

void MyPictures::ReadJson(const nlohmann::ordered_json& obj) {
    std::map<std::string, Record> read;
    for (const auto& [id, value] : obj.items()) {
        if (value.is_null()) continue;
        if (!value.is_object()) {
            engine::Log::Warning("the save held a value no game writes: my picture \"" + id.substr(0, 40) + "\" is " +
                                 value.type_name() + ", not a record; it was left out");
            continue;
        }
        Record r;
        SaveJson::Read(value, "st", r.star);
        SaveJson::Read(value, "pt", r.playTime);
        read[id] = r;
    }
    m_Records = std::move(read);
}

void MyPictures::RepairLoaded(std::vector<std::string>& fixes) {
    for (auto it = m_Records.begin(); it != m_Records.end();) {
        if (!IsValidId(it->first)) {
            fixes.push_back("my picture \"" + it->first.substr(0, 40) + "\": not a file name, dropped");
            // erase returns the next record, so the loop must not step again.
            it = m_Records.erase(it);
            continue;
        }
        Record& r = it->second;
        const std::string name = "my picture " + it->first;
        if (r.star < 0 || r.star > Stage::StarMax) {
            const int32_t star = std::clamp(r.star, 0, Stage::StarMax);
            fixes.push_back(name + ": stars " + std::to_string(r.star) + " set to " + std::to_string(star));
            r.star = star;
        }
        if (r.playTime < 0 || r.playTime > Global::PlayMaxTime) {
            const int32_t t = std::clamp(r.playTime, 0, Global::PlayMaxTime);
            fixes.push_back(name + ": play time " + std::to_string(r.playTime) + " set to " + std::to_string(t));
            r.playTime = t;
        }
        ++it;
    }
    // Counted after the bad names are gone, so those take up no places. The map is sorted by name:
    // of 1003 records, the three that sort last go.
    if (m_Records.size() > kMaxPictures) {
        fixes.push_back("my pictures: " + std::to_string(m_Records.size()) + " records, the last ones beyond " +
                        std::to_string(kMaxPictures) + " dropped");
        auto cut = m_Records.begin();
        std::advance(cut, static_cast<long>(kMaxPictures));
        m_Records.erase(cut, m_Records.end());
    }
}
