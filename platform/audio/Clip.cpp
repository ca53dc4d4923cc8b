/*
 * Holds decoded 16-bit samples as clips and loads them from files. LoadClip first asks a cache
 * keyed by path, then reads the whole file and picks the Ogg or WAV decoder by the leading bytes,
 * not the extension. The cache is weak, so a clip lives as long as its users do, and its
 * destructor also gives back its device buffer.
 */
#include <fstream>
#include <iterator>
#include <map>

#include "platform/audio/Audio.h"
#include "platform/audio/ClipBuffers.h"

namespace engine::audio {

Clip::Clip(std::vector<std::int16_t> samples, int channels, int sampleRate)
    : samples_(std::move(samples)), channels_(channels), rate_(sampleRate) {
    if (channels != 1 && channels != 2) {
        throw ClipError("clip: " + std::to_string(channels) + " channels (need 1 or 2)");
    }
    if (sampleRate <= 0) throw ClipError("clip: sample rate must be above 0");
    // The channel check above must come first, as it rules out a modulo by zero. Seven samples in
    // stereo leave a remainder of 1 and are refused.
    if (samples_.empty() || samples_.size() % std::size_t(channels) != 0) {
        throw ClipError("clip: needs a whole, non-zero number of frames");
    }
}

Clip::~Clip() {
    detail::ReleaseClipBuffer(buffer_);
}

namespace {
// Weak entries: the cache shares clips that are in use and never keeps one alive.
std::map<std::string, std::weak_ptr<Clip>, std::less<>>& ClipCache() {
    static std::map<std::string, std::weak_ptr<Clip>, std::less<>> cache;
    return cache;
}
}  // namespace

// The returned pointers are strong: the clips stay alive while the caller keeps the vector.
std::vector<std::shared_ptr<Clip>> LoadedClips() {
    std::vector<std::shared_ptr<Clip>> held;
    for (const auto& [path, weak] : ClipCache())
        if (auto clip = weak.lock()) held.push_back(std::move(clip));
    return held;
}

std::shared_ptr<Clip> LoadClip(const std::string& path) {
    auto& cache = ClipCache();
    // The key is the path text as given, so two spellings of one file load two clips.
    if (auto it = cache.find(path); it != cache.end()) {
        if (auto clip = it->second.lock()) return clip;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) throw ClipError(path + ": cannot open file");
    std::vector<std::uint8_t> bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        // libstdc++ throws from the stream buffer when the path is a directory.
        throw ClipError(path + ": read error");
    }
    if (file.bad()) throw ClipError(path + ": read error");
    auto clip = LooksLikeOgg(bytes) ? DecodeOgg(bytes, path) : DecodeWav(bytes, path);
    // Reached only after a successful decode; a failed load leaves the cache unchanged and the
    // next call tries again.
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    cache[path] = clip;
    return clip;
}

}  // namespace engine::audio
