// The SDL2_mixer functions the mixer engine calls, in one table. On the desktop the library is
// opened when the engine first asks for the table (the window opens the audio device after its
// first frame), so the game starts without SDL2_mixer and the decoders it pulls in; on the web
// it is linked in. Owns nothing.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace eng {

#define PICNIC_MIXER_FUNCTIONS(X)                                                                                      \
    X(OpenAudio, Mix_OpenAudio)                                                                                        \
    X(CloseAudio, Mix_CloseAudio)                                                                                      \
    X(Init, Mix_Init)                                                                                                  \
    X(Quit, Mix_Quit)                                                                                                  \
    X(AllocateChannels, Mix_AllocateChannels)                                                                          \
    X(Volume, Mix_Volume)                                                                                              \
    X(VolumeMusic, Mix_VolumeMusic)                                                                                    \
    X(LoadWAV, Mix_LoadWAV)                                                                                            \
    X(FreeChunk, Mix_FreeChunk)                                                                                        \
    X(LoadMUS, Mix_LoadMUS)                                                                                            \
    X(FreeMusic, Mix_FreeMusic)                                                                                        \
    X(PlayChannel, Mix_PlayChannel)                                                                                    \
    X(Playing, Mix_Playing)                                                                                            \
    X(GroupOldest, Mix_GroupOldest)                                                                                    \
    X(HaltChannel, Mix_HaltChannel)                                                                                    \
    X(SetPanning, Mix_SetPanning)                                                                                      \
    X(PlayMusic, Mix_PlayMusic)                                                                                        \
    X(HaltMusic, Mix_HaltMusic)                                                                                        \
    X(Pause, Mix_Pause)                                                                                                \
    X(Resume, Mix_Resume)                                                                                              \
    X(PauseMusic, Mix_PauseMusic)                                                                                      \
    X(ResumeMusic, Mix_ResumeMusic)                                                                                    \
    X(PlayingMusic, Mix_PlayingMusic)                                                                                  \
    X(GetMusicPosition, Mix_GetMusicPosition)                                                                          \
    X(SetMusicPosition, Mix_SetMusicPosition)                                                                          \
    X(QuerySpec, Mix_QuerySpec)

struct MixerLibrary {
#define PICNIC_MIXER_MEMBER(member, function) decltype(&::function) member = nullptr;
    PICNIC_MIXER_FUNCTIONS(PICNIC_MIXER_MEMBER)
#undef PICNIC_MIXER_MEMBER
};

// The table, loaded on the first call; nullptr with the reason in `error` when the library is
// missing or lacks a function (each later call gives the same answer).
const MixerLibrary* mixerLibrary(std::string& error);

} // namespace eng
