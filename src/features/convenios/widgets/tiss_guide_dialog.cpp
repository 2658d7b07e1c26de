/*
 * Builds and runs the form for one appointment's TISS guide. The constructor turns the guide into
 * m_state and lays out header and fields; the inputs then write what is entered into m_state, so
 * payload() can compare it with the untouched m_guide. save() sends that payload and closes the
 * dialog with the guide the service answered, and showTissGuideDialog() waits for that end and
 * reports it as a TissGuideDialogEnd. showToken() and showCareType() act on widgets made by
 * buildFields(), so they must run after it. A read-only dialog has its inputs disabled and no save
 * action.
 */
#include "features/convenios/widgets/tiss_guide_dialog.h"

#include "core/api/tiss/tiss_api.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/select/app_select_field.h"
#include "features/convenios/models/tiss_vocabulary.h"
#include "features/convenios/widgets/tiss_labels.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

namespace {

QList<AppSelectOption> tissGuideOptions(const QList<TissCodeChoice>& choices)
{
    QList<AppSelectOption> options;
    for (const auto& [value, label] : choices)
        options.append({ value, label });
    return options;
}

// A field with nothing chosen gives a null QVariant, which becomes nullopt so that "no choice"
// stays apart from a chosen code.
std::optional<QString> tissGuideChosen(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional(value.toString());
}

// The service's stored guide, once the save answered.
QCoro::Task<> keepSavedGuide(QCoro::Task<QJsonObject> saving, std::shared_ptr<QJsonObject> into)
{
    // Both parameters are taken by value, so the coroutine's frame keeps the target alive across
    // the wait. If the request throws, the target stays as it was and the exception goes on to
    // whoever awaits this task.
    auto awaitedInto = co_await std::move(saving);
    *into = std::move(awaitedInto);
}

} // namespace

