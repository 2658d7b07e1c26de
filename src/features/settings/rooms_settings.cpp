/*
 * Creates the same rooms tab for two hosts, its first argument telling embedded section from page.
 */
#include "features/settings/rooms_settings.h"

#include "features/settings/widgets/rooms_settings_tab.h"

namespace oravela {

QWidget* createEmbeddedRoomsSettings(QWidget* parent) { return new RoomsSettingsTab(true, parent); }

QWidget* createRoomsManageContent() { return new RoomsSettingsTab(false); }

} // namespace oravela
