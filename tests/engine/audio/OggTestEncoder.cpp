/*
 * Turns 16-bit samples into a complete Ogg Vorbis stream in memory, using libvorbisenc for the
 * audio and libogg for the paging. The three Vorbis header packets go out first, then the samples
 * are fed in blocks and finished packets are drained after each one. A final empty write ends the
 * stream and the last partial page is flushed. An unsupported layout throws before any output is
 * made.
 */
#include "OggTestEncoder.h"

#include <vorbis/vorbisenc.h>

#include <cstdlib>
#include <stdexcept>

namespace engine::test {
namespace {

// A page's header and body are separate buffers that belong to libogg and are reused, so both are
// copied out before the next page is requested.
void AppendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> EncodeOggVorbis(std::span<const std::int16_t> interleaved, int frequency,
                                          int channels) {
  vorbis_info info;
  vorbis_info_init(&info);
  // On failure only the info struct has been set up, so it is the one thing to clear before
  // throwing.
  if (vorbis_encode_init_vbr(&info, channels, frequency, 0.4f) != 0) {
    vorbis_info_clear(&info);
    throw std::runtime_error("vorbis encoder refused the layout");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1234);

  std::vector<std::uint8_t> out;
  ogg_page page;
  ogg_packet header, commentHeader, codeHeader;
  // A decoder needs these three packets first and in this order. The flush after them closes the
  // page even if it is not full, so audio data starts on a fresh page.
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

  // Integer division drops an incomplete last frame: five stereo samples give two frames.
  const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
  constexpr std::size_t kBlock = 1024;
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) AppendPage(out, page);
      }
    }
  };
  for (std::size_t start = 0; start < frames; start += kBlock) {
    // The last block may be short: 2500 frames are fed as 1024, 1024 and 452.
    const std::size_t count = std::min(kBlock, frames - start);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
      for (int c = 0; c < channels; ++c) {
        // Splits interleaved samples into one float array per channel, scaled to the range from -1
        // to just under 1. In stereo, start 1024, i 0 and c 1 read sample 2049.
        buffer[c][i] =
            interleaved[(start + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] /
            32768.0f;
      }
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));
    drain();
  }
  // A count of zero tells the encoder that the input has ended, so the drain that follows can
  // collect the blocks it was still holding back.
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

  // Cleared in reverse order of setup, since the block refers to the DSP state and that refers to
  // the info struct.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace engine::test
