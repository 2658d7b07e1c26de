#pragma once

namespace oravela::dataTableMetrics {

// One look for every list of the program: rows tall enough for a pill or an icon button with air around.
inline constexpr int rowHeight = 52;
inline constexpr int headerHeight = 44;
inline constexpr int cellPaddingX = 16;
// Above and below the text of a row that grows with it.
inline constexpr int cellPaddingY = 8;
// The column that names the rows never gets less, however narrow the window.
inline constexpr int nameColumnMinWidth = 200;
// The least any other column keeps before the table scrolls sideways.
inline constexpr int columnMinWidth = 64;
// A status pill keeps room for a word or two; the rest of its label is in its tooltip.
inline constexpr int badgeColumnMinWidth = 128;
// The round picture of a person named in a cell.
inline constexpr int avatarSize = 22;

} // namespace oravela::dataTableMetrics
