%
(NC)
:0200 (SUB)
G91 X1.

M99
(END)
%
