// Which server addresses the cloud save accepts: https anywhere, plain http only on this computer.
#include <gtest/gtest.h>

#include <string>

#include "platform/games/WebDavSlots.h"

namespace {

TEST(WebDavAddressTest, HttpsAnywhereAndPlainHttpOnlyOnALoopbackHost) {
    const std::pair<std::string, bool> cases[] = {
        {"https://cloud.example.com/remote.php/dav/files/alice/Shardlands/", true},
        {"https://cloud.example.com:8443/dav", true},
        {"HTTPS://Cloud.Example.com/dav/", true},
        {"http://127.0.0.1:8080/slots/", true},
        {"http://127.1.2.3/slots/", true},
        {"http://localhost/slots/", true},
        {"http://LOCALHOST:81/slots/", true},
        {"http://[::1]:8080/slots/", true},
        {"http://cloud.example.com/dav/", false},          // the password would cross the network in the clear
        {"http://192.168.1.10/dav/", false},
        {"http://128.0.0.1/dav/", false},
        {"http://127.0.0.1.example.com/dav/", false},
        {"http://localhost.example.com/dav/", false},
        {"http://[::2]/dav/", false},
        {"http://[::ffff:127.0.0.1]/dav/", false},
        {"ftp://127.0.0.1/slots/", false},
        {"file:///home/alice/slots/", false},
        {"cloud.example.com/dav/", false},                // no scheme written
        {"", false},
        {"https://", false},
        {"https://alice:secret@cloud.example.com/dav/", false},   // a password inside the address
        {"https://alice@cloud.example.com/dav/", false},
        {"https://cloud.example.com/dav/?x=1", false},
        {"https://cloud.example.com/dav/#top", false},
        {"https://cloud example.com/dav/", false},
    };
    for (const auto& [url, accepted] : cases) {
        std::string error;
        EXPECT_EQ(platform::CheckWebDavAddress(url, error), accepted) << url << ": " << error;
        EXPECT_EQ(error.empty(), accepted) << url;
    }
    std::string error;
    platform::CheckWebDavAddress("http://cloud.example.com/dav/", error);
    EXPECT_NE(error.find("https"), std::string::npos) << error;
}

}  // namespace
