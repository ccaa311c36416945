#pragma once
// Slots on a WebDAV server the player already has (a home server, a file-sharing service that
// speaks WebDAV): the slot is the file "<collection>/<slot>" in the format of SlotStore.h, so the
// copy and its played time travel in one request.
//
// Sign-in is an authenticated PROPFIND of the collection (a missing collection is made with
// MKCOL); the answers are read with a bounded XML parser (DavXml.h). An upload reads what the slot
// holds (its ETag through PROPFIND, then its text) and writes conditionally: If-Match with the ETag
// it read, or If-None-Match: * for a new slot; the player confirmed replacing the cloud copy, so
// that first write replaces it whatever its played time. A 412 means another computer wrote in
// between: a real conflict, where the longer game is kept (read again and decide, a few times at
// most). Some servers ignore those conditions, so every write is read back: it counts only once
// the slot is seen holding our copy, and another copy found there is a conflict too. An ETag with
// control characters is refused, never pasted into a header.
//
// Reads always go to the server (no cache is asked or trusted). The password goes to libcurl for
// basic authentication only: it is never part of an address, an error text or a log line.
#include <cstddef>
#include <string>

#include "platform/games/SlotStore.h"

namespace platform {

// What keeps `url` from being used as the slots' collection, or None: it must be http or https
// with a host, no user name or password inside, no query or fragment; plain http only on a
// loopback host (127.0.0.0/8, ::1, localhost), since basic authentication sends the password as it
// is. The Cloud view asks this too, so it never accepts an address the services then refuse.
enum class WebDavAddressProblem { None, NotAnAddress, NotHttp, NameOrPasswordInside, QueryOrFragment, PlainHttpElsewhere };
WebDavAddressProblem WebDavAddressCheck(const std::string& url);
// The same check; false and why, in words, when the address cannot be used.
bool CheckWebDavAddress(const std::string& url, std::string& error);

class WebDavSlots : public ISlotStore {
public:
    struct Settings {
        std::string url;                  // the collection
        std::string user;
        std::string password;
        double timeoutSeconds = 30.0;     // each exchange
        int maxAttempts = 5;              // writes tried when other computers keep winning the race
        size_t maxSlotBytes = 64u << 20;  // the largest slot read
    };
    explicit WebDavSlots(Settings settings);

    GameServicesStatus SignIn(std::string& userName, std::string& error) override;
    SlotAnswer Read(const std::string& slot) override;
    SlotAnswer Commit(const std::string& slot, const std::string& data, const SavedGameMetadata& meta) override;

private:
    struct Held;
    Held ReadHeld(const std::string& slot, bool withETag);
    std::string Collection() const;

    Settings m_Settings;
};

}  // namespace platform
