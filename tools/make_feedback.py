#!/usr/bin/env python3
"""Writes the game-feel layer of the game scene: the sound set's managers and the hit feedback.

Outputs, all authored data:
  tools/scene_parts/55-sound.json         SoundManager with one entry per game event (the WAV files of
                                          tools/make_sounds.py), HapticManager, the music loop, tap sounds on buttons
  tools/scene_parts/65-hit-feedback.json  KillFeedback and BossHitFeedback, the screen-overlay canvas the kill's
                                          "+1" and flying coin are cloned on, and the see-through buildings
  content/templates/splat.json, plus_one.json, fly_coin.json, boss_sparks.json
Then run tools/make_town.py to merge the parts into content/scenes/game.json.

Run from the repository root:  python3 tools/make_feedback.py
"""
from scene_kit import PARTS, TEMPLATES, canvas, comp, cref, fill_parent, image, obj, part, rect, ref, text, write_json

# (eSounds id, file under content/, volume): the mix puts kills and boss hits on top, taps and strikes under them.
EFFECTS = [
    ("Strike", "audio/strike.wav", 0.3),
    ("Squelch", "audio/squelch.wav", 0.8),
    ("Money", "audio/coin.wav", 0.3),
    ("Purchase", "audio/purchase.wav", 0.35),
    ("Refusal", "audio/refusal.wav", 0.4),
    ("CountdownTick", "audio/tick.wav", 0.6),
    ("TimeUp", "audio/timeup.wav", 0.7),
    ("BossHit", "audio/bosshit.wav", 0.8),
    ("BossFall", "audio/bossfall.wav", 0.9),
    ("WinSound", "audio/win.wav", 0.7),
    ("LoseSound", "audio/fail.wav", 0.7),
    ("ButtonTap", "audio/tap.wav", 0.5),
    ("Stomp", "audio/stomp.wav", 0.85),
]
MUSIC_VOLUME = 0.16


def sound_part():
    manager = comp("SoundManager", MusicSource={"volume": 0.85},
                   SoundEffects={"keyData": [e[0] for e in EFFECTS],
                                 "valueData": [{"AudioClip": e[1], "Volume": e[2]} for e in EFFECTS]})
    music = comp("MusicLoop", townMusic="audio/music_town.wav", arenaMusic="audio/music_arena.wav",
                 volume=MUSIC_VOLUME)
    # The StorageManager holds the two switches every cue reads; authored here so it is found, not made on demand.
    return {"objects": [obj("Sound", [comp("StorageManager"), manager, comp("HapticManager"), music,
                                      comp("ButtonTapSounds")])]}


def feedback_part():
    # Above the HUD (sort order 5) so the coin flies over the counters, below the screens.
    layer = canvas("FeedbackHUD", 5, [obj("Layer", [fill_parent()])])
    kill = comp("KillFeedback", splatPrefab={"template": "splat"}, plusOnePrefab={"template": "plus_one"},
                coinPrefab={"template": "fly_coin"}, hudLayer=ref("FeedbackHUD/Layer"),
                moneyTarget=ref("HUD/SafeArea/MoneyPanel/Coin"), viewCamera=cref("Main Camera", "Camera"))
    boss = comp("BossHitFeedback", sparksPrefab={"template": "boss_sparks"}, healthBar=ref("BossUI/SafeArea/BossBar"))
    # Buildings between the town camera and the creature open a window onto it; a few pixels stay in the window
    # so the wall still reads as there.
    fade = comp("BuildingFade", viewer=ref("Main Camera"), target=ref("Creature"), fadedAlpha=0.12)
    return {"objects": [layer, obj("HitFeedback", [kill, boss]), obj("BuildingFade", [fade])]}


def templates():
    # A flattened blot of red with a few drops, lying on the street. The splat is placed 3 cm up, and the street tops
    # are 4 and 4.5 cm up: the blot's top (5.2 cm) and the drops' (5.7 cm) clear both by more than the depth buffer
    # can tell apart at the camera's distance, so no street shows through them whatever the draw order.
    drops = [part("Blot", "cylinder", [1.1, 0.02, 0.9], "#b3122e", (0, 0.012, 0), cast=False)]
    for i, (x, z, s) in enumerate([(0.7, 0.3, 0.3), (-0.6, 0.45, 0.25), (0.2, -0.7, 0.22), (-0.45, -0.4, 0.18)]):
        drops.append(part(f"Drop{i}", "cylinder", [s, 0.02, s], "#d0193a", (x, 0.017, z), cast=False))
    splat = {"object": obj("Splat", children=drops)}
    plus = {"object": obj("PlusOne", [rect(size=(160, 90)),
                                      text("+1", 64, color=(1, 0.9, 0.25, 1), outline=5)])}
    coin = {"object": obj("FlyCoin", [rect(size=(56, 56)), image("#ffd23f", "circle", raycast=False)],
                          [obj("Shine", [rect(pos=(-8, 8), size=(18, 18)), image("#fff6c8", "circle", raycast=False)])])}
    sparks = []
    for i in range(8):
        sparks.append(part(f"Spark{i}", "sphere", [0.5, 0.5, 0.5], "#ffd84a" if i % 2 else "#fff3b0",
                           shader="Unlit", cast=False))
    boss_sparks = {"object": obj("BossSparks", children=sparks)}
    return {"splat": splat, "plus_one": plus, "fly_coin": coin, "boss_sparks": boss_sparks}


def write(path, document):
    write_json(path, document, "make_feedback")


def main():
    write(PARTS / "55-sound.json", sound_part())
    write(PARTS / "65-hit-feedback.json", feedback_part())
    for name, document in templates().items():
        write(TEMPLATES / f"{name}.json", document)


if __name__ == "__main__":
    main()
