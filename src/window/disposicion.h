// Where the main window's controls lie, in twips (15 to a logical pixel).
#pragma once

#include "platform/controles.h"

namespace Disposicion {

// The window as it was drawn; showing it maximized replaces this size.
inline constexpr RectTwips Form{0, 0, 6315, 3090};

// The row of icons, from the window's top-left corner. Play and Pause share
// one place: only one of them shows at a time.
inline constexpr RectTwips ImMenuJugar{120, 120, 240, 240};
inline constexpr RectTwips ImMenuPausar{120, 120, 240, 240};
inline constexpr RectTwips ImMenuDetener{480, 120, 240, 240};
inline constexpr RectTwips LBVoltear{960, 120, 1215, 255};
inline constexpr RectTwips LBPausado{80, 330, 855, 255};

// The right-hand group. These lefts hold only until the first resize, which
// lines the group up against the right edge with the gaps below.
inline constexpr RectTwips ImAcercade{5640, 120, 240, 240};
inline constexpr RectTwips ImCerrar{6000, 120, 255, 255};
inline constexpr RectTwips FrScore{1680, 0, 3975, 375};
inline constexpr float MargenCerrar = 100;
inline constexpr float HuecoAcercade = 200;
inline constexpr float HuecoScore = 100;

// Inside the score strip, from its top-left corner.
inline constexpr RectTwips ImUpDownArriba{0, 120, 240, 120};
inline constexpr RectTwips ImUpDownAbajo{0, 240, 240, 120};
inline constexpr RectTwips LBNumTit{220, 120, 495, 255};
inline constexpr RectTwips LBNum{700, 120, 375, 255};
inline constexpr RectTwips LBVistas{1200, 120, 1215, 255};
inline constexpr RectTwips LBTempo{2400, 120, 1575, 255};

// The card-count editor, over the board.
inline constexpr RectTwips TB{3000, 1200, 495, 285};

// The hidden template card: its frame's corner is where the board begins.
inline constexpr RectTwips Shficha0{120, 525, 1920, 1455};
inline constexpr RectTwips ImFicha0{165, 570, 1820, 1360};

} // namespace Disposicion
