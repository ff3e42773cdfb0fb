// The PNG writer of stb for the web build (the desktop links Debian's libstb, which has it built).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
