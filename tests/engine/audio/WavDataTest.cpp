#include "engine/audio/WavData.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using engine::WavData;

WavData Sound(int channels, int bits, std::vector<int> samples) {
  WavData d;
  d.sampleRate = 22050;
  d.channels = channels;
  d.bitsPerSample = bits;
  for (int s : samples) {
    if (bits == 8) {
      d.pcm.push_back(static_cast<std::uint8_t>(s / 256 + 128));
    } else {
      const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(s));
      d.pcm.push_back(static_cast<std::uint8_t>(v & 0xFF));
      d.pcm.push_back(static_cast<std::uint8_t>(v >> 8));
    }
  }
  return d;
}

void Set16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

TEST(WavData, RoundTripsEveryWidthAndLayout) {
  struct Case {
    int channels, bits;
  } cases[] = {{1, 8}, {1, 16}, {2, 8}, {2, 16}};
  for (const Case& c : cases) {
    const WavData in = Sound(c.channels, c.bits, {0, 12800, -12800, 25600, -25600, 256});
    WavData out;
    std::string error;
    ASSERT_TRUE(WavData::Parse(in.Encode(), out, error)) << c.channels << "ch " << c.bits << "bit: " << error;
    EXPECT_EQ(out.sampleRate, 22050);
    EXPECT_EQ(out.channels, c.channels);
    EXPECT_EQ(out.bitsPerSample, c.bits);
    EXPECT_EQ(out.frameCount(), 6u / static_cast<unsigned>(c.channels));
    EXPECT_EQ(out.pcm, in.pcm);
    // The second sample is frame 1 in mono and the right channel of frame 0 in stereo.
    EXPECT_EQ(c.channels == 1 ? out.SampleAt(1, 0) : out.SampleAt(0, 1), 12800) << c.channels << "ch " << c.bits;
    EXPECT_EQ(out.Peak(), 25600);
  }
}

TEST(WavData, SkipsUnknownChunksAndReadsExtensiblePcm) {
  const WavData in = Sound(1, 16, {100, -200, 300});
  std::vector<std::uint8_t> bytes = in.Encode();
  // Insert an odd-sized "LIST" chunk (padded) between the header and the format chunk.
  const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  bytes.insert(bytes.begin() + 12, list.begin(), list.end());
  WavData out;
  std::string error;
  ASSERT_TRUE(WavData::Parse(bytes, out, error)) << error;
  EXPECT_EQ(out.SampleAt(2, 0), 300);

  // The same sound described as WAVE_FORMAT_EXTENSIBLE with the PCM sub-format.
  std::vector<std::uint8_t> ext(bytes.begin(), bytes.begin() + 12);
  const std::uint8_t fmt[] = {'f', 'm', 't', ' ', 40, 0, 0, 0};
  ext.insert(ext.end(), fmt, fmt + 8);
  std::vector<std::uint8_t> body(40, 0);
  Set16(body, 0, 0xFFFE);
  Set16(body, 2, 1);
  body[4] = 0x22, body[5] = 0x56;  // 22050
  Set16(body, 12, 2);
  Set16(body, 14, 16);
  Set16(body, 16, 22);
  Set16(body, 24, 1);  // sub-format: PCM
  ext.insert(ext.end(), body.begin(), body.end());
  const std::uint8_t data[] = {'d', 'a', 't', 'a', 2, 0, 0, 0, 0x10, 0x00};
  ext.insert(ext.end(), data, data + 10);
  ASSERT_TRUE(WavData::Parse(ext, out, error)) << error;
  EXPECT_EQ(out.sampleRate, 22050);
  EXPECT_EQ(out.SampleAt(0, 0), 16);
}

TEST(WavData, KeepsTheWholeFramesOfACutShortDataChunk) {
  std::vector<std::uint8_t> bytes = Sound(2, 16, {1, 2, 3, 4, 5, 6}).Encode();
  bytes.resize(bytes.size() - 3);  // the last frame is incomplete
  WavData out;
  std::string error;
  ASSERT_TRUE(WavData::Parse(bytes, out, error)) << error;
  EXPECT_EQ(out.frameCount(), 2u);
  EXPECT_EQ(out.SampleAt(1, 1), 4);
}

TEST(WavData, RefusesWhatItCannotPlayWithTheReason) {
  const std::vector<std::uint8_t> good = Sound(1, 16, {1, 2, 3, 4}).Encode();
  struct Case {
    const char* name;
    std::size_t offset;  // byte to change (format chunk starts at 20)
    int value;           // 16-bit value written there; -1 truncates the file at offset
    const char* reason;
  } cases[] = {
      {"not RIFF", 0, 'X', "not a RIFF/WAVE file"},
      {"float samples", 20, 3, "not PCM"},
      {"24-bit", 34, 24, "unsupported sample width"},
      {"three channels", 22, 3, "unsupported channel count"},
      {"zero rate", 24, 0, "bad sample rate"},
      {"wrong block size", 32, 7, "inconsistent block size"},
      {"header only", 12, -1, "no format chunk"},
      {"no data chunk", 36, -1, "no data chunk"},
      {"empty data", 44, -1, "no samples"},
      {"fmt cut short", 30, -1, "format chunk cut short"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    if (c.value < 0) {
      bytes.resize(c.offset);
    } else if (c.offset == 0) {
      bytes[0] = static_cast<std::uint8_t>(c.value);
    } else {
      Set16(bytes, c.offset, static_cast<std::uint16_t>(c.value));
      if (c.offset == 24) Set16(bytes, 26, 0);
    }
    WavData out;
    std::string error;
    EXPECT_FALSE(WavData::Parse(bytes, out, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
