"""The frame every cat picture and every accessory shares.

Every cat is drawn in the same 512 x 512 square with its body circle at the same place, so one accessory
picture fits all eleven cats (the game scales the whole picture per level; the body circle is the physics
collider). Ears, tail tip and paws may leave the circle; nothing leaves the square.
"""

import math

FRAME = 512
CX, CY, R = 256, 256, 200          # the body circle: the collider, in frame units

EYE_Y = 246                        # eye centres (both faces and eyewear use these)
EYE_DX = 72
EYE_L = (CX - EYE_DX, EYE_Y)
EYE_R = (CX + EYE_DX, EYE_Y)
NOSE = (CX, 280)
MOUTH_Y = 296
CHEEK_Y = 304
CHEEK_DX = 112

HEAD_TOP = CY - R                  # 56: hats rest on the crown, centred on x = 256
HAT_BASE_Y = 96                    # where a hat's brim sits (just below the crown)
EAR_L = (124, 104)                 # the side pieces sit over the base of each ear
EAR_R = (FRAME - 124, 104)
CHEEK_L = (CX - CHEEK_DX, CHEEK_Y)
CHEEK_R = (CX + CHEEK_DX, CHEEK_Y)
COLLAR_Y = 378                     # lowest point of the collar line, under the chin
COLLAR_END_Y = 330                 # where the collar line meets the body's edge


def on_circle(degrees, radius=R):
    """A point at `degrees` clockwise from straight up, `radius` from the body centre."""
    a = math.radians(degrees)
    return (CX + radius * math.sin(a), CY - radius * math.cos(a))


def collar_x(y):
    """Half the width of the body circle at height y."""
    return math.sqrt(max(R * R - (y - CY) ** 2, 0))
