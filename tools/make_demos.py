#!/usr/bin/env python3
"""Writes the demo scenes of the framework's tools and movement prototypes (content/scenes/demo_*.json).

Each scene shows one building block on its own, drivable with the keyboard (arrows/WASD, space) or the on-screen
joystick. Run it from the repository root:  python3 tools/make_demos.py
The scenes are listed in the game's build list (game/core/BuildList.cpp) and open with `tendrils --scene NAME`.
"""
import math

from scene_kit import SCENES as OUT, canvas, label, mesh, rect, write_json


def caption(what, keys):
    """Two lines at the top of the screen: what the scene shows, then its keys; short enough for a narrow phone."""
    return canvas("Caption", 10, [
        label("Text", what, 34, rect((0, 1), (1, 1), (0.5, 1), (0, -24), (-40, 50)), outline=4),
        label("Keys", keys, 34, rect((0, 1), (1, 1), (0.5, 1), (0, -74), (-40, 50)), outline=4,
              color=(1, 0.93, 0.55, 1))])


def walls(half, height=1.2, thickness=1.0, color="#b9a48a"):
    """Four low walls around a square of side 2 x half: nothing drives off the edge of the world."""
    sides = {"WallNorth": ([0, height / 2, half], [2 * half, height, thickness]),
             "WallSouth": ([0, height / 2, -half], [2 * half, height, thickness]),
             "WallEast": ([half, height / 2, 0], [thickness, height, 2 * half]),
             "WallWest": ([-half, height / 2, 0], [thickness, height, 2 * half])}
    return [{"name": name, "position": p, "components": [mesh("box", size, color),
                                                         {"type": "BoxCollider", "fields": {"size": size}}]}
            for name, (p, size) in sides.items()]


def sun(intensity=1.1):
    return {"name": "Sun", "rotation": [50, -30, 0],
            "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": intensity}}]}


def ground(size=200, color="#8cc26b"):
    """A flat floor whose top is y = 0, solid for the physics."""
    return {"name": "Ground", "position": [0, -0.5, 0],
            "components": [{"type": "BoxCollider", "fields": {"size": [size, 1, size]}},
                           mesh("box", [size, 1, size], color, cast=False)]}


def camera(position, rotation, extra=None, fov=55, clear="#9cc8ec"):
    components = [{"type": "Camera", "fields": {"fieldOfView": fov, "clearColor": clear}}]
    if extra:
        components.append(extra)
    return {"name": "Main Camera", "position": position, "rotation": rotation, "components": components}


def follower(target, offset, look_at, look_offset=(0, 1, 0), space="Self"):
    return {"type": "TransformFollower", "fields": {
        "target": {"object": target}, "targetLookAt": {"object": look_at}, "offsetPosition": list(offset),
        "offsetRotation": list(look_offset), "offsetPositionSpace": space, "lookAt": True}}


def circle(radius, count, y=0.0, phase=0.0):
    return [[round(radius * math.cos(phase + 2 * math.pi * i / count), 4), y,
             round(radius * math.sin(phase + 2 * math.pi * i / count), 4)] for i in range(count)]


def ring_road(radius, width, segments=64, color="#5d5f66"):
    """Box segments laid round a circle, with a dashed centre line; visual only (the ground carries the physics)."""
    parts = []
    chord = 2 * radius * math.sin(math.pi / segments) + 0.3
    for i in range(segments):
        a = 2 * math.pi * (i + 0.5) / segments
        x, z = radius * math.cos(a), radius * math.sin(a)
        heading = math.degrees(math.atan2(-math.sin(a), math.cos(a)))  # local Z along the tangent
        parts.append({"name": "RoadPiece", "position": [round(x, 4), 0.02, round(z, 4)], "rotation": [0, round(heading, 3), 0],
                      "components": [mesh("box", [width, 0.04, chord], color, cast=False)]})
        if i % 2 == 0:
            parts.append({"name": "Dash", "position": [round(x, 4), 0.05, round(z, 4)], "rotation": [0, round(heading, 3), 0],
                          "components": [mesh("box", [0.2, 0.01, chord * 0.6], "#ece6c8", cast=False, shader="Unlit")]})
    return {"name": "RoadSurface", "components": [], "children": parts}


