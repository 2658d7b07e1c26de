/*
 * Builds the dialog that edits one automation, keeping the edited state in members (m_model, the
 * typed texts, the message and charge drafts) and treating the widgets as throwaway. When a choice
 * changes what the page must show, redraw() builds a new body from those members, while typing in
 * the fields made here only writes to them. Background coroutines load the WhatsApp numbers and
 * the reminder rules and upload attachments; they put their results in the members and redraw,
 * provided the dialog still exists. Any new input therefore needs a place among the members, or
 * the next redraw loses it. Callers open the dialog through the awaitable function at the end,
 * which answers the saved automation or nothing.
 */
#include "features/concierge/concierge_automation_dialog.h"

#include "core/api/agenda/agenda_api.h"
#include "core/api/file/file_api.h"
#include "core/api/marketing/marketing_api.h"
#include "core/api/whatsapp/whatsapp_api.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_time_field.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/concierge/concierge_variable_button.h"
#include "features/concierge/widgets/concierge_identity_row.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Enforced by leaving out the add button once the list is this long; an automation that arrives
// with more still gets an editor for each of its messages.
const int maxMessages = 10;

// The first non-empty text wins, in the order of the keys. A key that is absent or holds something
// other than a string reads as empty and is passed over: an empty "name" with "phone" set to "123"
// gives "123".
QString instanceLabel(const QJsonObject& instance)
{
    for (const char* key : { "name", "phone", "phone_number" }) {
        const QString text = instance.value(QLatin1String(key)).toString();
        if (!text.isEmpty())
            return text;
    }
    return QStringLiteral("Número");
}

// Where the keyboard was in a body about to be built again: the messages' and charges' fields share one name,
// so the field is told by its order among those of its name, and the cursor by its place in the text.
struct FocusSpot
{
    QString name;
    // Stays -1 when there is nothing to restore, which restoreFocusSpot() checks before using it.
    qsizetype index = -1;
    // Stays -1 when the focused widget is not one of the two text editors, such as a button; then
    // only the focus comes back.
    int cursor = -1;
};

// Has to run while the old body is still in place, since both the ancestor test and the order
// among same-named fields are read from it. With two fields of one name and the keyboard in the
// second, the index is 1. An unnamed widget, or one outside the body, gives an empty spot.
FocusSpot focusSpotIn(const QWidget* body, QWidget* focused)
{
    if (!body || !focused || focused->objectName().isEmpty() || !body->isAncestorOf(focused))
        return {};
    FocusSpot spot { focused->objectName(), body->findChildren<QWidget*>(focused->objectName()).indexOf(focused) };
    if (const auto* text = qobject_cast<QPlainTextEdit*>(focused))
        spot.cursor = text->textCursor().position();
    else if (const auto* line = qobject_cast<QLineEdit*>(focused))
        spot.cursor = line->cursorPosition();
    return spot;
}

// Looks the field up by name and order in the new body. If that body has fewer fields of the name,
// say one left when the index is 1, the focus is left alone.
void restoreFocusSpot(const QWidget* body, const FocusSpot& spot)
{
    const QList<QWidget*> same = body->findChildren<QWidget*>(spot.name);
    if (spot.name.isEmpty() || spot.index < 0 || spot.index >= same.size())
        return;
    QWidget* field = same.at(spot.index);
    field->setFocus();
    if (auto* text = qobject_cast<QPlainTextEdit*>(field); text && spot.cursor >= 0) {
        QTextCursor cursor = text->textCursor();
        // The new text may be shorter than the old one. characterCount() also counts the closing
        // paragraph mark, so the last valid position is one less: "abc" counts 4 and allows up to
        // 3, and an empty text counts 1 and allows only 0.
        cursor.setPosition(std::min(spot.cursor, int(text->document()->characterCount()) - 1));
        text->setTextCursor(cursor);
    } else if (auto* line = qobject_cast<QLineEdit*>(field); line && spot.cursor >= 0) {
        line->setCursorPosition(spot.cursor);
    }
}

