#pragma once
// ncurses with its wide-character interface (cchar_t, get_wch, WACS_*); include this, not <curses.h>.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
