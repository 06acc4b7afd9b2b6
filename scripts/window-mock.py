#!/usr/bin/env python3
"""Writes an SVG that places every rendered archive image where the window draws it, with the moving
parts the controls paint themselves (arcs, stars, bars, needle, value lines) imitated at sample
values, so the artwork can be judged as a whole. Used by scripts/window-mock.sh.

    window-mock.py ARCHIVE_IMAGE_FOLDER OUTPUT.svg

The SVG refers to the images by paths relative to its own folder (rsvg-convert loads images only
from the SVG's folder and below)."""

import math
import os
import sys

images = os.path.relpath(sys.argv[1], os.path.dirname(os.path.abspath(sys.argv[2])))
parts = []


def add(text):
    parts.append(text)


def image(name, x, y, width, height, extra=''):
    add(f'<image href="{images}/{name}" x="{x}" y="{y}" width="{width}" height="{height}" preserveAspectRatio="none"{extra}/>')


def text(x, y, width, height, value, colour, family, size, weight=400):
    # JUCE's font height is ascent + descent; these faces' em is about 0.82 of that.
    add(f'<text x="{x + width / 2}" y="{y + height / 2 + size * 0.3:.2f}" text-anchor="middle" '
        f'font-family="{family}" font-weight="{weight}" font-size="{size * 0.82:.2f}" fill="{colour}">{value}</text>')


def argb(value):
    return f'#{value & 0xFFFFFF:06X}', ((value >> 24) & 0xFF) / 255


def arc(cx, cy, radius, start, end, colour):
    rgb, alpha = argb(colour)
    if abs(end - start) < 1e-4:
        return
    x0, y0 = cx + radius * math.sin(start), cy - radius * math.cos(start)
    x1, y1 = cx + radius * math.sin(end), cy - radius * math.cos(end)
    large = 1 if abs(end - start) > math.pi else 0
    add(f'<path d="M{x0:.2f} {y0:.2f} A{radius} {radius} 0 {large} 1 {x1:.2f} {y1:.2f}" fill="none" '
        f'stroke="{rgb}" stroke-opacity="{alpha:.3f}" stroke-width="1"/>')


def angle(value):
    return 3 * math.pi / 4 * (2 * value - 1)


def glow_knob(x, y, value, black, value_text, tail=False):
    e = 16
    face_x, face_y = x, y + e
    cx, cy = face_x + 36, face_y + 36
    style = 'smallblackknob' if black else 'whiteknob'
    image(f'{style}_shadow.png', cx - 44, cy - 44, 88, 88)
    a = angle(value)
    image(f'{style}.png', face_x, face_y, 72, 72, f' transform="rotate({math.degrees(a):.2f} {cx} {cy})"')
    arc(cx, cy, 33, angle(0), angle(1), 0x4D664300 if black else 0x80094B5F)
    value_colour = (0xFFF2C194 if black else 0xFF69A8BC) if tail else 0xFFFFFFFF
    arc(cx, cy, 33, angle(0), a, value_colour)
    image('starlight.png', cx + 33 * math.sin(a) - 10, cy - 33 * math.cos(a) - 10, 20, 20)
    text(x, y, 72, e, value_text, '#000000' if black else '#E3E1A4', 'Roboto Condensed', 15, 300)


def switch_button(name, x, y, width, height, image_width, image_height):
    image(name, x + width / 2 - image_width / 4, y + height / 2 - image_height / 4, image_width / 2, image_height / 2)


def nine_slice(name, x, y, width, height, source=96, corner=8):
    inner = source / 3
    centre = source / 2
    pieces = [  # source rectangle, target rectangle
        ((0, 0, inner, inner), (x, y, corner, corner)),
        ((2 * inner, 0, inner, inner), (x + width - corner, y, corner, corner)),
        ((0, 2 * inner, inner, inner), (x, y + height - corner, corner, corner)),
        ((2 * inner, 2 * inner, inner, inner), (x + width - corner, y + height - corner, corner, corner)),
        ((centre - 1, 0, 2, inner), (x + corner, y, width - 2 * corner, corner)),
        ((centre - 1, 2 * inner, 2, inner), (x + corner, y + height - corner, width - 2 * corner, corner)),
        ((0, centre - 1, inner, 2), (x, y + corner, corner, height - 2 * corner)),
        ((2 * inner, centre - 1, inner, 2), (x + width - corner, y + corner, corner, height - 2 * corner)),
        ((centre, centre, 0.5, 0.5), (x + corner, y + corner, width - 2 * corner, height - 2 * corner)),
    ]
    for (sx, sy, sw, sh), (tx, ty, tw, th) in pieces:
        add(f'<svg x="{tx}" y="{ty}" width="{tw}" height="{th}" viewBox="{sx} {sy} {sw} {sh}" preserveAspectRatio="none">'
            f'<image href="{images}/{name}" width="{source}" height="{source}"/></svg>')


add('<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="412" viewBox="0 0 1024 412">')
image('Fond.png', 0, 0, 1024, 412)

