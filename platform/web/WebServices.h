#pragma once
// The page's own forms of the phone's services (platform/web/).
#include <memory>

namespace platform {

class IGameServices;
std::unique_ptr<IGameServices> MakePageGameServices();

}  // namespace platform
