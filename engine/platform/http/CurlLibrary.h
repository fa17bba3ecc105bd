// The libcurl functions the HTTP client calls, in one table, from a library opened by the
// client's worker thread when its first request goes out: the game starts without libcurl and
// the TLS, DNS and compression libraries it pulls in. Owns nothing.
#pragma once

#include <curl/curl.h>

#include <string>

namespace eng {

#define PICNIC_CURL_FUNCTIONS(X)                                                                                       \
    X(globalInit, curl_global_init)                                                                                    \
    X(easyInit, curl_easy_init)                                                                                        \
    X(easySetopt, curl_easy_setopt)                                                                                    \
    X(easyPerform, curl_easy_perform)                                                                                  \
    X(easyGetinfo, curl_easy_getinfo)                                                                                  \
    X(easyStrerror, curl_easy_strerror)                                                                                \
    X(easyCleanup, curl_easy_cleanup)

struct CurlLibrary {
#define PICNIC_CURL_MEMBER(member, function) decltype(&::function) member = nullptr;
    PICNIC_CURL_FUNCTIONS(PICNIC_CURL_MEMBER)
#undef PICNIC_CURL_MEMBER
};

// The table, loaded and libcurl initialised on the first call (from any thread); nullptr with
// the reason in `error` when the library is missing, lacks a function or cannot start (each
// later call gives the same answer).
const CurlLibrary* curlLibrary(std::string& error);

} // namespace eng
