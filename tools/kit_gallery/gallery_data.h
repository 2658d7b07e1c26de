#pragma once

class QWidget;

namespace oravela::gallery {

// The data table (charges: amounts, due dates, status pills, row buttons) and the card list (rooms) side
// by side, with a filter box over each.
QWidget* dataSection();

} // namespace oravela::gallery
