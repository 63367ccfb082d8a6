#!/usr/bin/env python3
"""Writes the level loop of the game scene: the countdown and upgrade panel, the boss arena and its screens, and the
templates the fight clones (weapons, the grabbing line, the blood burst).

Outputs, all authored data:
  tools/scene_parts/60-level-hud.json   countdown (with the time-up banner) and the upgrade panel, on their canvas
  tools/scene_parts/70-boss-arena.json  the fight component, arena camera, plaza, weapon walls, bosses, splash and
                                        the fight's screens (transition, health bar, tap prompt, results)
  content/templates/weapon_*.json, grab_line.json, blood_burst.json
Then run tools/make_town.py to merge the parts into content/scenes/game.json.

The arena is the town's central plaza: the fight puts the creature back at its start (the world origin) and arcs
every throw through a fixed region above z = 20..39, so the boss enters from the far end of the main street
(z = 50) and stomps down it towards the creature.

Run from the repository root:  python3 tools/make_level.py [--countdown SECONDS]
"""
import argparse

from scene_kit import (PARTS, TEMPLATES, canvas, clicks, comp, cref, fill_parent, image, label, mesh, obj, part,
                       rect, ref, write_json)

COUNTDOWN = 30        # seconds of hunting before the boss, before any time upgrade
BOSS_START_Z = 50.0   # the boss walks from here to the creature's depth in 20 s
BOSS_SCALE = 3.8      # the boss rig is built at human proportions and scaled up, clips included
WALL_HALF = 2.6       # half the inner width of the walled box the weapons fall into
WEAPON_SCALE = 1.6    # weapons are drawn large so they read in flight (the fight scales them by 1.3 more)

# Loot types 0..3, in the colours of their HUD counters so a flying weapon reads as its counter.
KNIFE, PISTOL, RIFLE, BAZOOKA = "#e6ecf2", "#ffcf4a", "#7ec8ff", "#ff6b6b"
CREATURE = "#9b59d0"


# The complete screen keeps the creature and the fallen boss in sight on every phone shape. The arena camera sees the
# creature low in the middle and the boss fall beside the street, to its right, anywhere from 0.25 of the height
# from the top (at its start) down to the creature's feet; the left-hand side of the screen stays clear of both. So
# the title goes above where the boss starts, and the reward and the unlock panel in a column on the left. A line at
# the share `s` of the height from the top, moved up by `up` reference pixels, lies higher on a wide screen than on a
# tall one: (s, up) pairs below put the title under the HUD's top row in portrait and above the boss in landscape.
TITLE_TOP = (0.233, 172)
COLUMN_TOP = (0.214, -50)
COLUMN_LEFT = 12


def below_line(line, left=None, gap=0):
    """A RectTransform whose top edge is on `line`, `gap` reference pixels lower; centred, or at `left`."""
    share, up = line
    x = 0.5 if left is None else 0
    return dict(anchor_min=(x, 1 - share), pivot=(x, 1), pos=(0 if left is None else left, up - gap))


# Reference resolution 1080x1920 (the HUD's scaler): a 540x960 phone shows every size at half.

def pulse(amount=0.12, duration=0.8, auto_play=True):
    # A soft breathing of the scale, for ever: prompts that want a tap.
    return comp("engine.tween.TweenAnimation", kind="ScalePunch", amount=[amount, amount, 0], vibrato=2,
                duration=duration, loops=-1, autoPlay=auto_play)


def fade_out(duration, delay=0.0):
    return comp("engine.tween.TweenAnimation", kind="Color", color=[1, 1, 1, 0], duration=duration, delay=delay,
                ease="OutQuad")


# ---- Countdown and upgrade panel ----------------------------------------------------------------------------------

# The HUD's elements live under a SafeArea child that CanvasHelper fits to the screen's safe area (notches, rounded
# corners), so every path below goes through it.
LEVEL_HUD = "LevelHUD/SafeArea"
BOSS_UI_SAFE = "BossUI/SafeArea"
WHITE = [1, 1, 1, 1]


def safe_area(children):
    return obj("SafeArea", [fill_parent()], children)