// Maps the kind of attachment to the extensions handed to the file picker. A document passes no
// list of its own and takes the default options.
FilePickOptions pickOptions(ConciergeAttachmentKind kind)
{
    switch (kind) {
    case ConciergeAttachmentKind::image:
        return { false, { "png", "jpg", "jpeg", "gif", "webp" } };
    case ConciergeAttachmentKind::video:
        return { false, { "mp4", "mov", "3gp", "webm" } };
    case ConciergeAttachmentKind::audio:
        return { false, { "mp3", "ogg", "m4a", "wav", "aac", "opus" } };
    case ConciergeAttachmentKind::document:
        break;
    }
    return {};
}

} // namespace

// The base class is initialised first, so the title is read from `request` before it is moved into
// m_request. The members after that read from m_request and m_model, never from the emptied
// parameter, and so rely on those two being declared ahead of them. Numbers are held as text so
// that a half-typed value survives a redraw; an offset of 0 starts as an empty field.
ConciergeAutomationDialog::ConciergeAutomationDialog(QWidget* context, ConciergeEditorRequest request)
    : AppFormDialog(context, request.moment.editorTitle, Sizing { .baseWidth = 720, .cap = 960 })
    , m_request(std::move(request))
    , m_model(m_request.automation)
    , m_name(m_model.name)
    , m_instruction(m_model.autoInstruction)
    , m_offset(m_model.offsetValue == 0 ? QString() : QString::number(m_model.offsetValue))
    , m_wait(QString::number(m_model.followUp.waitValue))
    , m_interval(QString::number(m_model.followUp.intervalValue))
    , m_taskMessage(m_model.followUp.task.message)
    , m_replyTaskMessage(m_model.followUp.replyTask.message)
    , m_positive(m_model.positive)
    , m_negative(m_model.negative)
    , m_indeterminate(m_model.indeterminate)
{
    setObjectName(dialogKey);
    // The drafts are shared objects that outlive the editors showing them, so a message's content
    // is carried from one body to the next.
    for (const ConciergeMessage& message : m_model.messages)
        m_messages.append(ConciergeMessageDraft::of(message));
    // There is at least one message to edit from the start; addMessages() keeps it so by not
    // letting the last one be removed.
    if (m_messages.isEmpty())
        m_messages.append(ConciergeMessageDraft::of({}));
    syncCharges();
    // The host stays in the form for the dialog's whole life, and redraw() swaps the body inside
    // it.
    m_host = new QWidget;
    new QVBoxLayout(m_host);
    m_host->layout()->setContentsMargins(0, 0, 0, 0);
    fields()->addFullWidthField(m_host);
    // When only viewing, m_save is the closing button and m_cancel is not created, which is why
    // updateActions() tests both pointers and treats this case apart.
    if (m_request.viewOnly) {
        m_save = makeFilledButton(QStringLiteral("Fechar"));
        connect(m_save, &QPushButton::clicked, this, [this] { reject(); });
        setActions({ m_save });
    } else {
        m_cancel = makeTextButton(QStringLiteral("Cancelar"));
        m_save = makeFilledButton(QStringLiteral("Salvar"));
        m_save->setObjectName(QStringLiteral("conciergeSave"));
        connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
        connect(m_save, &QPushButton::clicked, this, &ConciergeAutomationDialog::save);
        setActions({ m_cancel, m_save });
    }
    // The first body is built before any reply has come, so the dialog shows at once and is
    // redrawn as the lists arrive.
    redraw();
    loadInstances();
    if (m_request.moment.confirmationResponses)
        loadGeneral();
}

