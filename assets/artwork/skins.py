"""The skins the program ships: directories of four pictures each."""
from . import build, checks, face, hands

# The four pictures of a skin, in the order face, hour, minute, second hand,
# with the carried picture each one copies in the default skin.
SKIN_FILES = {"背景.gif": "face.gif",            # face
              "时针.gif": "hour_hand.gif",       # hour hand
              "分针.gif": "minute_hand.gif",     # minute hand
              "秒针.gif": "second_hand.gif"}     # second hand

DEFAULT_SKIN = "蓝色"     # "blue": the design-time pictures
CLASSIC_SKIN = "经典"     # "classic": ivory dial, brass rim, blued-steel hands

IVORY = face.FaceTheme(
    dial_centre=(252, 248, 236), dial_edge=(232, 222, 196), dial_sheen=0.10, sheen=(255, 252, 240),
    numeral=(34, 30, 34), numeral_shadow=(190, 176, 150),
    ring=(240, 232, 210), ring_mark=(70, 58, 44),
    rim_metal=(176, 134, 58), rim_gloss=0.9,
    knob=(60, 48, 26),
)

BLUED_STEEL = hands.HandTheme(light=(96, 128, 200), body=(44, 66, 134), shade=(22, 34, 80),
                              outline=(12, 18, 44), matte=(236, 228, 206))


def _classic() -> dict:
    pictures = [build.face_gif(IVORY), build.hour_hand_gif(BLUED_STEEL),
                build.minute_hand_gif(BLUED_STEEL), build.second_hand_gif()]
    checks.check_face(pictures[0])
    checks.check_hand(pictures[1], top=84, bottom=142, left=148, right=158)
    checks.check_hand(pictures[2], top=62, bottom=142, left=148, right=158)
    checks.check_second_hand(pictures[3])
    return {name: p.data for name, p in zip(SKIN_FILES, pictures)}


def all_skins(carried_files: dict) -> dict:
    """Skin name to {file name: bytes}, from the carried pictures by name."""
    default = {name: carried_files[source] for name, source in SKIN_FILES.items()}
    return {DEFAULT_SKIN: default, CLASSIC_SKIN: _classic()}
