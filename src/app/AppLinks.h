// The addresses of the outside world: the ad server, the store pages and the maker's pages.
// One place for all of them; --ad-server replaces the ad server's address for a run.
#pragma once

#include <string>

namespace links {

inline constexpr const char* kAdServer = "https://ads.littleoakstudio.example";
inline constexpr const char* kAdPath = "/pendrel_ads/getad.php?platform=gogl&id=lunchmeadow";
inline constexpr const char* kStorePrefix = "https://play.google.com/store/apps/details?id=";
// One promoted app belongs to a sister publisher whose store pages have their own prefix.
inline constexpr const char* kSisterPublisherId = "com.example.sisterpublisher.gardenfriends";
inline constexpr const char* kSisterStorePrefix = "https://store.sisterpublisher.example/app/";
inline constexpr const char* kDeveloperPage = "https://play.google.com/store/apps/developer?id=Little+Oak+Studio";
inline constexpr const char* kPrivacyPage = "https://littleoakstudio.example/privacy";

// The ad request's full address: the --ad-server address when one was given, else kAdServer.
std::string adRequestUrl();

} // namespace links