# Knob shadows and faces, arcs, stars and value lines.
glow_knob(129, 50, 0.82, False, '0.0dB')
glow_knob(261, 50, 0.45, False, '45%', tail=True)
glow_knob(46, 248, 0.30, True, '30%')
glow_knob(150, 248, 0.55, True, '55%', tail=True)
glow_knob(254, 248, 0.70, True, '-11.6dB')
glow_knob(507, 248, 0.50, False, '50%')
glow_knob(639, 248, 0.25, False, '-50%')
glow_knob(735, 248, 0.70, False, '40%')
image('bigblackknob_shadow.png', 926 - 72, 300 - 72, 144, 144)
image('bigblackknob.png', 866, 240, 120, 120, f' transform="rotate({math.degrees(angle(0.75)):.2f} 926 300)"')

# Multiband sliders and mutes.
for band, (amount, makeup) in enumerate([(0.35, 0.5), (0.6, 0.62), (0.2, 0.4), (0.8, 0.55)]):
    x = 402 + 102 * band
    add(f'<rect x="{x + 15}" y="55" width="33" height="{amount * 111:.1f}" fill="#CE7373"/>')
    add(f'<rect x="{x + 6}" y="55" width="1" height="110" rx="1" fill="#094B5F" fill-opacity="0.5"/>')
    add(f'<rect x="{x + 6}" y="55" width="1" height="{amount * 111:.1f}" rx="1" fill="#69A8BC"/>')
    image('starlight.png', x + 6.5 - 10, 55 + amount * 111 - 10, 20, 20)
    add(f'<rect x="{x + 49}" y="{55 + 111 * (1 - makeup):.1f}" width="33" height="{makeup * 111:.1f}" fill="#68C1B1"/>')
    switch_button('mute_on.png' if band == 2 else 'mute_off.png', 476 + 102 * band, 166, 16, 16, 32, 32)

# Power buttons: the stereo section is shown bypassed.
for (x, y, size) in [(18, 10, 40), (240, 10, 40), (366, 10, 40), (38, 335, 28), (139, 335, 28),
                     (612, 208, 40), (964, 178, 28)]:
    switch_button('onoff_off.png', x, y, size, size, 52, 52)
switch_button('onoff_on.png', 486, 208, 40, 40, 52, 52)

# High-pass frequency buttons (text only) and switch; limiter mode; reset; solo.
for index, label in enumerate(['20 Hz', '35 Hz', '70 Hz']):
    text(52, 58 + 15 * index, 58, 13, label, '#FFFFFF' if index == 1 else '#013D50', 'Overpass', 12)
image('switch_off.png', 56, 100, 50, 40)
image('switch3_1.png', 896, 220, 60, 41)
image('reset_off.png', 868, 162, 30, 30)
switch_button('solo_off.png', 305, 212, 40, 30, 80, 60)

# Meters.
image('halvcirkel.png', 368, 222, 104, 52)
needle = 0.62
a = needle * 3 * math.pi / 4 + math.pi
add(f'<path d="M420 275 L{420 + 39 * math.cos(a):.2f} {275 + 39 * math.sin(a):.2f}" stroke="#000000" stroke-width="2"/>')
add('<circle cx="189.5" cy="151.5" r="3.5" fill="#2CFC0A"/>')
for meter_x, level in [(884, -14.0), (938, -8.0), (956, -6.5)]:
    for i in range(1, 26):
        threshold = -66 + (i - 1) / 25 * 69
        if level - 1.8 > threshold:
            colour = '#C34545' if threshold > -3 else '#FBBB5B' if threshold > -9 else '#E3E1A4'
            add(f'<rect x="{meter_x}" y="{166 - (i - 1) * 100 / 24 - 2:.3f}" width="12" height="2" fill="{colour}"/>')
text(858, 48, 64, 16, '-14.20dB', '#E3E1A4', 'Roboto Condensed', 15, 300)
text(921, 48, 64, 16, '-3.10dB', '#E3E1A4', 'Roboto Condensed', 15, 300)
add('<rect x="870" y="207" width="112" height="1" fill="#69A8BC"/>')
add('<rect x="948.4" y="207" width="33.6" height="1" fill="#FFFFFF"/>')

# Preset strip, style openers, version, zoom.
image('globalpresets.png', 33, 165, 179, 18)
image('btn_preset_left_off.png', 25, 158, 32, 32)
image('btn_preset_right_def.png', 188, 158, 32, 32)
text(25, 158, 195, 32, 'Default', '#E3E1A4', 'Overpass', 14)
for name, (x, y, width, height), label in [
        ('presets_blue.png', (255, 165, 84, 18), 'Default'),
        ('preset_long.png', (712, 27, 104, 18), 'Tighten bass'),
        ('presets_blue.png', (501, 363, 84, 18), 'Widen top'),
        ('presets_blue.png', (681, 363, 84, 18), 'Acoustic'),
        ('presets_orange.png', (34, 363, 89, 18), 'Low Mids'),
        ('presets_orange.png', (142, 363, 89, 18), 'Slow  Gentle')]:
    image(name, x, y, width, height)
    text(x, y, width, height, label, '#000000', 'Overpass', 14)
text(348, 331, 144, 20, 'v2.0.2', '#E3E1A4', 'Overpass', 12)
image('windowzoom.png', 1, 1, 18, 18)

# The bypassed stereo section's veil.
nine_slice('blackoutframe.png', 492, 216, 102, 174)
add('</svg>')

with open(sys.argv[2], 'w') as out:
    out.write('\n'.join(parts) + '\n')
