#pragma once
// Vibration: one pulse of a duration in milliseconds at an amplitude from 1 to 255.
#include <vector>

namespace platform {

class IVibration {
public:
    virtual ~IVibration() = default;
    virtual void Vibrate(int milliseconds, int amplitude) = 0;
};

// Desktop: no motor; a pulse is written to the log so a designer can see when it happens.
class DesktopVibration : public IVibration {
public:
    void Vibrate(int milliseconds, int amplitude) override;
};

class FakeVibration : public IVibration {
public:
    struct Pulse {
        int milliseconds, amplitude;
    };
    std::vector<Pulse> pulses;
    void Vibrate(int milliseconds, int amplitude) override { pulses.push_back({milliseconds, amplitude}); }
};

}  // namespace platform
