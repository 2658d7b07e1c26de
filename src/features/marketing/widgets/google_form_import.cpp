/*
 * Asks for a Google Forms link in a modal dialog, has the marketing service read that form and
 * hands the result back as a JSON object. The dialog only collects text; the request starts after
 * it has closed, in the coroutine below. That coroutine waits twice, first on the dialog and then
 * on the service, and after each wait it checks that the calling widget still exists.
 */
#include "features/marketing/widgets/google_form_import.h"

#include "core/api/marketing/marketing_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/notices/app_notice.h"
#include "features/marketing/models/marketing_responses.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

class GoogleFormLinkDialog final : public AppDialog
{
public:
    explicit GoogleFormLinkDialog(QWidget* context)
        : AppDialog(dialogParentFor(context))
    {
        setObjectName(QStringLiteral("googleFormLinkDialog"));
        setWindowTitle(QStringLiteral("Importar do Google Forms"));
        setFixedWidth(int(DialogMetrics::dialogWidth(context, 480)));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 20, 24, 24);
        column->setSpacing(12);
        column->addWidget(new AppDialogTitle(QStringLiteral("Importar do Google Forms"), this));
        auto* text = new QLabel(QStringLiteral("No Google Forms, clique em Enviar, copie o link e cole aqui. As "
                                               "perguntas viram campos deste formulário; as respostas antigas "
                                               "ficam lá no Google."),
            this);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        column->addWidget(text);
        auto* link = new QLineEdit(this);
        link->setObjectName(QStringLiteral("googleFormLink"));
        link->setPlaceholderText(QStringLiteral("https://docs.google.com/forms/d/e/…/viewform"));
        column->addWidget(new AppFieldFrame(QStringLiteral("Link do formulário"), link, this));
        QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
        QPushButton* import = makeFilledButton(QStringLiteral("Importar"), this);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        // Nothing is checked here: an empty text is passed on too, and importGoogleForm then ends
        // as it does on a cancel.
        connect(import, &QPushButton::clicked, this, [this, link] { closeWith(link->text().trimmed()); });
        connect(link, &QLineEdit::returnPressed, this, [this, link] { closeWith(link->text().trimmed()); });
        column->addWidget(new DialogActions({ cancel, import }, this));
        // The zero timer puts the focus request off until the event loop runs again. With the
        // field as its context, the call is dropped if the field is destroyed first.
        QTimer::singleShot(0, link, [link] { link->setFocus(Qt::OtherFocusReason); });
    }
};

} // namespace

QCoro::Task<std::optional<QJsonObject>> importGoogleForm(QWidget* context)
{
    // The raw context could dangle after a co_await; the QPointer turns null when the widget is
    // destroyed.
    const QPointer<QWidget> alive(context);
    const std::optional<QVariant> answer
        = co_await runAppDialog(new GoogleFormLinkDialog(context), googleFormLinkDialogKey);
    // A cancelled dialog gives an empty url, so cancel and empty input share the exit below.
    const QString url = answer ? answer->toString().trimmed() : QString();
    if (url.isEmpty() || !alive)
        co_return std::nullopt;
    QJsonObject reply;
    try {
        QCoro::Task<QJsonObject> request = readProvider(marketingApiProvider).importGoogleForm(url);
        auto awaitedReply = co_await std::move(request);
        reply = std::move(awaitedReply);
    } catch (...) {
        // With the widget gone there is nowhere to show the notice, so the failure ends silently
        // with the same nullopt.
        if (alive)
            AppNotice::error(alive,
                messageFromError(
                    std::current_exception(), QStringLiteral("Não foi possível importar esse formulário.")));
        co_return std::nullopt;
    }
    if (!alive)
        co_return std::nullopt;
    AppNotice::success(alive, marketingGoogleImportNotice(reply));
    // A reply whose fields is missing or not an array yields an empty array, so the caller can
    // loop over it unchecked. A missing name or description is an undefined value, which
    // QJsonObject does not store, so that key is then absent.
    co_return QJsonObject { { "name", reply.value(u"name") }, { "description", reply.value(u"description") },
        { "fields", reply.value(u"fields").isArray() ? reply.value(u"fields") : QJsonValue(QJsonArray()) } };
}

} // namespace oravela
