// Stand-ins until the title lists arrive.
#include "screen/builtin_screens.h"
#include "shell/title_lists.h"

void run_article_list() {
    show_main_menu_screen();
}
void run_gallery_list() {}
