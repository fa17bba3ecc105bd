/*
 * Points the shared instance at the latest application constructed, until that object is
 * destroyed.
 */
#include "engine/platform/Application.h"

namespace eng {

Application* Application::_instance = nullptr;

Application::Application() { _instance = this; }

Application::~Application() {
    if (_instance == this) _instance = nullptr;
}

} // namespace eng
