// Stand-ins until the gallery subsystem arrives.
#include "gallery/ansi_canvas.h"
#include "gallery/picture_viewer.h"

void init_gallery() {}
void show_picture(std::string_view) {}
