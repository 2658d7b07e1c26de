#pragma once

#include <QList>
#include <QString>

namespace oravela {

// One entry of a term editor's "Inserir Variável" menu. Labels repeat across groups ("Telefone"): only
// the key tells two entries apart.
struct TermDocumentVariable
{
    QString label;
    // Without braces: "cpf_paciente".
    QString key;

    QString token() const { return QStringLiteral("{{") + key + QStringLiteral("}}"); }
};

struct TermDocumentVariableGroup
{
    QString label;
    QList<TermDocumentVariable> variables;
};

// The fixed groups of the term and contract editors, in menu order; the last one holds the signature mark.
const QList<TermDocumentVariableGroup>& termDocumentVariableGroups();

// Where the signature is placed in the signed document.
inline constexpr char16_t termSignatureKey[] = u"assinatura";

} // namespace oravela