// m_state is worked out from m_guide, because the guide parameter has been moved from by then.
// This needs m_guide declared before m_state in the class.
TissGuideDialog::TissGuideDialog(QWidget* context, QString appointmentId, QJsonObject guide, bool readOnly)
    : AppFormDialog(context, QStringLiteral("Senha e guia"), Sizing { .baseWidth = 760, .cap = 1100 })
    , m_appointmentId(std::move(appointmentId))
    , m_guide(std::move(guide))
    , m_readOnly(readOnly)
    , m_state(tissGuideFormStateOf(m_guide))
{
    setObjectName(QStringLiteral("tissGuideDialog"));
    buildHeader();
    buildFields();
    // Must come before showToken(): the loop also touches the reason field, and on an editable
    // guide it would enable it again although a token is filled in.
    for (QWidget* input : std::as_const(m_inputs))
        input->setEnabled(!m_readOnly);
    showToken();
    showCareType();
    // The read-only path ends here with m_saveAction still null, which is why answerLost() tests
    // the pointer.
    if (m_readOnly) {
        auto* closeButton = makeFilledButton(QStringLiteral("Fechar"));
        connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
        setActions({ closeButton });
        return;
    }
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* saveButton = makeFilledButton(QStringLiteral("Salvar"));
    saveButton->setObjectName(QStringLiteral("tissGuideSave"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(saveButton, &QPushButton::clicked, this, &TissGuideDialog::save);
    setActions({ cancel, saveButton });
    m_saveAction = new SaveAction(this, saveButton, QString());
    m_saveAction->setFailureWording([](std::exception_ptr error) {
        return messageFromError(error, QStringLiteral("Não foi possível salvar a guia."));
    });
    // What is typed while the save travels would go unsaved when the dialog closes.
    m_saveAction->lockWhileSaving({ cancel, fields() });
}

TissGuideDialog::~TissGuideDialog() = default;

// The header goes into the same grid as the fields, so it has to be added before buildFields()
// adds its rows to stand above them.
void TissGuideDialog::buildHeader()
{
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("tissGuideHeader"));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* line = new QWidget(header);
    auto* flow = new FlowLayout(line, 8, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    const QString typeLabel = tissGuideTypeLabel(readText(m_guide, u"type")).value_or(QString());
    auto* title = new QLabel(
        joinTissParts({ tissGuideNumberLabel(m_guide), typeLabel, readText(m_guide, u"insurer_name") }), line);
    title->setObjectName(QStringLiteral("tissGuideTitle"));
    // Plain text keeps a name holding characters such as "<" from being read as markup.
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textRole", QStringLiteral("titleSmall"));
    flow->addWidget(title);
    flow->addWidget(makeTissStatusBadge(tissGuideStatuses(), m_guide.value(u"status"), line));
    column->addWidget(line);
    // Two different reasons lead to read-only, and the guide's own state is looked at first: a
    // person without the right to edit who opens a guide already in a batch reads the second text,
    // not the one about the profile. Pending issues are listed only when the guide can be edited
    // here.
    if (m_readOnly) {
        auto* note = new QLabel(tissGuideEditable(m_guide)
                ? QStringLiteral("Seu perfil vê a guia, mas não edita o agendamento.")
                : QStringLiteral("A guia não muda mais: ela já entrou num lote ou foi cancelada."),
            header);
        note->setTextFormat(Qt::PlainText);
        note->setObjectName(QStringLiteral("tissGuideReadOnlyNote"));
        note->setWordWrap(true);
        note->setProperty("textRole", QStringLiteral("caption"));
        column->addWidget(note);
    } else if (!TissIssuesList::issuesOf(m_guide.value(u"issues")).isEmpty()) {
        column->addWidget(new TissIssuesList(m_guide.value(u"issues"), header));
    }
    fields()->addFullWidthField(header);
}

// Makes a framed line edit that mirrors its text into one member of m_state. The target is
// captured by reference, so it must live as long as the dialog: a member, not a local of the
// caller. The frame is not returned; buildFields() reaches it as the edit's parent.
QLineEdit* TissGuideDialog::textField(
    const QString& label, const QString& text, int limit, const QString& name, QString& into)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(name);
    // The limit cuts a longer text at once, and the signal is connected only afterwards. A stored
    // value of 25 characters in a field of 20 shows 20, while m_state keeps the 25 until the text
    // is changed.
    edit->setMaxLength(limit);
    connect(edit, &QLineEdit::textChanged, this, [&into](const QString& typed) { into = typed; });
    new AppFieldFrame(label, edit);
    m_inputs.append(edit);
    return edit;
}

AppDateField* TissGuideDialog::dateField(const QString& label, QDate value, const QString& name, QDate& into)
{
    auto* field = new AppDateField(label);
    field->setObjectName(name);
    field->setHint(QStringLiteral("Não definida"));
    // Set before the signal is connected, so filling the field does not write back into m_state.
    field->setValue(value);
    connect(field, &AppDateField::valueChanged, this, [&into](QDate chosen) { into = chosen; });
    m_inputs.append(field);
    return field;
}

// Unlike textField() and dateField(), this leaves the signal to the caller, because the selects
// react differently: one also refreshes another field, and one refuses an empty choice.
AppSelectField* TissGuideDialog::codeField(const QString& label, const QList<TissCodeChoice>& choices,
    const std::optional<QString>& value, const QString& name)
{
    auto* field = new AppSelectField(label);
    field->setObjectName(name);
    // Plain drop-downs in the order of their lists.
    field->setSearchableFrom(1000);
    field->setOptions(tissGuideOptions(choices));
    field->setValue(value ? QVariant(*value) : QVariant());
    m_inputs.append(field);
    return field;
}

void TissGuideDialog::buildFields()
{
    FormFieldGrid* grid = fields();
    const auto frameOf = [](QLineEdit* edit) { return edit->parentWidget(); };
    QLineEdit* password = textField(QStringLiteral("Senha da autorização"), m_state.password, 20,
        QStringLiteral("tissGuidePassword"), m_state.password);
    QLineEdit* operatorGuide = textField(QStringLiteral("Número da guia na operadora"), m_state.operatorGuide, 20,
        QStringLiteral("tissGuideOperatorNumber"), m_state.operatorGuide);
    grid->addFieldRow({ frameOf(password), frameOf(operatorGuide) });
    grid->addFieldRow({ dateField(QStringLiteral("Data da autorização"), m_state.authorizationDate,
                            QStringLiteral("tissGuideAuthorizationDate"), m_state.authorizationDate),
        dateField(QStringLiteral("Validade da senha"), m_state.passwordValidUntil,
            QStringLiteral("tissGuidePasswordValidity"), m_state.passwordValidUntil) });
    QLineEdit* token = textField(
        QStringLiteral("Token do paciente"), m_state.token, 10, QStringLiteral("tissGuideToken"), m_state.token);
    // The cast rests on textField() having put the edit inside an AppFieldFrame; nothing checks it
    // at run time.
    static_cast<AppFieldFrame*>(frameOf(token))
        ->setHelperText(QStringLiteral("O código que o paciente recebe do convênio no celular."), 2);
    // Connected after the handler inside textField(). Qt calls slots in the order they were
    // connected, so showToken() finds m_state.token already holding the new text.
    connect(token, &QLineEdit::textChanged, this, &TissGuideDialog::showToken);
    m_reason = codeField(QStringLiteral("Sem token? Motivo"), tissNoTokenReasons(), m_state.noTokenReason,
        QStringLiteral("tissGuideNoTokenReason"));
    connect(m_reason, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_state.noTokenReason = tissGuideChosen(value); });
    grid->addFieldRow({ frameOf(token), m_reason });
    QLineEdit* card = textField(QStringLiteral("Número da carteirinha"), m_state.cardNumber, 30,
        QStringLiteral("tissGuideCardNumber"), m_state.cardNumber);
    grid->addFieldRow({ frameOf(card),
        dateField(QStringLiteral("Validade da carteirinha"), m_state.cardValidUntil,
            QStringLiteral("tissGuideCardValidity"), m_state.cardValidUntil) });

    m_consultationType = codeField(QStringLiteral("Tipo de consulta"), tissConsultationTypes(),
        m_state.consultationType, QStringLiteral("tissGuideConsultationType"));
    connect(m_consultationType, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_state.consultationType = tissGuideChosen(value); });
    // A guide of another type ends here, without care type, character or indication. m_careType
    // then stays null, so users of careTypeField() must expect that.
    if (!tissGuideIsSpSadt(m_guide)) {
        grid->addFieldRow({ m_consultationType });
        return;
    }
    m_careType = codeField(
        QStringLiteral("Tipo de atendimento"), tissCareTypes(), m_state.careType, QStringLiteral("tissGuideCareType"));
    // The state is written first, since showCareType() decides from m_state and not from the
    // field.
    connect(m_careType, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_state.careType = tissGuideChosen(value);
        showCareType();
    });
    grid->addFieldRow({ m_careType, m_consultationType });
    AppSelectField* character = codeField(QStringLiteral("Caráter do atendimento"), tissCareCharacters(),
        m_state.careCharacter, QStringLiteral("tissGuideCareCharacter"));
    connect(character, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // No value keeps the previous one.
        if (!value.isNull())
            m_state.careCharacter = value.toString();
    });
    grid->addFieldRow({ character });
    auto* indication = new QPlainTextEdit(m_state.indication);
    indication->setObjectName(QStringLiteral("tissGuideIndication"));
    indication->setTabChangesFocus(true);
    // The height follows the font, between two and four lines: with a line of 16 px, from 48 to 80
    // px.
    const int lineHeight = indication->fontMetrics().lineSpacing();
    indication->setMinimumHeight(2 * lineHeight + 16);
    indication->setMaximumHeight(4 * lineHeight + 16);
    // QPlainTextEdit has no length limit of its own, so the text is cut here. setPlainText() fires
    // this handler again, now with 500 characters, which ends the recursion; it also sends the
    // cursor to the start, hence the move to the end.
    connect(indication, &QPlainTextEdit::textChanged, this, [this, indication] {
        QString text = indication->toPlainText();
        if (text.size() > 500) {
            text.truncate(500);
            indication->setPlainText(text);
            indication->moveCursor(QTextCursor::End);
        }
        m_state.indication = text;
    });
    m_inputs.append(indication);
    auto* frame = new AppFieldFrame(QStringLiteral("Indicação clínica"), indication);
    frame->setHelperText(QStringLiteral("O motivo do pedido, como está na solicitação."), 2);
    grid->addFullWidthField(frame);
}

