#include "engine/tween/Tweens.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/TweenManager.hpp"

namespace engine {

// --- making ------------------------------------------------------------------------------------

TweenPtr Tweens::Register(TweenPtr tween) {
  if (!tween) return Refuse("no tween to register");
  Engine* engine = Engine::TryGet();
  if (!engine) {
    Log::Error("tween made without an engine; it will not play");
    tween->Kill();
    return tween;
  }
  engine->Service<TweenManager>().Add(tween);
  return tween;
}

TweenPtr Tweens::Refuse(const char* why) {
  Log::Error("tween not made: {}", why);
  auto dead = std::make_shared<ValueTween<float>>([] { return 0.0f; }, [](float) {}, 0.0f, 0.0f);
  dead->Kill();
  return dead;
}

SequencePtr Tweens::NewSequence() {
  auto seq = std::make_shared<Sequence>();
  Register(seq);
  return seq;
}

SequencePtr Tweens::DelayedCall(float seconds, std::function<void()> fn) {
  SequencePtr seq = NewSequence();
  seq->AppendInterval(seconds).AppendCallback(std::move(fn));
  return seq;
}

bool Tweens::Usable(const Transform* t) { return t && t->gameObject(); }

Object* Tweens::TargetOf(Transform* t) { return t->gameObject(); }

// --- transforms --------------------------------------------------------------------------------

TweenPtr Tweens::Move(Transform* t, const glm::vec3& end, float duration) {
  if (!Usable(t)) return Refuse("Move without a transform");
  return OnTransform<glm::vec3>(
      t, [t] { return t->position(); }, [t](glm::vec3 v) { t->SetPosition(v); }, end, duration);
}

TweenPtr Tweens::LocalMove(Transform* t, const glm::vec3& end, float duration) {
  if (!Usable(t)) return Refuse("LocalMove without a transform");
  return OnTransform<glm::vec3>(
      t, [t] { return t->localPosition(); }, [t](glm::vec3 v) { t->SetLocalPosition(v); }, end, duration);
}

TweenPtr Tweens::AxisMove(Transform* t, int axis, bool local, float end, float duration) {
  if (!Usable(t)) return Refuse("a one-axis move without a transform");
  auto get = [t, local] { return local ? t->localPosition() : t->position(); };
  return OnTransform<float>(
      t, [get, axis] { return get()[axis]; },
      [t, get, axis, local](float v) {
        glm::vec3 p = get();
        p[axis] = v;
        if (local) {
          t->SetLocalPosition(p);
        } else {
          t->SetPosition(p);
        }
      },
      end, duration);
}

TweenPtr Tweens::MoveX(Transform* t, float end, float duration) { return AxisMove(t, 0, false, end, duration); }
TweenPtr Tweens::MoveY(Transform* t, float end, float duration) { return AxisMove(t, 1, false, end, duration); }
TweenPtr Tweens::MoveZ(Transform* t, float end, float duration) { return AxisMove(t, 2, false, end, duration); }
TweenPtr Tweens::LocalMoveX(Transform* t, float end, float duration) { return AxisMove(t, 0, true, end, duration); }
TweenPtr Tweens::LocalMoveY(Transform* t, float end, float duration) { return AxisMove(t, 1, true, end, duration); }
TweenPtr Tweens::LocalMoveZ(Transform* t, float end, float duration) { return AxisMove(t, 2, true, end, duration); }

TweenPtr Tweens::Rotate(Transform* t, const glm::vec3& endDegrees, float duration, RotateMode mode) {
  if (!Usable(t)) return Refuse("Rotate without a transform");
  if (mode == RotateMode::FastBeyond360) {
    return OnTransform<glm::vec3>(
        t, [t] { return t->eulerAngles(); }, [t](glm::vec3 v) { t->SetEulerAngles(v); }, endDegrees,
        duration);
  }
  return OnTransform<glm::quat>(
      t, [t] { return t->rotation(); }, [t](glm::quat q) { t->SetRotation(q); },
      Transform::Euler(endDegrees), duration);
}

TweenPtr Tweens::LocalRotate(Transform* t, const glm::vec3& endDegrees, float duration, RotateMode mode) {
  if (!Usable(t)) return Refuse("LocalRotate without a transform");
  if (mode == RotateMode::FastBeyond360) {
    return OnTransform<glm::vec3>(
        t, [t] { return t->localEulerAngles(); }, [t](glm::vec3 v) { t->SetLocalEulerAngles(v); },
        endDegrees, duration);
  }
  return OnTransform<glm::quat>(
      t, [t] { return t->localRotation(); }, [t](glm::quat q) { t->SetLocalRotation(q); },
      Transform::Euler(endDegrees), duration);
}

TweenPtr Tweens::Scale(Transform* t, const glm::vec3& end, float duration) {
  if (!Usable(t)) return Refuse("Scale without a transform");
  return OnTransform<glm::vec3>(
      t, [t] { return t->localScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); }, end, duration);
}

TweenPtr Tweens::Scale(Transform* t, float end, float duration) { return Scale(t, glm::vec3(end), duration); }

TweenPtr Tweens::PunchScale(Transform* t, const glm::vec3& punch, float duration, int vibrato,
                            float elasticity) {
  if (!Usable(t)) return Refuse("PunchScale without a transform");
  auto tween = std::make_shared<PunchTween>([t] { return t->localScale(); },
                                            [t](glm::vec3 v) { t->SetLocalScale(v); }, punch, duration,
                                            vibrato, elasticity);
  tween->SetTarget(TargetOf(t));
  return Register(tween);
}

// --- control -----------------------------------------------------------------------------------

namespace {
TweenManager* Manager() {
  Engine* engine = Engine::TryGet();
  return engine ? engine->FindService<TweenManager>() : nullptr;
}
}  // namespace

int Tweens::KillAll(bool complete) {
  TweenManager* m = Manager();
  return m ? m->KillAll(complete) : 0;
}

int Tweens::Kill(Object* target, bool complete) {
  TweenManager* m = Manager();
  return m ? m->Kill(target, complete) : 0;
}

int Tweens::PauseAll() {
  TweenManager* m = Manager();
  return m ? m->PauseAll() : 0;
}

int Tweens::PlayAll() {
  TweenManager* m = Manager();
  return m ? m->PlayAll() : 0;
}

int Tweens::ActiveCount() {
  const TweenManager* m = Manager();
  return m ? m->ActiveCount() : 0;
}

}  // namespace engine
