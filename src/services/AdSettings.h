#pragma once
// The advertising build settings: the SDK key and the unit identifiers per platform. They come
// from the build (config/); these defaults are the studio's test values.
#ifndef SHARDLANDS_AD_SDK_KEY
#define SHARDLANDS_AD_SDK_KEY "ShardlandsDesktopTestSdkKey00000000000000000000000000000000000000000000000000000000000"
#endif
#ifndef SHARDLANDS_AD_ANDROID_REWARD_ID
#define SHARDLANDS_AD_ANDROID_REWARD_ID "a1b2c3d4e5f60718"
#endif
#ifndef SHARDLANDS_AD_ANDROID_INTERSTITIAL_ID
#define SHARDLANDS_AD_ANDROID_INTERSTITIAL_ID "0f1e2d3c4b5a6978"
#endif
#ifndef SHARDLANDS_AD_IOS_REWARD_ID
#define SHARDLANDS_AD_IOS_REWARD_ID "9a8b7c6d5e4f3021"
#endif
#ifndef SHARDLANDS_AD_IOS_INTERSTITIAL_ID
#define SHARDLANDS_AD_IOS_INTERSTITIAL_ID "1203f4e5d6c7b8a9"
#endif

struct AdSettings {
    static constexpr const char* SdkKey = SHARDLANDS_AD_SDK_KEY;
    static constexpr const char* AndroidRewardId = SHARDLANDS_AD_ANDROID_REWARD_ID;
    static constexpr const char* AndroidInterstitialId = SHARDLANDS_AD_ANDROID_INTERSTITIAL_ID;
    static constexpr const char* IosRewardId = SHARDLANDS_AD_IOS_REWARD_ID;
    static constexpr const char* IosInterstitialId = SHARDLANDS_AD_IOS_INTERSTITIAL_ID;
};
