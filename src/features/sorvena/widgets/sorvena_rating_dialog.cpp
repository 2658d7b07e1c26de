/*
 * Asks for a star mark and a comment, then sends both through the network API without closing
 * first. The constructor lays out the fields and hands the confirm button to a SaveAction; send()
 * reads the fields and gives that action the call to run. showSorvenaRatingDialog() wraps the
 * whole run in a coroutine whose result tells the caller how the dialog ended.
 */
#include "features/sorvena/widgets/sorvena_rating_dialog.h"

#include "core/api/network/network_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/star_rating_row.h"
#include "core/widgets/fields/text_area_lines.h"
#include "features/sorvena/models/sorvena_failure_text.h"
#include "features/sorvena/models/sorvena_request_view.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace oravela {

// The title is chosen from request while the base class is being built, which happens before
// m_request takes the object over by move. Reading request in the constructor body would find a
// moved-from object, so later code uses m_request.
SorvenaRatingDialog::SorvenaRatingDialog(QWidget* context, QJsonObject request)
    : AppFormDialog(context,
        sorvenaIsMine(request) ? QStringLiteral("Como foi o atendimento da clínica?")
                               : QStringLiteral("Como foi com a clínica que pediu?"),
        Sizing { .baseWidth = 440, .cap = 440 })
    , m_request(std::move(request))
    , m_stars(new StarRatingRow(5))
    , m_comment(new QPlainTextEdit)
{
    setObjectName(QStringLiteral("sorvenaRatingDialog"));
    fields()->addFullWidthField(m_stars);
    m_comment->setObjectName(QStringLiteral("sorvenaRatingComment"));
    m_comment->setTabChangesFocus(true);
    keepTextAreaLines(m_comment, 2, 4);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Comentário (opcional)"), m_comment));
    QPushButton* back = makeTextButton(QStringLiteral("Voltar"));
    QPushButton* confirm = makeFilledButton(QStringLiteral("Enviar avaliação"));
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &SorvenaRatingDialog::send);
    setActions({ back, confirm });
    m_saveAction = new SaveAction(this, confirm, QStringLiteral("Não foi possível avaliar."));
    m_saveAction->setFailureWording(
        [](std::exception_ptr error) { return messageFromError(error, QStringLiteral("Não foi possível avaliar.")); });
    m_saveAction->lockWhileSaving({ back, m_stars, m_comment });
}

void SorvenaRatingDialog::send()
{
    const QString comment = m_comment->toPlainText().trimmed();
    // A comment of nothing but spaces or line breaks is trimmed to empty and sent as no review at
    // all, not as an empty text.
    const std::optional<QString> review = comment.isEmpty() ? std::nullopt : std::optional<QString>(comment);
    const QString id = sorvenaRequestId(m_request);
    const int rating = m_stars->rating();
    // The lambda carries copies of the id, mark and review taken at the click, so the call does
    // not go back to the widgets.
    m_saveAction->run([id, rating, review]() -> QCoro::Task<> {
        QCoro::Task<QJsonObject> ratingCall = readProvider(networkApiProvider).rateSorvenaRequest(id, rating, review);
        co_await std::move(ratingCall);
    });
}

std::shared_ptr<const bool> SorvenaRatingDialog::answerLost() const { return m_saveAction->answerLost(); }

QCoro::Task<FormDialogEnd> showSorvenaRatingDialog(QWidget* context, QJsonObject request)
{
    auto* dialog = new SorvenaRatingDialog(context, std::move(request));
    // Taken before the dialog runs: the shared pointer keeps the flag readable without going
    // through the dialog again.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, SorvenaRatingDialog::dialogKey, lost);
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_sorvena_rating_dialog.cpp"
