%
(NC)
:0100 (MAIN)
G90 G54
M98 P0200
M02
(END)
%
