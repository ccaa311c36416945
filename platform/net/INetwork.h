#pragma once
// Network reachability, as the phone reports it.
namespace platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class INetwork {
public:
    virtual ~INetwork() = default;
    virtual NetworkReachability Reachability() const = 0;
};

// Desktop: reachable when any interface other than loopback is up.
class DesktopNetwork : public INetwork {
public:
    NetworkReachability Reachability() const override;
};

// Tests: whatever the test says.
class FakeNetwork : public INetwork {
public:
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    NetworkReachability Reachability() const override { return reachability; }
};

}  // namespace platform
