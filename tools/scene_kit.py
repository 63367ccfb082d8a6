"""The building blocks every content generator under tools/ shares: scene-file objects and components, the UI
pieces of a canvas, and the writers of JSON and PNG files.

One argument order everywhere: what is drawn first (a primitive, a name, a value), then its size and colour, then
keywords. Colours and vectors may be tuples; they are written as JSON lists. Only the Python standard library.
"""
import json
import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"
PARTS = ROOT / "tools" / "scene_parts"
SCENES = CONTENT / "scenes"
TEMPLATES = CONTENT / "templates"

# The 1080 x 1920 portrait reference every canvas scales (a 540 x 960 phone shows every size at half).
REFERENCE_RESOLUTION = [1080, 1920]


# ---- Objects and components ----------------------------------------------------------------------------------------

def comp(component_type, **fields):
    """A component; fields are written in the order given, and a component without fields has no "fields" key."""
    return {"type": component_type, "fields": fields} if fields else {"type": component_type}


def obj(name, components=(), children=(), **members):
    """A scene object: its name, then members such as position, rotation, scale, active, tag, id, then its
    components and children (each left out when empty)."""
    o = {"name": name}
    o.update(members)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def ref(path):
    """A reference to an object by its path from the scene root ("#id" names an object by its id)."""
    return {"object": path}


def cref(path, component_type):
    """A reference to a component of an object by path."""
    return {"component": path, "type": component_type}


def clicks(path, component_type, method):
    """A button whose click calls one action of a component by name."""
    return comp("Button", onClick={"calls": [{"target": cref(path, component_type), "method": method}]})


# ---- 3D ----------------------------------------------------------------------------------------------------------

def mesh(primitive, size, color, *, cast=True, shader="Lit", kind="MeshRenderer"):
    """A renderer of a primitive shape ("box", "sphere", "capsule", "cylinder", "cone", "plane"); shader=None leaves
    the renderer's default shader."""
    fields = {"shape": {"primitive": primitive, "size": list(size)}, "color": color, "castShadows": cast}
    if shader is not None:
        fields["shader"] = shader
    return comp(kind, **fields)


def part(name, primitive, size, color, position=(0, 0, 0), rotation=None, **mesh_keywords):
    """An object that is one primitive, placed in its parent."""
    o = obj(name, [mesh(primitive, size, color, **mesh_keywords)], position=list(position))
    if rotation:
        o["rotation"] = list(rotation)
    return o


# ---- UI ----------------------------------------------------------------------------------------------------------

AT_ANCHOR = "at-anchor"  # the default pivot of rect(): the element hangs from its (lower) anchor


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=AT_ANCHOR, pos=(0, 0), size=(100, 100)):
    """A RectTransform. anchor_max defaults to anchor_min (a point anchor); the pivot defaults to anchor_min, and
    pivot=None leaves it out (the centre)."""
    anchor_max = anchor_max or anchor_min
    fields = {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max)}
    if pivot == AT_ANCHOR:
        pivot = anchor_min
    if pivot is not None:
        fields["pivot"] = list(pivot)
    fields.update(anchoredPosition=list(pos), sizeDelta=list(size))
    return comp("RectTransform", **fields)


def fill_parent(inset=0):
    """A RectTransform that covers its parent, less `inset` on every side."""
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-2 * inset, -2 * inset))


def image(color, sprite=None, raycast=True, **fields):
    """An Image, optionally of a sprite texture; extra fields (type, fillMethod, ...) follow in the order given."""
    f = {"color": color, "raycastTarget": raycast}
    if sprite:
        f["sprite"] = {"texture": sprite}
    f.update(fields)
    return comp("Image", **f)


OUTLINE_COLOR = (0.1, 0.05, 0.2, 1)


def text(value, size, color=(1, 1, 1, 1), align="MiddleCenter", outline=4, outline_color=OUTLINE_COLOR):
    """A Text that never takes a touch; outline is its width in reference pixels (0 for none)."""
    f = {"text": value, "fontSize": size, "alignment": align, "color": list(color), "raycastTarget": False}
    if outline:
        f.update(outline=True, outlineWidth=outline, outlineColor=list(outline_color))
    return comp("Text", **f)


def label(name, value, size, rect_component, **text_keywords):
    """An object that is one line of text in the given rectangle."""
    return obj(name, [rect_component, text(value, size, **text_keywords)])


def canvas_scaler():
    return comp("CanvasScaler", scaleMode="ScaleWithScreenSize", referenceResolution=list(REFERENCE_RESOLUTION),
                matchWidthOrHeight=0.5)


def canvas(name, sort_order=None, children=(), extra=()):
    """A screen canvas scaled from the reference resolution; extra components follow the scaler."""
    canvas_component = comp("Canvas") if sort_order is None else comp("Canvas", sortOrder=sort_order)
    return obj(name, [canvas_component, canvas_scaler(), *extra], children)


# ---- Files -------------------------------------------------------------------------------------------------------

def write_json(path, document, tool=None):
    """Writes a content document the way every generator does (one-space indent, a final newline) and says so."""
    path = pathlib.Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(document, indent=1) + "\n")
    shown = path.relative_to(ROOT) if path.is_relative_to(ROOT) else path
    print(f"{tool}: wrote {shown}" if tool else f"wrote {shown}")


def png_bytes(width, height, rows):
    """An 8-bit RGBA PNG of `height` rows of width * 4 bytes each (no filter, zlib level 9)."""
    rows = list(rows)
    if len(rows) != height or any(len(row) != width * 4 for row in rows):
        raise ValueError(f"png_bytes: expected {height} rows of {width * 4} bytes")
    raw = b"".join(b"\0" + bytes(row) for row in rows)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_png(path, width, height, rows):
    path = pathlib.Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png_bytes(width, height, rows))
