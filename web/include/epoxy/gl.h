// In the browser every GL function is provided by the page's WebGL 2 context, so no loader is
// needed: the renderer's GL header is the OpenGL ES 3.0 one, and the two questions it asks the
// loader about the context have fixed answers.
#pragma once

#include <GLES3/gl3.h>

// OpenGL ES 3.0, the version WebGL 2 offers, in the loader's "major * 10 + minor" form.
inline int epoxy_gl_version() { return 30; }
inline bool epoxy_is_desktop_gl() { return false; }