// Rebuilds everything below the host from the members. The order matters: focus and scroll
// position are read before the old body is hidden, because hiding a focused field moves the focus
// away, and they are put back only after the new body is laid out.
void ConciergeAutomationDialog::redraw()
{
    const FocusSpot focused = focusSpotIn(m_body, focusWidget());
    const int scrolled = scrollArea()->verticalScrollBar()->value();
    // The old body may be the sender of the change being handled.
    if (m_body) {
        // Deletion waits for the event loop, so until then both bodies are in the host's layout; a
        // hidden widget takes up no room there.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget(m_host);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    buildBody(column, m_body);
    m_host->layout()->addWidget(m_body);
    m_body->show();
    // The scrolled content must grow with the new body at once, not squeeze it until the next resize.
    m_host->layout()->activate();
    m_host->updateGeometry();
    updateActions();
    restoreFocusSpot(m_body, focused);
    // The scroll bar clamps a value to its present range, so this comes after the layout has been
    // given the new body's height.
    scrollArea()->verticalScrollBar()->setValue(scrolled);
}

// Decides which sections the page has, top to bottom, from the moment's flags and the current
// mode. An automatic automation gets one free-text instruction where a manual one gets the list of
// messages.
void ConciergeAutomationDialog::buildBody(QVBoxLayout* column, QWidget* body)
{
    const ConciergeMomentDef& moment = m_request.moment;
    column->addWidget(identityRow(body));
    if (moment.formMoment)
        column->addWidget(formSelect(body));
    if (moment.autoModeAllowed)
        column->addWidget(modeSelector(body));
    if (conciergeIsAuto(m_model, moment))
        addInstruction(column, body);
    else
        addMessages(column, body);
    column->addWidget(followUpCard(body));
    if (moment.postResponses)
        addPostResponse(column, body);
    if (moment.confirmationResponses)
        addConfirmation(column, body);
}

QWidget* ConciergeAutomationDialog::identityRow(QWidget* parent)
{
    auto* name = new QLineEdit(m_name, parent);
    name->setObjectName(QStringLiteral("conciergeName"));
    name->setPlaceholderText(QStringLiteral("Ex: Confirmação 1 dia antes"));
    name->setEnabled(!m_request.viewOnly);
    // No redraw here: rebuilding the body on each keystroke would replace the very field being
    // typed in.
    connect(name, &QLineEdit::textChanged, this, [this](const QString& text) { m_name = text; });
    QList<QWidget*> items;
    addTimingItems(items, parent);
    auto* row = new ConciergeIdentityRow(
        new AppFieldFrame(QStringLiteral("Título"), name, parent), instanceSelect(parent), items, parent);
    row->setObjectName(QStringLiteral("conciergeIdentityRow"));
    return row;
}

// Appends between zero and four widgets to the row. A form moment starts with the booking chip;
// the offset and its unit follow unless the timing is settled otherwise; the time of day closes
// the row when the unit allows it.
void ConciergeAutomationDialog::addTimingItems(QList<QWidget*>& row, QWidget* parent)
{
    const ConciergeMomentDef& moment = m_request.moment;
    const bool ro = m_request.viewOnly;
    if (moment.formMoment) {
        auto* chip = makeOutlinedButton(QStringLiteral("No ato do agendamento"), parent);
        chip->setObjectName(QStringLiteral("conciergeOnBooking"));
        chip->setToolTip(QStringLiteral("Dispara assim que o horário é agendado."));
        chip->setCheckable(true);
        chip->setChecked(m_model.onBooking);
        chip->setFixedWidth(230);
        chip->setEnabled(!ro);
        connect(chip, &QPushButton::clicked, this, [this](bool on) {
            m_model.onBooking = on;
            // The chip decides whether the offset, unit and time fields exist at all, so the row
            // has to be built again.
            redraw();
        });
        row.append(chip);
    }
    // In automatic mode the instruction text takes the place of these fields. onBooking counts
    // only for a form moment, so a value left set on another kind of moment does not hide them.
    if (conciergeIsAuto(m_model, moment) || (moment.formMoment && m_model.onBooking))
        return;
    row.append(numberField(
        &m_offset, QStringLiteral("conciergeOffset"), conciergeOffsetLabel(moment), m_offsetError, 140, parent));
    auto* unit = new AppSelectField(QStringLiteral("Unidade"), parent);
    unit->setObjectName(QStringLiteral("conciergeUnit"));
    unit->setFixedWidth(176);
    QList<AppSelectOption> options;
    for (const ConciergeUnitOption& option : conciergeUnitOptions(moment))
        options.append({ option.value, option.label });
    unit->setOptions(options);
    unit->setValue(conciergeUnitValue(m_model, moment));
    unit->setEnabled(!ro);
    // Connected after the options and the value are set, so filling the field cannot write back to
    // the model or start a redraw from within one.
    connect(unit, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        applyConciergeUnit(m_model, value.toString());
        redraw();
    });
    row.append(unit);
    // An offset in hours or minutes has no time of day to go with it, so a row for "hours" ends at
    // the unit.
    if (m_model.offsetUnit == u"hours" || m_model.offsetUnit == u"minutes")
        return;
    auto* time = new AppTimeField(QStringLiteral("Horário"), parent);
    time->setObjectName(QStringLiteral("conciergeAtTime"));
    time->setFixedWidth(130);
    time->setHint(QStringLiteral("08:00"));
    time->setText(m_model.atTime.value_or(QString()));
    time->setEnabled(!ro);
    // Clearing the field removes the time from the model. Text that does not validate is not
    // stored, so the model keeps the last accepted time while the user is still typing.
    connect(time, &AppTimeField::textEdited, this, [this, time](const QString& text) {
        if (text.trimmed().isEmpty())
            m_model.atTime.reset();
        else if (!AppTimeField::validationMessage(text, false))
            m_model.atTime = time->text();
    });
    row.append(time);
}

