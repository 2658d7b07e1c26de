/*
 * Edits a whole survey in one form and stores it through the marketing service. The constructor
 * fills the fields and the question list, then takes a snapshot of the form; saving an existing
 * survey compares the form with that snapshot, while a new survey is sent whole. Questions are
 * added and edited in a nested dialog whose result is written to the list, after which the rows
 * are redrawn. A flag shared with the save coroutines records a lost answer, so the caller can
 * still learn of it after the dialog has closed.
 */
#include "features/marketing/widgets/nps_survey_dialog.h"

#include "core/api/lost_answer_note.h"
#include "core/api/marketing/marketing_api.h"
#include "core/async/while_alive.h"
#include "core/json/json_changes.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/pressable_widget.h"
#include "core/widgets/select/app_select_field.h"
#include "features/marketing/models/nps_survey_rules.h"
#include "features/marketing/widgets/nps_question_dialog.h"

#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <variant>

namespace oravela {

namespace {

// A survey without a readable reset time opens with 8 seconds, as does a new one.
QString npsSurveyKioskText(const QJsonObject& survey)
{
    const std::optional<qint64> seconds = jsonWholePart(survey.value(u"kiosk_reset_seconds"));
    return QString::number(seconds.value_or(8));
}

} // namespace

// The base class is initialised before the members, so the title is chosen while the argument
// still holds its value; the move comes after.
NpsSurveyDialog::NpsSurveyDialog(QWidget* context, std::optional<QJsonObject> existing)
    : AppFormDialog(context, existing ? QStringLiteral("Editar pesquisa") : QStringLiteral("Nova pesquisa NPS"))
    , m_existing(std::move(existing))
{
    setObjectName(QStringLiteral("npsSurveyDialog"));
    // Entries that are not objects are skipped. The snapshot below is taken from this same list,
    // so skipping them does not by itself count as a change.
    for (const QJsonValue& question : m_existing.value_or(QJsonObject()).value(u"questions").toArray()) {
        if (question.isObject())
            m_questions.append(question.toObject());
    }
    addFields();
    addQuestionsSection();
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_saveButton = makeFilledButton(QStringLiteral("Salvar"));
    m_saveButton->setObjectName(QStringLiteral("npsSurveySave"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_saveButton, &QPushButton::clicked, this, &NpsSurveyDialog::save);
    setActions({ cancel, m_saveButton });
    m_saveAction = new SaveAction(this, m_saveButton, QStringLiteral("Erro ao salvar pesquisa"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    m_saveAction->lockWhileSaving({ cancel });
    // This must come after the fields and the list are filled. The snapshot passes through the
    // same trimming and defaults as a save: a stored name " Recepção " is held as "Recepção" on
    // both sides and is not taken for an edit.
    m_opened = typedSurvey();
}

NpsSurveyDialog::~NpsSurveyDialog() = default;

void NpsSurveyDialog::addFields()
{
    const QJsonObject survey = m_existing.value_or(QJsonObject());
    // Templates are offered for new surveys alone, since applying one overwrites the name, the
    // texts and the questions.
    if (!isEditing()) {
        auto* templates = new AppSelectField(QStringLiteral("Começar com um modelo"));
        templates->setObjectName(QStringLiteral("npsSurveyTemplate"));
        QList<AppSelectOption> options { { QVariant(), QStringLiteral("Em branco") } };
        for (const NpsTemplate& option : npsTemplates())
            options.append({ option.key, option.optionLabel });
        templates->setOptions(options);
        templates->setValue(QVariant());
        templates->setHelperText(QStringLiteral("Preenche os campos automaticamente. Você pode editar depois."));
        // The blank entry has a null key and matches no template, so going back to it leaves the
        // fields as the last template or the user filled them.
        connect(templates, &AppSelectField::valueChanged, this, [this](const QVariant& key) {
            for (const NpsTemplate& option : npsTemplates()) {
                if (!key.isNull() && option.key == key.toString())
                    applyTemplate(option);
            }
        });
        fields()->addFullWidthField(templates);
    }
    m_name = new QLineEdit(readText(survey, u"name"));
    m_name->setObjectName(QStringLiteral("npsSurveyName"));
    m_nameFrame = new AppFieldFrame(QStringLiteral("Nome"), m_name);
    // Spaces alone count as an empty name, in line with the trimming in typedSurvey().
    m_nameFrame->setValidator([name = m_name]() -> std::optional<QString> {
        if (name->text().trimmed().isEmpty())
            return QStringLiteral("Informe o nome da pesquisa.");
        return std::nullopt;
    });
    fields()->addField(m_nameFrame);
    m_status = new AppSelectField(QStringLiteral("Status"));
    m_status->setObjectName(QStringLiteral("npsSurveyStatus"));
    m_status->setOptions({ { QStringLiteral("draft"), QStringLiteral("Rascunho") },
        { QStringLiteral("published"), QStringLiteral("Publicada") },
        { QStringLiteral("archived"), QStringLiteral("Arquivada") } });
    m_status->setValue(readText(survey, u"status", QStringLiteral("draft")));
    fields()->addField(m_status);
    m_question = new QPlainTextEdit(readText(survey, u"nps_question", npsDefaultQuestion()));
    m_question->setObjectName(QStringLiteral("npsSurveyQuestion"));
    // The height is two lines of text plus 20 pixels: with a line spacing of 16 that gives 52.
    // Longer questions scroll inside the field.
    m_question->setFixedHeight(m_question->fontMetrics().lineSpacing() * 2 + 20);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Pergunta NPS (nota 0 a 10)"), m_question));
    m_thankYou = new QLineEdit(readText(survey, u"thank_you_message"));
    m_thankYou->setObjectName(QStringLiteral("npsSurveyThankYou"));
    fields()->addField(new AppFieldFrame(QStringLiteral("Mensagem de agradecimento"), m_thankYou));
    m_kiosk = new QLineEdit(npsSurveyKioskText(survey));
    m_kiosk->setObjectName(QStringLiteral("npsSurveyKiosk"));
    m_kiosk->setInputMethodHints(Qt::ImhDigitsOnly);
    m_kioskFrame = new AppFieldFrame(QStringLiteral("Reset do kiosk (segundos)"), m_kiosk);
    // The check uses the same npsKioskReset() as typedSurvey(), so text accepted here is also text
    // that yields a number there.
    m_kioskFrame->setValidator([kiosk = m_kiosk]() -> std::optional<QString> {
        const auto seconds = npsKioskReset(kiosk->text());
        if (const QString* error = std::get_if<QString>(&seconds))
            return *error;
        return std::nullopt;
    });
    fields()->addField(m_kioskFrame);
}

void NpsSurveyDialog::addQuestionsSection()
{
    auto* divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(appColors().border.name()));
    fields()->addFullWidthField(divider);
    m_questionsHeading = new QLabel;
    m_questionsHeading->setTextFormat(Qt::PlainText);
    m_questionsHeading->setObjectName(QStringLiteral("npsSurveyQuestionsHeading"));
    m_questionsHeading->setProperty("textRole", QStringLiteral("titleSmall"));
    fields()->addFullWidthField(m_questionsHeading);
    // The rows get a container of their own, so they can be cleared and rebuilt without touching
    // the form's other fields.
    auto* rows = new QWidget;
    m_questionRows = new QVBoxLayout(rows);
    m_questionRows->setContentsMargins(0, 0, 0, 0);
    fields()->addFullWidthField(rows);
    auto* add = makeTextButton(QStringLiteral("Adicionar pergunta"));
    add->setObjectName(QStringLiteral("npsSurveyAddQuestion"));
    connect(add, &QPushButton::clicked, this, &NpsSurveyDialog::addQuestion);
    fields()->addFullWidthField(add);
    showQuestions();
}

// Redraws the heading count and the rows from m_questions; code that changes the list must call
// it, or the indexes held by the rows no longer match.
void NpsSurveyDialog::showQuestions()
{
    // Taking an item out of the layout deletes nothing, so the row widget and its item are each
    // deleted here.
    while (QLayoutItem* item = m_questionRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_questionsHeading->setText(QStringLiteral("Perguntas extras (%1)").arg(m_questions.size()));
    for (int index = 0; index < m_questions.size(); ++index) {
        const QJsonObject& question = m_questions.at(index);
        // The whole row opens the question, as its pencil does.
        auto* row = new PressableWidget;
        row->setObjectName(QStringLiteral("npsSurveyQuestionRow"));
        row->setCursor(Qt::PointingHandCursor);
        connect(row, &PressableWidget::clicked, this, [this, index] { editQuestion(index); });
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* texts = new QVBoxLayout;
        texts->addWidget(new ElidedLabel(readText(question, u"label")));
        // A stored question without a type is captioned as "text".
        auto* type = new QLabel(npsQuestionTypeLabel(readText(question, u"field_type", QStringLiteral("text"))));
        type->setTextFormat(Qt::PlainText);
        type->setProperty("textRole", QStringLiteral("caption"));
        texts->addWidget(type);
        layout->addLayout(texts, 1);
        auto* edit = new AppIconButton(AppIconKind::edit, QStringLiteral("Editar pergunta"));
        edit->setObjectName(QStringLiteral("npsSurveyEditQuestion"));
        connect(edit, &AppIconButton::clicked, this, [this, index] { editQuestion(index); });
        layout->addWidget(edit);
        auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Excluir pergunta"));
        remove->setIconName(QStringLiteral("delete"));
        // Removal shifts the later questions down by one, so the rows are rebuilt to capture their
        // new indexes. The service learns of it only when the survey is saved.
        connect(remove, &AppIconButton::clicked, this, [this, index] {
            m_questions.removeAt(index);
            showQuestions();
        });
        layout->addWidget(remove);
        m_questionRows->addWidget(row);
    }
}

// Passes a copy of the question to the nested dialog, so a cancel there leaves the list as it was.
void NpsSurveyDialog::editQuestion(int index)
{
    whileAlive(
        this, showNpsQuestionDialog(this, m_questions.value(index)), [this, index](std::optional<QJsonObject> edited) {
            // The index dates from before the wait, so it is checked again; a list that became
            // shorter must not be written past its end.
            if (!edited || index >= m_questions.size())
                return;
            m_questions[index] = *edited;
            showQuestions();
        });
}

// Passing no question makes the nested dialog start a new one, and the result goes to the end of
// the list.
void NpsSurveyDialog::addQuestion()
{
    whileAlive(this, showNpsQuestionDialog(this, std::nullopt), [this](std::optional<QJsonObject> added) {
        if (!added)
            return;
        m_questions.append(*added);
        showQuestions();
    });
}

// Replaces the typed name, texts, reset time and the whole question list, including questions
// added by hand. The status stays as chosen.
void NpsSurveyDialog::applyTemplate(const NpsTemplate& chosen)
{
    m_name->setText(chosen.name);
    m_question->setPlainText(npsDefaultQuestion());
    m_thankYou->setText(chosen.thankYou);
    m_kiosk->setText(QString::number(chosen.kioskResetSeconds));
    m_questions = chosen.questions;
    showQuestions();
}

std::optional<QJsonObject> NpsSurveyDialog::body()
{
    // Both checks run before either result is tested, so that a form with an empty name and a bad
    // reset time shows both messages at once.
    const bool nameOk = m_nameFrame->validate();
    const bool kioskOk = m_kioskFrame->validate();
    if (!nameOk || !kioskOk)
        return std::nullopt;
    return typedSurvey();
}

// Reads the form without validating it, because the constructor also needs it for a survey whose
// stored values would be refused. Code that sends the result must go through body().
QJsonObject NpsSurveyDialog::typedSurvey() const
{
    const QString question = m_question->toPlainText().trimmed();
    const QVariant status = m_status->value();
    // Text that npsKioskReset() refuses becomes a JSON null below, while an accepted "8" becomes
    // the number 8.
    const std::variant<int, QString> kiosk = npsKioskReset(m_kiosk->text());
    // A stored reset out of range opens unread; the check keeps it from being sent.
    const QJsonValue seconds = std::holds_alternative<int>(kiosk) ? QJsonValue(std::get<int>(kiosk)) : QJsonValue();
    // Blank input does not clear the main question: text of spaces alone is replaced by the
    // default question. An empty thank-you message, by contrast, is kept as empty text.
    return { { "name", m_name->text().trimmed() },
        { "status", status.isNull() ? QStringLiteral("draft") : status.toString() },
        { "nps_question", question.isEmpty() ? npsDefaultQuestion() : question },
        { "thank_you_message", m_thankYou->text().trimmed() }, { "kiosk_reset_seconds", seconds },
        { "questions", toJsonArray(npsQuestionsInOrder(m_questions)) } };
}

// A refused field ends the save before a request is made, with its message already shown by
// body().
void NpsSurveyDialog::save()
{
    const std::optional<QJsonObject> survey = body();
    if (!survey)
        return;
    // The save lambdas keep this reference, so the provided object has to outlive the request.
    const MarketingApi& marketing = readProvider(marketingApiProvider);
    if (isEditing()) {
        const QString id = jsonIdAsString(m_existing->value(u"id")).value_or(QString());
        // A stored survey takes what the user changed: what it never held stays unwritten.
        const QJsonObject changed = changedEntries(m_opened, *survey);
        // The captures belong to the lambda object and not to the coroutine frame, so the body
        // reads them before its co_await and not after it.
        m_saveAction->run([&marketing, id, changed, lost = m_answerLost]() -> QCoro::Task<> {
            // With nothing changed the task completes normally without calling the service.
            if (changed.isEmpty())
                co_return;
            QCoro::Task<> update = notingLostAnswer(discardValue(marketing.updateNpsSurvey(id, changed)), lost);
            co_await std::move(update);
        });
    } else {
        // A new survey has no earlier state to compare with, so the full body is sent. The
        // lost-answer flag is captured as a shared pointer and stays valid even if the dialog goes
        // away first.
        m_saveAction->run([&marketing, survey, lost = m_answerLost] {
            return notingLostAnswer(discardValue(marketing.createNpsSurvey(*survey)), lost);
        });
    }
}

QCoro::Task<std::optional<bool>> showNpsSurveyDialog(QWidget* context, std::optional<QJsonObject> existing)
{
    auto* dialog = new NpsSurveyDialog(context, std::move(existing));
    // The flag is fetched before the wait, since the dialog pointer is not to be relied on once
    // the dialog has closed.
    const std::shared_ptr<bool> lost = dialog->answerLost();
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, NpsSurveyDialog::dialogKey);
    if (answer && answer->toBool())
        co_return true;
    // Reached when the dialog closed without a true answer. If a save lost its answer and the user
    // then cancelled, the result is false, which lets the caller tell this from a plain cancel.
    if (*lost)
        co_return false;
    co_return std::nullopt;
}

} // namespace oravela

#include "moc_nps_survey_dialog.cpp"
