"""The shared face anchor: every head, ear, eye, brow, nose, mouth, beard and hair style is drawn
around these positions on the 1024 x 1024 frame, so any combination of parts fits."""

CX = 512
SKULL_TOP = 168          # top of the cranium, the same on every head
TEMPLE_Y = 440           # where short hair ends beside the eyes
EAR_Y = 482              # ear centre height
HEAD_SIDE = 286          # left edge of the head at eye level (right edge mirrored)
EYE_Y = 470
EYE_DX = 98              # eye centres at CX -/+ EYE_DX
BROW_Y = 392
NOSE_Y = 540
MOUTH_Y = 612
CHIN_Y = 712             # typical chin; head shapes vary it by a few tens of pixels
NECK_TOP = 640
SHOULDER_Y = 820

LEFT_EYE = (CX - EYE_DX, EYE_Y)
RIGHT_EYE = (CX + EYE_DX, EYE_Y)
