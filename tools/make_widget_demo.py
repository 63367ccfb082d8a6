#!/usr/bin/env python3
"""Writes the widget demo scene (content/scenes/widget_demo.json): the framework's progress widgets driven by
PrefabsDemo (a bar, a circle, a row of dots that the left and right arrow keys step), a card to drag, a chest that
opens on a tap, a custom cursor that follows the pointer, and a ball in the world that glides after the pointer and
hovers above it, except over the bottom strip of the screen.

The canvas scales a 1080 x 1920 portrait reference; positions below are in those units.

Run from the repository root:  python3 tools/make_widget_demo.py
"""
from scene_kit import SCENES, canvas, comp, cref, image, obj, rect, text as kit_text, write_json

OUT = SCENES / "widget_demo.json"

INK = [0.12, 0.10, 0.22, 1]
PANEL = [0.20, 0.18, 0.34, 1]
TRACK = [0.30, 0.28, 0.46, 1]
ACCENT = [0.36, 0.85, 0.62, 1]
GOLD = [1.0, 0.78, 0.25, 1]
WHITE = [1, 1, 1, 1]


def text(value, size=48, color=WHITE):
    """The demo's captions: a thin dark outline."""
    return kit_text(value, size, color, outline=3, outline_color=(0.05, 0.03, 0.12, 1))


def label(name, value, size=44, anchor=(0.5, 0.5), box=(900, 80), position=(0, 0)):
    # The demo leaves pivots at the centre (pivot=None): the engine's default.
    return obj(name, [rect(anchor, pivot=None, pos=position, size=box), text(value, size)])


def bar():
    # The slider's fill is the "FillBackground" image itself: its right anchor follows the value.
    return obj("Bar", [
        rect((0.5, 0.86), pivot=None, size=(820, 70)),
        image(TRACK, "rounded"),
        comp("Slider", interactable=False, fillRect=cref("Canvas/Bar/FillBackground", "RectTransform")),
        comp("ProgressBar", mainColor=ACCENT, displayUnits=True, percentMode=True, unitsColor=WHITE),
    ], [
        obj("FillBackground", [rect((0, 0), (0, 1), None, size=(0, 0)), image(WHITE, "rounded", raycast=False)]),
        obj("Units", [rect((0, 0), (1, 1), None, size=(0, 0)), text("0%", 44)]),
    ])


def circle():
    return obj("Circle", [
        rect((0.5, 0.64), pivot=None, size=(360, 360)),
        image(TRACK, "circle", raycast=False),
        comp("ProgressCircle", mainColor=GOLD, displayUnits=True, percentMode=False, unitsColor=WHITE),
    ], [
        obj("FillBackground", [rect(pivot=None, size=(360, 360)),
                               image(WHITE, "circle", raycast=False, type="Filled", fillMethod="Radial360",
                                     fillOrigin=2)]),
        obj("Hole", [rect(pivot=None, size=(250, 250)), image(PANEL, "circle", raycast=False)]),
        obj("Units", [rect(pivot=None, size=(250, 100)), text("0.00", 64)]),
    ])


def dots():
    dot = obj("DotInstanciate", [rect(pivot=None, size=(70, 70)), image(TRACK, "circle", raycast=False)], [
        obj("Fill", [rect(pivot=None, size=(50, 50)), image(WHITE, "circle", raycast=False)]),
    ], active=False)
    return obj("Dots", [
        rect((0.5, 0.445), pivot=None, size=(600, 90)),
        comp("ProgressDots", numberDot=5, dotColor=ACCENT, dotSpacing=[100, 0]),
    ], [dot])


def card():
    return obj("Card", [
        rect((0.28, 0.22), pivot=None, size=(340, 220)),
        image([0.35, 0.55, 0.95, 1], "rounded"),
        comp("DragAndDrop", dragTarget={"object": "Canvas/Card"}),
    ], [
        obj("Caption", [rect(pivot=None, size=(320, 120)), text("Drag me", 56)]),
    ])


def chest():
    sparkles = [obj(f"Spark{i}", [rect(pivot=None, pos=pos, size=(48, 48)), image([1, 0.95, 0.7, 1], "dot", raycast=False)])
                for i, pos in enumerate([(-180, 150), (0, 200), (180, 150), (-195, 20), (195, 20)])]
    return obj("Chest", [
        rect((0.72, 0.22), pivot=None, size=(280, 220)),
        image([0.55, 0.33, 0.16, 1], "rounded"),
        comp("Button", onClick={"calls": [{"target": cref("Canvas/Chest", "ChestSelect"), "method": "Chest"}]}),
        comp("UIButton", scaleFx=True, scaleRatio=0.9),
        comp("ChestSelect", open={"object": "Canvas/Chest/Open"}, parti={"object": "Canvas/Chest/Sparkles"}),
    ], [
        obj("Lid", [rect((0.5, 1), pivot=None, pos=(0, -30), size=(300, 60)), image([0.42, 0.24, 0.11, 1], "rounded", raycast=False)]),
        obj("Open", [rect(pivot=None, pos=(0, 20), size=(310, 270)), image(GOLD, "rounded", raycast=False)], [
            obj("Caption", [rect(pivot=None, size=(280, 120)), text("Opened!", 52, INK)]),
        ], active=False),
        obj("Sparkles", [rect(pivot=None, size=(0, 0))], sparkles, active=False),
    ])


def cursor():
    # Last on the canvas, so it draws over everything; it never takes a touch.
    return obj("Cursor", [
        rect((0, 0), pivot=(0, 1), size=(56, 56)),
        image(WHITE, "circle", raycast=False),
        comp("CursorMove", x=-6, y=-6, c=[[1, 1, 1, 0.9], [1.0, 0.45, 0.3, 1]]),
    ])


def scene():
    ui = canvas("Canvas", children=[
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
            comp("MoveWithMouse", cameraRef=cref("Main Camera", "Camera"), speedMove=6, offset=[0, 2.2, 0],
                 screenLimit=0.15, hideIfOffLimit=False, overrideZ=True, overrideZValue=4),
        ], position=[0, 3, 4]),
        obj("Demo", [comp("PrefabsDemo", progressBar=cref("Canvas/Bar", "ProgressBar"),
                          progressCircle=cref("Canvas/Circle", "ProgressCircle"),
                          progressDots=cref("Canvas/Dots", "ProgressDots"))]),
        ui,
    ]}


def main():
    write_json(OUT, scene())


if __name__ == "__main__":
    main()