def countdown(seconds):
    # Top centre, under the power bar. The background turns red over the count and throbs over the last five
    # seconds; the time-up banner lives here too, so hiding the countdown at the arena switch takes it away.
    path = f"{LEVEL_HUD}/Countdown"
    # Over the count (which reads 0 by then), well above the creature that the town camera keeps in the middle of
    # the screen, also in landscape.
    banner = obj("TimeUp", [rect((0.5, 0.5), pos=(0, 20), size=(900, 240)), pulse(0.18, 0.5)], [
        obj("Ribbon", [rect((0, 0.5), (1, 0.5), (0.5, 0.5), (0, 0), (0, 190)),
                       image([0.9, 0.15, 0.2, 0.92], "rounded", raycast=False)]),
        label("Text", "TIME'S UP!", 100, fill_parent(), outline=6)], active=False)
    return obj("Countdown", [
        rect((0.5, 1), pos=(0, -276), size=(220, 112)),
        comp("Timer", timeText=cref(path + "/Count", "Text"), timerBg=cref(path + "/Background", "Image"),
             timeNumb=seconds, Color2=[0.93, 0.2, 0.18, 1], bossMode=cref("BossArena", "BossModeScript"))], [
        obj("Background", [fill_parent(), image([0.16, 0.62, 0.95, 0.95], "rounded", raycast=False),
                           comp("engine.tween.TweenAnimation", kind="ScalePunch", amount=[0.22, 0.22, 0],
                                vibrato=2, duration=0.5, loops=-1, autoPlay=False)]),
        label("Count", str(seconds), 84, fill_parent(), outline=5),
        banner])


def upgrade_button(name, title, x, color, action):
    path = f"{LEVEL_HUD}/Upgrades/{name}"
    return obj(name, [rect((0.5, 0), pivot=(0.5, 0), pos=(x, 0), size=(290, 320)),
                      image(color, "rounded"), clicks(f"{LEVEL_HUD}/Upgrades", "UpgradeScript", action)], [
        label("Title", title, 58, rect((0.5, 1), pivot=(0.5, 1), pos=(0, -18), size=(280, 70))),
        label("Level", "+1", 104, rect((0.5, 0.5), pos=(0, 14), size=(280, 110)), outline=5),
        obj("Price", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 18), size=(270, 84)),
                      image([0.08, 0.05, 0.14, 0.55], "rounded", raycast=False)], [
            obj("Coin", [rect((0, 0.5), pivot=(0, 0.5), pos=(10, 0), size=(60, 60)),
                         image(WHITE, "coin", raycast=False)]),
            label("Cost", "FREE", 50, rect((0, 0), (1, 1), (0.5, 0.5), (30, 0), (-80, 0)),
                  color=(1, 0.9, 0.35, 1))]),
    ]), path


def start_hint():
    # Over the cards until the first move (the Idle screen), then hidden for good.
    return obj("StartScreen", [rect((0.5, 1), pivot=(0.5, 0), pos=(0, 30), size=(900, 120)),
                               comp("ScreenBase", ScreenState="Idle")], [
        obj("Backing", [fill_parent(), image([0.08, 0.05, 0.14, 0.95], "rounded", raycast=False)]),
        obj("Hand", [rect((0, 0.5), pivot=(0, 0.5), pos=(20, 0), size=(96, 96)), image(WHITE, "hand", raycast=False)]),
        label("Text", "DRAG TO PLAY", 64, rect((0, 0), (1, 1), (0.5, 0.5), (50, 0), (-120, 0)), outline=0)])


