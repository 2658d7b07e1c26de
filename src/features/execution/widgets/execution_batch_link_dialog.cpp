/*
 * Builds a dialog that shows one signing address, lists the documents it covers and offers to copy
 * the address or send it by WhatsApp. Everything is assembled in the constructor; afterwards the
 * button handlers work from the stored address and phone number. The signatures are read just for
 * their count and titles and are not kept.
 */
#include "features/execution/widgets/execution_batch_link_dialog.h"

#include "core/api/whatsapp/whatsapp_fallback.h"
#include "core/desktop/service_link.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/notices/app_notice.h"
#include "features/execution/widgets/execution_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace oravela {

ExecutionBatchLinkDialog::ExecutionBatchLinkDialog(
    QWidget* context, QString url, const JsonList& signatures, QString whatsapp)
    : AppDialog(dialogParentFor(context))
    , m_url(std::move(url))
    , m_whatsapp(std::move(whatsapp))
{
    // The url and whatsapp parameters have been moved from by now, so the body reads the members.
    setObjectName(QStringLiteral("executionBatchLinkDialog"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new AppDialogTitle(QStringLiteral("Link único de assinatura"), this);
    title->setCloseAction([this] { reject(); });
    layout->addWidget(title);
    layout->addWidget(executionLabel(
        QStringLiteral("O paciente assina os %1 documentos neste link:").arg(signatures.size()), QString(), this));
    QLabel* address = executionLabel(m_url, QStringLiteral("muted"), this);
    // Plain text shows the address literally instead of letting the label detect markup in it; the
    // flags let mouse and keyboard select it.
    address->setTextFormat(Qt::PlainText);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(address);
    for (const QJsonObject& signature : signatures) {
        QString name = readText(signature, u"title");
        // A signature without a title still gets its line, so the list matches the count stated
        // above it.
        if (name.isEmpty())
            name = QStringLiteral("Termo");
        QLabel* line = executionLabel(QString::fromUtf8("• ") + name, QString(), this);
        line->setWordWrap(false);
        line->setTextFormat(Qt::PlainText);
        layout->addWidget(line);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* copy = makeOutlinedButton(QStringLiteral("Copiar link"), this);
    connect(copy, &QPushButton::clicked, this, [this] {
        // The notice depends on the copy having succeeded.
        if (copyToClipboard(m_url, this))
            AppNotice::info(this, QStringLiteral("Link copiado."));
    });
    buttons->addWidget(copy);
    // The number alone decides whether the button exists: when no chat address can be made from
    // it, there is nothing to open. The click builds the address again, this time with the
    // message.
    if (!whatsappChatUrl(m_whatsapp).isEmpty()) {
        auto* send = makeOutlinedButton(QStringLiteral("Enviar no WhatsApp"), this);
        connect(send, &QPushButton::clicked, this, [this] {
            const QString chat = whatsappChatUrl(m_whatsapp,
                QString::fromUtf8("Olá! Seguem os documentos do seu atendimento para assinatura: ") + m_url);
            if (!openServiceLink(chat))
                AppNotice::info(this, QStringLiteral("Não foi possível abrir o WhatsApp."));
        });
        buttons->addWidget(send);
    }
    auto* close = makeFilledButton(QStringLiteral("Fechar"), this);
    // Closes with a result of true, whereas the title's close action rejects the dialog.
    connect(close, &QPushButton::clicked, this, [this] { closeWith(true); });
    buttons->addWidget(close);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    setMaximumWidth(560);
}

} // namespace oravela
