#pragma once

#include "core/widgets/buttons/menu_chip.h"

#include <QList>
#include <QString>

class QPlainTextEdit;

namespace oravela {

// One entry of an insert-variable menu: what the menu shows and what goes into the text.
struct TextVariable
{
    QString label;
    QString token;
};

// "Inserir Variável": puts the chosen token, whatever its syntax ("{{nome_paciente}}"), into `field` at its
// cursor (see insertAtCursor). The entries are listed in the given order, equal labels included. A caller
// over a read-only field leaves the button out.
class ContractVariableButton : public MenuChip
{
    Q_OBJECT

public:
    ContractVariableButton(QPlainTextEdit* field, QList<TextVariable> variables, QWidget* parent = nullptr);
};

} // namespace oravela
