#!/usr/bin/env python3
"""Writes the label-sheet presets (resources/system/wl_presets.sql) from the label template
files of Debian's glabels-data package (/usr/share/libglabels-3.0/templates), plus the
hand-made sheets of resources/system/wl_special.sql.

Dimensions are taken as they are; codes are neutral (a short maker prefix and the maker's part
number); categories and descriptions are Korean. Run it again after changing the rules:

    tools/catalogue/make_presets.py > resources/system/wl_presets.sql
"""
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

TEMPLATES = Path("/usr/share/libglabels-3.0/templates")
SOURCES = ["avery-iso-templates.xml", "avery-us-templates.xml", "herma-iso-templates.xml",
           "zweckform-iso-templates.xml", "hisago-templates.xml", "online-templates.xml",
           "sheetlabels-us-templates.xml", "worldlabel-us-templates.xml", "misc-iso-templates.xml",
           "misc-us-templates.xml", "dymo-other-templates.xml", "brother-other-templates.xml"]
PREFIX = {"Avery": "AV", "Herma": "HE", "Zweckform": "ZF", "Hisago": "HI", "Online Labels": "OL",
          "SheetLabels": "SL", "Worldlabel": "WL", "Dymo": "DY", "Brother": "BR"}
PAPER = {"A4": (210.0, 297.0), "US-Letter": (215.9, 279.4), "A5": (148.0, 210.0)}

# Category names (Kind) in the order their presets are listed.
# Category names (Kind) in the order their presets are numbered; the program's own sheet-category
# words where one fits.
CATEGORIES = ["주소라벨-일반용", "바코드/분류표기라벨", "물류표기라벨", "명찰/이름표", "명함/카드용지",
              "파일/바인더라벨", "원형라벨", "미디어라벨", "전지라벨", "기타", "연속용지", "특수용지"]


def length_mm(text):
    m = re.fullmatch(r"\s*([-0-9.]+)\s*(mm|cm|in|pt)?\s*", text or "0")
    if not m:
        raise ValueError(text)
    v = float(m.group(1))
    unit = m.group(2) or "pt"
    return v * {"mm": 1.0, "cm": 10.0, "in": 25.4, "pt": 25.4 / 72.0}[unit]


def r2(v):
    # Sizes given in points convert to near-misses of the millimetre figures (63.99 for 64).
    tenth = round(v * 10) / 10
    return round(tenth if abs(v - tenth) < 0.015 else v + 1e-9, 2)


def sane(p):
    w, h = p["PageWidth"], p["PageHeight"]
    if min(p["Width"], p["Height"], p["Cols"], p["Rows"]) <= 0:
        return False
    if p["HPitch"] < -0.01 or p["VPitch"] < -0.01:
        return False
    right = p["LeftMargin"] + p["Cols"] * p["Width"] + (p["Cols"] - 1) * p["HPitch"]
    bottom = p["TopMargin"] + p["Rows"] * p["Height"] + (p["Rows"] - 1) * p["VPitch"]
    return p["LeftMargin"] >= -0.01 and p["TopMargin"] >= -0.01 and right <= w + 0.05 and bottom <= h + 0.05


def describe(p, kind):
    n = p["Cols"] * p["Rows"]
    size = f'{p["Width"]:g} x {p["Height"]:g}mm' if p["Shape"] != 2 else f'지름 {p["Width"]:g}mm'
    words = {"물류표기라벨": "배송", "명찰/이름표": "이름표", "명함/카드용지": "명함/카드용지",
             "파일/바인더라벨": "파일 색인", "미디어라벨": "CD/DVD", "원형라벨": "원형",
             "전지라벨": "전지", "연속용지": "연속용지"}.get(kind, "")
    text = f"{size}, {n}칸" if kind != "연속용지" else f"{size}, 롤"
    return f"{text} {words}".strip()


def category(t, p, cats, paper):
    shape = p["Shape"]
    n = p["Cols"] * p["Rows"]
    desc = (t.get("_description") or "").lower()
    if paper == "Other":
        return "연속용지"
    if "media" in cats or t.find("Label-cd") is not None or "cd" in desc.split() or "dvd" in desc:
        return "미디어라벨"
    if shape == 2:
        return "원형라벨"
    if "name-badge" in cats or "badge" in desc:
        return "명찰/이름표"
    if "business-card" in cats or "card" in cats or "business card" in desc:
        return "명함/카드용지"
    if "filing" in cats or any(w in desc for w in ("file folder", "filing", "binder", "spine", "lever arch", "index")):
        return "파일/바인더라벨"
    if any(w in desc for w in ("shipping", "parcel")) and n <= 10:
        return "물류표기라벨"
    if n == 1:
        return "전지라벨"
    if p["Width"] * p["Height"] >= 90 * 130 or (n <= 4 and "mail" in cats):
        return "물류표기라벨"
    if n >= 40:
        return "바코드/분류표기라벨"
    if 10 <= n <= 33 and p["Height"] <= 75:
        return "주소라벨-일반용"
    return "기타"


