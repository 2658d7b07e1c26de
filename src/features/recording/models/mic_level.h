#pragma once

namespace oravela {

// Where a reading sits on the meter (0 to 1): the quietest 50 dB are what the bars show.
double micLevelFromDbfs(double dbfs);
// A voice is heard above this level (-42.5 dBFS, where the silence watch counts sound too).
inline constexpr double micHeardLevel = 0.15;
inline constexpr int micMeterBars = 20;

enum class MicBarBand { off, green, amber, red };

// How bar `index` (1 to 20) looks at `level`.
MicBarBand micBarBand(int index, double level);

} // namespace oravela
