#!/usr/bin/env python3
"""Writes the human templates content/templates/human_type<N>.json (N = 0..3) and the rig they share,
content/resources/rigs/HumanRig.json.

A human is a small rig of primitives in a handful of scene objects: the root carries the navigation agent, the
animation controller, the HumanScript and the shadow blob; child 0 holds the weapons, child 1 is the torso ("Body", the
body renderer whose material shows the look). The head and the limbs are rigid parts of that one skinned renderer, each bound to a bone of
its palette, which the animator poses in place: limbs hang from a bone at the shoulder or hip so the procedural clips
swing them. The bones and parts are one data asset every human names, so clones share them. "Head" is also a bare
scene object, so the helmets below it follow the head's bone.
The accessories (weapons, helmets, padlock, bazooka) start inactive and are the last children of their parents, marked
"dormantInClones": a human's clone makes only those its type shows (and the padlock once shown), the rest costs nothing.
Run from the repository root: python3 tools/make_humans.py
"""
import functools

import scene_kit
from scene_kit import TEMPLATES as OUT, write_json

# The humans' parts draw with the renderer's default shader.
mesh = functools.partial(scene_kit.mesh, shader=None)

SHIRTS = ["#4f86c6", "#6aa84f", "#8e6cc1", "#c98b3a"]
SKIN = "#e6b894"


HEAD = [0, 0.6, 0]
LIMBS = [  # bone, pivot at the shoulder or hip, length, width, colour
    ("ArmL", [-0.3, 0.3, 0], 0.62, 0.13, SKIN),
    ("ArmR", [0.3, 0.3, 0], 0.62, 0.13, SKIN),
    ("LegL", [-0.12, -0.35, 0], 0.72, 0.17, "#3d3d4d"),
    ("LegR", [0.12, -0.35, 0], 0.72, 0.17, "#3d3d4d"),
]


RIG = "HumanRig"


def rig():
    bones = [{"name": "Head", "position": HEAD}] + [{"name": name, "position": pivot} for name, pivot, *_ in LIMBS]
    # Each limb hangs below its bone's pivot; the head sits on its bone.
    parts = [{"shape": {"primitive": "sphere", "size": [0.34, 0.36, 0.34]}, "bone": "Head", "color": SKIN}]
    parts += [{"shape": {"primitive": "capsule", "size": [width, length, width]}, "bone": name,
               "position": [0, -length / 2, 0], "color": color} for name, _, length, width, color in LIMBS]
    return {"type": "SkinRig", "name": RIG, "fields": {"bones": bones, "parts": parts}}


def skinned_body(shirt):
    # The torso is the renderer's own shape: its material is the look the game swaps.
    return {"type": "SkinnedMeshRenderer",
            "fields": {"shape": {"primitive": "capsule", "size": [0.46, 0.8, 0.32]}, "color": shirt,
                       "rig": {"asset": RIG}}}


def accessory(o):
    """An inactive child that clones leave unmade until shown."""
    return dict(o, active=False, dormantInClones=True)


def weapon_models():
    return [accessory(o) for o in [
        {"name": "Knife", "position": [0.32, 0.95, 0.25],
         "components": [mesh("box", [0.05, 0.05, 0.35], "#c9ccd1")]},
        {"name": "Pistol", "position": [0.32, 0.95, 0.25],
         "components": [mesh("box", [0.08, 0.14, 0.28], "#2f3236")]},
        {"name": "Rifle", "position": [0.0, 1.05, 0.38], "rotation": [0, 0, 0],
         "components": [mesh("box", [0.09, 0.12, 0.95], "#3a3f2c")]},
    ]]


def human(type_number):
    shirt = SHIRTS[type_number % len(SHIRTS)]
    return {"object": {
        "name": f"Human{type_number}", "tag": "Human",
        "components": [
            {"type": "NavMeshAgent", "fields": {"speed": 1.0 + 0.15 * type_number, "radius": 0.35, "height": 1.8,
                                                "acceleration": 8, "angularSpeed": 360}},
            {"type": "Animator", "fields": {"controller": {"asset": "HumanController"}}},
            {"type": "HumanScript", "fields": {
                "wanderRadius": 10,
                "weapons": {"object": f"Human{type_number}/Weapons"},
                "bodyWeapon": {"object": f"Human{type_number}/Bazooka"},
                "helmet": [{"object": f"Human{type_number}/Body/Head/Cap"},
                           {"object": f"Human{type_number}/Body/Head/Helmet"}],
                # The normal look (also the look once the creature can kill it) and the armoured look.
                "testmat1": {"shader": "Lit", "color": shirt},
                "testmat3": {"shader": "Lit", "color": "#8f2d2d"},
                # Floats over the head while the creature is too weak to kill this human.
                "padlock": {"object": f"Human{type_number}/Padlock"}}},
            # The shadow blob on the root itself (no object of its own): as tall again below the ground as above
            # it, so its top stays 3 cm up.
            mesh("cylinder", [0.7, 0.06, 0.7], "#55704a", cast=False)],
        "children": [
            {"name": "Weapons", "children": weapon_models()},
            {"name": "Body", "position": [0, 1.05, 0],
             "components": [skinned_body(shirt)],
             "children": [
                 {"name": "Head", "position": HEAD,
                  "children": [
                      accessory({"name": "Cap", "position": [0, 0.13, 0],
                                 "components": [mesh("cylinder", [0.38, 0.1, 0.38], "#d04a3a")]}),
                      accessory({"name": "Helmet", "position": [0, 0.1, 0],
                                 "components": [mesh("sphere", [0.42, 0.3, 0.42], "#4b5320")]})]}]},
            # The padlock before the bazooka: dormant children are made in order, and every human that shows the
            # bazooka (type 3) starts with the padlock shown.
            accessory({"name": "Padlock", "position": [0, 2.45, 0],
                       "components": [{"type": "SpriteRenderer", "fields": {"sprite": "padlock", "size": [0.75, 0.75],
                                                                            "billboard": True, "sortingOrder": 5}}]}),
            accessory({"name": "Bazooka", "position": [0.25, 1.55, 0.1],
                       "components": [mesh("cylinder", [0.16, 1.1, 0.16], "#556b2f")], "rotation": [80, 0, 0]})]}}


def main():
    write_json(scene_kit.CONTENT / "resources" / "rigs" / f"{RIG}.json", rig(), "make_humans")
    for t in range(4):
        write_json(OUT / f"human_type{t}.json", human(t), "make_humans")


if __name__ == "__main__":
    main()
