/*
 * Builds the survey form from the JSON, one row per item, and sends or postpones the answer
 * through the two functions it is given. Each input writes to m_answers first and redrawRow then
 * brings the row in line with it, so the model decides what is shown. submit validates, locks the
 * form and starts the request; success closes the dialog, failure unlocks it with the input kept.
 * Closing by the title button or Escape takes the same way as the postpone button.
 */
#include "features/surveys/widgets/in_app_survey_view.h"

#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/star_rating_row.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_snack_bar.h"
#include "features/surveys/in_app_survey_dialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QPlainTextEdit* surveyTextArea(int minLines, int maxLines)
{
    auto* edit = new QPlainTextEdit;
    // Tab moves on to the next field instead of being typed into the text.
    edit->setTabChangesFocus(true);
    keepTextAreaLines(edit, minLines, maxLines);
    return edit;
}

} // namespace

InAppSurveyView::InAppSurveyView(QWidget* context, const QJsonObject& survey,
    std::function<QCoro::Task<>(QJsonObject)> answer, std::function<QCoro::Task<>()> later)
    : AppFormDialog(context,
        survey.value(u"title").toString().trimmed().isEmpty() ? QStringLiteral("Avalie o sistema")
                                                              : survey.value(u"title").toString(),
        Sizing { .baseWidth = 760, .cap = 1100 })
    , m_answers(survey)
    , m_answer(std::move(answer))
    , m_later(std::move(later))
{
    setObjectName(QStringLiteral("inAppSurveyDialog"));
    dialogTitle()->setNamedIcon(QStringLiteral("star"), starRatingAmber());
    const QString intro = survey.value(u"intro").toString().trimmed();
    fields()->addFullWidthField(makeWrappedLabel(
        intro.isEmpty() ? QStringLiteral("Queremos saber o que você mais usa e o que precisa melhorar.") : intro,
        this));
    fields()->addFullWidthField(makeWrappedLabel(
        QStringLiteral("Seja sincero: nota baixa com o motivo é o que mais nos ajuda a melhorar."), this, "caption"));
    // A heading is added whenever the group differs from the last item's, so a group without items
    // gets none. This needs the items of a group to follow each other, as InAppSurveyAnswers
    // stores them.
    QString shownGroup;
    for (const SurveyItem& item : m_answers.items()) {
        if (item.group != shownGroup) {
            shownGroup = item.group;
            fields()->addFullWidthField(makeWrappedLabel(
                item.group == u"modules" ? QStringLiteral("Módulos") : QStringLiteral("Atendimento"), this, "title"));
        }
        fields()->addFullWidthField(itemRow(item));
    }
    m_liked = surveyTextArea(2, 4);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("O que você mais tem gostado no sistema?"), m_liked));
    m_suggestions = surveyTextArea(2, 5);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Sugestões de melhoria e críticas"), m_suggestions));
    m_error = makeWrappedLabel(QString(), this, "danger");
    m_error->setObjectName(QStringLiteral("inAppSurveyError"));
    m_error->hide();
    fields()->addFullWidthField(m_error);
    m_postpone = makeTextButton(QStringLiteral("Depois"));
    m_send = makeFilledButton(QStringLiteral("Enviar"));
    connect(m_postpone, &QPushButton::clicked, this, &InAppSurveyView::later);
    connect(m_send, &QPushButton::clicked, this, &InAppSurveyView::submit);
    setActions({ m_postpone, m_send });
}

QWidget* InAppSurveyView::itemRow(const SurveyItem& item)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("inAppSurveyRow_") + item.group + u'_' + item.key);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    auto* line = new QHBoxLayout;
    line->addWidget(makeWrappedLabel(item.label, row), 1);
    auto* stars = new StarRatingRow(0, row);
    stars->setOutlineColor(appColors().border);
    line->addWidget(stars);
    QPushButton* notUsed = makeOutlinedButton(QStringLiteral("Não uso"), row);
    notUsed->setCheckable(true);
    line->addWidget(notUsed);
    column->addLayout(line);
    auto* reason = new QPlainTextEdit(row);
    reason->setObjectName(QStringLiteral("inAppSurveyReason"));
    keepTextAreaLines(reason, 1, 3);
    auto* reasonFrame = new AppFieldFrame(QStringLiteral("O que pode melhorar?"), reason, row);
    // The model is asked at each validation, so the reason is required just while the mark is low:
    // with a limit of 3, two stars and a blank reason fail, while four stars pass. The item is
    // captured by value, because the handlers outlive this call.
    reasonFrame->setValidator([this, item, reason]() -> std::optional<QString> {
        if (m_answers.needsReason(item) && reason->toPlainText().trimmed().isEmpty())
            return QStringLiteral("Conte o motivo dessa nota");
        return std::nullopt;
    });
    column->addWidget(reasonFrame);
    connect(stars, &StarRatingRow::ratingChanged, this, [this, item](int mark) {
        m_answers.rate(item, mark);
        redrawRow(item);
    });
    connect(notUsed, &QPushButton::toggled, this, [this, item](bool on) {
        m_answers.setNotUsed(item, on);
        redrawRow(item);
    });
    connect(reason, &QPlainTextEdit::textChanged, this,
        [this, item, reason] { m_answers.setReason(item, reason->toPlainText()); });
    // The row must be registered before redrawRow, which looks it up under this same key and would
    // otherwise return without hiding the reason field.
    m_rows.insert(item.group + u'.' + item.key, row);
    redrawRow(item);
    return row;
}

