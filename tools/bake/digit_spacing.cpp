#include "bake/digit_spacing.h"

namespace grelo::bake {

namespace {

/// Where a picture's ink lies, in pixels.
struct Ink {
    int left = 0, right = 0;
    /// For each inked row, how far its ink lies inside `left` and inside `right`.
    std::vector<int> fromLeft, fromRight;

    explicit Ink(const Bitmap& drawn) : left(drawn.width) {
        for (int y = 0; y < drawn.height; ++y) {
            int first = drawn.width, last = -1;
            for (int x = 0; x < drawn.width; ++x) {
                if (drawn.at(x, y).a == 0) continue;
                first = std::min(first, x);
                last = x;
            }
            if (last < 0) continue;
            fromLeft.push_back(first);
            fromRight.push_back(last);
            left = std::min(left, first);
            right = std::max(right, last + 1);
        }
        for (int& x : fromLeft) x -= left;
        for (int& x : fromRight) x = right - 1 - x;
    }

    bool empty() const { return fromLeft.empty(); }
    int width(int white) const { return right - left + bearing(fromLeft, white) + bearing(fromRight, white); }

    /// The blank to leave beside one side, so that the white there, row by row, averages `white`. A hollow, such as
    /// the one above the foot of a 1, counts only so deep, and a little blank stays even beside a straight side.
    static int bearing(const std::vector<int>& indents, int white) {
        const int depth = 3 * white / 2;
        for (int blank = white / 3;; ++blank) {
            long total = 0;
            for (const int indent : indents) total += std::min(blank + indent, depth);
            if (blank >= white || total >= static_cast<long>(white) * std::ssize(indents)) return blank;
        }
    }
};

} // namespace

void spaceDigits(std::span<Picture> digits, double lineWidth) {
    if (digits.empty()) return;
    std::vector<Ink> inks;
    for (Picture& digit : digits) {
        digit.width = lineWidth;
        digit.shift = 0;
        inks.emplace_back(digit.draw());
    }
    // Whole pixels, so that each picture holds the same pixels that it had in the line's width.
    const int cell = digits.front().pixelWidth();
    int white = 0;
    while (!inks.front().empty() && white < cell && inks.front().width(white + 1) <= cell) ++white;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const Ink& ink = inks[i];
        if (ink.empty()) continue;
        const int before = Ink::bearing(ink.fromLeft, white);
        digits[i].shift = (ink.left - before) / digits[i].density;
        digits[i].width = ink.width(white) / digits[i].density;
    }
}

} // namespace grelo::bake
