#!/usr/bin/env python3
"""Writes the widget demo scene (content/scenes/widget_demo.json): the framework's progress widgets driven by
PrefabsDemo (a bar, a circle, a row of dots that the left and right arrow keys step), a card to drag, a chest that
opens on a tap, a custom cursor that follows the pointer, and a ball in the world that glides after the pointer and
hovers above it, except over the bottom strip of the screen.

The canvas scales a 1080 x 1920 portrait reference; positions below are in those units.

Run from the repository root:  python3 tools/make_widget_demo.py
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "content" / "scenes" / "widget_demo.json"

INK = [0.12, 0.10, 0.22, 1]
PANEL = [0.20, 0.18, 0.34, 1]
TRACK = [0.30, 0.28, 0.46, 1]
ACCENT = [0.36, 0.85, 0.62, 1]
GOLD = [1.0, 0.78, 0.25, 1]
WHITE = [1, 1, 1, 1]


def comp(component_type, **fields):
    return {"type": component_type, "fields": fields} if fields else {"type": component_type}


def rect(anchor=(0.5, 0.5), size=(100, 100), position=(0, 0), anchor_max=None, pivot=None):
    fields = {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor), "sizeDelta": list(size),
              "anchoredPosition": list(position)}
    if pivot:
        fields["pivot"] = list(pivot)
    return comp("RectTransform", **fields)


def image(color, sprite=None, raycast=True, **fields):
    if sprite:
        fields["sprite"] = {"texture": sprite}
    return comp("Image", color=color, raycastTarget=raycast, **fields)


def text(value, size=48, color=WHITE, alignment="MiddleCenter"):
    return comp("Text", text=value, fontSize=size, alignment=alignment, color=color, raycastTarget=False,
                outline=True, outlineWidth=3, outlineColor=[0.05, 0.03, 0.12, 1])


def obj(name, components, children=None, **members):
    o = {"name": name, **members, "components": components}
    if children:
        o["children"] = children
    return o


def label(name, value, size=44, anchor=(0.5, 0.5), box=(900, 80), position=(0, 0)):
    return obj(name, [rect(anchor, box, position), text(value, size)])


def ref(path, component_type):
    return {"component": path, "type": component_type}


def bar():
    # The slider's fill is the "FillBackground" image itself: its right anchor follows the value.
    return obj("Bar", [
        rect((0.5, 0.86), (820, 70)),
        image(TRACK, "rounded"),
        comp("Slider", interactable=False, fillRect=ref("Canvas/Bar/FillBackground", "RectTransform")),
        comp("ProgressBar", mainColor=ACCENT, displayUnits=True, percentMode=True, unitsColor=WHITE),
    ], [
        obj("FillBackground", [rect((0, 0), (0, 0), anchor_max=(0, 1)), image(WHITE, "rounded", raycast=False)]),
        obj("Units", [rect((0, 0), (0, 0), anchor_max=(1, 1)), text("0%", 44)]),
    ])


def circle():
    return obj("Circle", [
        rect((0.5, 0.64), (360, 360)),
        image(TRACK, "circle", raycast=False),
        comp("ProgressCircle", mainColor=GOLD, displayUnits=True, percentMode=False, unitsColor=WHITE),
    ], [
        obj("FillBackground", [rect(size=(360, 360)),
                               image(WHITE, "circle", raycast=False, type="Filled", fillMethod="Radial360",
                                     fillOrigin=2)]),
        obj("Hole", [rect(size=(250, 250)), image(PANEL, "circle", raycast=False)]),
        obj("Units", [rect(size=(250, 100)), text("0.00", 64)]),
    ])


def dots():
    dot = obj("DotInstanciate", [rect(size=(70, 70)), image(TRACK, "circle", raycast=False)], [
        obj("Fill", [rect(size=(50, 50)), image(WHITE, "circle", raycast=False)]),
    ], active=False)
    return obj("Dots", [
        rect((0.5, 0.445), (600, 90)),
        comp("ProgressDots", numberDot=5, dotColor=ACCENT, dotSpacing=[100, 0]),
    ], [dot])


def card():
    return obj("Card", [
        rect((0.28, 0.22), (340, 220)),
        image([0.35, 0.55, 0.95, 1], "rounded"),
        comp("DragAndDrop", dragTarget={"object": "Canvas/Card"}),
    ], [
        obj("Caption", [rect(size=(320, 120)), text("Drag me", 56)]),
    ])


def chest():
    sparkles = [obj(f"Spark{i}", [rect(size=(48, 48), position=pos), image([1, 0.95, 0.7, 1], "dot", raycast=False)])
                for i, pos in enumerate([(-180, 150), (0, 200), (180, 150), (-195, 20), (195, 20)])]
    return obj("Chest", [
        rect((0.72, 0.22), (280, 220)),
        image([0.55, 0.33, 0.16, 1], "rounded"),
        comp("Button", onClick={"calls": [{"target": ref("Canvas/Chest", "ChestSelect"), "method": "Chest"}]}),
        comp("UIButton", scaleFx=True, scaleRatio=0.9),
        comp("ChestSelect", open={"object": "Canvas/Chest/Open"}, parti={"object": "Canvas/Chest/Sparkles"}),
    ], [
        obj("Lid", [rect((0.5, 1), (300, 60), (0, -30)), image([0.42, 0.24, 0.11, 1], "rounded", raycast=False)]),
        obj("Open", [rect(size=(310, 270), position=(0, 20)), image(GOLD, "rounded", raycast=False)], [
            obj("Caption", [rect(size=(280, 120)), text("Opened!", 52, INK)]),
        ], active=False),
        obj("Sparkles", [rect(size=(0, 0))], sparkles, active=False),
    ])


def cursor():
    # Last on the canvas, so it draws over everything; it never takes a touch.
    return obj("Cursor", [
        rect((0, 0), (56, 56), pivot=(0, 1)),
        image(WHITE, "circle", raycast=False),
        comp("CursorMove", x=-6, y=-6, c=[[1, 1, 1, 0.9], [1.0, 0.45, 0.3, 1]]),
    ])


def scene():
    canvas = obj("Canvas", [
        comp("Canvas"),
        comp("CanvasScaler", scaleMode="ScaleWithScreenSize", referenceResolution=[1080, 1920],
             matchWidthOrHeight=0.5),
    ], [
        label("Title", "Widgets", 72, (0.5, 0.95)),
        bar(),
        circle(),
        dots(),
        label("DotsHint", "Left / right arrows step the dots", 36, (0.5, 0.39)),
        card(),
        chest(),
        label("Hint", "Drag the card, tap the chest", 36, (0.5, 0.08)),
        cursor(),
    ])
    return {"objects": [
        obj("Main Camera", [comp("Camera", fieldOfView=60, clearColor="#2b2450")], position=[0, 0, -10]),
        obj("Sun", [comp("Light", type="Directional", intensity=1.1)], rotation=[40, -30, 0]),
        obj("Ball", [
            comp("MeshRenderer", shape={"primitive": "sphere", "size": [1.2, 1.2, 1.2]}, color="#ff7ab8"),
            comp("MoveWithMouse", cameraRef=ref("Main Camera", "Camera"), speedMove=6, offset=[0, 2.2, 0],
                 screenLimit=0.15, hideIfOffLimit=False, overrideZ=True, overrideZValue=4),
        ], position=[0, 3, 4]),
        obj("Demo", [comp("PrefabsDemo", progressBar=ref("Canvas/Bar", "ProgressBar"),
                          progressCircle=ref("Canvas/Circle", "ProgressCircle"),
                          progressDots=ref("Canvas/Dots", "ProgressDots"))]),
        canvas,
    ]}


def main():
    OUT.write_text(json.dumps(scene(), indent=1) + "\n")
    print(f"wrote {OUT.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
