/*
 * Shows one exam request with its record text, its joined results and, when it has a document, the
 * buttons to sign and to preview it. The constructor builds the dialog from the request at once
 * and then starts load(), which fetches the record and has showRecord() replace the spinner with
 * the text or a failure message. Signing and previewing work from the document id and do not wait
 * for the record, which adds only the patient's name. The coroutines that touch the dialog after a
 * wait hold a QPointer to it, since it can be destroyed meanwhile.
 */
#include "features/clinical_media/widgets/exam_request_dialog.h"

#include "core/api/document/document_api.h"
#include "core/api/medical_record/medical_record_api.h"
#include "core/api/signature/signature_api.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/rich_text/rich_text_content.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/reliable_selection_area.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "features/clinical_media/models/exam_texts.h"
#include "features/clinical_media/widgets/exam_attachment_dots.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/documents/local_a1_sign_dialog.h"
#include "features/patient_documents/ready_document_side_panel.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

ExamRequestDialog::ExamRequestDialog(QWidget* context, JsonList attachments, QString patientId, QJsonObject request)
    : AppDialog(dialogParentFor(context))
    , m_attachments(std::move(attachments))
    , m_patientId(std::move(patientId))
    , m_request(std::move(request))
{
    setObjectName(QStringLiteral("examRequestDialog"));
    // Only a text names the document behind the request.
    if (const QJsonValue document = m_request.value(u"document_id"); document.isString())
        m_documentId = document.toString();
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 620)) + 48);
    build();
    // Comes after build(): a QCoro task starts running when called, and its end fills
    // m_recordHost, which build() creates.
    load();
}

void ExamRequestDialog::build()
{
    const QString title = readText(m_request, u"title", QStringLiteral("Solicitação de exame"));
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(title));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    const QWidget* window = dialogParentFor(parentWidget());
    // The scroll area may grow to the window's height less 240 but is never capped below 200: a
    // window 800 high allows 560, one 400 high allows 200. Without a window the cap is 520.
    scroll->setMaximumHeight(window ? std::max(200, window->height() - 240) : 520);
    auto* content = new QWidget;
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(12);
    body->addWidget(makeWrappedLabel(
        QStringLiteral("Pedido por ") + readText(m_request, u"requested_by", QStringLiteral("—")), content, "caption"));
    // An empty place kept between the requester and the results, so that showRecord() can change
    // its content without rebuilding the rest.
    m_recordHost = new QVBoxLayout;
    body->addLayout(m_recordHost);
    if (!m_attachments.isEmpty()) {
        body->addWidget(makeWrappedLabel(QStringLiteral("Resultados anexados"), content, "subtitle"));
        body->addWidget(new ExamAttachmentDots(m_attachments, 8, content));
    }
    body->addStretch(1);
    // Who asked and what was asked can be selected and copied.
    scroll->setWidget(new ReliableSelectionArea(content));
    // On the dialog's own surface: setWidget() fills the content with the window colour.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->widget()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    auto* close = makeTextButton(QStringLiteral("Fechar"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    QList<QPushButton*> actions { close };
    if (m_documentId) {
        auto* sign = makeOutlinedButton(QStringLiteral("Assinar"));
        sign->setIcon(themedIcon(u"draw", appColors().sage600));
        connect(sign, &QPushButton::clicked, this, [this] { signA1(); });
        m_sign = sign;
        auto* pdf = makeFilledButton(QStringLiteral("Ver, imprimir e enviar"));
        pdf->setIcon(themedIcon(u"print", Qt::white));
        connect(pdf, &QPushButton::clicked, this, [this] { openPdf(); });
        actions << sign << pdf;
    }
    column->addWidget(new DialogActions(actions));
    showRecord();
}

