#pragma once

class QWidget;

namespace oravela {

class ScreenRegistry;

// "PublicMarketingFormScreen": the public form page at "/f/:slug" (`p`, a patient's token, goes back with
// the answers).
void registerMarketingScreens(ScreenRegistry& registry);
// The content of the settings tab "formularios": the forms page.
QWidget* createMarketingFormsTab(QWidget* parent);

} // namespace oravela
