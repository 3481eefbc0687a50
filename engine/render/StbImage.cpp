// The one place that compiles stb_image's implementation (pictures for the UI).
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