// `text` is both the starting value and the place where typing is written, through a pointer the
// connection keeps. It must point to something that lives as long as the dialog, such as one of
// its members, never to a local. An error is shown only when the field is built, so a changed one
// needs a redraw.
QWidget* ConciergeAutomationDialog::numberField(
    QString* text, const QString& name, const QString& label, const QString& error, int width, QWidget* parent)
{
    auto* edit = new QLineEdit(*text, parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignCenter);
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    edit->setEnabled(!m_request.viewOnly);
    connect(edit, &QLineEdit::textChanged, this, [text](const QString& typed) { *text = typed; });
    auto* frame = new AppFieldFrame(label, edit, parent);
    frame->setFixedWidth(width);
    if (!error.isEmpty())
        frame->setErrorText(error);
    return frame;
}

// The null option stands for the clinic's default and matches an empty whatsappInstanceId in the
// model, in both directions. A stored id missing from the list gets an option of its own; this
// happens while loading or after a failure, since a successful load clears an unlisted id before
// redrawing.
QWidget* ConciergeAutomationDialog::instanceSelect(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* select = new AppSelectField(QStringLiteral("Disparar pelo número"), box);
    select->setObjectName(QStringLiteral("conciergeInstance"));
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Padrão da clínica") } };
    bool listed = false;
    for (const QJsonObject& instance : m_instances) {
        const QString id = jsonIdAsString(instance.value(u"id")).value_or(QString());
        listed = listed || id == m_model.whatsappInstanceId;
        options.append({ id, instanceLabel(instance) });
    }
    // Until the numbers are known the stored one stays chosen.
    if (m_model.whatsappInstanceId && !listed)
        options.append({ *m_model.whatsappInstanceId, QStringLiteral("Número salvo") });
    select->setOptions(options);
    select->setValue(m_model.whatsappInstanceId ? QVariant(*m_model.whatsappInstanceId) : QVariant());
    select->setEnabled(!m_request.viewOnly);
    // An empty list means that no number is connected only once loading has succeeded; before that
    // it merely means not known yet.
    if (m_instancesStatus == LoadStatus::loaded && m_instances.isEmpty())
        select->setHelperText(QStringLiteral("Nenhum número conectado. Conecte em Configurações → WhatsApp."));
    if (!m_request.viewOnly) {
        const bool mayWrite = hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("whatsapp.write"));
        select->setManage(
            AppSelectManage { [this] { manageInstances(); }, mayWrite, QStringLiteral("Gerenciar WhatsApp") });
    }
    connect(select, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_model.whatsappInstanceId = value.isNull() ? std::nullopt : std::optional(value.toString());
    });
    column->addWidget(select);
    if (m_instancesStatus == LoadStatus::failed) {
        column->addWidget(loadFailure(QStringLiteral("Não foi possível carregar os números do WhatsApp."),
            QStringLiteral("conciergeInstancesRetry"), &ConciergeAutomationDialog::loadInstances, box));
    }
    return box;
}

// `retry` is a member function run on this dialog at a click. The row itself stays until the
// retried load ends and redraws the body.
QWidget* ConciergeAutomationDialog::loadFailure(
    const QString& text, const QString& name, void (ConciergeAutomationDialog::*retry)(), QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(makeWrappedLabel(text, row, "danger"), 1);
    auto* again = makeTextButton(QStringLiteral("Tentar novamente"), row);
    again->setObjectName(name);
    connect(again, &QPushButton::clicked, this, retry);
    line->addWidget(again);
    return row;
}

