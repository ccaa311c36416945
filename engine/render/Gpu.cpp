#include "engine/render/Gpu.h"

#include "engine/render/GlApi.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

void Gpu::SetAvailable(bool available) {
    if (available && !s_Available) ++s_Generation;
    s_Available = available;
}

bool Gpu::CheckError(const char* where) {
    if (!s_Available) return false;
    bool any = false;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        Log::Error(std::string("GL error 0x") + std::to_string(e) + " at " + where);
        any = true;
    }
    return any;
}

}  // namespace engine
