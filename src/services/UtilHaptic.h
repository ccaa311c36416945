#pragma once
// Short vibrations at two moments of play; nothing when the player switched vibration off.
class UtilHaptic {
public:
    static void OpenStage();     // 10 ms at 25: a stage opens
    static void SuccessStage();  // 15 ms at 40: the picture lines up
};
