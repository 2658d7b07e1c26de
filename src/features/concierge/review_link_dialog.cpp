/*
 * Asks for the clinic's review link, checks it and stores it while the dialog is still open.
 * save() drops repeated and unchanged submissions, validates, then hands writeReviewLink to
 * SaveAction, which locks the controls and words a failure through failureText.
 * showReviewLinkDialog runs the dialog and turns its answer, or the lack of one, into a
 * ReviewLinkEnd that tells a plain exit from a write whose outcome is unknown.
 */
#include "features/concierge/review_link_dialog.h"

#include "core/api/concierge/concierge_api.h"
#include "core/api/error_texts.h"
#include "core/api/request_failure.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "features/concierge/models/automation_labels.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <optional>

namespace oravela {

namespace {

const QString reviewFlow = QStringLiteral("avaliacao");
const QString saveFailed = QStringLiteral("Não foi possível salvar o link.");

const QString explanation = QStringLiteral(
    "Quem responder que gostou do atendimento recebe este link para avaliar a clínica no Google. Para pegar o "
    "link: no Perfil da Empresa no Google, toque em \"Pedir avaliações\" e copie.");

// Rethrowing is how the type behind the exception pointer is recovered: a request failure gets its
// own message, with the general sentence as fallback, and anything else gets the general sentence.
QString failureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        return messageFromRequestError(failure, saveFailed);
    } catch (...) {
        return saveFailed;
    }
}

// Only the link changes: every other setting of the review flow goes back as it was read.
QCoro::Task<> writeReviewLink(QString link)
{
    const ConciergeApi& api = readProvider(conciergeApiProvider);
    auto reading = api.getConciergeFlows();
    const JsonList flows = co_await std::move(reading);
    // Stays empty when the review flow is not among those read, or has no configuration object;
    // the write then carries the link alone.
    QJsonObject config;
    for (const QJsonObject& flow : flows) {
        if (flow.value(u"flow").toString() == reviewFlow) {
            config = flow.value(u"config").toObject();
            break;
        }
    }
    // Insert replaces a link already there and leaves the other keys. An empty link is written as
    // an empty string, which is how a link is removed.
    config.insert(QStringLiteral("google_review_link"), link);
    const QJsonObject body { { QStringLiteral("config"), config } };
    auto writing = api.updateConciergeFlow(reviewFlow, body);
    co_await std::move(writing);
}

} // namespace

ReviewLinkDialog::ReviewLinkDialog(QWidget* context, QString currentLink)
    : AppFormDialog(context, QStringLiteral("Link de avaliação no Google"))
    , m_current(std::move(currentLink))
    , m_link(new QLineEdit(m_current))
    , m_frame(new AppFieldFrame(QStringLiteral("Link"), m_link))
{
    setObjectName(QStringLiteral("reviewLinkDialog"));
    auto* text = new QLabel(explanation);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    fields()->addFullWidthField(text);
    m_link->setObjectName(QStringLiteral("review-link-field"));
    m_link->setPlaceholderText(QStringLiteral("https://g.page/r/sua-clinica/review"));
    m_link->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    // The validator reads the field when it runs, so it judges the text as it stands at that
    // moment.
    m_frame->setValidator([field = m_link] { return reviewLinkError(field->text()); });
    fields()->addFullWidthField(m_frame);

    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* saveButton = makeFilledButton(QStringLiteral("Salvar"));
    saveButton->setObjectName(QStringLiteral("review-link-save"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(saveButton, &QPushButton::clicked, this, &ReviewLinkDialog::save);
    connect(m_link, &QLineEdit::returnPressed, this, &ReviewLinkDialog::save);
    setActions({ cancel, saveButton });
    m_save = new SaveAction(this, saveButton, saveFailed);
    m_save->setFailureNoticeType(AppNoticeType::info);
    m_save->setFailureWording(failureText);
    m_save->lockWhileSaving({ cancel, m_link });
    // The zero timer waits for the event loop to turn, after construction is over. With the field
    // as its context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_link, [field = m_link] { field->setFocus(Qt::OtherFocusReason); });
}

std::shared_ptr<const bool> ReviewLinkDialog::answerLost() const { return m_save->answerLost(); }

void ReviewLinkDialog::save()
{
    // Enter in the field also leads here, so a second submission during a write is stopped here
    // and not just by the button.
    if (m_save->isSaving())
        return;
    const QString link = m_link->text().trimmed();
    // A link kept from before the check went in is left as it is, not refused.
    if (link == m_current.trimmed()) {
        reject();
        return;
    }
    if (!validateAndScrollToFirstError(this))
        return;
    // The trimmed link goes in twice: once into the write, once as the answer the dialog closes
    // with.
    m_save->run([link] { return writeReviewLink(link); }, link);
}

QCoro::Task<ReviewLinkEnd> showReviewLinkDialog(QWidget* context, QString currentLink)
{
    auto* dialog = new ReviewLinkDialog(context, std::move(currentLink));
    // Taken before the dialog runs, because the dialog may be gone after the wait; the shared
    // pointer keeps the flag readable.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    auto running = runAppDialog(dialog, ReviewLinkDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    if (answer)
        co_return ReviewLinkEnd { FormDialogEnd::saved, answer->toString() };
    // No answer means nothing was confirmed as saved; the flag then tells whether a write was left
    // open.
    co_return ReviewLinkEnd { *lost ? FormDialogEnd::unconfirmed : FormDialogEnd::left, {} };
}

} // namespace oravela

#include "moc_review_link_dialog.cpp"
