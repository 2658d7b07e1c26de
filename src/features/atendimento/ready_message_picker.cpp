#include "features/atendimento/ready_message_picker.h"

#include "core/api/whatsapp/whatsapp_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/dialog_result.h"
#include "core/widgets/dialogs/open_dialogs_observer.h"
#include "core/widgets/notices/app_notice.h"
#include "features/atendimento/widgets/quick_replies_picker_sheet.h"
#include "features/atendimento/widgets/quick_reply_items.h"

#include <QPointer>
#include <QVariant>

namespace oravela {

namespace {

// Set on the caller while its ready messages are read or offered: a second press opens no second sheet.
constexpr char offeringReadyMessages[] = "offeringReadyMessages";

} // namespace

QCoro::Task<> showReadyMessagePicker(QWidget* context, std::function<void(const QJsonObject&)> onPicked)
{
    if (context->property(offeringReadyMessages).toBool())
        co_return;
    QPointer<QWidget> caller(context);
    context->setProperty(offeringReadyMessages, true);
    std::optional<JsonList> templates;
    try {
        QCoro::Task<JsonList> loading = readProvider(whatsAppApiProvider).getWhatsAppTemplates();
        JsonList loaded = co_await std::move(loading);
        templates = std::move(loaded);
    } catch (...) {
    }
    if (!caller)
        co_return;
    if (!templates) {
        caller->setProperty(offeringReadyMessages, false);
        AppNotice::error(caller, QStringLiteral("Não foi possível carregar as mensagens prontas."));
        co_return;
    }
    auto* sheet = new QuickRepliesPickerSheet(quickReplyItems(*templates), caller->window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(
        sheet, &QDialog::finished, caller, [caller] { caller->setProperty(offeringReadyMessages, false); });
    // The sheet tells its pick once it has closed, so the pick is taken from its signal, not its result.
    QObject::connect(sheet, &QuickRepliesPickerSheet::picked, caller, std::move(onPicked));
    QObject::connect(sheet, &QuickRepliesPickerSheet::createRequested, sheet,
        [] { goClosingModals(QStringLiteral("/crm/mensagens")); });
    QCoro::Task<std::optional<int>> showing = openDialog(sheet);
    co_await std::move(showing);
}

} // namespace oravela