def upgrade_panel():
    buttons = [upgrade_button("Time", "TIME", -305, [0.16, 0.55, 0.95, 1], "TimeUpgrade"),
               upgrade_button("Speed", "SPEED", 0, [0.2, 0.72, 0.38, 1], "LegsUpgrade"),
               upgrade_button("Power", "POWER", 305, [0.93, 0.36, 0.25, 1], "PowerUpgrade")]
    (time_button, time_path), (speed_button, speed_path), (power_button, power_path) = buttons
    return obj("Upgrades", [
        rect((0.5, 0), pivot=(0.5, 0), pos=(0, 40), size=(920, 320)),
        comp("UpgradeScript",
             timeLvlText=cref(time_path + "/Level", "Text"), timeCostText=cref(time_path + "/Price/Cost", "Text"),
             legsLvlText=cref(speed_path + "/Level", "Text"), legsCostText=cref(speed_path + "/Price/Cost", "Text"),
             powerLvlText=cref(power_path + "/Level", "Text"),
             powerCostText=cref(power_path + "/Price/Cost", "Text"),
             timer=cref(f"{LEVEL_HUD}/Countdown", "Timer"),
             # The cards turn grey while their upgrade is out of reach.
             timeCard=cref(time_path, "Image"), legsCard=cref(speed_path, "Image"),
             powerCard=cref(power_path, "Image"))],
        [time_button, speed_button, power_button, start_hint()])


def level_hud(seconds):
    # Above the HUD canvas so the panel's buttons take taps before the joystick area under them.
    return {"objects": [canvas("LevelHUD", 1, [safe_area([countdown(seconds), upgrade_panel()])],
                               extra=[comp("CanvasHelper")])]}


# ---- Boss rigs ----------------------------------------------------------------------------------------------------

def limb(name, pivot, length, width, color, end=None):
    # The pivot is the bone (shoulder or hip); the limb hangs below it, with a fist or a foot at its end.
    children = [part("Mesh", "capsule", [width, length, width], color, (0, -length / 2, 0))]
    if end:
        primitive, size, end_color = end
        children.append(part("End", primitive, size, end_color, (0, -length, size[2] * 0.15)))
    return obj(name, position=list(pivot), children=children)


def boss_points(head_y):
    # Where the weapons land: chest, belly, both shoulders and the face.
    spots = [("Chest", (0, 0.15, 0.32)), ("Belly", (0, -0.2, 0.32)), ("ShoulderL", (-0.45, 0.32, 0.2)),
             ("ShoulderR", (0.45, 0.32, 0.2)), ("Face", (0, head_y, 0.3))]
    return [obj(f"Point{name}", tag="BossPoints", position=list(p)) for name, p in spots]


def brute(index, active=False):
    # A hulking horned ogre: a wide torso (the look), long arms with big fists, short thick legs.
    skin, dark, horn = "#6d5a4b", "#3b2f2a", "#f2e6c9"
    head = obj("Head", [mesh("sphere", [0.52, 0.5, 0.5], skin)], [
        part("Jaw", "box", [0.44, 0.16, 0.36], dark, (0, -0.16, 0.08)),
        part("EyeL", "sphere", [0.12, 0.1, 0.06], "#ffe14a", (-0.12, 0.05, 0.23), shader="Unlit", cast=False),
        part("EyeR", "sphere", [0.12, 0.1, 0.06], "#ffe14a", (0.12, 0.05, 0.23), shader="Unlit", cast=False),
        part("HornL", "cone", [0.12, 0.34, 0.12], horn, (-0.22, 0.26, 0), (0, 0, 35)),
        part("HornR", "cone", [0.12, 0.34, 0.12], horn, (0.22, 0.26, 0), (0, 0, -35))], position=[0, 0.62, 0.02])
    body = obj("Body", [mesh("box", [1.0, 0.85, 0.62], "#c0392b", kind="SkinnedMeshRenderer")], [
        head,
        part("Belt", "box", [1.04, 0.14, 0.66], dark, (0, -0.36, 0)),
        part("PadL", "sphere", [0.42, 0.32, 0.46], dark, (-0.56, 0.36, 0)),
        part("PadR", "sphere", [0.42, 0.32, 0.46], dark, (0.56, 0.36, 0)),
        limb("ArmL", (-0.62, 0.3, 0), 0.78, 0.28, skin, ("sphere", [0.34, 0.34, 0.34], dark)),
        limb("ArmR", (0.62, 0.3, 0), 0.78, 0.28, skin, ("sphere", [0.34, 0.34, 0.34], dark)),
        limb("LegL", (-0.26, -0.42, 0), 0.78, 0.34, dark, ("box", [0.38, 0.16, 0.5], "#241c18")),
        limb("LegR", (0.26, -0.42, 0), 0.78, 0.34, dark, ("box", [0.38, 0.16, 0.5], "#241c18")),
        *boss_points(0.62)], position=[0, 1.2, 0])
    return boss_root(f"Boss{index}", body, active)


