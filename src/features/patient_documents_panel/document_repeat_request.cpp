/*
 * Passes a repeat request from a nested view to the documents panel around it, found by walking up
 * the parent widgets from the origin, which may itself be the panel.
 */
#include "features/patient_documents_panel/document_repeat_request.h"

#include "core/async/while_alive.h"
#include "features/patient_documents_panel/widgets/patient_documents_panel_widget.h"

#include <QWidget>

namespace oravela {

namespace {

PatientDocumentsPanel* panelAround(QWidget* origin)
{
    for (QWidget* widget = origin; widget; widget = widget->parentWidget()) {
        if (auto* panel = qobject_cast<PatientDocumentsPanel*>(widget))
            return panel;
    }
    return nullptr;
}

} // namespace

bool requestDocumentRepeat(QWidget* origin, const QJsonObject& document)
{
    PatientDocumentsPanel* panel = panelAround(origin);
    if (!panel)
        return false;
    // The copy runs on asynchronously and its result is dropped, so the true returned below means
    // that a panel was found, not that the document was copied.
    whileAlive(panel, panel->repeatDocument(document), [](bool) {});
    return true;
}

bool requestPrescriptionRepeat(QWidget* origin, const QJsonObject& prescription)
{
    PatientDocumentsPanel* panel = panelAround(origin);
    if (!panel)
        return false;
    panel->repeatPrescription(prescription);
    return true;
}

} // namespace oravela
