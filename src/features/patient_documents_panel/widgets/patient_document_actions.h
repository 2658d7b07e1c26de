#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

class DocumentsPanelState;

// What the documents panel does with one saved document or prescription: print it, save its PDF, send it.
// Notices show only while `context` lives.
namespace patient_document_actions {

// The print preview of the service's PDF (no print-template choice).
QCoro::Task<> print(QWidget* context, QPointer<DocumentsPanelState> state, QJsonObject document);
// Saves the PDF for the user (never over an earlier file) and hands it to the desktop.
QCoro::Task<> exportPdf(QWidget* context, QPointer<DocumentsPanelState> state, QJsonObject document);
// The channel picker, then one send per chosen channel: WhatsApp first, then e-mail.
QCoro::Task<> configureAndSend(QWidget* context, QPointer<DocumentsPanelState> state, QJsonObject document,
    std::optional<QString> printTemplateId);

} // namespace patient_document_actions

} // namespace oravela
