#pragma once
// The entry point every screen uses for its texts: the text of a key in the current language, and
// the same text composite-formatted with arguments ("{0}" is the first). A format failure is an
// error line and the empty string. Stateless; it reads LocalManager's table.
#include <string>
#include <vector>

#include "src/local/CompositeFormat.h"

class UtilLocal {
public:
    static std::string Get(int id);                                      // LocalManager's GetText
    static std::string Get(int id, const std::vector<FormatArg>& args);   // formatted; "" on a format error
};
