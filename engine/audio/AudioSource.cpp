#include "engine/audio/AudioSource.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

#include <AL/al.h>

#include <algorithm>

namespace engine {
namespace {
constexpr float MIN_PITCH = 0.01f;

AudioSystem* LiveSystem(unsigned id) {
  AudioSystem* system = AudioSystem::Find();
  return system && system->OwnsSource(id) ? system : nullptr;
}
}  // namespace

AudioSource::~AudioSource() { Release(); }

float AudioSource::Now() {
  Engine* e = Engine::TryGet();
  return e ? e->time().unscaledTime : 0.0f;
}

unsigned AudioSource::Native(bool create) {
  if (source_ && LiveSystem(source_)) return source_;
  source_ = 0;
  bufferBound_ = false;
  if (!create) return 0;
  source_ = AudioSystem::Get().CreateSource();
  if (source_) ApplyAll(source_);
  return source_;
}

void AudioSource::ApplyAll(unsigned id) {
  alSourcei(id, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
  alSourcef(id, AL_GAIN, volume_);
  alSourcef(id, AL_PITCH, pitch_);
  SetSpatialBlend(spatialBlend_);
}

void AudioSource::Release() {
  if (source_) {
    if (AudioSystem* system = LiveSystem(source_)) system->ReleaseSource(source_);
  }
  source_ = 0;
  bufferBound_ = false;
  state_ = State::Stopped;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
  if (unsigned id = Native(false)) alSourcei(id, AL_BUFFER, 0);
  bufferBound_ = false;
}

void AudioSource::SetLoop(bool on) {
  loop_ = on;
  if (unsigned id = Native(false)) alSourcei(id, AL_LOOPING, on ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  if (unsigned id = Native(false)) alSourcef(id, AL_GAIN, volume_);
}

void AudioSource::SetPitch(float p) {
  if (state_ == State::Playing) {
    // Keep the silent clock right across a change of speed.
    playedBefore_ = SilentElapsed();
    playStarted_ = Now();
  }
  pitch_ = std::max(p, MIN_PITCH);
  if (unsigned id = Native(false)) alSourcef(id, AL_PITCH, pitch_);
}

void AudioSource::SetSpatialBlend(float b) {
  spatialBlend_ = std::clamp(b, 0.0f, 1.0f);
  const unsigned id = Native(false);
  if (!id) return;
  if (spatialBlend_ <= 0.0f || !gameObject()) {
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
  } else {
    const glm::vec3 p = gameObject()->transform()->position();
    alSourcei(id, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(id, AL_POSITION, p.x, p.y, p.z);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
  }
}

void AudioSource::Play() {
  if (!clip_) return;
  state_ = State::Playing;
  playStarted_ = Now();
  playedBefore_ = 0.0f;
  const unsigned id = Native(true);
  if (!id) return;
  if (!clip_->buffer()) {
    // Known to the clip cache but refused by the mixer: nothing can sound.
    state_ = State::Stopped;
    return;
  }
  alSourceStop(id);
  if (!bufferBound_) {
    alSourcei(id, AL_BUFFER, static_cast<ALint>(clip_->buffer()));
    bufferBound_ = true;
  }
  alSourcePlay(id);
}

void AudioSource::Pause() {
  if (!isPlaying()) return;
  playedBefore_ = SilentElapsed();
  state_ = State::Paused;
  if (unsigned id = Native(false)) alSourcePause(id);
}

void AudioSource::UnPause() {
  if (!isPaused()) return;
  state_ = State::Playing;
  playStarted_ = Now();
  if (unsigned id = Native(false)) alSourcePlay(id);
}

void AudioSource::Stop() {
  state_ = State::Stopped;
  playedBefore_ = 0.0f;
  if (unsigned id = Native(false)) alSourceStop(id);
}

float AudioSource::SilentElapsed() const {
  const float running = state_ == State::Playing ? (Now() - playStarted_) * pitch_ : 0.0f;
  return playedBefore_ + running;
}

bool AudioSource::isPlaying() const {
  if (state_ == State::Stopped || !clip_) return false;
  if (source_) {
    AudioSystem* system = LiveSystem(source_);
    if (!system) return false;
    ALint alState = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &alState);
    return alState == AL_PLAYING;
  }
  // No OpenAL source: the engine runs silent, so follow the clip's length on the frame clock.
  if (state_ != State::Playing) return false;
  return loop_ || SilentElapsed() < clip_->length();
}

bool AudioSource::isPaused() const {
  if (state_ != State::Paused || !clip_) return false;
  if (source_) {
    if (!LiveSystem(source_)) return false;
    ALint alState = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &alState);
    return alState == AL_PAUSED;
  }
  return true;
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Release(); }

}  // namespace engine