QWidget* ConciergeAutomationDialog::formSelect(QWidget* parent)
{
    auto* select = new AppSelectField(QStringLiteral("Formulário a enviar"), parent);
    select->setObjectName(QStringLiteral("conciergeForm"));
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Selecione...") } };
    // Forms in any other status are left out, so the list may hold nothing but the "Selecione..."
    // entry.
    for (const QJsonObject& form : m_request.forms) {
        if (form.value(u"status").toString() == u"published")
            options.append({ jsonIdAsString(form.value(u"id")).value_or(QString()), form.value(u"name").toString() });
    }
    // The placeholder is always there, so a size of 1 means that no published form was found.
    select->setHelperText(options.size() == 1
            ? QStringLiteral("Nenhum formulário publicado. Crie em Configurações → Formulários.")
            : QStringLiteral("Só formulários publicados aparecem aqui."));
    select->setOptions(options);
    if (!m_request.viewOnly) {
        const bool mayWrite = hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("marketing.write"));
        select->setManage(
            AppSelectManage { [this] { manageForms(); }, mayWrite, QStringLiteral("Gerenciar formulários") });
    }
    select->setValue(m_model.formId ? QVariant(*m_model.formId) : QVariant());
    select->setEnabled(!m_request.viewOnly);
    connect(select, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_model.formId = value.isNull() ? std::nullopt : std::optional(value.toString());
    });
    return select;
}

// Switching modes discards nothing: the instruction and the message drafts are separate members,
// so going to the other mode and back shows both as they were.
QWidget* ConciergeAutomationDialog::modeSelector(QWidget* parent)
{
    const auto segment = [this](const QString& label, const QString& mode) {
        AppSegmentedItem item { label, m_model.mode == mode };
        if (!m_request.viewOnly) {
            item.onTap = [this, mode] {
                m_model.mode = mode;
                redraw();
            };
        }
        return item;
    };
    auto* bar = new AppSegmentedBar({ segment(QStringLiteral("Automático"), QStringLiteral("auto")),
                                        segment(QStringLiteral("Manual"), QStringLiteral("manual")) },
        parent);
    bar->setObjectName(QStringLiteral("conciergeMode"));
    bar->setEnabled(!m_request.viewOnly);
    return bar;
}

void ConciergeAutomationDialog::addInstruction(QVBoxLayout* column, QWidget* parent)
{
    column->addWidget(makeWrappedLabel(
        QStringLiteral("Escreva em texto livre o que a Zurodivir IA deve fazer antes do agendamento — ela "
                       "interpreta e agenda as mensagens."),
        parent));
    auto* field = new QPlainTextEdit(m_instruction, parent);
    field->setObjectName(QStringLiteral("conciergeInstruction"));
    // Tab moves on to the next field instead of putting a tab character in the text.
    field->setTabChangesFocus(true);
    field->setPlaceholderText(QStringLiteral("Ex.: Envie uma mensagem 1 dia antes às 8h pedindo jejum de 12h."));
    const int line = field->fontMetrics().lineSpacing();
    // The field grows between four and eight lines of its own font, plus 18 pixels. With a line
    // spacing of 16 that is 82 to 146 pixels.
    field->setMinimumHeight(line * 4 + 18);
    field->setMaximumHeight(line * 8 + 18);
    field->setEnabled(!m_request.viewOnly);
    connect(field, &QPlainTextEdit::textChanged, this, [this, field] { m_instruction = field->toPlainText(); });
    column->addWidget(new AppFieldFrame(QStringLiteral("Instrução para a IA"), field, parent));
    if (!m_request.viewOnly)
        column->addWidget(new ConciergeVariableButton(field, {}, parent), 0, Qt::AlignRight);
}

// The form's variables come first, when the moment has them, followed by the extra ones from the
// request.
QList<ConciergeVariable> ConciergeAutomationDialog::messageVariables() const
{
    QList<ConciergeVariable> variables;
    if (m_request.moment.formMoment)
        variables = conciergeFormVariables();
    variables.append(conciergeVariablesOf(m_request.extraVariables));
    return variables;
}

