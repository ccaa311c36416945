#pragma once
// A dictionary from int32 keys to records that remembers insertion order: the player record's
// stage, land, card and music dictionaries, which the save text writes in that order. Records are
// never removed; a reference to one stays valid while more are added (deque storage).
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>

template <class T>
class OrderedIntMap {
public:
    struct Entry {
        int32_t key;
        T value;
    };

    T* Find(int32_t key) {
        auto it = m_Index.find(key);
        return it == m_Index.end() ? nullptr : &m_Entries[it->second].value;
    }
    const T* Find(int32_t key) const {
        auto it = m_Index.find(key);
        return it == m_Index.end() ? nullptr : &m_Entries[it->second].value;
    }
    bool Contains(int32_t key) const { return m_Index.count(key) != 0; }

    // Adds at the end, or replaces the value in place (keeping its position) when the key exists.
    T& Set(int32_t key, T value) {
        if (T* existing = Find(key)) {
            *existing = std::move(value);
            return *existing;
        }
        m_Index.emplace(key, m_Entries.size());
        m_Entries.push_back(Entry{key, std::move(value)});
        return m_Entries.back().value;
    }

    size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }
    void Clear() {
        m_Entries.clear();
        m_Index.clear();
    }

    auto begin() { return m_Entries.begin(); }     // entries in insertion order
    auto end() { return m_Entries.end(); }
    auto begin() const { return m_Entries.begin(); }
    auto end() const { return m_Entries.end(); }

private:
    std::deque<Entry> m_Entries;
    std::unordered_map<int32_t, size_t> m_Index;
};
