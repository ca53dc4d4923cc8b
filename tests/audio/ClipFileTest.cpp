// LoadClip reports every unreadable path as a ClipError naming it, so callers that turn
// clip errors into one-line messages (the scene loader) never see a stray stream error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/audio/Audio.h"

namespace audio = engine::audio;

TEST(LoadClip, UnreadablePathsAreClipErrorsNamingThePath) {
    const std::string dir = std::filesystem::temp_directory_path().string();
    for (const std::string& path : {dir, dir + "/droplets-no-such-clip.wav"}) {
        SCOPED_TRACE(path);
        try {
            (void)audio::LoadClip(path);  // only the error matters
            ADD_FAILURE() << "no error";
        } catch (const audio::ClipError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}
