/*
 * Turns one request into a column of caption-and-value rows, built once in the constructor, and
 * skips rows whose data is missing, except the status row. Each row goes through addRow, which can
 * put a control at its right side. Opening the document is left to the owner through a signal,
 * while the sign and verification links bring their own action widgets.
 */
#include "features/signatures/widgets/signature_request_details.h"

#include "core/json/json_read.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/signatures/models/signature_records.h"
#include "features/signatures/widgets/signature_links.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Selectable values are the links, so part of an address can be marked with the mouse; the other
// values keep the label's default behaviour.
QLabel* signatureDetailValue(const QString& text, QWidget* parent, bool selectable = false)
{
    QLabel* value = makeWrappedLabel(text, parent);
    if (selectable)
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return value;
}

} // namespace

SignatureRequestDetails::SignatureRequestDetails(const QJsonObject& request, bool hasPreview, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("signatureRequestDetails"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(14);
    // Kept as a raw JSON value because it is used twice: for the label, where a non-string status
    // shows an empty value, and for the exact comparison with "signed" further down.
    const QJsonValue status = request.value(u"status");
    addRow(QStringLiteral("Status"),
        signatureDetailValue(status.isString() ? signatureStatusLabel(status, QString()) : QString(), this));
    const QJsonValue storedFile = request.value(u"stored_file");
    const QString link = readText(request, u"document_url");
    // Either a stored file object or a link counts as a document. With both present the stored
    // file wins, for the name shown as well as for the hint at the bottom.
    const bool hasDocument = storedFile.isObject() || !link.isEmpty();
    if (hasDocument) {
        const QString name = storedFile.isObject() ? readText(storedFile.toObject(), u"original_name") : link;
        auto* open = new AppIconButton(AppIconKind::openInNew, QStringLiteral("Abrir documento"), this);
        open->setObjectName(QStringLiteral("signatureOpenDocument"));
        connect(open, &AppIconButton::clicked, this, &SignatureRequestDetails::openDocumentRequested);
        addRow(QStringLiteral("Documento"), signatureDetailValue(name, this), open);
    }
    // The label shows the completed address, while the actions widget is given the link as it
    // came.
    if (const QString sign = readText(request, u"sign_url"); !sign.isEmpty())
        addRow(QStringLiteral("Link para assinatura"), signatureDetailValue(absoluteSignatureLink(sign), this, true),
            new SignatureLinkActions(sign, this));
    // A verification link that arrives before the status is "signed" is not shown.
    if (const QString verify = readText(request, u"verify_url");
        !verify.isEmpty() && status == QJsonValue(QStringLiteral("signed")))
        addRow(QStringLiteral("Link de verificação"), signatureDetailValue(absoluteSignatureLink(verify), this, true),
            new SignatureLinkActions(verify, this));
    if (const QString signer = readText(request, u"signatory_name"); !signer.isEmpty())
        addRow(QStringLiteral("Assinado por"), signatureDetailValue(signer, this));
    if (!hasPreview && hasDocument)
        column->addWidget(makeWrappedLabel(storedFile.isObject()
                ? QStringLiteral("Pré-visualização disponível apenas para arquivos PDF.")
                : QStringLiteral(
                    "Documento em URL externa — sem pré-visualização aqui. Use o botão ao lado para abrir."),
            this, "caption"));
}

// Takes over value and trailing: both are moved into the new row, so they are destroyed with it
// whatever parent they were built with.
void SignatureRequestDetails::addRow(const QString& label, QWidget* value, QWidget* trailing)
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->setAlignment(Qt::AlignTop);
    texts->addWidget(makeWrappedLabel(label, row, "caption"));
    value->setParent(row);
    texts->addWidget(value);
    line->addLayout(texts, 1);
    if (trailing) {
        trailing->setParent(row);
        line->addWidget(trailing, 0, Qt::AlignTop);
    }
    // The cast relies on the constructor having installed a QVBoxLayout on this widget; another
    // layout type there would make it undefined behaviour.
    static_cast<QVBoxLayout*>(layout())->addWidget(row);
}

} // namespace oravela

#include "moc_signature_request_details.cpp"
