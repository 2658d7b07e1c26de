#pragma once

#include "features/patient_documents/models/contract_list.h"

class QWidget;

namespace oravela {

// The wide table's header: "Status", "Termo" (of the width given), "Forma de envio", "Envio",
// "Recebimento", "Assinatura" and the untitled actions column.
QWidget* buildContractTableHeader(int termWidth, QWidget* parent);

// The cells of one contract at the table's fixed widths, around the row's badge and action strip (both
// taken into the row).
QWidget* buildContractTableCells(
    const contract_table::Cells& cells, int termWidth, QWidget* badge, QWidget* actions, QWidget* parent);

} // namespace oravela
