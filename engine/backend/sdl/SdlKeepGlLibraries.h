#pragma once
// The GL stack loads its driver with dlopen and unloads it when the last context or display goes
// away (SDL unloads libGL/libEGL at video shutdown, and libEGL drops the DRI driver). The leak
// checker of a sanitizer build runs after that, at exit: the driver's own globals are gone by then,
// so whatever they held looks leaked and its frames read "<unknown module>". In a sanitizer build
// this marks every library loaded so far as never to be unloaded, so the checker still sees the
// driver's globals and names its frames; in every other build it does nothing.
namespace engine {
void KeepGlLibrariesLoaded();
}
