// The desktop links Debian's compiled stb library; the browser build compiles the parts the game uses here.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
