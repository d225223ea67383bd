%
O1000 (FIRST)
M30
%
%
O1000 (AGAIN)
M30
%
