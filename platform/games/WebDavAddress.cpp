// What is wrong with a WebDAV address, in words (the check itself is WebDavAddressCheck).
#include "platform/games/WebDavSlots.h"

namespace platform {

bool CheckWebDavAddress(const std::string& url, std::string& error) {
    switch (WebDavAddressCheck(url)) {
    case WebDavAddressProblem::None: return true;
    case WebDavAddressProblem::NotAnAddress: error = "\"" + url + "\" is not a web address (https://server/folder/)"; break;
    case WebDavAddressProblem::NotHttp: error = "the server address must start with https://"; break;
    case WebDavAddressProblem::NameOrPasswordInside:
        error = "the server address must not hold a user name or password: give them in their own fields";
        break;
    case WebDavAddressProblem::QueryOrFragment: error = "the server address must not hold a query (?) or a fragment (#)"; break;
    case WebDavAddressProblem::PlainHttpElsewhere:
        error = "the server address must use https: plain http would send the password unprotected (only this computer's own addresses may use http)";
        break;
    }
    return false;
}

}  // namespace platform
