#!/usr/bin/env python3
"""Writes the pooling demo: a coin fountain whose coins come from a pool prebaked into the scene, and a small
settings asset that the demo saves, loads and deletes through the save-file manager.

Outputs, all authored data:
  content/scenes/pooling_demo.json       the scene (build-list name "PoolingDemo")
  content/templates/pool_coin.json       the coin template the pool clones when it has to grow
  content/resources/FountainSettings.json the fountain's default tuning

The pool is prebaked: the scene already holds PREBAKED inactive coins under Pools/PoolHolder/Coin Pool, listed in
the pool manager's AllPools, exactly as a Prebake() would leave them.

Run from the repository root:  python3 tools/make_pooling_demo.py
"""
from scene_kit import CONTENT, canvas, comp, label, mesh, obj, rect, write_json

PREBAKED = 48        # coins in the pool at load; the pool grows by one whenever all are in the air
NOZZLE_HEIGHT = 2.55
GOLD = [0.96, 0.77, 0.19, 1]


def caption(name, value, font_size, anchor, position, size, color=(1, 1, 1, 1), pivot=(0.5, 0.5), outline=True):
    """A line of text pinned to one anchor point."""
    return label(name, value, font_size, rect(anchor, anchor, pivot, position, size), color=color,
                 outline=3 if outline else 0, outline_color=(0.05, 0.06, 0.14, 1))


def button(name, text, method, position, color, width=300):
    call = {"target": {"component": "Fountain", "type": "CoinFountain"}, "method": method}
    return obj(name, [
        rect((0.5, 0), (0.5, 0), (0.5, 0), position, (width, 128)),
        comp("Image", color=color, raycastTarget=True, sprite={"texture": "rounded"}),
        comp("Button", onClick={"calls": [call]}),
    ], [caption("Label", text, 50, (0.5, 0.5), (0, 0), (width, 128))])


def coin_template():
    # A coin standing on its edge: a flat cylinder turned 90 degrees about Z, with a raised rim.
    return {"object": obj("Coin", children=[
        obj("Face", [mesh("cylinder", [0.55, 0.09, 0.55], GOLD)], rotation=[0, 0, 90]),
        obj("Rim", [mesh("cylinder", [0.6, 0.06, 0.6], [0.82, 0.6, 0.12, 1])], rotation=[0, 0, 90]),
    ])}


