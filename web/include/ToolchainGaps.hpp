// The browser toolchain lacks a few library pieces the game's code uses; they are supplied here,
// and only the browser build searches this folder. The files named like the missing headers
// (<coroutine>, <charconv>, <AL/alext.h>) only include this one.
//
// - <coroutine>: the toolchain's C++ library ships coroutines as <experimental/coroutine> only;
//   their names are brought into std.
// - <charconv>: the library converts integers only; the floating-point forms the game uses
//   (shortest text that reads back as the same value, fixed or whichever of fixed and exponent form
//   is shorter, and reading a decimal number) are written here on top of the C library.
// - <AL/alext.h>: the browser's OpenAL has none of the loopback or device-pause extensions. The
//   audio code asks for them at run time, finds them missing and goes its documented way (silent
//   output, no pause); it only needs their names and types to compile.
#pragma once

#include <experimental/coroutine>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include <AL/al.h>
#include <AL/alc.h>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::noop_coroutine_promise;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

namespace brevo_toolchain_gaps {

template <class T>
bool ReadsBack(const char* text, T value) {
  if constexpr (sizeof(T) == sizeof(float)) {
    return std::strtof(text, nullptr) == value;
  } else {
    return std::strtod(text, nullptr) == value;
  }
}

// The fewest digits, in printf's fixed ('f') or exponent ('e') form, that read back as `value`.
template <class T>
std::string Shortest(T value, char form) {
  char text[512];
  const int most = form == 'f' ? 400 : 17;
  for (int digits = 0; digits <= most; ++digits) {
    const char pattern[] = {'%', '.', '*', form, '\0'};
    std::snprintf(text, sizeof(text), pattern, digits, static_cast<double>(value));
    if (ReadsBack(text, value)) break;
  }
  return text;
}

inline std::to_chars_result Copy(char* first, char* last, const std::string& text) {
  if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value, bool fixedOnly) {
  const std::string fixed = Shortest(value, 'f');
  if (fixedOnly) return Copy(first, last, fixed);
  const std::string exponent = Shortest(value, 'e');
  return Copy(first, last, exponent.size() < fixed.size() ? exponent : fixed);
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
  // Unlike strtod: no leading space or '+', and no hexadecimal form.
  if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+') {
    return {first, std::errc::invalid_argument};
  }
  std::string text(first, last);
  const std::size_t digits = text[0] == '-' ? 1 : 0;
  if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X')) {
    text.resize(digits + 1);
  }
  char* end = nullptr;
  errno = 0;
  const T read = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text.c_str(), &end))
                                            : static_cast<T>(std::strtod(text.c_str(), &end));
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = read;
  return {stop, std::errc()};
}

}  // namespace brevo_toolchain_gaps

inline to_chars_result to_chars(char* first, char* last, double value) {
  return brevo_toolchain_gaps::ToChars(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return brevo_toolchain_gaps::ToChars(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  return brevo_toolchain_gaps::ToChars(first, last, value, format == chars_format::fixed);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  return brevo_toolchain_gaps::ToChars(first, last, value, format == chars_format::fixed);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return brevo_toolchain_gaps::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return brevo_toolchain_gaps::FromChars(first, last, value);
}

}  // namespace std

#ifndef ALC_APIENTRY
#define ALC_APIENTRY
#endif
#ifndef ALC_SOFT_loopback
#define ALC_SOFT_loopback 1
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_SHORT_SOFT 0x1402
typedef ALCdevice*(ALC_APIENTRY* LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar* deviceName);
typedef void(ALC_APIENTRY* LPALCRENDERSAMPLESSOFT)(ALCdevice* device, ALCvoid* buffer, ALCsizei samples);
#endif
