"""German terms of the host: the interface terms and the listing terms the
host looks up in the translation file besides the figures' own texts."""

INTERFACE_TERMS = [
    ("Scheme", "Schema"), ("3D-Image", "3D-Bild"), ("Plenix", "Plenix"), ("Draw", "Übergeben"),
    ("Descriptions", "Beschreibungen"), ("Value", "Wert"), ("Name of parameter", "Name des Parameters"),
    ("None", "Keine"), ("Name of option", "Name der Option"), ("unknow", "unbekannt"), ("mm", "mm"),
    ("inch", "Zoll"), ("degree", "Grad"), ("Name of group", "Name der Gruppe"), ("Info", "Info"),
    ("Geometry", "Geometrie"), ("Technology", "Technologie"), ("Error", "Fehler"),
    ("Taldrin Plenix Macro", "Taldrin Plenix Makro"),
]

LISTING_TERMS = [
    ("Yes", "Ja"), ("No", "Nein"), ("Original", "Original"), ("Cutting", "Schneiden"),
    ("with pause", "mit Pause"), ("with notch", "mit Kerbe"), ("with stiches", "mit Stichen"),
    ("long line", "lange Linie"), ("short lines", "kurze Linien"), ("no output", "keine Ausgabe"),
    ("inner", "innen"), ("outer", "außen"), ("Wrapping form", "Wickelform"), ("parallel", "parallel"),
    ("top", "oben"), ("bottom", "unten"), ("both sides", "beide Seiten"), ("for cut", "für Schnitt"),
    ("manual", "manuell"), ("Powder Marking", "Pulvermarkierung"), ("Punch Marking", "Körnermarkierung"),
    ("Inkjet Marking", "Tintenstrahlmarkierung"), ("Plasma Marking", "Plasmamarkierung"),
    ("Laser Marking", "Lasermarkierung"), ("ZephScript Marking", "ZephScript-Markierung"),
    ("at 0°", "bei 0°"), ("at 45°", "bei 45°"), ("at 90°", "bei 90°"), ("at 135°", "bei 135°"),
    ("at 180°", "bei 180°"), ("at 225°", "bei 225°"), ("at 270°", "bei 270°"), ("at 315°", "bei 315°"),
    ("at 0° and 180°", "bei 0° und 180°"), ("at 45° and 225°", "bei 45° und 225°"),
    ("at 90° and 270°", "bei 90° und 270°"), ("at 135° and 315°", "bei 135° und 315°"),
    ("at four middles", "an vier Mitten"), ("at four angles", "an vier Ecken"),
]

# The seven seam positions of the transitions whose seams lie at the side
# middles: each middle alone, the two halvings, the four middles.
SIDE_MIDDLE_SEAM_TERMS = [
    ("at 0°", "bei 0°"), ("at 90°", "bei 90°"), ("at 180°", "bei 180°"), ("at 270°", "bei 270°"),
    ("at 0° and 180°", "bei 0° und 180°"), ("at 90° and 270°", "bei 90° und 270°"),
    ("at four middles", "an vier Mitten"),
]

# The seam terms of the rectangle-to-rectangle transitions by SeamPosition
# value, where each value's layout puts the seams: the four side middles one
# at a time, the two halvings, the four side middles and the four corner
# middles.
RECT_RECT_SEAM_TERMS = [
    ("at 0°", "bei 0°"), ("at 90°", "bei 90°"), ("at 180°", "bei 180°"), ("at 270°", "bei 270°"),
    ("at 0° and 180°", "bei 0° und 180°"), ("at 90° and 270°", "bei 90° und 270°"),
    ("at four middles", "an vier Mitten"), ("at four angles", "an vier Ecken"),
]

# The seam terms of the sharp-cornered rectangle-to-round transitions by
# SeamPosition value, where each value's layout puts the seams: the even
# values 0 to 6 at the side middle at 45 v degrees, the odd
# ones in the corner at 180 - 45 v degrees, then the two-piece and
# four-piece layouts.
RECT_ROUND_SEAM_TERMS = [
    ("at 0°", "bei 0°"), ("at 135°", "bei 135°"), ("at 90°", "bei 90°"), ("at 45°", "bei 45°"),
    ("at 180°", "bei 180°"), ("at 315°", "bei 315°"), ("at 270°", "bei 270°"), ("at 225°", "bei 225°"),
    ("at 0° and 180°", "bei 0° und 180°"), ("at 45° and 225°", "bei 45° und 225°"),
    ("at 90° and 270°", "bei 90° und 270°"), ("at 135° and 315°", "bei 135° und 315°"),
    ("at four middles", "an vier Mitten"), ("at four angles", "an vier Ecken"),
]

# The seam terms of the rectangle-to-round transitions over a round base: the
# ring runs clockwise seen from above, value k of 0 to 3 puts the seam at the
# side middle at -90 k degrees.
TILTED_BASE_SEAM_TERMS = [
    ("at 0°", "bei 0°"), ("at 270°", "bei 270°"), ("at 180°", "bei 180°"), ("at 90°", "bei 90°"),
    ("at 0° and 180°", "bei 0° und 180°"), ("at 90° and 270°", "bei 90° und 270°"),
    ("at four middles", "an vier Mitten"),
]