def cyclops(index, active=False):
    # A round one-eyed brute with spikes down its back: a barrel torso (the look), a single huge eye.
    skin, dark = "#5f6f86", "#2c3442"
    head = obj("Head", [mesh("sphere", [0.62, 0.58, 0.58], skin)], [
        part("Eye", "sphere", [0.3, 0.3, 0.12], "#f8f8f0", (0, 0.06, 0.27), shader="Unlit", cast=False),
        part("Pupil", "sphere", [0.13, 0.13, 0.06], "#c0162b", (0, 0.06, 0.33), shader="Unlit", cast=False),
        part("Mouth", "box", [0.3, 0.05, 0.05], "#1a1a22", (0, -0.16, 0.27), cast=False),
        part("Spike", "cone", [0.16, 0.3, 0.16], "#e8d9a8", (0, 0.34, 0))], position=[0, 0.64, 0])
    body = obj("Body", [mesh("capsule", [1.0, 1.0, 0.8], "#27ae60", kind="SkinnedMeshRenderer")], [
        head,
        *[part(f"BackSpike{i}", "cone", [0.18, 0.32, 0.18], "#e8d9a8", (0, 0.3 - 0.28 * i, -0.42), (-70, 0, 0))
          for i in range(3)],
        limb("ArmL", (-0.55, 0.22, 0), 0.82, 0.26, skin, ("sphere", [0.3, 0.3, 0.3], skin)),
        limb("ArmR", (0.55, 0.22, 0), 0.82, 0.26, skin, ("sphere", [0.3, 0.3, 0.3], skin)),
        limb("LegL", (-0.24, -0.4, 0), 0.8, 0.32, dark, ("box", [0.36, 0.16, 0.5], "#1c222c")),
        limb("LegR", (0.24, -0.4, 0), 0.8, 0.32, dark, ("box", [0.36, 0.16, 0.5], "#1c222c")),
        *boss_points(0.64)], position=[0, 1.2, 0])
    return boss_root(f"Boss{index}", body, active)


def boss_root(name, body, active):
    # Child 0 a shadow, child 1 the body whose renderer takes the look; the animator finds the bones by name.
    # Hidden until the arena switch shows the boss chosen for this level; it faces the creature (-Z).
    return obj(name, [comp("Animator", controller={"asset": "BossController"})], [
        part("Shadow", "cylinder", [1.5, 0.02, 1.2], "#2a2a30", (0, 0.02, 0), cast=False), body],
        active=active, position=[0, 0, BOSS_START_Z], rotation=[0, 180, 0], scale=[BOSS_SCALE] * 3)


# ---- The arena --------------------------------------------------------------------------------------------------

def plaza():
    # The town's central roundabout, and the floor the weapons land on (a thin collider: the weapons are cloned a
    # metre under the creature and pulled up through it).
    rings = [part("Inner", "cylinder", [8.4, 0.02, 8.4], "#b7ab98", (0, 0.05, 0), cast=False),
             part("Centre", "cylinder", [2.6, 0.02, 2.6], "#8a7d6b", (0, 0.055, 0), cast=False)]
    return obj("Plaza", [mesh("cylinder", [9.4, 0.06, 9.4], "#8a7d6b", cast=False),
                         comp("BoxCollider", size=[40, 0.1, 120], center=[0, -0.08, 30], friction=0.8)],
               rings, position=[0, 0.0, 0])