def presets():
    seen = set()
    out = []
    for source in SOURCES:
        root = ET.parse(TEMPLATES / source).getroot()
        for t in root.findall("Template"):
            if t.get("equiv"):
                continue
            brand, part, paper = t.get("brand"), t.get("part"), t.get("size")
            if brand not in PREFIX:
                continue
            labels = [e for e in t if e.tag.startswith("Label-")]
            if len(labels) != 1:
                continue
            label = labels[0]
            layouts = label.findall("Layout")
            if len(layouts) != 1 or label.tag == "Label-ellipse":
                continue
            lay = layouts[0]
            if paper in PAPER:
                pw, ph = PAPER[paper]
            elif paper == "Other":
                pw, ph = length_mm(t.get("width")), length_mm(t.get("height"))
            else:
                continue
            if label.tag == "Label-rectangle":
                w, h = length_mm(label.get("width")), length_mm(label.get("height"))
                shape = 1 if length_mm(label.get("round", "0")) >= 1.0 else 0
            else:  # round and CD labels
                r = length_mm(label.get("radius"))
                w = h = 2 * r
                shape = 2
            nx, ny = int(lay.get("nx")), int(lay.get("ny"))
            x0, y0 = length_mm(lay.get("x0", "0")), length_mm(lay.get("y0", "0"))
            dx, dy = length_mm(lay.get("dx", "0")), length_mm(lay.get("dy", "0"))
            p = {"PageWidth": r2(pw), "PageHeight": r2(ph), "LeftMargin": r2(x0), "TopMargin": r2(y0),
                 "Width": r2(w), "Height": r2(h), "Cols": nx, "Rows": ny,
                 "HPitch": r2(dx - w) if nx > 1 else 0.0, "VPitch": r2(dy - h) if ny > 1 else 0.0,
                 "Shape": shape, "Type": 1 if paper == "Other" else 0}
            if not sane(p):
                continue
            key = (p["PageWidth"], p["PageHeight"], p["Width"], p["Height"], nx, ny, p["LeftMargin"],
                   p["TopMargin"], p["HPitch"], p["VPitch"], shape)
            if key in seen:
                continue
            seen.add(key)
            cats = {m.get("category") for m in t.findall("Meta") if m.get("category")}
            kind = category(t, p, cats, paper)
            code = f"{PREFIX[brand]}-{part}"
            if kind == "미디어라벨":
                code = f"CD-{PREFIX[brand]}-{part}"
            # Half-sheet shipping labels and roll labels longer than wide are used turned.
            direct = 1 if (kind == "연속용지" and h > w) or (nx == 1 and ny == 2 and paper == "A4") else 0
            desc = describe(p, kind) + (" (Letter)" if paper == "US-Letter" else "")
            out.append(dict(p, Name=code[:50], Desc=desc, Kind=kind, direct=direct))
    return out


def sql_text(v):
    return "'" + str(v).replace("'", "''") + "'"


def main():
    rows = presets()
    rows.sort(key=lambda p: (CATEGORIES.index(p["Kind"]), p["PageWidth"], -p["Cols"] * p["Rows"], p["Name"]))
    counts = {}
    print("-- Label-sheet presets: generated by tools/catalogue/make_presets.py from the label template")
    print("-- files of Debian's glabels-data package. Dimensions in mm; HPitch/VPitch are the gaps")
    print("-- between neighbouring labels. Do not edit by hand; change the script and run it again.")
    cols = ["Name", "Desc", "Kind", "direct", "Type", "PageWidth", "PageHeight", "TopMargin", "LeftMargin",
            "Width", "Height", "VPitch", "HPitch", "Cols", "Rows", "Shape", "order"]
    print("INSERT INTO [LabelPset0] (" + ",".join(f"[{c}]" for c in cols) + ") VALUES")
    lines = []
    for p in rows:
        counts[p["Kind"]] = counts.get(p["Kind"], 0) + 1
        p["order"] = (CATEGORIES.index(p["Kind"]) + 1) * 1000 + counts[p["Kind"]]
        vals = [sql_text(p[c]) if c in ("Name", "Desc", "Kind") else f"{p[c]:g}" if isinstance(p[c], float) else str(p[c])
                for c in cols]
        lines.append(" (" + ", ".join(vals) + ")")
    print(",\n".join(lines) + ";")
    print(f"-- {len(rows)} presets: " + ", ".join(f"{k} {counts[k]}" for k in CATEGORIES if k in counts), file=sys.stderr)


if __name__ == "__main__":
    main()
