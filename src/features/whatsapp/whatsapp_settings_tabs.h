#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

class SettingsTabRegistry;

// Adds the WhatsApp configuration ("whatsapp", with its "whatsapp_tab" sub-tabs) to the settings page.
void registerWhatsAppSettingsTabs(SettingsTabRegistry& tabs);

// The same configuration over a form that needs the clinic's numbers (a page cannot open under a dialog);
// ends when the user closes it, so the form can read the numbers again.
QCoro::Task<> showWhatsAppSettingsDialog(QWidget* context);

} // namespace oravela
