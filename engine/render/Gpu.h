#pragma once
// Whether a GL context is current on this thread. Whoever creates the context (the application
// shell, or a HiddenGlWindow in tests and benchmarks) switches this on; while it is off every
// render class runs headless: meshes, materials, bounds, projections, particles and text
// measurement work, and no GL function is ever called. Holds no GL objects itself.
namespace engine {

class Gpu {
public:
    static bool available() { return s_Available; }   // a GL 3.3 core context is current
    static void SetAvailable(bool available);          // call after making a context current / before destroying it
    static int contextGeneration() { return s_Generation; }  // bumps on every switch-on: GL names from older contexts are stale
    static bool CheckError(const char* where);        // logs and returns true when glGetError reports something

private:
    static inline bool s_Available = false;
    static inline int s_Generation = 0;
};

}  // namespace engine
