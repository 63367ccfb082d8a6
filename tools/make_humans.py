#!/usr/bin/env python3
"""Writes the human templates content/templates/human_type<N>.json (N = 0..3).

A human is a small rig of primitives: the root carries the navigation agent, the animation controller and the
HumanScript; child 0 is a shadow blob, child 1 the torso ("Body", the body renderer whose material shows the look) with
the head and the limbs below it. Limbs hang from a pivot at the shoulder or hip so the procedural clips swing them.
Run from the repository root: python3 tools/make_humans.py
"""
import functools

import scene_kit
from scene_kit import TEMPLATES as OUT, write_json

# The humans' parts draw with the renderer's default shader.
mesh = functools.partial(scene_kit.mesh, shader=None)

SHIRTS = ["#4f86c6", "#6aa84f", "#8e6cc1", "#c98b3a"]
SKIN = "#e6b894"


def limb(name, pivot, length, width, color):
    # The pivot object is the bone; the mesh hangs below it.
    return {"name": name, "position": pivot,
            "children": [{"name": "Mesh", "position": [0, -length / 2, 0],
                          "components": [mesh("capsule", [width, length, width], color)]}]}


def weapon_models():
    return [
        {"name": "Knife", "active": False, "position": [0.32, 0.95, 0.25],
         "components": [mesh("box", [0.05, 0.05, 0.35], "#c9ccd1")]},
        {"name": "Pistol", "active": False, "position": [0.32, 0.95, 0.25],
         "components": [mesh("box", [0.08, 0.14, 0.28], "#2f3236")]},
        {"name": "Rifle", "active": False, "position": [0.0, 1.05, 0.38], "rotation": [0, 0, 0],
         "components": [mesh("box", [0.09, 0.12, 0.95], "#3a3f2c")]},
    ]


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
                "padlock": {"object": f"Human{type_number}/Padlock"}}}],
        "children": [
            {"name": "Shadow", "position": [0, 0.02, 0],
             "components": [mesh("cylinder", [0.7, 0.02, 0.7], "#55704a", cast=False)]},
            {"name": "Body", "position": [0, 1.05, 0],
             "components": [{"type": "SkinnedMeshRenderer",
                             "fields": {"shape": {"primitive": "capsule", "size": [0.46, 0.8, 0.32]}, "color": shirt}}],
             "children": [
                 {"name": "Head", "position": [0, 0.6, 0], "components": [mesh("sphere", [0.34, 0.36, 0.34], SKIN)],
                  "children": [
                      {"name": "Cap", "active": False, "position": [0, 0.13, 0],
                       "components": [mesh("cylinder", [0.38, 0.1, 0.38], "#d04a3a")]},
                      {"name": "Helmet", "active": False, "position": [0, 0.1, 0],
                       "components": [mesh("sphere", [0.42, 0.3, 0.42], "#4b5320")]}]},
                 limb("ArmL", [-0.3, 0.3, 0], 0.62, 0.13, SKIN),
                 limb("ArmR", [0.3, 0.3, 0], 0.62, 0.13, SKIN),
                 limb("LegL", [-0.12, -0.35, 0], 0.72, 0.17, "#3d3d4d"),
                 limb("LegR", [0.12, -0.35, 0], 0.72, 0.17, "#3d3d4d")]},
            {"name": "Weapons", "children": weapon_models()},
            {"name": "Padlock", "active": False, "position": [0, 2.45, 0],
             "components": [{"type": "SpriteRenderer", "fields": {"sprite": "padlock", "size": [0.75, 0.75],
                                                                  "billboard": True, "sortingOrder": 5}}]},
            {"name": "Bazooka", "active": False, "position": [0.25, 1.55, 0.1],
             "components": [mesh("cylinder", [0.16, 1.1, 0.16], "#556b2f")], "rotation": [80, 0, 0]}]}}


def main():
    for t in range(4):
        write_json(OUT / f"human_type{t}.json", human(t), "make_humans")


if __name__ == "__main__":
    main()
