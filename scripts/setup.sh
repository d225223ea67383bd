#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages; skips what is present.
# Usage: scripts/setup.sh [build|test]   (build: native + cross toolchain; test: also Wine, Xvfb, tmux, clang, strace)
set -euo pipefail
mode=${1:-test}
export DEBIAN_FRONTEND=noninteractive

need=(cmake g++ make ninja-build pkg-config libgtest-dev libgmock-dev libncurses-dev libxxhash-dev mingw-w64 locales file)
if [ "$mode" = test ]; then
  need+=(wine wine64 wine32:i386 fonts-wine xvfb x11-utils imagemagick fonts-ipafont-gothic tmux clang libclang-rt-14-dev strace)
fi

missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Japanese locale: Wine takes its ANSI code page (932) from it.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  SUDO=; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
# A Shift_JIS locale: the Linux layer takes code page 932 from it (tests of double-byte paths).
if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.sjis'; then
  SUDO=; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO localedef -f SHIFT_JIS -i ja_JP ja_JP.SJIS 2>/dev/null || true
fi