def loot_walls():
    # A low glowing fence round the creature's start: the weapons pop up over the creature and tumble into it.
    h, t, w = 1.1, 0.2, WALL_HALF
    color = "#4fd8f0"
    walls = []
    for name, pos, size in [("North", (0, h / 2, w + t / 2), (2 * w + 2 * t, h, t)),
                            ("South", (0, h / 2, -w - t / 2), (2 * w + 2 * t, h, t)),
                            ("East", (w + t / 2, h / 2, 0), (t, h, 2 * w)),
                            ("West", (-w - t / 2, h / 2, 0), (t, h, 2 * w))]:
        walls.append(obj(name, [mesh("box", list(size), color),
                                comp("BoxCollider", size=list(size))], position=list(pos)))
    return obj("LootWalls", children=walls, active=False)


def splash():
    # Where the creature was when the boss lands on it: a flattened puddle of its colour.
    blobs = [part("Puddle", "cylinder", [4.2, 0.03, 3.4], "#6c2a9e", (0, 0.07, 0), cast=False)]
    for i, (x, z, s) in enumerate([(2.1, 1.2, 1.0), (-2.3, 0.6, 0.8), (0.8, -2.0, 0.7), (-1.2, 2.2, 0.6),
                                   (2.8, -1.1, 0.5)]):
        blobs.append(part(f"Drop{i}", "cylinder", [s, 0.03, s * 0.8], CREATURE, (x, 0.08, z), cast=False))
    eyes = [part("EyeL", "sphere", [0.32, 0.16, 0.32], "#f4f1de", (-0.4, 0.12, 0.3), shader="Unlit"),
            part("EyeR", "sphere", [0.32, 0.16, 0.32], "#f4f1de", (0.45, 0.12, -0.2), shader="Unlit")]
    return obj("Splash", children=blobs + eyes, active=False)


def arena_camera():
    # Behind and above the creature's start, looking down the main street where the boss comes from.
    return obj("ArenaCamera", [comp("Camera", fieldOfView=62, clearColor="#9cc8ec", skyGradient=1)], active=False,
               position=[0, 13, -13], rotation=[27, 0, 0])


# ---- The fight's screens ------------------------------------------------------------------------------------------

def button(name, caption, color, pos, method):
    # In the bottom right-hand corner: the arena camera keeps the creature low in the middle of the screen, and the
    # fallen boss beyond it, so a centred button would sit on one of them, portrait or landscape.
    return obj(name, [rect((1, 0), pivot=(1, 0), pos=pos, size=(480, 150)), image(color, "rounded"),
                      clicks("BossArena", "BossModeScript", method), pulse(0.06, 1.0)], [
        label("Caption", caption, 84, fill_parent(), outline=5)])


def reward(rect_component):
    return obj("Reward", [rect_component,
                          image([0.08, 0.05, 0.14, 0.6], "rounded", raycast=False)], [
        obj("Coin", [rect((0, 0.5), pivot=(0, 0.5), pos=(30, 0), size=(90, 90)), image(WHITE, "coin", raycast=False)]),
        label("Value", "x 0", 84, rect((0, 0), (1, 1), (0.5, 0.5), (45, 0), (-120, 0)), color=(1, 0.9, 0.35, 1))])


def unlock_panel():
    # Made when the complete screen first shows, after the win has stored the next level: the next weapon's
    # silhouette fills with its colour towards the unlock (the knife's picture until the script sets the next one).
    base = "BossUI/LevelComplete/Unlock"
    # In the left-hand column under the reward (see TITLE_TOP).
    return obj("Unlock", [
        rect(**below_line(COLUMN_TOP, COLUMN_LEFT, 140), size=(380, 390)),
        image([0.08, 0.05, 0.14, 0.55], "rounded", raycast=False),
        comp("UnlockScript",
             weaponsSprite=[{"texture": "weapon_pistol"}, {"texture": "weapon_rifle"}, {"texture": "weapon_bazooka"}],
             imageBlack=cref(base + "/Black", "Image"), imageColor=cref(base + "/Color", "Image"),
             percentage=cref(base + "/Percent", "Text"), unlockedText=ref(base + "/Unlocked"))], [
        label("Caption", "NEW WEAPON", 44, rect((0.5, 1), pivot=(0.5, 1), pos=(0, -12), size=(372, 60))),
        obj("Black", [rect((0.5, 0.5), pos=(0, 35), size=(160, 160)),
                      image([0.05, 0.04, 0.08, 0.85], "weapon_knife", raycast=False)]),
        obj("Color", [rect((0.5, 0.5), pos=(0, 35), size=(160, 160)),
                      image(WHITE, "weapon_knife", raycast=False, type="Filled", fillMethod="Vertical",
                            fillAmount=0, fillOrigin=0)]),
        label("Percent", "0%", 64, rect((0.5, 0.5), pos=(0, -85), size=(360, 70))),
        obj("Unlocked", [rect((0.5, 0.5), pos=(0, -155), size=(370, 70)), pulse(0.12, 0.6)], [
            label("Text", "UNLOCKED!", 50, fill_parent(), color=(0.6, 1, 0.45, 1), outline=6)], active=False),
    ])