// Empties the host and fills it for the present state: spinner while loading, message when there
// is no record, text otherwise. m_loading is tested first because m_record is also empty before
// the answer arrives. Safe to call repeatedly, as build() and load() do.
void ExamRequestDialog::showRecord()
{
    while (QLayoutItem* item = m_recordHost->takeAt(0)) {
        // takeAt() hands over the layout item but not its widget, so the two are released
        // separately; the widget goes through deleteLater(), once control is back in the event
        // loop.
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    if (m_loading) {
        m_recordHost->addWidget(new BusySpinner(24, appColors().sage600), 0, Qt::AlignCenter);
    } else if (!m_record) {
        m_recordHost->addWidget(
            makeWrappedLabel(QStringLiteral("Não foi possível carregar o texto da solicitação."), nullptr));
    } else {
        const QString stored = readText(*m_record, u"body");
        auto* text = new RichContentPreview(stored, m_record->value(u"body_delta"));
        text->setObjectName(QStringLiteral("examRequestBody"));
        // A copy of the text keeps the line breaks it was written with.
        const QString source = stored.trimmed();
        // HTML is turned into plain text for copying and other text is passed as stored, trimmed.
        // A blank body passes no text of its own.
        m_recordHost->addWidget(new ReliableSelectionArea(text,
            source.isEmpty()
                ? std::nullopt
                : std::optional(
                    RichTextContent::looksLikeHtml(source) ? RichContentPreview::htmlToPlainText(source) : source)));
    }
}

// The answer is kept in a local until the dialog is known to exist, so nothing is written to a
// destroyed object. A failed read ends the same way as a good one, with m_record left empty, and
// showRecord() tells the two apart.
QCoro::Task<> ExamRequestDialog::load()
{
    QPointer<ExamRequestDialog> self(this);
    std::optional<QJsonObject> record;
    try {
        auto read = readProvider(medicalRecordApiProvider)
                        .getMedicalRecord(m_patientId, jsonIdAsString(m_request.value(u"id")).value_or(QString()));
        auto awaitedRecord = co_await std::move(read);
        record = std::move(awaitedRecord);
    } catch (...) {
        // Told in place of the text; the actions need only the request.
    }
    if (!self)
        co_return;
    m_record = std::move(record);
    m_loading = false;
    showRecord();
}

QString ExamRequestDialog::pdfTitle() const { return readText(m_request, u"title", QStringLiteral("Solicitação")); }

// Empty until the record has loaded, and also when loading failed, so a preview opened early goes
// without the name.
std::optional<QString> ExamRequestDialog::patientName() const
{
    return m_record ? readOptionalText(*m_record, u"patient_name") : std::nullopt;
}

// Returns a factory that the preview calls with its print and save actions. It captures copies
// instead of the dialog, so it does not depend on the dialog's lifetime. With a null printTemplate
// the inputs get no template resolver.
std::function<QWidget*(const PrintPreviewFileActions&)> ExamRequestDialog::sidePanel(
    std::shared_ptr<const std::optional<QString>> printTemplate) const
{
    return [patientId = m_patientId, documentId = m_documentId.value_or(QString()), title = pdfTitle(), printTemplate](
               const PrintPreviewFileActions& actions) -> QWidget* {
        ReadyDocumentInputs inputs;
        inputs.patientId = patientId;
        inputs.documentId = documentId;
        inputs.onPrint = actions.print;
        inputs.onSave = actions.save;
        inputs.documentTitle = title;
        // Read when the panel asks, not when it is built, so a template changed in the preview
        // later on is still the one used.
        if (printTemplate)
            inputs.resolvePrintTemplateId = [printTemplate] { return *printTemplate; };
        return new ReadyDocSidePanel(std::move(inputs));
    };
}

QCoro::Task<> ExamRequestDialog::openPdf()
{
    // Shared by the loader, which writes it at each rendering, and the side panel, which reads it.
    // Shared ownership keeps it alive for as long as either of them is held.
    const QString documentId = m_documentId.value_or(QString());
    // What is sent goes with the template on screen.
    const auto printTemplate = std::make_shared<std::optional<QString>>();
    PdfLoader loader = [documentId, printTemplate](std::optional<QString> templateId) {
        *printTemplate = templateId;
        return readProvider(documentApiProvider).getDocumentPdf(documentId, templateId);
    };
    PrintPreviewOptions options;
    options.templateMemoryKey = QStringLiteral("exam_request");
    options.patientName = patientName();
    options.sideActionsBuilder = sidePanel(printTemplate);
    auto preview = DocumentPrintPreviewDialog::show(this, loader, pdfTitle(), options);
    co_await std::move(preview);
}

// Runs in three steps: confirmation, signing request, preview of the signed PDF. m_signing spans
// them all and turns away a second call, while the button is disabled only during the request
// itself.
QCoro::Task<> ExamRequestDialog::signA1()
{
    if (m_signing)
        co_return;
    QPointer<ExamRequestDialog> self(this);
    m_signing = true;
    // Clears the flag on every way out, including the early returns, and goes through the QPointer
    // because the dialog may be gone by then.
    const auto ended = qScopeGuard([self] {
        if (self)
            self->m_signing = false;
    });
    const QString title = pdfTitle();
    auto confirm = showLocalA1SignDialog(this, title);
    const bool yes = co_await std::move(confirm);
    if (!self || !yes)
        co_return;
    const QString documentId = m_documentId.value_or(QString());
    m_sign->setEnabled(false);
    QJsonObject reply;
    try {
        // The guard lives only inside this lambda, so it covers the start of the request and is
        // released before the wait for the answer.
        const auto sign = [&] {
            const WriteActionGuard keys(m_signs.begin(documentId));
            return readProvider(signatureApiProvider).signDocumentLocal(documentId);
        };
        auto signing = sign();
        auto awaitedReply = co_await std::move(signing);
        reply = std::move(awaitedReply);
    } catch (...) {
        // A lost answer is no refusal: the document may be signed.
        const std::exception_ptr failure = std::current_exception();
        // The failed attempt is recorded under its document id before the button is enabled, so
        // that the next press finds it in m_signs.
        if (self) {
            m_signs.failed(documentId, failure);
            m_sign->setEnabled(true);
            AppNotice::show(this,
                refusedOrUnconfirmed(
                    failure, examServiceMessage(failure).value_or(QStringLiteral("Falha ao assinar"))));
        }
        co_return;
    }
    if (!self)
        co_return;
    m_sign->setEnabled(true);
    AppNotice::show(this, QStringLiteral("Pedido assinado com certificado A1"));
    const QByteArray signedPdf = QByteArray::fromBase64(readText(reply, u"signed_pdf_base64").toLatin1());
    // With no PDF in the reply, or one that decodes to nothing, the success notice is the end of
    // it.
    if (signedPdf.isEmpty())
        co_return;
    // No template is passed for the side panel: this preview shows the returned bytes, not a
    // rendering that a template could change.
    auto preview = DocumentPrintPreviewDialog::showSigned(this, signedPdf, patientName(), sidePanel(nullptr), title);
    co_await std::move(preview);
}

QCoro::Task<> showExamRequestDialog(QWidget* context, JsonList attachments, QString patientId, QJsonObject request)
{
    auto run
        = runAppDialog(new ExamRequestDialog(context, std::move(attachments), std::move(patientId), std::move(request)),
            ExamRequestDialog::dialogKey);
    co_await std::move(run);
}

} // namespace oravela

#include "moc_exam_request_dialog.cpp"
