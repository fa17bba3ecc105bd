// The ad plug-in: the two interstitial services the game asks for ads. No ad network exists on
// the desktop, so every request is written to the trace ("ad <service> <call> <placement>") and
// answered as an empty network would: AdMob never has an interstitial available. Tests install
// a recorder to see the requests.
// Owns: the installed recorder hook. Shows nothing and sends nothing over the network.
#pragma once

#include <functional>
#include <string>

namespace eng::ads {

void adMobStart();
void adMobCache(const std::string& placement);
bool adMobIsAvailable(const std::string& placement);
void adMobShow(const std::string& placement);
void chartboostStart();
void chartboostShow(const std::string& placement);

// Receives every request ("AdMob", "show", "inter"); nullptr stops recording.
using Recorder = std::function<void(const std::string& service, const std::string& call, const std::string& placement)>;
void setRecorder(Recorder recorder);

} // namespace eng::ads