// Runs once from the constructor and again at each change of the token. Blanks alone do not count
// as a token: three spaces leave the reason open, while "12" empties and disables it.
void TissGuideDialog::showToken()
{
    // With a token the reason is not asked; the one chosen comes back when the token is erased.
    const bool typed = !m_state.token.trimmed().isEmpty();
    m_reason->setValue(typed || !m_state.noTokenReason ? QVariant() : QVariant(*m_state.noTokenReason));
    m_reason->setEnabled(!typed && !m_readOnly);
    m_reason->setHelperText(typed ? QStringLiteral("Com o token, não precisa de motivo.") : QString(), 2);
}

// Changes visibility only: a hidden consultation type keeps its value in m_state, and what is sent
// of it is up to tissGuidePayload().
void TissGuideDialog::showCareType()
{
    m_consultationType->setVisible(tissGuideAsksConsultationType(m_guide, m_state));
}

// The body is fixed at the press, and the request lambda holds copies, so it does not reach into
// the dialog. The shared object is the hand-over between the two lambdas: keepSavedGuide() fills
// it, then the second one closes the dialog with it.
void TissGuideDialog::save()
{
    if (m_readOnly)
        return;
    const QJsonObject body = payload();
    const QString appointmentId = m_appointmentId;
    auto saved = std::make_shared<QJsonObject>();
    m_saveAction->runInPlace(
        [appointmentId, body, saved] {
            return keepSavedGuide(readProvider(tissApiProvider).updateAppointmentTissGuide(appointmentId, body), saved);
        },
        [this, saved] { closeWith(QVariant(*saved)); });
}

std::shared_ptr<const bool> TissGuideDialog::answerLost() const
{
    // A guide opened only to be read saves nothing.
    return m_saveAction ? m_saveAction->answerLost() : std::make_shared<const bool>(false);
}

QCoro::Task<TissGuideDialogEnd> showTissGuideDialog(
    QWidget* context, QString appointmentId, QJsonObject guide, bool readOnly)
{
    auto* dialog = new TissGuideDialog(context, std::move(appointmentId), std::move(guide), readOnly);
    // Taken before the wait, so that afterwards only the shared flag is read and not the dialog,
    // which may be gone.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    QCoro::Task<std::optional<QVariant>> running = runAppDialog(dialog, TissGuideDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    // An invalid answer counts as closed unsaved. With a saved guide in hand the flag is left
    // false even if an earlier try lost its answer, because the stored guide is now known.
    if (answer && answer->isValid())
        co_return TissGuideDialogEnd { answer->toJsonObject(), false };
    co_return TissGuideDialogEnd { std::nullopt, *lost };
}

} // namespace oravela

#include "moc_tiss_guide_dialog.cpp"
