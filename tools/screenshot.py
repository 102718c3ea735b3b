#!/usr/bin/python3
"""A PNG of the game as a real 80x25 terminal shows it.

Runs the game in a private tmux server, types the given keys, captures the pane
with its colours (tmux capture-pane -e) and draws it with a monospaced font.
Needs the Debian packages tmux, python3-pil and fonts-dejavu-core.

    tools/screenshot.py build/zolm doc/screenshot.png --seed 215 g x Down x x x w Up x x
"""
import argparse
import os
import re
import subprocess
import tempfile
import time

from PIL import Image, ImageDraw, ImageFont

COLUMNS, ROWS = 80, 25
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"
# The text-mode palette, in SGR order: 30-37, then the bright 90-97.
PALETTE = [
    (0x00, 0x00, 0x00), (0xAA, 0x00, 0x00), (0x00, 0xAA, 0x00), (0xAA, 0x55, 0x00),
    (0x00, 0x00, 0xAA), (0xAA, 0x00, 0xAA), (0x00, 0xAA, 0xAA), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0xFF, 0x55, 0x55), (0x55, 0xFF, 0x55), (0xFF, 0xFF, 0x55),
    (0x55, 0x55, 0xFF), (0xFF, 0x55, 0xFF), (0x55, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
DEFAULT_FG, BACKGROUND = PALETTE[7], PALETTE[0]
SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def parse_capture(text):
    """Rows of (character, colour index or None for the default, bold) cells."""
    rows = []
    color, bold = None, False
    for line in text.split("\n")[:ROWS]:
        cells = []
        pos = 0
        for match in list(SGR.finditer(line)) + [None]:
            end = match.start() if match else len(line)
            cells += [(ch, color, bold) for ch in line[pos:end]]
            if match is None:
                break
            pos = match.end()
            codes = [int(c) if c else 0 for c in re.split("[;:]", match.group(1))]
            i = 0
            while i < len(codes):
                c = codes[i]
                if c == 0:
                    color, bold = None, False
                elif c == 1:
                    bold = True
                elif c == 22:
                    bold = False
                elif 30 <= c <= 37:
                    color = c - 30
                elif 90 <= c <= 97:
                    color = c - 90 + 8
                elif c == 39:
                    color = None
                elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                    if c == 38:
                        color = codes[i + 2] if codes[i + 2] < 16 else None
                    i += 2
                i += 1
        rows.append(cells[:COLUMNS])
    return rows + [[]] * (ROWS - len(rows))


def render(rows, cursor, path, size=18, margin=12):
    font = ImageFont.truetype(FONT, size)
    bold_font = ImageFont.truetype(FONT_BOLD, size)
    ascent, descent = font.getmetrics()
    width, height = round(font.getlength("M")), ascent + descent
    image = Image.new("RGB", (COLUMNS * width + 2 * margin, ROWS * height + 2 * margin),
                      BACKGROUND)
    draw = ImageDraw.Draw(image)
    for y, cells in enumerate(rows):
        for x, (ch, color, bold) in enumerate(cells):
            if ch == " ":
                continue
            if color is None:
                rgb = DEFAULT_FG
            else:
                rgb = PALETTE[color + 8 if bold and color < 8 else color]
            draw.text((margin + x * width, margin + y * height), ch, fill=rgb,
                      font=bold_font if bold else font)
    cx, cy = cursor
    top = margin + cy * height + height - max(2, height // 8)
    draw.rectangle([margin + cx * width, top, margin + (cx + 1) * width - 1,
                    margin + (cy + 1) * height - 1], fill=DEFAULT_FG)
    image.save(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game", help="the zolm binary")
    parser.add_argument("output", help="the PNG to write")
    parser.add_argument("--seed", default="215")
    parser.add_argument("--debug", default="0", help="the first number of the debug file")
    parser.add_argument("keys", nargs="*", help="tmux key names, typed one by one")
    args = parser.parse_intermixed_args()

    game = os.path.abspath(args.game)
    server = f"zolm-shot-{os.getpid()}"
    tmux = ["tmux", "-L", server, "-f", "/dev/null"]
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "debug"), "w") as debug:
            debug.write(args.debug + "\n")
        # The shell stays after the game so that its last screen can be captured too.
        command = f"cd {folder} && {game} --seed {args.seed}; sleep 60"
        subprocess.run(tmux + ["new-session", "-d", "-x", str(COLUMNS), "-y", str(ROWS),
                               command], check=True)
        try:
            time.sleep(0.5)
            for key in args.keys:
                subprocess.run(tmux + ["send-keys", key], check=True)
                time.sleep(0.2)
            time.sleep(0.3)
            capture = subprocess.run(tmux + ["capture-pane", "-p", "-e"],
                                     check=True, capture_output=True, text=True).stdout
            cursor = subprocess.run(tmux + ["display", "-p", "#{cursor_x} #{cursor_y}"],
                                    check=True, capture_output=True, text=True).stdout
        finally:
            subprocess.run(tmux + ["kill-server"], check=False)
    render(parse_capture(capture), tuple(int(n) for n in cursor.split()), args.output)


if __name__ == "__main__":
    main()
