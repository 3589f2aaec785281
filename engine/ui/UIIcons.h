#pragma once
// Built-in sprites, drawn with ImGui shapes so that the game needs no image
// files. A UIImage whose sprite names one of these draws it in the largest
// square that fits its rect, centred; the image colour multiplies the
// icon's own colours (white keeps them). The names:
//   coin      the money coin (#FFC83D with a #B8860B rim)
//   dot       the small red "affordable" dot
//   circle    a plain disc in the image colour
//   play      a right-pointing triangle
//   plus      a thick plus
//   close     a thick cross
//   check     a tick
//   arrow_up  an upward arrow (upgrades)
//   bolt      a lightning bolt (power)
//   star      a five-pointed star
//   bullet    an upright cartridge (weapon power)
//   recruit   a face under a police cap with a green plus (a new unit)
//   cash      two banknotes behind a coin (income)
//   minus     a thick minus
//   speaker   a loudspeaker with sound waves (sound on)
//   speaker_off  the loudspeaker with a red cross (sound off)
//   finger    a pointing hand, the fingertip at the top centre
#include <string_view>

#include <imgui.h>

namespace engine {

class UIIcons {
public:
    static bool Has(std::string_view name);
    // centre and radius (half the square's side) in ImGui coordinates;
    // tint is straight RGBA with the widget's alpha already applied. Draws
    // nothing and returns false for an unknown name.
    static bool Draw(ImDrawList* list, std::string_view name, const ImVec2& centre, float radius,
                     const ImVec4& tint);
};

}  // namespace engine
