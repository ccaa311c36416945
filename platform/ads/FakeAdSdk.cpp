/*
 * Simulates an ad network with one slot for rewarded videos and one for interstitials, driven
 * purely by the time passed to Tick. A load or show call sets a flag and a timer; Advance counts
 * the timer down, changes the slot's state and fires the matching event. The mode is read when a
 * timer runs out, not when the load or show began, so a script can still change the outcome on the
 * way.
 */
#include "platform/ads/IAdSdk.h"

namespace platform {

// The match is exact and in lower case; on false, out keeps its old value.
bool FakeAdSdk::ParseMode(const std::string& t, Mode& out) {
    if (t == "reward") out = Mode::Reward;
    else if (t == "close") out = Mode::Close;
    else if (t == "none") out = Mode::None;
    else if (t == "nofill") out = Mode::NoFill;
    else if (t == "offline") out = Mode::Offline;
    else return false;
    return true;
}

// A video already showing is not interrupted, but leaving Reward before it ends means it pays
// nothing.
void FakeAdSdk::SetMode(Mode m) {
    m_Mode = m;
    if (m == Mode::Offline || m == Mode::None || m == Mode::NoFill) {
        // What was loaded is gone: the network cannot give it now.
        m_Rewarded.ready = false;
        m_Interstitial.ready = false;
    }
}

// There is a single slot, so a new load discards a ready video and restarts the timer, even for
// the same unit.
void FakeAdSdk::LoadRewarded(const std::string& unitId) {
    m_Rewarded.unit = unitId;
    m_Rewarded.loading = true;
    m_Rewarded.ready = false;
    m_Rewarded.timer = loadSeconds;
}

bool FakeAdSdk::IsRewardedReady(const std::string& unitId) const {
    return m_Rewarded.ready && m_Rewarded.unit == unitId && !m_Rewarded.showing;
}

void FakeAdSdk::ShowRewarded(const std::string& unitId) {
    if (!IsRewardedReady(unitId)) return;
    // A loaded video can be shown once; the next one needs another load.
    m_Rewarded.ready = false;
    m_Rewarded.showing = true;
    m_Rewarded.timer = playSeconds;
    ++shows;
    if (onRewardedDisplayed) onRewardedDisplayed(unitId);
}

void FakeAdSdk::LoadInterstitial(const std::string& unitId) {
    m_Interstitial.unit = unitId;
    m_Interstitial.loading = true;
    m_Interstitial.ready = false;
    m_Interstitial.timer = loadSeconds;
}

bool FakeAdSdk::IsInterstitialReady(const std::string& unitId) const {
    return m_Interstitial.ready && m_Interstitial.unit == unitId && !m_Interstitial.showing;
}

void FakeAdSdk::ShowInterstitial(const std::string& unitId) {
    if (!IsInterstitialReady(unitId)) return;
    m_Interstitial.ready = false;
    m_Interstitial.showing = true;
    m_Interstitial.timer = playSeconds;
}

void FakeAdSdk::Advance(Slot& s, double dt, bool rewarded) {
    if (s.loading) {
        // The timer stands still in this mode, so after a change of mode the load goes on with the
        // time it had left.
        if (m_Mode == Mode::None) return;  // never finishes
        s.timer -= dt;
        if (s.timer > 0) return;
        s.loading = false;
        // Copied because a handler may start another load and overwrite s.unit.
        const std::string unit = s.unit;
        if (m_Mode == Mode::NoFill || m_Mode == Mode::Offline) {
            const int code = m_Mode == Mode::NoFill ? kErrorNoFill : kErrorNoNetwork;
            if (rewarded && onRewardedLoadFailed) onRewardedLoadFailed(unit, code);
            if (!rewarded && onInterstitialLoadFailed) onInterstitialLoadFailed(unit, code);
            return;
        }
        s.ready = true;
        if (rewarded && onRewardedLoaded) onRewardedLoaded(unit);
        if (!rewarded && onInterstitialLoaded) onInterstitialLoaded(unit);
        return;
    }
    if (s.showing) {
        s.timer -= dt;
        if (s.timer > 0) return;
        s.showing = false;
        const std::string unit = s.unit;
        if (rewarded) {
            if (m_Mode == Mode::Reward && onRewardReceived) onRewardReceived(unit, "coin", 1);
            if (onRewardedHidden) onRewardedHidden(unit);
        } else if (onInterstitialHidden) {
            onInterstitialHidden(unit);
        }
    }
}

void FakeAdSdk::Tick(double dt) {
    if (m_InitPending) {
        // Cleared before the callback, so an Initialize call made inside it is kept for the next
        // tick.
        m_InitPending = false;
        initialized = true;
        if (onInitialized) onInitialized();
    }
    Advance(m_Rewarded, dt, true);
    Advance(m_Interstitial, dt, false);
}

}  // namespace platform
