#pragma once

class QWidget;

namespace oravela {

// Puts a dialog's action buttons after every stop that stands above them. A part the dialog builds once it is
// open (a load's answer, a row added, a page opened later) would otherwise be reached only after its
// "Cancelar" and "Salvar"; what stands under the buttons and the title's own controls keep their turn.
void keepActionsLastInTabOrder(QWidget* dialog);

} // namespace oravela
