/*
 * Encodes float channels into an Ogg Vorbis stream held in a string. Encoder owns the libvorbis
 * and libogg state; EncodeOgg queues the three header packets, then feeds the samples in blocks
 * and calls Drain after each, which turns finished blocks into packets, packets into pages and
 * pages into bytes. A zero-length write marks the end, and the last drain and flush must follow it
 * or the tail stays inside the libraries.
 */
#include "tools/make_sounds/OggFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace sounds {
namespace {

constexpr int kSerial = 0x44524F50;  // any fixed number: a random one would change the bytes
constexpr std::size_t kBlock = 1024;

// libvorbis' state, released in reverse order of setup whatever happens in between.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;

    Encoder(int channels, float quality) {
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, channels, kRate, quality) != 0) {
            // The destructor does not run when a constructor throws, so info is cleared by hand.
            vorbis_info_clear(&info);
            throw std::runtime_error("libvorbis refused the encoder settings");
        }
        vorbis_comment_init(&comment);
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, kSerial);
    }
    ~Encoder() {
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // dsp points at info and block at dsp, so a copy would refer into the original and release the
    // same memory twice.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    void Append(std::string& out, const ogg_page& page) {
        out.append(reinterpret_cast<const char*>(page.header), std::size_t(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), std::size_t(page.body_len));
    }
    // Moves whatever libvorbis has finished into pages.
    void Drain(std::string& out) {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                // pageout gives a page only once enough data has gathered; the rest waits for
                // later packets or the final flush.
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) Append(out, page);
            }
        }
    }
};

}  // namespace

std::string EncodeOgg(const Channels& x, float quality) {
    Encoder e(int(x.size()), quality);
    std::string out;
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &id);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page)) e.Append(out, page);  // audio starts a new page

    // x needs at least one channel, and the others must be as long as the first, whose length
    // bounds the reads from them all.
    const std::size_t frames = x.front().size();
    for (std::size_t at = 0; at < frames; at += kBlock) {
        // The last block may be shorter: 2500 frames go in as 1024, 1024 and 452.
        const std::size_t n = std::min(kBlock, frames - at);
        float** buffer = vorbis_analysis_buffer(&e.dsp, int(n));
        for (std::size_t c = 0; c < x.size(); ++c) {
            for (std::size_t i = 0; i < n; ++i)
                buffer[c][i] = std::clamp(x[c][at + i], -1.0f, 1.0f);
        }
        vorbis_analysis_wrote(&e.dsp, int(n));
        e.Drain(out);
    }
    vorbis_analysis_wrote(&e.dsp, 0);  // end of stream
    e.Drain(out);
    while (ogg_stream_flush(&e.stream, &page)) e.Append(out, page);
    return out;
}

}  // namespace sounds
