"""Finding a font on this machine by family, through fontconfig."""
import subprocess
from functools import lru_cache

from PIL import ImageFont


@lru_cache(maxsize=None)
def _font_file(pattern: str) -> str | None:
    """The file fontconfig picks for `pattern`, or None when it would only
    fall back to some other family."""
    wanted = pattern.split(":")[0].lower()
    try:
        result = subprocess.run(["fc-match", "-f", "%{file}\n%{family}", pattern],
                                capture_output=True, text=True, check=True)
    except (OSError, subprocess.CalledProcessError):
        return None
    lines = result.stdout.split("\n")
    if len(lines) < 2:
        return None
    families = [f.strip().lower() for f in lines[1].split(",")]
    return lines[0] if wanted in families else None


def load(candidates: list, size: float) -> ImageFont.FreeTypeFont:
    """The first of the fontconfig patterns in `candidates` that is installed,
    at `size` pixels."""
    for pattern in candidates:
        path = _font_file(pattern)
        if path:
            return ImageFont.truetype(path, int(round(size)))
    raise RuntimeError("none of these fonts is installed: " + ", ".join(candidates))


# Families tried in order for each role.
SERIF_BOLD = ["DejaVu Serif Condensed:bold", "DejaVu Serif:bold", "C059:bold", "P052:bold", "Nimbus Roman:bold"]
SANS_BOLD = ["DejaVu Sans:bold", "Nimbus Sans:bold", "WenQuanYi Micro Hei"]
SANS_CONDENSED_BOLD = ["DejaVu Sans Condensed:bold", "Nimbus Sans Narrow:bold"] + SANS_BOLD
CJK = ["WenQuanYi Micro Hei", "Droid Sans Fallback", "Noto Sans CJK SC"]
