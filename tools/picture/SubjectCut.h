#pragma once
// A photo becomes a puzzle of its subject, not of its whole frame, where the photo allows it: a
// thing photographed in front of a plain background (a wall, a table, a sheet of paper, the sky).
// The background's colour is estimated from the picture's border; what is connected to the border
// and close to that colour becomes transparent, with a soft edge of one pixel. Where the border is
// not plain, or the cut would leave almost nothing or almost everything, the photo is kept whole.
#include <string>

#include "tools/picture/RasterImage.h"

namespace picture {

struct SubjectCutResult {
    bool cut = false;            // the background was made transparent
    double subjectShare = 1.0;   // the share of the picture that stays (1 when kept whole)
    std::string reason;          // why the photo was kept whole ("" when cut)
};

class SubjectCut {
public:
    // Shares of the border that must be the background's colour, and the smallest and largest
    // share of the picture the subject may take.
    static constexpr double kPlainBorder = 0.8;
    static constexpr double kMinSubject = 0.03;
    static constexpr double kMaxSubject = 0.95;

    // Cuts the subject out of `image` in place. Pictures with transparency of their own already
    // have their subject and are left as they are.
    static SubjectCutResult Apply(RasterImage& image);
};

}  // namespace picture
