// The weapon-unlock panel: the set-up by level, the 0.5 s wait, the one-second fill, the label loop and the
// unlocked notice.
//
// Frame arithmetic at 1/64 s (the panel is switched on before frame 1, so its routine starts in frame 1):
// - the 0.5 s wait ends in frame 33, where the fill tween takes its first step (1/64 of the way) and the loop
//   writes its first label; tween step i and label i then land in frame 32 + i, the tween's last step (i = 64,
//   exactly one second) in frame 96;
// - without the notice every pass lasts one frame: 91 labels in frames 33..123, and the routine ends in frame 124
//   (a loop over exact decimals would stop one pass earlier);
// - from the first pass that sees the fill at 0.9 or more, each pass lasts two frames.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/prefs/preferences.hpp"
#include "game/core/PreferenceKeys.hpp"
#include "game/progression/UnlockScript.hpp"
#include "progression_fixture.hpp"

namespace progressiontest {
namespace {

constexpr float kAuthoredFill = 0.0f;

class UnlockPanel : public ProgressionTest {
 protected:
  // The panel with three weapon pictures, as the scene after a win builds it with "Lvl" stored (none: absent).
  UnlockScript& build(std::optional<int> storedLevel) {
    if (storedLevel) engine::Preferences::setInt(PreferenceKeys::Lvl, *storedLevel);
    engine::SceneObject& panelObject = object("UnlockPanel");
    black = &object("Black", &panelObject).addComponent<engine::ui::Image>();
    color = &object("Color", &panelObject).addComponent<engine::ui::Image>();
    color->setFillAmount(kAuthoredFill);
    black->setSprite(kAuthoredSprite);
    color->setSprite(kAuthoredSprite);
    label = &object("Percentage", &panelObject).addComponent<engine::ui::Text>();
    notice = &object("Unlocked", &panelObject);
    notice->setActive(false);
    panel = &panelObject.addComponent<UnlockScript>();
    panel->weaponsSprite = {{"axe"}, {"bow"}, {"cannon"}};
    panel->imageBlack = black;
    panel->imageColor = color;
    panel->percentage = label;
    panel->unlockedText = notice;
    activate();
    return *panel;
  }
  bool routineRunning() const { return panel->runningRoutineCount() > 0; }
  void runTo(std::uint64_t target) {
    while (frame() < target) runFrames(1);
  }

  inline static const engine::ui::Sprite kAuthoredSprite{"authored"};

  UnlockScript* panel = nullptr;
  engine::ui::Image* black = nullptr;
  engine::ui::Image* color = nullptr;
  engine::ui::Text* label = nullptr;
  engine::SceneObject* notice = nullptr;
};

struct LevelCase {
  std::optional<int> storedLevel;
  const char* sprite;      // on both pictures
  const char* firstLabel;  // on creation
  float firstFill;         // on creation
  const char* finalLabel;
  float finalFill;
  bool notice;
  std::uint64_t noticeFrame;  // first frame in which the notice shows
  std::uint64_t endFrame;     // frame in which the routine ends
};

// Notice frames: the first check at frame 33 + i reads tween step i + 1; with a fill from 0 to 1 that reaches
// 0.9 at step 58 (frame 90), from 0.5 to 1 at step 52 (frame 84). Label passes up to that check take one frame,
// the rest two, so the routine ends 34 (from 0) or 40 (from 0.5) frames later than without a notice.
const LevelCase kLevels[] = {
    {std::nullopt, "authored", "0%", kAuthoredFill, "50%", 0.5f, false, 0, 124},
    {1, "authored", "0%", kAuthoredFill, "50%", 0.5f, false, 0, 124},
    {2, "axe", "0%", kAuthoredFill, "100%", 1.0f, true, 90, 159},
    {3, "bow", "0%", kAuthoredFill, "50%", 0.5f, false, 0, 124},
    {4, "bow", "50%", 0.5f, "100%", 1.0f, true, 84, 165},
    {5, "cannon", "0%", kAuthoredFill, "50%", 0.5f, false, 0, 124},
    {6, "cannon", "50%", 0.5f, "100%", 1.0f, true, 84, 165},
};

void PrintTo(const LevelCase& row, std::ostream* out) {
  *out << "stored Lvl " << (row.storedLevel ? std::to_string(*row.storedLevel) : std::string("absent"));
}

class UnlockLevel : public UnlockPanel, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(UnlockLevel, SetsUpByLevelThenFillsAndRelabelsToTheEnd) {
  const LevelCase& expected = GetParam();
  build(expected.storedLevel);
  EXPECT_EQ(black->sprite().texture, expected.sprite);
  EXPECT_EQ(color->sprite().texture, expected.sprite);
  EXPECT_EQ(label->text(), expected.firstLabel);
  EXPECT_EQ(color->fillAmount(), expected.firstFill);
  EXPECT_EQ(panel->isFull, expected.firstFill == 0.5f);

