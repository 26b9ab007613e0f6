// The off-screen canvas of ANSI pictures and the interpreter that draws into it.
#pragma once

// Takes the canvas from the heap and clears it.
void init_gallery();
