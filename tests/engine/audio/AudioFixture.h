#pragma once
// A fresh engine on the fixed clock with the audio device opened for each test: mixing through
// SDL's dummy driver (no sound card here) or silent, as the test asks. The content resources are
// the resource root; the device is closed again afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "engine/audio/AudioDevice.h"
#include "engine/res/Resources.h"
#include "engine/support/EngineFixture.h"

enum class DeviceMode { Mixing, Silent };

inline std::ostream& operator<<(std::ostream& out, DeviceMode mode) {
    return out << (mode == DeviceMode::Mixing ? "Mixing" : "Silent");
}

class AudioFixture : public EngineFixture {
protected:
    void OpenDevice(DeviceMode mode) {
        auto& device = engine::AudioDevice::Main();
        if (mode == DeviceMode::Silent) {
            device.OpenSilent();
            return;
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(device.Open()) << "the dummy audio driver did not open";
    }
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Resources::Main().Reset();
        engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
    }
    void TearDown() override {
        engine::AudioDevice::Main().Close();
        EngineFixture::TearDown();
    }
};