  std::uint64_t noticeFrame = 0;
  while (frame() < 400 && (frame() < 2 || routineRunning())) {
    runFrames(1);
    if (notice->activeSelf() && noticeFrame == 0) noticeFrame = frame();
  }
  EXPECT_EQ(frame(), expected.endFrame);
  EXPECT_EQ(label->text(), expected.finalLabel);
  EXPECT_EQ(color->fillAmount(), expected.finalFill);
  EXPECT_EQ(notice->activeSelf(), expected.notice);
  EXPECT_EQ(noticeFrame, expected.noticeFrame);
}

INSTANTIATE_TEST_SUITE_P(Levels, UnlockLevel, ::testing::ValuesIn(kLevels), [](const auto& row) {
  return row.param.storedLevel ? "StoredLvl" + std::to_string(*row.param.storedLevel) : std::string("NoLvl");
});

TEST_F(UnlockPanel, WaitsHalfASecondThenFillsOverOneSecond) {
  build(3);  // lvl 2: from 0 to 0.5
  runTo(32);
  EXPECT_EQ(color->fillAmount(), 0.0f);
  EXPECT_EQ(label->text(), "0%");
  runTo(33);
  EXPECT_FLOAT_EQ(color->fillAmount(), 0.5f / 64.0f);
  EXPECT_EQ(label->text(), "1%");  // 0.78 rounded
  runTo(64);
  EXPECT_FLOAT_EQ(color->fillAmount(), 0.5f * 32.0f / 64.0f);
  EXPECT_EQ(label->text(), "25%");
  runTo(95);
  EXPECT_LT(color->fillAmount(), 0.5f);
  runTo(96);
  EXPECT_EQ(color->fillAmount(), 0.5f);
  EXPECT_EQ(label->text(), "50%");
}

// 91 passes: with the notice off every pass is one frame, so the last label is written in frame 123.
TEST_F(UnlockPanel, LabelLoopRunsNinetyOnePassesInSinglePrecision) {
  build(3);
  runTo(123);
  EXPECT_TRUE(routineRunning());
  label->setText("");  // only a pass still to come can write it again
  runTo(124);
  EXPECT_FALSE(routineRunning());
  EXPECT_EQ(label->text(), "");
}

TEST_F(UnlockPanel, BeyondTheFifthLevelHidesAtCreationAndNeverAnimates) {
  build(7);
  EXPECT_FALSE(panel->sceneObject().activeSelf());
  // A hidden panel writes nothing, not even its first "0%".
  EXPECT_EQ(label->text(), "") << "the label keeps its authored (empty) text";
  runFrames(3 * kFramesPerSecond);
  EXPECT_EQ(color->fillAmount(), kAuthoredFill);
  EXPECT_EQ(black->sprite().texture, "authored");
  EXPECT_FALSE(notice->activeSelf());
  EXPECT_EQ(panel->runningRoutineCount(), 0u);
}

TEST(UnlockPercent, RoundsTheFillToAWholePercentWithHalvesUp) {
  const struct {
    float fill;
    const char* text;
  } cases[] = {{0.0f, "0%"}, {0.0078125f, "1%"}, {0.125f, "13%"}, {0.5f, "50%"}, {0.994f, "99%"}, {1.0f, "100%"}};
  for (const auto& c : cases) EXPECT_EQ(UnlockScript::percentText(c.fill), c.text) << c.fill;
}

}  // namespace
}  // namespace progressiontest
