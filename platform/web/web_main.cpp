// lucidawn in a browser page: the reader's command line comes from the page's
// address, its data files from the site.
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/web/web.h"

int main(int argc, char** argv) {
    lucidawn_reset();
    web_start();
    pc_exit(lucidawn_main(argc, argv));
}
