// stb's image decoder and PNG writer for the web build, from Debian's
// headers (Debian's stb library is native code).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
