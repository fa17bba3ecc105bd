/*
 * Passes each ad call through request, which traces it and then hands it to the recorder if one is
 * installed. No call keeps any state, so caching a placement does not change what adMobIsAvailable
 * answers.
 */
#include "engine/platform/Ads.h"

#include "engine/base/Log.h"

namespace eng::ads {

namespace {

Recorder& recorder() {
    static Recorder installed;
    return installed;
}

void request(const char* service, const char* call, const std::string& placement) {
    if (placement.empty()) {
        trace("ad %s %s", service, call);
    } else {
        trace("ad %s %s %s", service, call, placement.c_str());
    }
    // An empty std::function tests false; calling it would throw std::bad_function_call.
    if (recorder()) recorder()(service, call, placement);
}

} // namespace

void adMobStart() { request("AdMob", "start", ""); }
void adMobCache(const std::string& placement) { request("AdMob", "cache", placement); }
bool adMobIsAvailable(const std::string& placement) {
    request("AdMob", "available", placement);
    return false;
}
void adMobShow(const std::string& placement) { request("AdMob", "show", placement); }
void chartboostStart() { request("Chartboost", "start", ""); }
void chartboostShow(const std::string& placement) { request("Chartboost", "show", placement); }

void setRecorder(Recorder r) { recorder() = std::move(r); }

} // namespace eng::ads
