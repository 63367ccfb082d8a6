/*
 * Runs the coin demo frame by frame: keys are handled first, then elapsed time is turned into
 * launches, then the coins in the air are moved and the landed ones given back to the pool. Each
 * launched coin has a record in m_Flying from SpawnOne until Fly erases it. The rate, look and
 * load actions change the shared settings asset in place, so they take effect at once but reach
 * the save file only through SaveSettings. Outcomes are reported through Show, whose message
 * onUpdate later clears.
 */
#include "game/pooling/CoinFountain.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/input/current_input.hpp"
#include "engine/input/key.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/random.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/time.hpp"
#include "engine/ui/ui_event.hpp"
#include "game/pooling/PoolManager.hpp"
#include "game/type_registration.hpp"
#include "game/vorlan/utilities/IOManager.hpp"

namespace {

constexpr float kFeedbackSeconds = 3.5f;
constexpr int kBurstSize = 25;

// The order here is the order in which Left and Right step through the colours. ChangeLook finds
// the current entry by name, so names must stay unique.
const std::array<CoinLook, 5> kLooks = {{
    {"gold", {0.96f, 0.77f, 0.19f, 1.0f}},
    {"silver", {0.78f, 0.80f, 0.84f, 1.0f}},
    {"ruby", {0.88f, 0.07f, 0.37f, 1.0f}},
    {"emerald", {0.18f, 0.80f, 0.44f, 1.0f}},
    {"sapphire", {0.18f, 0.44f, 0.87f, 1.0f}},
}};

// The buffer size bounds the output, so an overlong number is cut off and cannot overrun it. 12
// becomes "12.0".
std::string oneDecimal(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

}  // namespace

void CoinFountain::onStart() {
  RefreshTexts();
  Show("Tap SAVE or press 1 to keep these settings", true);
}

void CoinFountain::onUpdate() {
  using engine::Key;
  const engine::Input& keys = engine::CurrentInput::get();
  if (keys.keyDown(Key::Digit1) || keys.keyDown(Key::S)) SaveSettings();
  if (keys.keyDown(Key::Digit2) || keys.keyDown(Key::Enter)) LoadSettings();
  if (keys.keyDown(Key::Digit3) || keys.keyDown(Key::D)) DeleteSave();
  if (keys.keyDown(Key::Up)) FasterRate();
  if (keys.keyDown(Key::Down)) SlowerRate();
  if (keys.keyDown(Key::Right)) NextLook();
  if (keys.keyDown(Key::Left)) PreviousLook();
  if (keys.keyDown(Key::Space)) Burst();

  const float dt = engine::Time::frameTime();
  if (FountainSettings* tuning = settings.get()) {
    // Credit carries fractions of a coin over to later frames. At 12 coins/s and 0.05 s a frame it
    // grows by 0.6: nothing on the first frame, one coin on the second with 0.2 left over. The
    // clamp also covers rates that were authored or loaded out of range, which keeps the loop
    // below short and the credit from going negative.
    m_SpawnCredit += dt * std::clamp(tuning->coinsPerSecond, 0.0f, 60.0f);
    while (m_SpawnCredit >= 1.0f) {
      m_SpawnCredit -= 1.0f;
      SpawnOne();
    }
  }
  // Runs after the launches, so new coins already move in the frame they appear.
  Fly(dt);
  if (m_FeedbackLeft > 0.0f) {
    // Stopping at exactly 0 is what lets the equality test below succeed, and it does so once per
    // message.
    m_FeedbackLeft = std::max(0.0f, m_FeedbackLeft - dt);
    // Cleared rather than faded: the text's outline would stay behind a fading fill.
    if (m_FeedbackLeft == 0.0f) {
      if (engine::ui::Text* text = feedbackText.get()) text->setText("");
    }
  }
  RefreshTexts();
}

void CoinFountain::SpawnOne() {
  PoolManager* pools = PoolManager::Instance();
  if (!pools) return;
  engine::SceneObject* coin = pools->SpawnObject(kind);
  if (!coin) return;  // the very first request of a kind only builds its pool
  ++m_Spawned;
  const FountainSettings* tuning = settings.get();
  const float speed = tuning ? tuning->launchSpeed : 9.0f;
  const float spread = tuning ? tuning->spreadDegrees : 14.0f;
  // Both angles are turned from degrees into radians: around is the compass heading, tilt the lean
  // away from straight up.
  const float around = engine::random::range(0.0f, 360.0f) * 0.0174533f;
  const float tilt = engine::random::range(0.0f, spread) * 0.0174533f;
  // This has length 1, so speed alone decides how fast the coin leaves. A tilt of 0 gives (0, 1,
  // 0); at 14 degrees about 0.97 of the speed goes upwards and 0.24 sideways.
  const engine::Vec3 direction(std::sin(tilt) * std::cos(around), std::cos(tilt), std::sin(tilt) * std::sin(around));
  const engine::Vec3 start = nozzle ? nozzle->position() : transform().position();
  coin->transform().setPosition(start);
  coin->transform().setRotation(engine::quaternion::fromEuler(engine::random::range(0.0f, 360.0f), 0.0f, 90.0f));
  // Done on every launch because a reused coin may still wear the colour of an earlier flight.
  // Coins already in the air keep theirs.
  ApplyLook(*coin);
  // The random factor varies the launch speed, from 7.65 to 9.9 for a setting of 9, so a burst
  // spreads out. The spin may go either way.
  m_Flying.push_back(
      {coin, direction * speed * engine::random::range(0.85f, 1.1f), engine::random::range(-540.0f, 540.0f)});
}

void CoinFountain::Fly(float dt) {
  PoolManager* pools = PoolManager::Instance();
  for (auto it = m_Flying.begin(); it != m_Flying.end();) {
    engine::SceneObject* coin = it->coin.get();
    // The coin may have been destroyed or switched off elsewhere since the last frame; its record
    // is dropped without counting as recycled.
    if (!coin || !coin->activeSelf()) {
      it = m_Flying.erase(it);
      continue;
    }
    // Velocity changes before position. With gravity 12 and a 0.05 s frame, a coin rising at 9
    // slows to 8.4 and climbs 0.42.
    it->velocity.y -= gravity * dt;
    engine::Transform& t = coin->transform();
    const engine::Vec3 position = t.position() + it->velocity * dt;
    t.setPosition(position);
    t.setRotation(engine::quaternion::fromEuler(0.0f, it->spin * dt, 0.0f) * t.rotation());
    // The coin must be falling too; otherwise one launched from a nozzle at or below groundHeight
    // would be taken back on its first frame.
    if (position.y <= groundHeight && it->velocity.y < 0.0f) {
      if (pools) pools->BackToPool(coin, kind);
      ++m_Recycled;
      // The record has to go along with the coin, or a later launch of the same object would leave
      // two records moving it. erase returns the next element, so the loop must not advance again.
      it = m_Flying.erase(it);
      continue;
    }
    ++it;
  }
}

void CoinFountain::ApplyLook(engine::SceneObject& coin) const {
  const FountainSettings* tuning = settings.get();
  if (!tuning) return;
  for (engine::MeshRenderer* renderer : coin.getComponentsInChildren<engine::MeshRenderer>(true)) {
    renderer->color = tuning->look.color;
    renderer->setTweenColor(tuning->look.color);
  }
}

void CoinFountain::ChangeLook(int step) {
  FountainSettings* tuning = settings.get();
  if (!tuning) return;
  // A name that is not in the table counts as the first entry, so stepping on from it gives
  // silver.
  int index = 0;
  for (std::size_t i = 0; i < kLooks.size(); ++i)
    if (kLooks[i].name == tuning->look.name) index = static_cast<int>(i);
  const int count = static_cast<int>(kLooks.size());
  // The remainder of a negative number is negative in C++, so count is added before the second
  // one. Stepping back from 0 gives -1, then 4, which is sapphire; stepping on from 4 gives 0.
  tuning->look = kLooks[static_cast<std::size_t>(((index + step) % count + count) % count)];
  Show("Colour: " + tuning->look.name + " (not saved yet)", true);
}

void CoinFountain::SaveSettings() {
  IOManager* io = IOManager::Instance();
  FountainSettings* tuning = settings.get();
  if (!io || !tuning || !io->Save(saveName, *tuning)) {
    Show("Save failed (see the log)", false);
    return;
  }
  std::error_code ec;
  // The error code overload does not throw. On failure its result is not a size, so 0 is shown in
  // its place.
  const auto bytes = std::filesystem::file_size(IOManager::SaveFolder() / saveName, ec);
  Show("Saved '" + saveName + "' (" + std::to_string(ec ? 0 : bytes) + " bytes)", true);
}

void CoinFountain::LoadSettings() {
  IOManager* io = IOManager::Instance();
  FountainSettings* tuning = settings.get();
  if (!io || !tuning) return;
  std::error_code ec;
  // Checked first because Load reports failure for a missing file and a damaged one alike, and the
  // two need different messages.
  if (!std::filesystem::exists(IOManager::SaveFolder() / saveName, ec)) {
    io->Load(saveName, *tuning);  // writes the framework's warning to the log
    Show("No save yet: press 1 to save", false);
    return;
  }
  if (!io->Load(saveName, *tuning)) {
    Show("Load failed: the save is damaged (see the log)", false);
    return;
  }
  Show("Loaded: " + oneDecimal(tuning->coinsPerSecond) + " coins/s, " + tuning->look.name, true);
}

void CoinFountain::DeleteSave() {
  IOManager* io = IOManager::Instance();
  if (!io) return;
  std::error_code ec;
  // Must be asked before deleting; afterwards a failed delete could not be told from a save that
  // never existed.
  const bool existed = std::filesystem::exists(IOManager::SaveFolder() / saveName, ec);
  if (io->Delete(saveName)) {
    Show("Deleted the save", true);
  } else {
    Show(existed ? "Delete failed (see the log)" : "Nothing to delete", false);
  }
}

void CoinFountain::FasterRate() {
  if (FountainSettings* tuning = settings.get()) {
    // The ceiling is the same 60 that onUpdate clamps to, so the rate shown is the rate used; 59
    // goes to 60, not 61.
    tuning->coinsPerSecond = std::min(60.0f, tuning->coinsPerSecond + 2.0f);
    Show("Rate: " + oneDecimal(tuning->coinsPerSecond) + " coins/s (not saved yet)", true);
  }
}

void CoinFountain::SlowerRate() {
  if (FountainSettings* tuning = settings.get()) {
    // A rate of 0 stops the steady stream, while Burst still works because it bypasses the credit.
    tuning->coinsPerSecond = std::max(0.0f, tuning->coinsPerSecond - 2.0f);
    Show("Rate: " + oneDecimal(tuning->coinsPerSecond) + " coins/s (not saved yet)", true);
  }
}

void CoinFountain::NextLook() { ChangeLook(1); }
void CoinFountain::PreviousLook() { ChangeLook(-1); }

void CoinFountain::Burst() {
  // A launch that gets no coin is not retried, so a burst can throw fewer than 25.
  for (int i = 0; i < kBurstSize; ++i) SpawnOne();
}

void CoinFountain::Show(const std::string& message, bool good) {
  // Each message restarts the full display time, so a newer one is not cut short by its
  // predecessor's timer.
  m_FeedbackLeft = kFeedbackSeconds;
  if (engine::ui::Text* text = feedbackText.get()) {
    text->setText(message);
    text->setColor(good ? engine::Color{0.75f, 1.0f, 0.8f, 1.0f} : engine::Color{1.0f, 0.55f, 0.5f, 1.0f});
  }
}

void CoinFountain::RefreshTexts() {
  if (engine::ui::Text* text = settingsText.get()) {
    if (const FountainSettings* tuning = settings.get()) {
      text->setText(oneDecimal(tuning->coinsPerSecond) + " coins/s  |  speed " + oneDecimal(tuning->launchSpeed) +
                    "  |  " + tuning->look.name);
    }
  }
  if (engine::ui::Text* text = statusText.get()) {
    std::size_t pooled = 0, inUse = 0;
    if (PoolManager* pools = PoolManager::Instance()) {
      if (auto pool = pools->AllPools.find(kind); pool != pools->AllPools.end()) {
        // Both numbers come from the pool itself, so "flying" below means flagged in use and can
        // differ from the size of m_Flying. They stay 0 until the kind has a pool.
        pooled = pool->second.ObjectsInPool.size();
        inUse = pool->second.CountInUse();
      }
    }
    text->setText("pool " + std::to_string(pooled) + "  |  flying " + std::to_string(inUse) + "  |  free " +
                  std::to_string(pooled - inUse) + "  |  recycled " + std::to_string(m_Recycled));
  }
}

// Ties action and field names to members. The strings are what files refer to, so a member can be
// renamed freely but its string cannot without updating those files.
void game::detail::registerCoinFountainTypes(engine::TypeRegistry& registry) {
  // Scene files wire buttons to these names.
  engine::ui::UiActions::define("SaveSettings", &CoinFountain::SaveSettings);
  engine::ui::UiActions::define("LoadSettings", &CoinFountain::LoadSettings);
  engine::ui::UiActions::define("DeleteSave", &CoinFountain::DeleteSave);
  engine::ui::UiActions::define("FasterRate", &CoinFountain::FasterRate);
  engine::ui::UiActions::define("SlowerRate", &CoinFountain::SlowerRate);
  engine::ui::UiActions::define("NextLook", &CoinFountain::NextLook);
  engine::ui::UiActions::define("Burst", &CoinFountain::Burst);
  engine::registerType<CoinLook>(registry, "CoinLook", [](auto& t) {
    t.field("name", &CoinLook::name);
    t.field("color", &CoinLook::color);
  });
  engine::registerType<FountainSettings>(registry, "FountainSettings", [](auto& t) {
    t.field("coinsPerSecond", &FountainSettings::coinsPerSecond);
    t.field("launchSpeed", &FountainSettings::launchSpeed);
    t.field("spreadDegrees", &FountainSettings::spreadDegrees);
    t.field("look", &FountainSettings::look);
  });
  engine::registerType<CoinFountain>(registry, "CoinFountain", [](auto& t) {
    t.field("settings", &CoinFountain::settings);
    t.field("kind", &CoinFountain::kind);
    t.field("nozzle", &CoinFountain::nozzle);
    t.field("groundHeight", &CoinFountain::groundHeight);
    t.field("gravity", &CoinFountain::gravity);
    t.field("saveName", &CoinFountain::saveName);
    t.field("feedbackText", &CoinFountain::feedbackText);
    t.field("statusText", &CoinFountain::statusText);
    t.field("settingsText", &CoinFountain::settingsText);
  });
}
