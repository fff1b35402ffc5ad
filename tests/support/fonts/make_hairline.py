#!/usr/bin/python3
# Makes hairline.ttf, a tiny TrueType font for the text kit's tests: "H" is a
# filled square, "l" an outline with no width at all (every point on x = 0),
# which FreeType renders as a bitmap 0 pixels wide but several rows tall, and
# " " has no outline. Needs python3-fonttools; the made font is kept in the tree.
# Usage: make_hairline.py OUT.ttf
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
import sys
def square():
    p = TTGlyphPen(None)
    p.moveTo((100, 0)); p.lineTo((100, 700)); p.lineTo((600, 700)); p.lineTo((600, 0)); p.closePath()
    return p.glyph()
def hairline():
    # an outline with no width: every point on the line x = 0
    p = TTGlyphPen(None)
    p.moveTo((0, 0)); p.lineTo((0, 700)); p.lineTo((0, 350)); p.closePath()
    return p.glyph()
def empty():
    return TTGlyphPen(None).glyph()
fb = FontBuilder(1000, isTTF=True)
order = [".notdef", "H", "l", "space"]
fb.setupGlyphOrder(order)
fb.setupCharacterMap({ord("H"): "H", ord("l"): "l", ord(" "): "space"})
fb.setupGlyf({".notdef": empty(), "H": square(), "l": hairline(), "space": empty()})
fb.setupHorizontalMetrics({".notdef": (500, 0), "H": (700, 100), "l": (300, 0), "space": (250, 0)})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({"familyName": "Hoplar Hairline Test", "styleName": "Regular"})
fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
fb.setupPost()
fb.save(sys.argv[1])
