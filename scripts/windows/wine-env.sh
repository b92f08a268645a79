# Sourced by scripts that run the Windows programs under Wine:
#
#   . scripts/windows/wine-env.sh
#   clock_wine_prefix <dir>     # a fresh prefix in <dir>, exported as WINEPREFIX
#   wine some.exe ...
#   clock_wine_end              # ends this prefix's wineserver and waits for it
#
# A prefix is copied from a template made once per machine (wineboot takes
# about ten seconds; the copy under one). The template has Wine draw its own
# window frames (Managed=N: without a window manager every unmap of a managed
# window waits two seconds), the caption fonts in C:\windows\Fonts, and the
# Chinese locale: LANG names a compiled zh_CN.UTF-8, so the ANSI code page is
# 936, Chinese file names work and captions find a CJK font.
#
# CLOCK_WINDOWS_CACHE holds the template and the locale (default
# ~/.cache/skinclock-windows).

clock_windows_cache=${CLOCK_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/skinclock-windows}

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export LOCPATH=$clock_windows_cache/locale



# The compiled locale and the template prefix, made once (under a lock: test
# runs of several engineers may start together).
clock_wine_template() {
  local template=$clock_windows_cache/wine-template
  mkdir -p "$clock_windows_cache"
  (
    flock 8
    if [ ! -e "$LOCPATH/zh_CN.UTF-8/LC_CTYPE" ]; then
      mkdir -p "$LOCPATH"
      # localedef warns about the locale's own sources and still writes it.
      localedef -i zh_CN -f UTF-8 "$LOCPATH/zh_CN.UTF-8" >/dev/null 2>&1 || true
      [ -e "$LOCPATH/zh_CN.UTF-8/LC_CTYPE" ] || { echo "wine-env: localedef zh_CN.UTF-8 failed" >&2; exit 1; }
    fi
    if [ ! -e "$template/.ready" ]; then
      rm -rf "$template"
      LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 WINEPREFIX=$template DISPLAY= wine wineboot --init >/dev/null 2>&1
      WINEPREFIX=$template wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
      WINEPREFIX=$template wineserver -w
      cp /usr/share/wine/fonts/marlett.ttf /usr/share/wine/fonts/tahoma.ttf \
         /usr/share/wine/fonts/symbol.ttf "$template/drive_c/windows/Fonts/"
      touch "$template/.ready"
    fi
  ) 8>"$clock_windows_cache/.wine-lock"
}

# A fresh prefix in $1 (replaced if it exists), exported as WINEPREFIX.
clock_wine_prefix() {
  local dir=${1:?clock_wine_prefix <dir>}
  clock_wine_template || return 1
  # A wineserver that an interrupted run left on this prefix goes first.
  if [ -d "$dir" ]; then
    WINEPREFIX=$dir wineserver -k 2>/dev/null || true
  fi
  rm -rf "$dir"
  mkdir -p "$(dirname "$dir")"
  cp -a "$clock_windows_cache/wine-template" "$dir"
  rm -f "$dir/.ready"
  export WINEPREFIX=$dir
  export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
  unset LANGUAGE
}

# Ends the wineserver of this run's prefix (and nothing else's), waiting until
# it has gone: one left behind keeps windows on a dead display.
clock_wine_end() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
