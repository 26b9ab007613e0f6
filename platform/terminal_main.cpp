#include "platform/frontend.h"
#include "platform/pc.h"
int main(int argc, char** argv) {
    pc_reset();
    pc_exit(lucidawn_main(argc, argv));
}
