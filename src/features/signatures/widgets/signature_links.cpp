/*
 * Completes signature links to full addresses and offers them for opening, copying or scanning as
 * a QR code. copySignatureLink() and the button column complete the link themselves through
 * absoluteSignatureLink(). showSignatureQrDialog() encodes the text exactly as given, so its
 * callers pass a link that is already complete.
 */
#include "features/signatures/widgets/signature_links.h"

#include "core/config/build_config.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/qr_code_image.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/link_or_notice.h"
#include "features/signatures/models/signature_records.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

// Completes the link against the web origin of the build's configuration; an empty result means
// there is nothing to copy.
QString absoluteSignatureLink(const QString& link) { return completeSignatureLink(link, BuildConfig::webOrigin()); }

void copySignatureLink(QWidget* context, const QString& link)
{
    const QString full = absoluteSignatureLink(link);
    // Without a usable link the clipboard keeps its content and no notice appears.
    if (full.isEmpty())
        return;
    // The notice depends on the copy having worked, and shows the full address that was copied.
    if (copyToClipboard(full, context))
        AppNotice::info(context, QStringLiteral("Link copiado: ") + full);
}

// The link is completed once and stored, so the three buttons work on the same address.
SignatureLinkActions::SignatureLinkActions(QString link, QWidget* parent)
    : QWidget(parent)
    , m_link(absoluteSignatureLink(link))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The action is a generic parameter because each lambda passed below has a type of its own.
    const auto add = [this, column](const QString& label, QStringView icon, auto action) {
        QPushButton* button = makeOutlinedButton(label, this);
        button->setIcon(themedIcon(icon, appColors().sage600));
        button->setMinimumWidth(190);
        connect(button, &QPushButton::clicked, this, action);
        column->addWidget(button);
    };
    // Addresses go to the browser only through the service-link check.
    add(QStringLiteral("Abrir link"), u"open_in_new", [this] { openLinkOrNotice(this, m_link); });
    add(QStringLiteral("Mostrar QR code"), u"qr_code", [this] { showSignatureQrDialog(this, m_link); });
    add(QStringLiteral("Copiar link"), u"content_copy", [this] {
        if (copyToClipboard(m_link, this))
            AppNotice::info(this, QStringLiteral("Link copiado"));
    });
}

void showSignatureQrDialog(QWidget* context, const QString& link)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("signatureQrDialog"));
    // The dialog outlives this function, since open() returns at once, so it is created on the
    // heap and deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("QR code"));
    // The added 48 makes up for the side margins of 24 each. If the metrics grant the full 240,
    // the dialog is 288 wide and leaves 240 for the code, which is at most 220.
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(context, 240)) + 48);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(QStringLiteral("QR code")));
    auto* code = new QLabel(dialog);
    code->setObjectName(QStringLiteral("signatureQrCode"));
    const QImage image = qrCodeImage(link, 4);
    // Fast scaling keeps the edges of the code's squares hard, where smooth scaling would blur
    // them into grey and make scanning harder.
    code->setPixmap(QPixmap::fromImage(image.scaled(220, 220, Qt::KeepAspectRatio, Qt::FastTransformation)));
    code->setAlignment(Qt::AlignCenter);
    column->addWidget(code);
    QLabel* hint = makeWrappedLabel(QStringLiteral("Aponte a câmera do celular para abrir o link."), dialog, "caption");
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
    auto* close = makeFilledButton(QStringLiteral("Fechar"));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    column->addWidget(new DialogActions({ close }));
    // Shows the dialog as modal to its window without blocking the caller.
    dialog->open();
}

} // namespace oravela

#include "moc_signature_links.cpp"