// Builds one editor per draft. Titles and object names come from the position, so after the second
// of three is removed, the former third is rebuilt as number 2.
void ConciergeAutomationDialog::addMessages(QVBoxLayout* column, QWidget* parent)
{
    for (qsizetype index = 0; index < m_messages.size(); ++index) {
        // The callbacks below hold the draft itself and not its index, because an index would
        // point to another message once an earlier one is removed.
        const std::shared_ptr<ConciergeMessageDraft> draft = m_messages.at(index);
        ConciergeMessageEditorInputs inputs;
        inputs.title = QStringLiteral("Mensagem ") + QString::number(index + 1);
        inputs.draft = draft;
        inputs.readOnly = m_request.viewOnly;
        // The last remaining message cannot be removed, so the list never becomes empty this way.
        inputs.removable = m_messages.size() > 1;
        inputs.variables = messageVariables();
        inputs.remove = [this, draft] {
            m_messages.removeAll(draft);
            redraw();
        };
        inputs.attach = [this, draft](ConciergeAttachmentKind kind) { attach(draft, kind); };
        inputs.changed = [this] { redraw(); };
        auto* editor = new ConciergeMessageEditor(inputs, parent);
        editor->setObjectName(QStringLiteral("conciergeMessage-") + QString::number(index + 1));
        column->addWidget(editor);
    }
    if (m_request.viewOnly || m_messages.size() >= maxMessages)
        return;
    auto* add = makeTextButton(QStringLiteral("Adicionar outra mensagem"), parent);
    add->setObjectName(QStringLiteral("conciergeAddMessage"));
    connect(add, &QPushButton::clicked, this, [this] {
        m_messages.append(ConciergeMessageDraft::of({}));
        redraw();
    });
    column->addWidget(add, 0, Qt::AlignLeft);
}

// Adds charge drafts up to the number of attempts, held between 1 and 5, taking saved messages
// first and blank ones after. With 3 attempts and one saved message, the first draft holds the
// saved one and the other two are blank. It never shortens the list, so going from 4 attempts to 2
// leaves four drafts and their texts are kept.
void ConciergeAutomationDialog::syncCharges()
{
    const int wanted = std::clamp(m_model.followUp.maxAttempts, 1, 5);
    while (m_charges.size() < wanted) {
        const qsizetype at = m_charges.size();
        const QList<ConciergeMessage>& saved = m_model.followUp.messages;
        m_charges.append(ConciergeMessageDraft::of(at < saved.size() ? saved.at(at) : ConciergeMessage {}));
    }
}

// Each call takes a new ticket, and a reply counts only if its ticket is still the latest: when a
// retry raises the counter from 1 to 2, the reply holding 1 is dropped.
void ConciergeAutomationDialog::loadInstances()
{
    m_instancesStatus = LoadStatus::loading;
    QPointer<ConciergeAutomationDialog> self(this);
    // The lambda captures nothing and takes what it needs as parameters. Parameters are copied
    // into the coroutine's frame, whereas captures would belong to a temporary that is gone by the
    // time the reply arrives.
    [](QPointer<ConciergeAutomationDialog> dialog, quint64 ticket) -> QCoro::Task<> {
        auto loading = readProvider(whatsAppApiProvider).getWhatsAppInstances();
        JsonList instances;
        bool failed = false;
        try {
            auto awaitedInstances = co_await std::move(loading);
            instances = std::move(awaitedInstances);
        } catch (...) {
            failed = true;
        }
        // The dialog may have been destroyed during the wait, so the pointer is tested before
        // anything is read through it.
        if (!dialog || ticket != dialog->m_instancesTicket)
            co_return;
        dialog->m_instancesStatus = failed ? LoadStatus::failed : LoadStatus::loaded;
        if (!failed) {
            dialog->m_instances = instances;
            const std::optional<QString> stored = dialog->m_model.whatsappInstanceId;
            const bool listed = std::any_of(instances.cbegin(), instances.cend(),
                [&stored](const QJsonObject& i) { return jsonIdAsString(i.value(u"id")) == stored; });
            // Only a list that did load can tell that the stored number is gone.
            if (stored && !listed)
                dialog->m_model.whatsappInstanceId.reset();
        }
        dialog->redraw();
    }(self, ++m_instancesTicket);
}