void InAppSurveyView::redrawRow(const SurveyItem& item)
{
    QWidget* row = m_rows.value(item.group + u'.' + item.key);
    if (!row)
        return;
    const SurveyItemAnswer given = m_answers.answer(item);
    // The parts of the row are found by their type, so a second button or frame put directly into
    // a row could be picked instead of the intended one. No rating is shown as 0 stars.
    row->findChild<StarRatingRow*>()->setRating(given.stars.value_or(0));
    auto* notUsed = row->findChild<QPushButton*>();
    // Without the blocker setChecked would emit toggled, which writes to the model and calls this
    // method again, for instance when a rating clears the not-used mark.
    const QSignalBlocker quiet(notUsed);
    notUsed->setChecked(given.notUsed);
    // Hiding the frame does not clear its text, so a reason already written returns with the next
    // low mark.
    row->findChild<AppFieldFrame*>()->setVisible(m_answers.needsReason(item));
}

void InAppSurveyView::later()
{
    // While an answer is on its way the dialog cannot be put off, and this holds for Escape too,
    // since reject comes through here.
    if (m_sending)
        return;
    // Put off: the dialog closes first; a failed snooze changes nothing for the user.
    auto later = m_later;
    // The function was copied before this line, so nothing of the dialog is read once it has been
    // closed.
    closeWith(false);
    // An empty function is accepted: the dialog then just closes.
    if (later) {
        QCoro::Task<> snoozing = later();
        // Bound to the application and not to this dialog, which is already closing while the call
        // runs.
        whileAlive(
            QCoreApplication::instance(), std::move(snoozing), [] {}, [](std::exception_ptr) {});
    }
}

// The title's close button and Escape put the survey off, as "Depois" does.
void InAppSurveyView::reject() { later(); }

void InAppSurveyView::submit()
{
    // Missing reasons are reported first, at their fields; the lack of a rated module is checked
    // after that and shown in the common error label. In both cases nothing is sent and the form
    // stays open.
    if (!validateAndScrollToFirstError(fields()))
        return;
    if (!m_answers.hasModuleRating()) {
        m_error->setText(QStringLiteral("Avalie pelo menos um módulo."));
        m_error->show();
        return;
    }
    // Set before the request starts, so later() already refuses to close the dialog. The failure
    // handler has to undo this and each lock below it.
    m_sending = true;
    m_error->hide();
    m_send->setText(QStringLiteral("Enviando..."));
    m_send->setEnabled(false);
    m_postpone->setEnabled(false);
    dialogTitle()->setShowCloseButton(false);
    // A mark or text given while the answer travels would be closed away unsent.
    fields()->setEnabled(false);
    // The body is built once and used both for the request and for recording its failure, so the
    // two refer to the same content.
    const QJsonObject body = m_answers.body(m_liked->toPlainText(), m_suggestions->toPlainText());
    QCoro::Task<> sending = startAnswer(body);
    whileAlive(
        this, std::move(sending),
        [this] {
            // The parent is fetched before closing, because the thanks appear on it after the
            // dialog has gone.
            QWidget* host = parentWidget();
            closeWith(true);
            if (host)
                AppSnackBar::show(host, QStringLiteral("Obrigado! Sua avaliação chegou para a equipe."));
        },
        [this, body](std::exception_ptr error) {
            // The failure is recorded before the send button works again, so the next begin()
            // already knows of it.
            m_answerWrites.failed(body, error);
            m_sending = false;
            m_send->setText(QStringLiteral("Enviar"));
            m_send->setEnabled(true);
            m_postpone->setEnabled(true);
            dialogTitle()->setShowCloseButton(true);
            fields()->setEnabled(true);
            m_error->setText(
                refusedOrUnconfirmed(error, QStringLiteral("Não deu para enviar agora. Tente de novo em instantes.")));
            m_error->show();
        });
}

// This is a plain function and not a coroutine: the guard lives while m_answer is being called,
// which for a QCoro coroutine means up to its first suspension, and it is gone before the reply
// arrives. Whatever needs the keys has to pick them up in that stretch.
QCoro::Task<> InAppSurveyView::startAnswer(const QJsonObject& body)
{
    const WriteActionGuard keys(m_answerWrites.begin(body));
    return m_answer(body);
}

QCoro::Task<> showInAppSurveyDialog(QWidget* context, QJsonObject survey,
    std::function<QCoro::Task<>(QJsonObject)> answer, std::function<QCoro::Task<>()> later)
{
    auto* dialog = new InAppSurveyView(context, survey, std::move(answer), std::move(later));
    // The dialog's result is not passed on: the caller learns that it closed, not whether an
    // answer was sent.
    co_await runAppDialog(dialog, InAppSurveyView::dialogKey);
}

} // namespace oravela

#include "moc_in_app_survey_view.cpp"
