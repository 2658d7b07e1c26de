#pragma once

class QWidget;

namespace oravela::gallery {

// Patient avatars and links, the weekday hours editor, the clinic brand bar, pricing and frequency pills.
QWidget* patientsAndHoursSection();

} // namespace oravela::gallery