def result_screen(name, state, title_format, title_color, caption, color, extra, title_rect, reward_rect):
    # The title shows the level just played ("LEVEL 1" until LevelLabel fills in the number).
    title = label("Title", title_format.format(1), 74, title_rect, color=title_color, outline=7)
    title["components"].append(comp("LevelLabel", label=cref(f"BossUI/{name}/Title", "Text"), format=title_format))
    return obj(name, [fill_parent(), image([0.05, 0.02, 0.1, 0.45], raycast=True), comp("ScreenBase", ScreenState=state)], [
        title,
        reward(reward_rect),
        *extra,
        button("Next" if caption == "NEXT" else "Retry", caption, color, (-60, 110), "Restart")], active=False)


def boss_ui():
    # At the bottom of the screen: the boss walks down from the top of the arena camera's view (in landscape from
    # the very top), and the creature stands above this strip.
    health = obj("BossBar", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 90), size=(700, 80)),
                             image([0.1, 0.05, 0.12, 0.85], raycast=False)], [
        obj("Fill", [fill_parent(8), image([0.95, 0.2, 0.22, 1], raycast=False, type="Filled",
                                          fillMethod="Horizontal", fillAmount=1)]),
        label("Name", "BOSS", 56, fill_parent())], active=False)
    prompt = obj("TapToAttack", [rect((0.5, 0.5), pos=(0, -80), size=(820, 170)), pulse(0.14, 0.7)], [
        obj("Backing", [fill_parent(), image([0.08, 0.05, 0.14, 0.92], "rounded", raycast=False)]),
        obj("Finger", [rect((0, 0.5), pos=(24, 0), size=(130, 130)), image(WHITE, "hand", raycast=False)]),
        label("Text", "TAP TO ATTACK!", 80, rect((0, 0), (1, 1), (0.5, 0.5), (70, 0), (-170, 0)), outline=0)],
        active=False)
    tap_area = obj("TapArea", [fill_parent(), image([1, 1, 1, 0]),
                               clicks("BossArena", "BossModeScript", "ClickToStartTheFight")], active=False)
    # A white flash that fades as the arena appears.
    transition = obj("Transition", [fill_parent(), image([1, 1, 1, 1], raycast=False), fade_out(0.6)],
                     active=False)
    complete = result_screen("LevelComplete", "GameComplete", "LEVEL {} COMPLETE!", (1, 0.86, 0.25, 1), "NEXT",
                             [0.2, 0.72, 0.38, 1], [unlock_panel()],
                             rect(**below_line(TITLE_TOP), size=(940, 130)),
                             rect(**below_line(COLUMN_TOP, COLUMN_LEFT), size=(380, 120)))
    # What would have helped, chosen by the fight from what fell short.
    # Laid out as the complete screen, the hint under the title: the boss lands on the right, beside the splash.
    hint = label("Hint", "Kill more humans to fill BOSS POWER", 46, rect(**below_line(TITLE_TOP, gap=136),
                                                                         size=(940, 80)), outline=4)
    failed = result_screen("LevelFailed", "GameOver", "LEVEL {} FAILED", (1, 0.4, 0.35, 1), "RETRY",
                           [0.93, 0.36, 0.25, 1], [hint], rect(**below_line(TITLE_TOP), size=(940, 130)),
                           rect(**below_line(COLUMN_TOP, COLUMN_LEFT, 60), size=(380, 120)))
    return canvas("BossUI", 2, [transition, safe_area([health, prompt]), tap_area, complete, failed],
                  extra=[comp("CanvasHelper")])


