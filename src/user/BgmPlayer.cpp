/*
 * Holds the one handler in a function-local static, built on first use and empty until SetHandler
 * fills it.
 */
#include "src/user/BgmPlayer.h"

namespace {
BgmPlayer::Handler& Slot() {
    static BgmPlayer::Handler handler;
    return handler;
}
}  // namespace

void BgmPlayer::SetHandler(Handler handler) { Slot() = std::move(handler); }

void BgmPlayer::Play(const std::string& clip, bool loop) {
    if (Slot()) Slot()(clip, loop);
}
