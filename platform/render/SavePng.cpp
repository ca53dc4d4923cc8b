// PNG output of an image or of the last frame. Functions static to this file so another module's
// copy of stb_image_write cannot clash.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/render/Render.h"

namespace engine::render {

bool SavePNG(const Image& img, const std::string& path) {
    if (img.rgba.empty() || img.rgba.size() != std::size_t(img.width) * img.height * 4)
        return false;
    return stbi_write_png(path.c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4) !=
           0;
}

bool Renderer::SavePNG(const std::string& path) const {
    return render::SavePNG(ReadPixels(), path);
}

}  // namespace engine::render
