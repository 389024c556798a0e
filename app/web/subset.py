#!/usr/bin/python3
"""Makes the page's two fonts: the Noto CJK JP faces cut down to the characters the program shows.

Usage: subset.py FONTDIR OUTDIR RCFILE SOURCE... [-- PAGE...]
FONTDIR holds NotoSerifCJK-Regular.ttc and NotoSansCJK-Regular.ttc. The serif face stands in
for the table's template face: it gets the table template's texts and every character of the
SOURCE files (the table's and the showdown's texts, the card names). The sans face stands in
for the About box's face and also shows the captions, the menu and the page's own lines: it gets
the About template's texts, the captions, the string table and the characters of the PAGE files. Both get printable ASCII. Writes
serif.woff2 and sans.woff2 into OUTDIR.

The subsets' line is one em from ascent to descent, as in the typographic metrics the fonts
carry and the template faces' own: the browser then measures the dialog base units of the
template font from them, where the fonts' default line (1.45 em) would make every dialog taller.
"""
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

# File, face and output; whether its Latin letters take their half-width forms, as the
# template face that the serif one stands for has them (monospaced, half an em): the dialog
# base units then come out as the template was made for.
FACES = (("NotoSerifCJK-Regular.ttc", "Noto Serif CJK JP", "serif.woff2", True),
         ("NotoSansCJK-Regular.ttc", "Noto Sans CJK JP", "sans.woff2", False))


SERIF_FACE = "ＭＳ 明朝"


def printable(chars):
    # Line breaks and controls have no glyphs.
    return "".join(sorted(c for c in chars | {chr(c) for c in range(0x20, 0x7F)}
                          if c.isprintable() and c != "\ufeff"))


def split_script(path):
    """The characters of the script's quoted texts: (in serif dialogs, everywhere else)."""
    serif, sans = set(), set()
    in_serif = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if len(words) >= 2 and words[1] in ("DIALOG", "DIALOGEX", "STRINGTABLE"):
                in_serif = False
            if words and words[0] == "FONT":
                in_serif = SERIF_FACE in line
                continue
            if words and words[0] == "CAPTION":
                sans.update(line)
                continue
            (serif if in_serif else sans).update(
                "".join(line.split('"')[1::2]))
    return serif, sans


def use_half_widths(font):
    """Maps printable ASCII to the glyphs of the font's half-width forms feature (hwid)."""
    gsub = font["GSUB"].table
    indices = {i for r in gsub.FeatureList.FeatureRecord if r.FeatureTag == "hwid"
               for i in r.Feature.LookupListIndex}
    forms = {}
    for i in indices:
        for sub in gsub.LookupList.Lookup[i].SubTable:
            sub = getattr(sub, "ExtSubTable", sub)
            forms.update(getattr(sub, "mapping", {}))
    for table in font["cmap"].tables:
        if table.isUnicode():
            for code in range(0x21, 0x7F):
                glyph = table.cmap.get(code)
                if glyph in forms:
                    table.cmap[code] = forms[glyph]


def main():
    font_dir, out_dir, script, rest = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    sources, pages = (rest[:rest.index("--")], rest[rest.index("--") + 1:]) if "--" in rest \
        else (rest, [])
    serif, sans = split_script(script)
    for path in sources + pages:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if path in pages:
            # A page shows its body; what its head says (the description) is never drawn.
            text = re.sub(r"<head>.*</head>", "", text, flags=re.S)
        (serif if path in sources else sans).update(c for c in text if ord(c) > 0x7F)
    texts = {"serif.woff2": printable(serif), "sans.woff2": printable(sans)}
    os.makedirs(out_dir, exist_ok=True)
    for file_name, full_name, out_name, half_widths in FACES:
        chars = texts[out_name]
        collection = TTCollection(os.path.join(font_dir, file_name))
        font = next(f for f in collection.fonts if f["name"].getDebugName(4) == full_name)
        if half_widths:
            use_half_widths(font)
        options = subset.Options()
        options.flavor = "woff2"
        options.layout_features = ["kern", "palt", "vert"]
        options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
        options.hinting = False
        options.desubroutinize = True
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=chars)
        subsetter.subset(font)
        os2, hhea = font["OS/2"], font["hhea"]
        hhea.ascent, hhea.descent, hhea.lineGap = os2.sTypoAscender, os2.sTypoDescender, 0
        os2.usWinAscent, os2.usWinDescent = os2.sTypoAscender, -os2.sTypoDescender
        os2.sTypoLineGap = 0
        os2.version = max(os2.version, 4)
        os2.fsSelection |= 1 << 7  # USE_TYPO_METRICS
        font.flavor = "woff2"
        font.save(os.path.join(out_dir, out_name), reorderTables=False)
        print(f"{out_name}: {len(chars)} characters, "
              f"{os.path.getsize(os.path.join(out_dir, out_name))} bytes")


if __name__ == "__main__":
    main()
