#pragma once

namespace oravela {

// The level meter's scale: 0 at -50 dBFS or below, 1 at 0 dBFS, straight in between.
double micLevelFromDbfs(double dbfs);
// A voice is heard above this level (-42.5 dBFS, where the silence watch counts sound too).
inline constexpr double micHeardLevel = 0.15;
inline constexpr int micMeterBars = 20;

enum class MicBarBand { off, green, amber, red };

// How bar `index` (1 to 20) looks at `level`.
MicBarBand micBarBand(int index, double level);

} // namespace oravela
