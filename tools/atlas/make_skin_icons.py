#!/usr/bin/env python3
"""Writes one gear-blade icon per skin into assets/Brevo/SkinsUI/svg/skin_<id>.svg.

Every icon comes from the same template: a toothed disc in the skin's colour (from
assets/Brevo/Config/SkinConfigs.json) with a lighter centre, a dark outline and a hub. The tooth
count and the tooth shape follow the skin's id and type, so neighbouring skins look different even
when their colours are close. The output depends only on the config file, so running it again gives
the same files byte for byte.

    python3 tools/atlas/make_skin_icons.py
"""
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
CONFIG = ROOT / "assets/Brevo/Config/SkinConfigs.json"
OUT = ROOT / "assets/Brevo/SkinsUI/svg"
SIZE = 160
OUTLINE = "#2b2340"


def hex_color(rgb, factor=1.0):
    r, g, b = (max(0, min(255, int(round(c * factor)))) for c in rgb)
    return "#%02x%02x%02x" % (r, g, b)


def lighten(rgb, amount):
    return [c + (255 - c) * amount for c in rgb]


def gear_path(teeth, outer, inner, sharp):
    """A closed path of `teeth` teeth around the centre; sharp teeth are saw-like."""
    cx = cy = SIZE / 2
    points = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step - math.pi / 2
        if sharp:
            shape = [(0.0, inner), (0.62, outer), (0.78, outer), (0.80, inner)]
        else:
            shape = [(0.0, inner), (0.18, outer), (0.52, outer), (0.70, inner)]
        for frac, radius in shape:
            t = a + frac * step
            points.append((cx + radius * math.cos(t), cy + radius * math.sin(t)))
    d = "M" + " L".join("%.2f,%.2f" % p for p in points) + " Z"
    return d


def icon(skin):
    sid = skin["id"]
    rgb = skin.get("color", [200, 200, 210])
    sharp = skin.get("type", 1) in (2, 4)
    # Saw blades need many small teeth to read as saws; gears look best with fewer, wider ones.
    teeth = 14 + (sid * 3) % 7 if sharp else 8 + (sid * 5) % 7
    body = gear_path(teeth, 74, 60 if sharp else 62, sharp)
    base = hex_color(rgb)
    light = hex_color(lighten(rgb, 0.45))
    dark = hex_color(rgb, 0.62)
    ring = hex_color(lighten(rgb, 0.7))
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">
  <defs>
    <radialGradient id="g" cx="42%" cy="38%" r="70%">
      <stop offset="0" stop-color="{light}"/>
      <stop offset="0.6" stop-color="{base}"/>
      <stop offset="1" stop-color="{dark}"/>
    </radialGradient>
  </defs>
  <path d="{body}" fill="url(#g)" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>
  <circle cx="80" cy="80" r="44" fill="none" stroke="{ring}" stroke-width="5" opacity="0.8"/>
  <circle cx="80" cy="80" r="22" fill="{dark}" stroke="{OUTLINE}" stroke-width="4"/>
  <circle cx="80" cy="80" r="9" fill="{ring}"/>
  <ellipse cx="62" cy="50" rx="16" ry="8" fill="#ffffff" opacity="0.35" transform="rotate(-30 62 50)"/>
</svg>
"""


def main():
    skins = json.loads(CONFIG.read_text(encoding="utf-8"))
    OUT.mkdir(parents=True, exist_ok=True)
    for skin in skins:
        (OUT / f"skin_{skin['id']}.svg").write_text(icon(skin), encoding="utf-8")
    print(f"wrote {len(skins)} skin icons to {OUT}")


if __name__ == "__main__":
    main()