def joystick_hud(kind="Fixed"):
    """A canvas with the variable joystick at the bottom of the screen."""
    return {"name": "HUD", "components": [
        {"type": "Canvas"},
        {"type": "CanvasScaler", "fields": {"scaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
                                            "matchWidthOrHeight": 0.5}}],
        "children": [{"name": "Joystick", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0.6], "sizeDelta": [0, 0]}},
            {"type": "Image", "fields": {"color": [1, 1, 1, 0]}},
            {"type": "VariableJoystick", "fields": {
                "joystickType": kind, "handleRange": 1, "deadZone": 0,
                "background": {"component": "HUD/Joystick/Background", "type": "RectTransform"},
                "handle": {"component": "HUD/Joystick/Background/Handle", "type": "RectTransform"}}}],
            "children": [{"name": "Background", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.25], "anchorMax": [0.5, 0.25],
                                                     "sizeDelta": [300, 300]}},
                {"type": "Image", "fields": {"sprite": {"texture": "circle"}, "color": [1, 1, 1, 0.3],
                                             "raycastTarget": False}}],
                "children": [{"name": "Handle", "components": [
                    {"type": "RectTransform", "fields": {"sizeDelta": [130, 130]}},
                    {"type": "Image", "fields": {"sprite": {"texture": "circle"}, "color": [1, 1, 1, 0.7],
                                                 "raycastTarget": False}}]}]}]}]}


def car_demo():
    radius = 30
    wheels = {"FrontLeft": [-0.85, -0.25, 1.35], "FrontRight": [0.85, -0.25, 1.35],
              "RearLeft": [-0.85, -0.25, -1.35], "RearRight": [0.85, -0.25, -1.35]}
    children = [
        {"name": "Body", "components": [mesh("box", [1.8, 0.7, 4.0], "#d9463b")]},
        {"name": "Cabin", "position": [0, 0.6, -0.3], "components": [mesh("box", [1.5, 0.55, 2.0], "#f1f1f1")]},
    ]
    for name, p in wheels.items():
        children.append({"name": name + "Collider", "position": p,
                         "components": [{"type": "WheelCollider", "fields": {"radius": 0.4, "suspensionDistance": 0.4}}]})
        children.append({"name": name + "Model", "position": p, "components": [], "children": [
            {"name": "Tyre", "rotation": [0, 0, 90], "components": [mesh("cylinder", [0.8, 0.3, 0.8], "#222428")]}]})
    controller = {"type": "CarController", "fields": {
        "motorForce": 1500, "breakForce": 4000, "maxSteerAngle": 30,
        "frontLeftWheelCollider": {"component": "Car/FrontLeftCollider", "type": "WheelCollider"},
        "frontRightWheelCollider": {"component": "Car/FrontRightCollider", "type": "WheelCollider"},
        "rearLeftWheelCollider": {"component": "Car/RearLeftCollider", "type": "WheelCollider"},
        "rearRightWheelCollider": {"component": "Car/RearRightCollider", "type": "WheelCollider"},
        "frontLeftWheelTransform": {"object": "Car/FrontLeftModel"},
        "frontRightWheeTransform": {"object": "Car/FrontRightModel"},
        "rearLeftWheelTransform": {"object": "Car/RearLeftModel"},
        "rearRightWheelTransform": {"object": "Car/RearRightModel"}}}
    car = {"name": "Car", "position": [radius, 1.2, 0], "rotation": [0, 0, 0],
           "components": [{"type": "BoxCollider", "fields": {"size": [1.8, 0.8, 4.0]}},
                          {"type": "Rigidbody", "fields": {"mass": 900}}, controller],
           "children": children}
    infield = {"name": "Infield", "position": [0, 0.01, 0], "components": [mesh("cylinder", [2 * radius - 8, 0.02, 2 * radius - 8], "#7ab35c", cast=False)]}
    trees = [{"name": "Tree", "position": p, "components": [], "children": [
        {"name": "Trunk", "position": [0, 0.8, 0], "components": [mesh("cylinder", [0.4, 1.6, 0.4], "#7a5230")]},
        {"name": "Crown", "position": [0, 2.4, 0], "components": [mesh("sphere", [2.4, 2.2, 2.4], "#3f8f4a")]}]}
        for p in circle(radius - 9, 10, 0.0, 0.3) + circle(radius + 9, 16, 0.0, 0.1)]
    return {"objects": [sun(), ground(), infield, ring_road(radius, 8), *trees, *walls(radius + 16), car,
                        camera([radius, 5, -9], [15, 0, 0], follower("Car", (0, 3.5, -8.5), "Car", (0, 1, 2))),
                        caption("CarDemo: a car on four wheels, walled in", "Arrows/WASD drive and steer, space brakes")]}


