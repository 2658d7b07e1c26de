#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// The WhatsApp configuration over a form that needs the clinic's numbers (a page opened under a dialog
// could not be reached); ends when the user closes it, so the form can read the numbers again.
QCoro::Task<> showWhatsAppSettingsDialog(QWidget* context);

} // namespace oravela