def boss_mode():
    return obj("BossArena", [comp(
        "BossModeScript",
        cam1=ref("Main Camera"), cam2=ref("ArenaCamera"), joyStick=ref("HUD/Joystick"), player=ref("Creature"),
        allBoss=[ref("Boss0"), ref("Boss1")],
        allMats=[{"shader": "Lit", "color": "#c0392b"}, {"shader": "Lit", "color": "#27ae60"},
                 {"shader": "Lit", "color": "#2e86de"}],
        timer=ref(f"{LEVEL_HUD}/Countdown"), humans=ref("Humans"), transition=ref("BossUI/Transition"),
        lootWalls=ref("LootWalls"), powerBar=ref("HUD/SafeArea/PowerBar"), bossBar=ref(f"{BOSS_UI_SAFE}/BossBar"),
        barfill=cref(f"{BOSS_UI_SAFE}/BossBar/Fill", "Image"), timeUp=ref(f"{LEVEL_HUD}/Countdown/TimeUp"),
        clickButton=ref("BossUI/TapArea"), levelCompScreen=ref("BossUI/LevelComplete"),
        levelFailedScreen=ref("BossUI/LevelFailed"), tapToAttack=ref(f"{BOSS_UI_SAFE}/TapToAttack"),
        rewardValue=cref("BossUI/LevelComplete/Reward/Value", "Text"),
        rewardValueFail=cref("BossUI/LevelFailed/Reward/Value", "Text"),
        failHint=cref("BossUI/LevelFailed/Hint", "Text"),
        linePrefab={"template": "grab_line"}, maxHumanType=4,
        loot=[{"template": f"weapon_{n}"} for n in ("knife", "pistol", "rifle", "bazooka")],
        splashObj=ref("Splash"), BloodEffect={"template": "blood_burst"})])


def boss_arena(preview=None):
    objects = [boss_mode(), arena_camera(), plaza(), loot_walls(), brute(0), cyclops(1), splash(), boss_ui()]
    if preview:
        # Shows authored-hidden objects at load, for screenshots of their look; never the shipped scene.
        shown = set(preview)
        def walk(o):
            if o["name"] in shown:
                o["active"] = True
            for child in o.get("children", []):
                walk(child)
        for o in objects:
            walk(o)
        if "BloodBurst" in shown:
            objects.append({"name": "BloodPreview", "template": "blood_burst", "position": [2.5, -2, 2]})
    return {"objects": objects}


# ---- Templates ----------------------------------------------------------------------------------------------------

def weapon(name, collider, parts, glow):
    # Tagged "Loot" to be thrown; child 0 is the glow trail shown in flight (the weapon turns its +Z to the boss, so
    # the trail streams out behind, along -Z).
    trail = obj("Trail", [mesh("cone", [0.2, 1.8, 0.2], glow, shader="Unlit", cast=False)],
                position=[0, 0, -1.1], rotation=[-90, 0, 0], active=False)
    return {"object": obj(name, [comp("BoxCollider", size=collider, friction=0.7), comp("Rigidbody", mass=1)],
                          [trail] + parts, tag="Loot", scale=[WEAPON_SCALE] * 3)}


