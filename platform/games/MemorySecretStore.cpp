#include "platform/games/SecretStore.h"

namespace platform {

std::optional<std::string> MemorySecretStore::Lookup(const std::string& server, const std::string& user) {
    auto it = m_Passwords.find({server, user});
    if (it == m_Passwords.end()) return std::nullopt;
    return it->second;
}

bool MemorySecretStore::Store(const std::string& server, const std::string& user, const std::string& password,
                              std::string&) {
    m_Passwords[{server, user}] = password;
    return true;
}

void MemorySecretStore::Forget(const std::string& server, const std::string& user) { m_Passwords.erase({server, user}); }

}  // namespace platform
