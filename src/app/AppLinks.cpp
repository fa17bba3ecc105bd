/*
 * Joins the chosen server and kAdPath, which brings its own slash, so trailing slashes are
 * stripped first.
 */
#include "app/AppLinks.h"

#include "engine/platform/Runtime.h"

namespace links {

std::string adRequestUrl() {
    std::string server = eng::runOptions().adServer.empty() ? kAdServer : eng::runOptions().adServer;
    while (!server.empty() && server.back() == '/') server.pop_back();
    return server + kAdPath;
}

} // namespace links
