// The program's start: the parts initialised in order, then the imitation
// extender banner, the command line and the article file.
#pragma once

#include <cstdio>

struct Startup {
    FILE* article_file = nullptr; // open from the banner to the program's end
};

extern Startup startup;

// Console, palette and the other parts, in their start-up order.
void init_subsystems();
// Cursor hidden, banner with its pauses, "-v" examined, "ARTICLE.DAT" opened.
void run_startup_banner(int argc, char** argv);
