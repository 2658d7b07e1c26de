#include "features/recording/models/mic_level.h"

#include <algorithm>
#include <cmath>

namespace oravela {

double micLevelFromDbfs(double dbfs)
{
    if (std::isnan(dbfs))
        return 0.0;
    return (std::clamp(dbfs, -50.0, 0.0) + 50.0) / 50.0;
}

MicBarBand micBarBand(int index, double level)
{
    // A tiny tolerance keeps a level of exactly i/20 lighting bar i despite rounding of the division.
    if (level + 1e-9 < double(index) / micMeterBars)
        return MicBarBand::off;
    if (index <= 12)
        return MicBarBand::green;
    return index <= 17 ? MicBarBand::amber : MicBarBand::red;
}

} // namespace oravela
