#!/usr/bin/env bash
# Runs a command in which 32-bit Linux programs run under qemu-i386 (Debian's qemu-user-static),
# so that Wine's 32-bit loader, and with it the shipped 32-bit programs, work on a host whose
# kernel runs no 32-bit code. The registration lives in a private binfmt_misc instance of a new
# user and mount namespace and is gone with the command; nothing else on the host sees it.
# Slow: each 32-bit Windows process costs a minute and more to start. For checking the 32-bit
# build by hand, not for the test runs:
#   scripts/wine32-emulated.sh bash -c '. scripts/wine-env.sh /tmp/prefix32; wine wineboot -i; wine X.exe'
set -euo pipefail
qemu=/usr/bin/qemu-i386-static
if [ ! -x "$qemu" ]; then
    echo "wine32-emulated.sh: $qemu is missing (apt-get install qemu-user-static)" >&2
    exit 2
fi
if [ "${1:-}" != --inside ]; then
    exec unshare --user --map-root-user --mount "$0" --inside "$@"
fi
shift
mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
# i386 ELF executables and shared objects (e_type 2 or 3, e_machine 3).
printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'"$qemu"':F' \
    >/proc/sys/fs/binfmt_misc/register
exec "$@"