def scene():
    coins = [obj("Coin(Clone)", id=f"coin{i}", active=False, position=[0, NOZZLE_HEIGHT, 0],
                 children=coin_template()["object"]["children"]) for i in range(PREBAKED)]
    refs = [{"object": f"#coin{i}"} for i in range(PREBAKED)]
    pools = obj("Pools", [comp("PoolManager",
                               PoolItems={"keyData": ["Item"],
                                          "valueData": [{"Prefab": {"template": "pool_coin"}, "Quantity": PREBAKED}]},
                               AllPools={"keyData": ["Item"], "valueData": [{"ObjectsInPool": {
                                   "keyData": refs,
                                   "valueData": [{"ItemObject": r, "Free": True} for r in refs]}}]},
                               m_Holder={"object": "#holder"})],
                [obj("PoolHolder", id="holder", children=[obj("Coin Pool", children=coins)])])

    stone, dark_stone, water = [0.62, 0.66, 0.74, 1], [0.42, 0.45, 0.52, 1], [0.23, 0.6, 0.86, 1]
    plaza = [obj("Ground", [mesh("box", [60, 0.2, 60], [0.2, 0.27, 0.24, 1], cast=False)], position=[0, -0.1, 0]),
             obj("Plaza", [mesh("cylinder", [11, 0.06, 11], [0.48, 0.46, 0.5, 1], cast=False)], position=[0, 0.03, 0]),
             obj("Basin", [mesh("cylinder", [6.4, 0.7, 6.4], stone)], position=[0, 0.35, 0]),
             obj("Water", [mesh("cylinder", [5.7, 0.08, 5.7], water, cast=False)], position=[0, 0.72, 0]),
             obj("Column", [mesh("cylinder", [0.7, 1.8, 0.7], dark_stone)], position=[0, 1.6, 0]),
             obj("Bowl", [mesh("cylinder", [1.9, 0.25, 1.9], stone)], position=[0, 2.35, 0]),
             obj("Nozzle", [mesh("sphere", [0.45, 0.45, 0.45], GOLD)], position=[0, 2.5, 0])]
    # Lamp posts round the plaza, for depth.
    for i, (x, z) in enumerate([(-7, 3), (7, 3), (-7, 10), (7, 10)]):
        plaza.append(obj(f"Lamp{i}", position=[x, 0, z], children=[
            obj("Post", [mesh("cylinder", [0.18, 3.2, 0.18], [0.15, 0.16, 0.2, 1])], position=[0, 1.6, 0]),
            obj("Light", [mesh("sphere", [0.45, 0.45, 0.45], [1, 0.93, 0.7, 1], shader="Unlit", cast=False)],
                position=[0, 3.3, 0])]))

    hud = canvas("HUD", children=[
        obj("TopPanel", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 330)),
                         comp("Image", color=[0.04, 0.05, 0.12, 0.55], raycastTarget=False)], [
            caption("Title", "COIN FOUNTAIN", 76, (0.5, 1), (0, -40), (1000, 96), GOLD, (0.5, 1)),
            caption("Subtitle", "every coin comes from a pool and goes back when it lands", 34, (0.5, 1), (0, -140),
                 (1040, 50), (0.85, 0.88, 1, 1), (0.5, 1), outline=False),
            caption("Settings", "", 40, (0.5, 1), (0, -200), (1040, 56), (1, 1, 1, 1), (0.5, 1)),
            caption("Status", "", 34, (0.5, 1), (0, -262), (1040, 50), (0.7, 0.95, 0.8, 1), (0.5, 1), outline=False)]),
        caption("Feedback", "", 44, (0.5, 0), (0, 560), (1040, 70)),
        button("Save", "SAVE", "SaveSettings", (-350, 340), [0.16, 0.62, 0.35, 0.95]),
        button("Load", "LOAD", "LoadSettings", (0, 340), [0.16, 0.45, 0.9, 0.95]),
        button("Delete", "DELETE", "DeleteSave", (350, 340), [0.82, 0.25, 0.25, 0.95]),
        button("Slower", "RATE -", "SlowerRate", (-390, 180), [0.3, 0.3, 0.42, 0.95], 230),
        button("Faster", "RATE +", "FasterRate", (-130, 180), [0.3, 0.3, 0.42, 0.95], 230),
        button("Look", "COLOUR", "NextLook", (130, 180), [0.55, 0.38, 0.1, 0.95], 230),
        button("Burst", "BURST", "Burst", (390, 180), [0.55, 0.2, 0.55, 0.95], 230),
        caption("Keys", "keys: 1 save  2 load  3 delete  arrows tune  space burst", 30,
             (0.5, 0), (0, 70), (1000, 50), (0.8, 0.84, 0.95, 0.9), outline=False),
    ])

    fountain = obj("Fountain", [comp("CoinFountain", settings={"asset": "FountainSettings"}, kind="Item",
                                     nozzle={"object": "Nozzle"}, groundHeight=0.76, gravity=12.0,
                                     saveName="FountainSettings",
                                     feedbackText={"component": "HUD/Feedback", "type": "Text"},
                                     statusText={"component": "HUD/TopPanel/Status", "type": "Text"},
                                     settingsText={"component": "HUD/TopPanel/Settings", "type": "Text"})])
    return {"objects": [
        obj("Main Camera", [comp("Camera", fieldOfView=55, clearColor="#1c2742")], position=[0, 7.4, -15.5],
            rotation=[19, 0, 0]),
        obj("Sun", [comp("Light", type="Directional", intensity=1.15)], rotation=[48, -32, 0]),
        *plaza,
        obj("IO", [comp("IOManager")]),
        pools,
        fountain,
        hud,
    ]}


def settings():
    return {"type": "FountainSettings", "name": "FountainSettings",
            "fields": {"coinsPerSecond": 12.0, "launchSpeed": 9.0, "spreadDegrees": 14.0,
                       "look": {"name": "gold", "color": GOLD}}}


if __name__ == "__main__":
    write_json(CONTENT / "scenes" / "pooling_demo.json", scene())
    write_json(CONTENT / "templates" / "pool_coin.json", coin_template())
    write_json(CONTENT / "resources" / "FountainSettings.json", settings())