// Follows the same ticket scheme as loadInstances(), with its own counter so that the two loads do
// not cancel each other. A failure clears the rule, whereas a failed load of the numbers leaves
// the earlier list in place.
void ConciergeAutomationDialog::loadGeneral()
{
    m_rulesStatus = LoadStatus::loading;
    QPointer<ConciergeAutomationDialog> self(this);
    [](QPointer<ConciergeAutomationDialog> dialog, quint64 ticket) -> QCoro::Task<> {
        auto loading = readProvider(agendaApiProvider).getReminderRules();
        JsonList rules;
        bool failed = false;
        try {
            auto awaitedRules = co_await std::move(loading);
            rules = std::move(awaitedRules);
        } catch (...) {
            failed = true;
        }
        if (!dialog || ticket != dialog->m_rulesTicket)
            co_return;
        dialog->m_rulesStatus = failed ? LoadStatus::failed : LoadStatus::loaded;
        dialog->m_generalRule = failed ? std::nullopt : generalConfirmationRule(rules);
        dialog->redraw();
    }(self, ++m_rulesTicket);
}

// Picks a file, uploads it and records its id and name in the draft. The coroutine shares
// ownership of the draft, so removing the message during the upload leaves it a valid object to
// write to.
void ConciergeAutomationDialog::attach(std::shared_ptr<ConciergeMessageDraft> draft, ConciergeAttachmentKind kind)
{
    QPointer<ConciergeAutomationDialog> self(this);
    [](QPointer<ConciergeAutomationDialog> dialog, std::shared_ptr<ConciergeMessageDraft> target,
        FilePickOptions options) -> QCoro::Task<> {
        auto picking = readProvider(filePickerProvider).pickFiles(dialog.data(), options);
        const std::optional<QList<ChosenFile>> files = co_await std::move(picking);
        // A cancelled choice or an empty file ends here, before m_uploads is raised, so there is
        // nothing to undo.
        if (!dialog || !files || files->isEmpty() || files->first().bytes.isEmpty())
            co_return;
        const ChosenFile file = files->first();
        // From here on each path that finds the dialog alive must reach uploadEnded(), or the
        // buttons would stay disabled. The redraw below shows the draft as uploading and disables
        // them.
        ++dialog->m_uploads;
        target->uploading = true;
        dialog->redraw();
        auto uploading
            = uploadStoredFile(readProvider(fileApiProvider), file.name, file.bytes, QStringLiteral("whatsapp_media"));
        QString failure;
        QString id;
        try {
            auto awaitedId = co_await std::move(uploading);
            id = std::move(awaitedId);
        } catch (...) {
            // The exception is turned into text inside the handler, because
            // std::current_exception() has nothing to return once the handler is left.
            failure = messageFromError(std::current_exception());
        }
        if (!dialog)
            co_return;
        if (failure.isEmpty()) {
            target->attachmentFileId = id;
            target->attachmentName = file.name;
        } else {
            AppNotice::show(dialog.data(), QStringLiteral("Falha ao anexar: ") + failure, AppNoticeType::info);
        }
        dialog->uploadEnded(target);
    }(self, std::move(draft), pickOptions(kind));
}

// Runs after success and failure alike, and undoes what attach() set at the start. With two
// uploads running, the first to end takes the count from 2 to 1 and the buttons stay disabled
// until the second ends.
void ConciergeAutomationDialog::uploadEnded(const std::shared_ptr<ConciergeMessageDraft>& draft)
{
    draft->uploading = false;
    --m_uploads;
    redraw();
}

// Neither saving nor cancelling is offered while an upload runs. When only viewing, m_save is the
// closing button and stays enabled.
void ConciergeAutomationDialog::updateActions()
{
    if (m_cancel)
        m_cancel->setEnabled(m_uploads == 0);
    if (m_save)
        m_save->setEnabled(m_uploads == 0 || m_request.viewOnly);
}

// Answers nothing when the dialog is dismissed without an answer or is destroyed while open. The
// answer only tells that it was accepted; the automation itself is read from the dialog, which is
// why the pointer is tested again after the wait.
QCoro::Task<std::optional<ConciergeAutomation>> showConciergeAutomationDialog(
    QWidget* context, ConciergeEditorRequest request)
{
    // Opened from another dialog, it is sized by the program's window rather than by that dialog.
    auto* window = const_cast<QWidget*>(AppBreakpoints::applicationWindow(context));
    QPointer<ConciergeAutomationDialog> dialog
        = new ConciergeAutomationDialog(window ? window : context, std::move(request));
    auto running = runAppDialog(dialog, ConciergeAutomationDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    if (!answer || !dialog)
        co_return std::nullopt;
    co_return dialog->saved();
}

} // namespace oravela
