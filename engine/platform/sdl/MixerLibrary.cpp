/*
 * Fills the table of mixer functions once, all or nothing: on the desktop one missing function
 * discards the whole table. The first call of mixerLibrary does the work, and later calls return
 * the stored table or the stored reason.
 */
#include "engine/platform/sdl/MixerLibrary.h"

#include <optional>

#ifndef __EMSCRIPTEN__
#include "engine/platform/SharedLibrary.h"
#endif

namespace eng {
namespace {

std::optional<MixerLibrary> loadMixer(std::string& error) {
    MixerLibrary table;
#ifdef __EMSCRIPTEN__
#define PICNIC_MIXER_LINKED(member, function) table.member = &::function;
    PICNIC_MIXER_FUNCTIONS(PICNIC_MIXER_LINKED)
#undef PICNIC_MIXER_LINKED
    (void)error;
#else
    static SharedLibrary library;
    if (!library.open("libSDL2_mixer-2.0.so.0", error)) return std::nullopt;
#define PICNIC_MIXER_BOUND(member, function)                                                                           \
    if (!library.bind(table.member, #function, error)) return std::nullopt;
    PICNIC_MIXER_FUNCTIONS(PICNIC_MIXER_BOUND)
#undef PICNIC_MIXER_BOUND
#endif
    return table;
}

} // namespace

const MixerLibrary* mixerLibrary(std::string& error) {
    // Declared before the table, because loadMixer writes the reason into it while the table is
    // being initialised.
    static std::string failure;
    static const std::optional<MixerLibrary> table = loadMixer(failure);
    if (!table) error = failure;
    return table ? &*table : nullptr;
}

} // namespace eng
