/*
 * Plays a timed roll of multiplier values that ends on a number chosen by the caller; the random
 * values are only for show. InitWith stores the bounds, the callback and the final value and
 * starts the roll, and ShowRandomMulti then reschedules itself through Invoke, with spinCount
 * recording the progress. The last step schedules Close instead, which hands control back to the
 * creator.
 */
#include "game/ui/LuckySpinComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Text.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/DialogParts.hpp"

#include <algorithm>
#include <random>
#include <string>
#include <utility>

namespace brevo {

void LuckySpinComponent::Register() {
  using C = LuckySpinComponent;
  engine::ComponentRegistry::Register<C>("LuckySpinComponent").Field("lblMulti", &C::lblMulti);
}

void LuckySpinComponent::CreateAndPop(std::int32_t multi, const std::vector<std::int32_t>& range,
                                      std::function<void()> endCallback) {
  // The one template loaded by its path alone, without the game prefix.
  auto* dlg = dialog_parts::Instantiate<LuckySpinComponent>(TEMPLATE, "LuckySpinComponent");
  if (dlg == nullptr) {
    if (endCallback) endCallback();
    return;
  }
  dlg->InitWith(multi, range, std::move(endCallback));
  dlg->Popup();
}

void LuckySpinComponent::InitWith(std::int32_t multi, const std::vector<std::int32_t>& r,
                                  std::function<void()> endCallback) {
  if (r.size() == 2) {
    // Ordered here because uniform_int_distribution requires a lower bound no greater than the
    // upper one; {5, 2} is stored as {2, 5}.
    range = {std::min(r[0], r[1]), std::max(r[0], r[1])};
  } else {
    engine::Log::Error("LuckySpinComponent range needs two entries, got {}; showing {} only", r.size(), multi);
    range = {multi, multi};
  }
  randomEndCallback = std::move(endCallback);
  multiNum = multi;
  StartSpinAnim();
}

void LuckySpinComponent::StartSpinAnim() {
  StopAllCoroutines();
  spinCount = SPIN_STEPS;
  ShowRandomMulti();
}

void LuckySpinComponent::ShowRandomMulti() {
  // n is the number of steps left, this one included: 10 down to 2 show a random value and
  // schedule the next step, while 1 keeps multiNum and schedules Close.
  const std::int32_t n = spinCount;
  spinCount = n - 1;
  AudioPlayer::Instance()->PlayEffectByKey(SPIN_SOUND);
  std::int32_t value = multiNum;
  if (n >= 2) {
    std::uniform_int_distribution<std::int32_t> pick(range[0], range[1]);
    value = pick(engine::Engine::Get().random());
    Invoke([this] { ShowRandomMulti(); }, STEP_SECONDS);
  } else {
    Invoke([this] { Close(); }, FINAL_SECONDS);
  }
  dialog_parts::SetText(lblMulti, "X" + std::to_string(value));
}

void LuckySpinComponent::Popup() { DialogManager::Instance()->Popup(gameObject(), DialogManager::Params{}); }

void LuckySpinComponent::Close() {
  // Taken out before the dialog closes, since the member goes with the component; the local lives
  // on and is called last.
  std::function<void()> callback = std::move(randomEndCallback);
  randomEndCallback = nullptr;
  DialogManager::Instance()->Close(gameObject());
  if (callback) callback();
}

}  // namespace brevo
