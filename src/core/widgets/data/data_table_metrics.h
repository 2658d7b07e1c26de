#pragma once

namespace oravela::dataTableMetrics {

// One look for every list of the program: rows tall enough for a pill or an icon button with air around.
inline constexpr int rowHeight = 52;
inline constexpr int headerHeight = 44;
inline constexpr int cellPaddingX = 16;

} // namespace oravela::dataTableMetrics
