#pragma once
// The store page of this game, for the review prompt and the update notice. A desktop has no
// handler for "market://details?id=", so the store's web page for the same package opens instead.
// Keeps the addresses it opened (the flow tests read them); it opens nothing else.
#include <string>
#include <vector>

class AppStore {
public:
    static constexpr const char* ApplicationIdentifier = "com.velomar.shardlands";

    static std::string StorePageAddress();     // the web page of ApplicationIdentifier
    static void OpenStorePage();               // opens it in the browser (none in headless runs)
    static const std::vector<std::string>& opened() { return s_Opened; }

private:
    static inline std::vector<std::string> s_Opened;
};
