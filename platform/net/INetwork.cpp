/*
 * Walks the system's interface list once to turn interface flags into one of two reachability
 * answers.
 */
#include "platform/net/INetwork.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace platform {

NetworkReachability DesktopNetwork::Reachability() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    // An interface without an address is skipped; one match is enough for up.
    for (ifaddrs* i = list; i; i = i->ifa_next)
        if (i->ifa_addr && (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK)) up = true;
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace platform
