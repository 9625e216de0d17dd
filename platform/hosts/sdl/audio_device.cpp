// The sound device: opened (on a thread of its own) at the first tone, closed after a quiet
// spell; its callback renders the speaker timeline (host_kit::SpeakerAudio).
#include <algorithm>
#include <cstdio>

#include "hosts/sdl/window_host.h"

namespace sdl_host {

void WindowHost::speaker(uint64_t time_us, uint32_t freq_hz) {
    if (audio_failed_.load()) return;
    audio_.change(time_us, freq_hz);
    speaker_on_.store(freq_hz != 0);
    last_speaker_us_.store(time_us);
    if (freq_hz != 0) sound_wanted_.store(true);
}

void WindowHost::audio_callback(void* self, Uint8* stream, int length) {
    auto* host = static_cast<WindowHost*>(self);
    host->audio_.fill(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)),
                      clock_us());
}

void WindowHost::open_audio_if_wanted() {
    if (device_.load() || audio_opening_.load() || audio_failed_.load() || shut_down_ ||
        !sound_wanted_.load()) {
        return;
    }
    // SDL's hints and subsystem counts are not guarded: the window, with its hints, is set
    // up on this thread before the opener thread can read them.
    if (!ensure_video()) return;
    if (audio_opener_.joinable()) audio_opener_.join();
    audio_opening_.store(true);
    audio_opener_ = std::thread([this] {
        open_audio();
        audio_opening_.store(false);
    });
}

void WindowHost::open_audio() {
    std::lock_guard lock(audio_mutex_);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, host::tr("%s: no sound (%s)\n"), host::program().name, SDL_GetError());
        audio_failed_.store(true);
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kDeviceFrames;
    want.callback = &WindowHost::audio_callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Rate, format and channels stay ours (SDL converts where the device differs); only the
    // buffer size may be the device's.
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device == 0) {
        std::fprintf(stderr, host::tr("%s: no sound (%s)\n"), host::program().name, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio_failed_.store(true);
        return;
    }
    const uint64_t buffer_us = uint64_t{have.samples} * 1000000 / kSampleRate;
    audio_.set_latency_us(std::max(kMinLatencyUs, buffer_us + kLatencyMarginUs));
    SDL_PauseAudioDevice(device, 0);
    device_.store(device);
}

void WindowHost::close_audio() {
    if (audio_opener_.joinable()) audio_opener_.join();
    std::lock_guard lock(audio_mutex_);
    const SDL_AudioDeviceID device = device_.exchange(0);
    if (!device) return;
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sound_wanted_.store(speaker_on_.load());
}

void WindowHost::close_audio_if_quiet() {
    if (!device_.load() || speaker_on_.load()) return;
    const uint64_t last = last_speaker_us_.load();
    if (clock_us() > last + kQuietCloseUs) close_audio();
}

}  // namespace sdl_host