def templates():
    knife = weapon("Knife", [0.2, 0.14, 1.0], [
        part("Blade", "box", [0.16, 0.04, 0.55], KNIFE, (0, 0, 0.2)),
        part("Tip", "cone", [0.16, 0.22, 0.04], KNIFE, (0, 0, 0.58), (90, 0, 0)),
        part("Guard", "box", [0.34, 0.08, 0.08], "#ffcf4a", (0, 0, -0.1)),
        part("Handle", "box", [0.12, 0.1, 0.32], "#ff4f7b", (0, 0, -0.3))], "#ffffff")
    pistol = weapon("Pistol", [0.2, 0.45, 0.7], [
        part("Slide", "box", [0.16, 0.16, 0.62], PISTOL, (0, 0.1, 0.05)),
        part("Muzzle", "cylinder", [0.1, 0.1, 0.1], "#2f3236", (0, 0.1, 0.38), (90, 0, 0)),
        part("Grip", "box", [0.14, 0.32, 0.16], "#3a2a4a", (0, -0.1, -0.18), (-15, 0, 0))], "#fff2a8")
    rifle = weapon("Rifle", [0.22, 0.4, 1.7], [
        part("Body", "box", [0.16, 0.2, 0.9], RIFLE, (0, 0.05, 0)),
        part("Barrel", "cylinder", [0.08, 0.7, 0.08], "#2f3236", (0, 0.08, 0.78), (90, 0, 0)),
        part("Stock", "box", [0.14, 0.26, 0.36], "#2e5f8a", (0, -0.02, -0.6)),
        part("Magazine", "box", [0.1, 0.26, 0.14], "#2f3236", (0, -0.15, 0.12)),
        part("Scope", "cylinder", [0.09, 0.36, 0.09], "#2f3236", (0, 0.2, 0.05), (90, 0, 0))], "#c9ecff")
    bazooka = weapon("Bazooka", [0.42, 0.5, 1.9], [
        part("Tube", "cylinder", [0.3, 1.6, 0.3], BAZOOKA, (0, 0.05, 0), (90, 0, 0)),
        part("Warhead", "cone", [0.34, 0.36, 0.34], "#ffcf4a", (0, 0.05, 0.96), (90, 0, 0)),
        part("Grip", "box", [0.1, 0.26, 0.12], "#3a2a4a", (0, -0.18, 0.1)),
        part("Sight", "box", [0.06, 0.14, 0.1], "#3a2a4a", (-0.12, 0.24, 0.3))], "#ffd0c0")
    line = {"object": obj("GrabLine", [comp("LineRenderer", positions=[[0, 0, 0], [0, 0, 0]], startWidth=0.32,
                                            endWidth=0.14, startColor=CREATURE, endColor="#c38bff")])}
    # Cloned two metres under the creature's position: the pieces sit two metres up to lie on the ground.
    drops = [part("Core", "sphere", [1.6, 0.5, 1.6], "#6c2a9e", (0, 0.12, 0))]
    for i, (x, y, z, s) in enumerate([(1.3, 0.5, 0.4, 0.45), (-1.1, 0.8, 0.9, 0.4), (0.4, 1.1, -1.2, 0.35),
                                      (-0.6, 0.4, -1.0, 0.5), (1.0, 1.4, -0.3, 0.3), (-1.5, 1.2, -0.2, 0.3)]):
        drops.append(part(f"Drop{i}", "sphere", [s, s, s], CREATURE, (x, y, z)))
    blood = {"object": obj("BloodBurst", children=[obj(
        "Burst", [comp("engine.tween.TweenAnimation", kind="ScalePunch", amount=[0.6, 0.6, 0.6], vibrato=6,
                       duration=0.8)], drops, position=[0, 2.0, 0])])}
    return {"weapon_knife": knife, "weapon_pistol": pistol, "weapon_rifle": rifle, "weapon_bazooka": bazooka,
            "grab_line": line, "blood_burst": blood}


def write(path, document):
    write_json(path, document, "make_level")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--countdown", type=int, default=COUNTDOWN,
                        help=f"seconds of countdown before any upgrade (default {COUNTDOWN})")
    parser.add_argument("--preview", nargs="*", metavar="NAME",
                        help="for screenshots only: show these authored-hidden objects at load (BloodBurst adds "
                             "a clone of the blood template)")
    args = parser.parse_args()
    write(PARTS / "60-level-hud.json", level_hud(args.countdown))
    write(PARTS / "70-boss-arena.json", boss_arena(args.preview))
    for name, document in templates().items():
        write(TEMPLATES / f"{name}.json", document)


if __name__ == "__main__":
    main()