def runner_demo():
    kerbs = []
    for side in (-1, 1):
        for i in range(50):
            kerbs.append({"name": "Kerb", "position": [side * 5.25, 0.1, -10 + i * 4], "components": [
                mesh("box", [0.5, 0.2, 2.0], "#e8e8e8" if i % 2 == 0 else "#d9463b", cast=False)]})
    road = {"name": "RoadPath", "components": [], "children": [
        {"name": "Asphalt", "position": [0, 0.02, 90], "components": [mesh("box", [10, 0.04, 200], "#5d5f66", cast=False)]},
        {"name": "Limits", "components": [], "children": kerbs}]}
    runner = {"name": "Runner", "position": [0, 1, 0], "components": [
        mesh("capsule", [0.8, 2, 0.8], "#f0b429"),
        {"type": "RunnerMovement", "fields": {"m_Tpath": {"object": "RoadPath"},
                                              "joystick": {"component": "HUD/Joystick", "type": "VariableJoystick"},
                                              "joystickXSpeed": 5, "joystickYSpeed": 6, "canGoBackward": False,
                                              "lookAtDirection": True}},
        {"type": "RunnerPathLimiter", "fields": {"path": {"object": "RoadPath"}}}],
        "children": [{"name": "Nose", "position": [0, 0.5, 0.45], "components": [mesh("box", [0.3, 0.2, 0.3], "#333333")]}]}
    props = [{"name": "Crate", "position": [x, 0.6, z], "components": [mesh("box", [1.2, 1.2, 1.2], "#b5835a")]}
             for x, z in ((-2.5, 14), (2, 26), (-1, 40), (3, 55), (-3, 70))]
    return {"objects": [sun(), ground(300), road, *props, runner,
                        camera([0, 6, -10], [20, 0, 0], follower("Runner", (0, 6, -10), "Runner", (0, 0, 6), "World")),
                        joystick_hud("Fixed"),
                        caption("RunnerDemo: a runner kept on its road", "Drag the joystick to run and steer")]}


def path_demo():
    radius = 25
    points = circle(radius, 12)
    road = {"name": "Road", "components": [{"type": "SplinePath", "fields": {"points": points, "closed": True}}]}
    way_points = [{"name": "WayPoint%d" % i, "position": [p[0], 0.6, p[2]], "components": [
        mesh("cylinder", [0.3, 0.1, 0.3], "#ffffff", cast=False, shader="Unlit")]} for i, p in enumerate(circle(radius + 2.2, 12))]
    path = {"name": "Path", "components": [{"type": "EditorPathScript", "fields": {
        "path_objs": [{"object": "Path/WayPoint%d" % i} for i in range(12)]}}], "children": way_points}
    follower_box = {"name": "Follower", "position": [radius + 2.2, 0.6, 0], "components": [
        mesh("box", [1.0, 1.0, 1.6], "#f3d250"),
        {"type": "MoveOnPathScript", "fields": {"speed": 6, "reachDistance": 1, "rotationSpeed": 5, "isStart": True}}]}
    minion = {"name": "Minion", "position": [radius, 0, 0], "components": [
        {"type": "Minion", "fields": {"path": {"component": "Road", "type": "SplinePath"}, "target": {"object": "Player"},
                                      "m_fWidthRoad": 4}}],
        "children": [{"name": "Marker", "position": [0, 0.08, 0], "components": [mesh("box", [8, 0.05, 0.4], "#4f8fe0", cast=False, shader="Unlit")]}]}
    player = {"name": "Player", "position": [radius, 1, 0], "components": [
        mesh("capsule", [0.8, 2, 0.8], "#e27d60"),
        {"type": "CharacterMovement", "fields": {"pathMinionPlayer": {"object": "Minion"}, "joysticSensitivityX": 4,
                                                 "joysticSensitivityZ": 7, "limitXMin": -3.6, "limitXMax": 3.6}}]}
    return {"objects": [sun(), ground(), ring_road(radius, 8), road, path, follower_box, minion, player,
                        camera([radius, 12, -16], [35, 0, 0], follower("Minion", (0, 9, -13), "Player", (0, 0, 0))),
                        caption("PathDemo: a runner on the loop road", "Arrows/WASD move it along and aside")]}


