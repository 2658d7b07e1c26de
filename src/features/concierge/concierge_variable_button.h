#pragma once

#include "core/widgets/buttons/menu_chip.h"
#include "features/concierge/models/concierge_editor_rules.h"

class QPlainTextEdit;

namespace oravela {

// "Inserir variável" over a concierge text: the caller's variables, then the concierge's own, put into
// `field` at its cursor. A caller over a read-only field leaves it out.
class ConciergeVariableButton : public MenuChip
{
    Q_OBJECT

public:
    ConciergeVariableButton(QPlainTextEdit* field, QList<ConciergeVariable> extra, QWidget* parent = nullptr);
};

} // namespace oravela
