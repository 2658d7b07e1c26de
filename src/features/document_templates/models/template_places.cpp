/*
 * Gives the fixed table of places and kinds that DocumentsScreenState indexes by position, so the
 * order matters: place 1 with kind 0 is "Agenda" with "Triagem".
 */
#include "features/document_templates/models/template_places.h"

namespace oravela {

const QList<TemplatePlace>& templatePlaces()
{
    // Built on the first call and shared by reference, which lets place() and kind() return
    // references into it. Slugs are matched with document types and icons with folder records, and
    // isPrescriptionTab() compares "prontuario" and "prescricao", so a value changed here must
    // change there too.
    static const QList<TemplatePlace> places {
        { QStringLiteral("prontuario"), QStringLiteral("Prontuário"),
            {
                { QStringLiteral("prescricao"), QStringLiteral("Prescrição"), QStringLiteral("system-doc-prescricao") },
                { QStringLiteral("exames"), QStringLiteral("Exames"), QStringLiteral("system-doc-exames") },
                { QStringLiteral("dieta"), QStringLiteral("Dieta"), QStringLiteral("system-doc-dieta") },
                { QStringLiteral("laudo"), QStringLiteral("Laudo"), QStringLiteral("system-doc-laudo") },
                { QStringLiteral("atestado"), QStringLiteral("Atestado"), QStringLiteral("system-doc-atestado") },
                { QStringLiteral("outros"), QStringLiteral("Outros"), QStringLiteral("system-doc-outros") },
                { QStringLiteral("historico"), QStringLiteral("Histórico"), QStringLiteral("system-historico") },
            } },
        { QStringLiteral("agenda"), QStringLiteral("Agenda"),
            {
                { QStringLiteral("triagem"), QStringLiteral("Triagem"), QStringLiteral("system-triagem") },
                { QStringLiteral("evolucao"), QStringLiteral("Evolução"), QStringLiteral("system-evolucoes") },
            } },
    };
    return places;
}

} // namespace oravela