def magnet_demo():
    coins = []
    for ring, radius in enumerate((2.0, 3.5, 5.0, 6.5, 8.0)):
        for i, p in enumerate(circle(radius, 8 + 2 * ring, 1.0, ring * 0.4)):
            coins.append({"name": "Coin", "layer": "Coins", "position": p, "rotation": [90, 0, 0],
                          "components": [mesh("cylinder", [0.7, 0.12, 0.7], "#f5c542")]})
    magnet = {"name": "Magnet", "layer": "Default", "position": [0, 1, 0], "components": [
        mesh("sphere", [1.2, 1.2, 1.2], "#d9463b"),
        {"type": "VorlanLibrary.Tools.Physics.Magnet", "fields": {
            "m_LayerMask": 256, "m_enableMagnet": True, "distanceToMagnet": 6, "distanceToDestroy": 0.3,
            "speedIncreaseMagnet": 0.05}}],
        "children": [{"name": "Ring", "position": [0, -0.95, 0], "components": [
            mesh("cylinder", [12, 0.02, 12], "#c9e4f5", cast=False, shader="Unlit")]}]}
    # The magnet eats its coins in a second or two: MagnetDemo plays the scene in rounds, each a fresh copy of this
    # inactive template, so a window that opens late still sees the pull.
    round_template = {"name": "Round", "active": False, "children": [magnet, *coins]}
    director = {"name": "MagnetDemo", "components": [
        {"type": "MagnetDemo", "fields": {"round": {"object": "Round"}, "restartDelay": 1.0}}]}
    return {"layers": {"Coins": 8},
            "objects": [sun(), ground(60), round_template, director, camera([0, 13, -12], [48, 0, 0]),
                        caption("MagnetDemo: pulls in the coins in its ring",
                                "The coins come back; Space or a tap: at once")]}


def gravity_demo():
    def ball(name, x, color, floating):
        return {"name": name, "position": [x, 6, 0], "components": [
            mesh("sphere", [1.2, 1.2, 1.2], color), {"type": "SphereCollider", "fields": {"radius": 0.6}},
            {"type": "Rigidbody", "fields": {"mass": 1}}, {"type": "ConstantForce"},
            {"type": "VorlanLibrary.Tools.Physics.GravityModifier", "fields": {"isFloating": floating}}]}
    walker = {"name": "Walker", "position": [0, 1.2, -4], "components": [
        mesh("capsule", [0.8, 2, 0.8], "#85cdca"), {"type": "CharacterController"},
        {"type": "SimplyControls", "fields": {"playerSpeed": 3, "jumpHeight": 1}}],
        "children": [{"name": "Nose", "position": [0, 0.5, 0.45], "components": [mesh("box", [0.3, 0.2, 0.3], "#333333")]}]}
    posts = [{"name": "Post", "position": [x, 3, 1.2], "components": [mesh("box", [0.15, 6, 0.15], "#9aa0a6")]} for x in (-2, 2)]
    return {"objects": [sun(), ground(60), {"name": "ControlsDemo", "components": [{"type": "ControlsDemo"}]},
                        ball("Floating", -2, "#4f8fe0", True), ball("Falling", 2, "#d9463b", False), *posts, walker,
                        camera([0, 5, -14], [12, 0, 0]),
                        caption("GravityDemo: blue floats, red falls", "Arrows/WASD walk, space jumps")]}


def light_demo():
    props = [{"name": "Pillar", "position": p, "components": [mesh("box", [1.2, 2.4, 1.2], "#f1f1f1")]}
             for p in circle(5, 6, 1.2)]
    props += [{"name": "Ball", "position": p, "components": [mesh("sphere", [1.0, 1.0, 1.0], "#f1f1f1")]}
              for p in circle(2.5, 5, 0.5, 0.6)]
    lamp = {"name": "Lamp", "position": [0, 3, 0], "components": [
        {"type": "Light", "fields": {"type": "Point", "color": [1, 1, 1, 1], "intensity": 2.5, "range": 12, "shadows": False}},
        {"type": "VorlanLibrary.Tools.Lights.LightParameter", "fields": {
            "selectedIsFirst": False,
            "modifyColor": True, "colors": [[1, 0.2, 0.2, 1], [0.2, 1, 0.3, 1], [0.3, 0.4, 1, 1]], "timeColor": 1.5,
            "modifyIntensity": True, "intensities": [2.0, 4.0], "timeIntensity": 0.8,
            "modifyRange": True, "ranges": [9.0, 14.0], "timeRange": 1.2}}],
        "children": [{"name": "Bulb", "components": [mesh("sphere", [0.4, 0.4, 0.4], "#fff4c2", cast=False, shader="Unlit")]}]}
    return {"objects": [sun(0.15), ground(60, "#b0b0b0"), *props, lamp, camera([0, 9, -11], [40, 0, 0], clear="#1b1f2a"),
                        caption("LightDemo: a lamp cycles colour, light, range", "No keys")]}


SCENES = {
    "demo_car.json": car_demo,
    "demo_runner.json": runner_demo,
    "demo_path.json": path_demo,
    "demo_magnet.json": magnet_demo,
    "demo_gravity.json": gravity_demo,
    "demo_light.json": light_demo,
}

if __name__ == "__main__":
    for name, build in SCENES.items():
        write_json(OUT / name, build())
