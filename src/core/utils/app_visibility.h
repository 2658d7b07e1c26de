#pragma once

namespace oravela {

// Whether the application is hidden or paused: its state says so, or none of its windows is visible
// (the main window hidden to the tray). Pollers skip their rounds meanwhile.
bool appIsHidden();

} // namespace oravela
