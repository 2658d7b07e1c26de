/*
 * Builds and runs the dialog that adds or edits a WhatsApp number, plus a small dialog that
 * explains the three connections. The constructor derives an opening state from the record, fills
 * the widgets from it and creates the provider sections together; choosing a provider then only
 * changes which section is visible. Typed text lives in the widgets, the chosen provider and
 * ticked units live in members, and state() lays both over the opening state. Saving checks that
 * state, turns it into a payload and awaits the caller's save inside the dialog. The coroutine
 * that opened the dialog then hands the kept answer back to its caller.
 */
#include "features/whatsapp/widgets/whatsapp_instance_form_dialog.h"

#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "features/whatsapp/widgets/whatsapp_tinted_box.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

namespace {

// Placeholder for a token line when the opening state says one is stored. The line itself stays
// empty, so this hint is the only sign that a token exists.
const QString savedTokenHint = QStringLiteral("Token salvo. Preencha só para trocar.");
const QString tokenHelper = QStringLiteral("Guardado de forma cifrada. Não aparece mais depois de salvo.");

// Plain text format makes markup characters show literally, which matters because the webhook
// address comes from the record. The role goes into the textRole property; callers pass an empty
// one for text that takes no named role.
QLabel* instanceFormLabel(const QString& text, QWidget* parent, const char* role = "caption")
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("textRole", QString::fromLatin1(role));
    return label;
}

// Returns a widget without a parent and hands its layout back through the out parameter. The
// caller has to place the widget in a grid or layout, or nothing owns it.
QWidget* instanceFormColumn(QVBoxLayout** column)
{
    auto* box = new QWidget;
    *column = new QVBoxLayout(box);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(8);
    return box;
}

} // namespace

// The title reads inputs.record before inputs is moved, which holds because the base class is
// initialised first. After that each member reads the one before it: m_opening needs m_inputs, and
// m_provider and m_unitIds need m_opening. The declaration order in the class must therefore stay
// as it is.
WhatsAppInstanceFormDialog::WhatsAppInstanceFormDialog(QWidget* context, WhatsAppInstanceFormInputs inputs)
    : AppFormDialog(context, inputs.record ? QStringLiteral("Editar número") : QStringLiteral("Adicionar número"),
        Sizing { .baseWidth = 520, .cap = 1100 })
    , m_inputs(std::move(inputs))
    , m_opening(WhatsAppInstanceFormState::opening(m_inputs.record, m_inputs.offeredUnits))
    , m_provider(m_opening.provider)
    , m_unitIds(m_opening.unitIds)
{
    setObjectName(QStringLiteral("whatsAppInstanceFormDialog"));
    addLine(fields(), QStringLiteral("instanceName"), QStringLiteral("Apelido"), m_opening.name,
        QStringLiteral("Ex: Recepção, Comercial 1"), false);
    // Created empty on purpose: the formatter is installed first and the opening number is then
    // set through setMaskedText, instead of being passed as raw text like the other lines.
    QLineEdit* phone = addLine(fields(), QStringLiteral("instancePhone"), QStringLiteral("Número"), QString(),
        QStringLiteral("(00) 00000-0000"), false);
    installInputFormatter(phone, AppMasks::phone());
    setMaskedText(phone, m_opening.phone);
    addProviderRow();
    m_metaSection = buildMetaSection();
    fields()->addFullWidthField(m_metaSection);
    m_suriSection = buildSuriSection();
    fields()->addFullWidthField(m_suriSection);
    m_evolutionSection = buildEvolutionSection();
    fields()->addFullWidthField(m_evolutionSection);
    fields()->addFullWidthField(buildUnitsSection());
    // Runs once the provider bar and the three sections exist, since it dereferences all four. It
    // also gives the bar its first segments.
    showProviderSections();

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_saveButton = makeFilledButton(QStringLiteral("Salvar"));
    m_saveButton->setObjectName(QStringLiteral("instanceSave"));
    connect(m_saveButton, &QPushButton::clicked, this, &WhatsAppInstanceFormDialog::save);
    setActions({ cancel, m_saveButton });
    // Needs the finished save button, and save() relies on this object, so it is created at the
    // end of the constructor.
    m_saveAction = new SaveAction(this, m_saveButton,
        isEditing() ? QStringLiteral("Erro ao salvar número") : QStringLiteral("Erro ao adicionar número"));
    // A change made while the save travels would close unsaved with the dialog.
    m_saveAction->lockWhileSaving({ cancel, fields() });
}

WhatsAppInstanceFormDialog::~WhatsAppInstanceFormDialog() = default;

// Wraps a line edit in a labelled frame, places it in the grid and registers it in m_lines under
// its object name. Names must be unique across the sections: a second insert under the same name
// would replace the first, and field() would then return only the later edit.
QLineEdit* WhatsAppInstanceFormDialog::addLine(FormFieldGrid* grid, const QString& name, const QString& label,
    const QString& text, const QString& hint, bool ownRow)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(name);
    edit->setPlaceholderText(hint);
    auto* frame = new AppFieldFrame(label, edit);
    if (ownRow)
        grid->addFullWidthField(frame);
    else
        grid->addField(frame);
    m_lines.insert(name, edit);
    return edit;
}

QLineEdit* WhatsAppInstanceFormDialog::addToken(
    FormFieldGrid* grid, const QString& name, const QString& label, const QString& hint)
{
    // Never filled: the stored token stays on the service.
    QLineEdit* token = addLine(grid, name, label, QString(), hint, true);
    token->setEchoMode(QLineEdit::Password);
    // The cast is unchecked and relies on the frame being the direct parent of its edit. If
    // AppFieldFrame ever puts the edit inside an inner container, this line has to change too.
    static_cast<AppFieldFrame*>(token->parentWidget())->setHelperText(tokenHelper);
    return token;
}

// Gives null for a name that was never added, because QHash::value falls back to a null pointer.
QLineEdit* WhatsAppInstanceFormDialog::field(const QString& objectName) const { return m_lines.value(objectName); }

void WhatsAppInstanceFormDialog::addProviderRow()
{
    QVBoxLayout* column = nullptr;
    QWidget* row = instanceFormColumn(&column);
    column->addWidget(instanceFormLabel(QStringLiteral("Provedor de conexão"), row));
    // Starts without segments; showProviderSections() fills it, so the selected mark is decided in
    // one place.
    m_providerBar = new AppSegmentedBar({}, AppSegmentedBarOptions { .fullWidth = true }, row);
    m_providerBar->setObjectName(QStringLiteral("instanceProvider"));
    column->addWidget(m_providerBar);
    QPushButton* info = makeTextButton(QStringLiteral("Qual a diferença entre as conexões?"), row);
    info->setIcon(themedIcon(u"help_outline", appColors().sage600));
    connect(info, &QPushButton::clicked, this, &WhatsAppInstanceFormDialog::showProviderInfo);
    column->addWidget(info, 0, Qt::AlignLeft);
    fields()->addFullWidthField(row);
}

// Builds the help box in a fixed order: heading, guide lines, then at most one closing line. A
// known webhook wins over the missing text, and when both are empty the box ends after the guide.
QWidget* WhatsAppInstanceFormDialog::guideBox(const QStringList& lines, const QString& webhook, const QString& missing)
{
    auto* box = new WhatsAppTintedBox(appColors().sage600, 0.08);
    auto* heading = instanceFormLabel(QStringLiteral("Onde achar esses dados"), box, "subtitle");
    box->column()->addWidget(heading);
    for (const QString& line : lines)
        box->column()->addWidget(instanceFormLabel(line, box, "muted"));
    if (!webhook.isEmpty()) {
        auto* address = instanceFormLabel(webhook, box, "");
        address->setObjectName(QStringLiteral("instanceWebhook"));
        // Lets the user select and copy the address with mouse or keyboard, since it has to be
        // pasted on the provider's side.
        address->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        address->setFont(mono);
        address->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().sage600.name()));
        box->column()->addWidget(address);
    } else if (!missing.isEmpty()) {
        auto* later = instanceFormLabel(missing, box, "muted");
        QFont italic = later->font();
        italic.setItalic(true);
        later->setFont(italic);
        box->column()->addWidget(later);
    }
    return box;
}

// Creates the grid of one provider with its guide box on top; the caller adds the lines below. The
// grid is also listed in m_innerGrids, without which resizeEvent() would not carry the column
// count over to it.
FormFieldGrid* WhatsAppInstanceFormDialog::providerSection(
    const QString& name, QStringView webhookKey, const QStringList& guide, const QString& missingWebhook)
{
    auto* grid = new FormFieldGrid;
    grid->setObjectName(name);
    m_innerGrids.append(grid);
    const QJsonObject record = m_inputs.record.value_or(QJsonObject());
    // Only a JSON string counts as an address. A new number, an absent key or a null gives an
    // empty string, and guideBox() then shows the missing text if there is one.
    const QString webhook = record.value(webhookKey).isString() ? readText(record, webhookKey) : QString();
    grid->addFullWidthField(guideBox(guide, webhook, missingWebhook));
    return grid;
}

// The object names given here are the keys state() reads back, so renaming one means changing both
// places. The missing text is empty, so a number without a stored webhook shows no line in its
// place.
QWidget* WhatsAppInstanceFormDialog::buildMetaSection()
{
    FormFieldGrid* grid = providerSection(QStringLiteral("instanceMetaSection"), u"meta_webhook_url",
        { QStringLiteral("1. No Gerenciador de Negócios da Meta, abra WhatsApp › Configuração da API."),
            QStringLiteral("2. Copie o ID do número de telefone e o ID da conta do WhatsApp Business."),
            QStringLiteral("3. Gere um token permanente (usuário do sistema com acesso ao WhatsApp)."),
            QStringLiteral("4. Em Configuração › Webhook, cole o endereço abaixo e assine o campo \"messages\".") },
        QString());
    addLine(grid, QStringLiteral("metaPhoneNumberId"), QStringLiteral("ID do número (phone number ID)"),
        m_opening.metaPhoneNumberId, QStringLiteral("Ex: 109876543210987"), false);
    addLine(grid, QStringLiteral("metaWabaId"), QStringLiteral("ID da conta WhatsApp Business (WABA)"),
        m_opening.metaWabaId, QStringLiteral("Opcional"), false);
    addToken(grid, QStringLiteral("metaToken"), QStringLiteral("Token de acesso permanente"),
        m_opening.hasSavedMetaToken ? savedTokenHint : QStringLiteral("Cole o token gerado na Meta"));
    addLine(grid, QStringLiteral("metaTemplate"), QStringLiteral("Modelo aprovado para avisos"), m_opening.metaTemplate,
        QStringLiteral("Ex: aviso_clinica"), false);
    addLine(grid, QStringLiteral("metaTemplateLang"), QStringLiteral("Idioma do modelo"), m_opening.metaTemplateLang,
        QStringLiteral("pt_BR"), false);
    grid->addFullWidthField(instanceFormLabel(
        QStringLiteral("A Meta só entrega mensagem escrita livremente nas 24 horas seguintes à última mensagem do "
                       "paciente. Fora disso, o aviso sai pelo modelo aprovado informado acima (o texto entra como "
                       "parâmetro dele). Sem modelo, lembretes e cobranças fora da janela não são entregues."),
        grid, "muted"));
    return grid;
}

// Unlike the Meta section it passes a missing text, so a number without a webhook address tells
// the user that it appears after saving.
QWidget* WhatsAppInstanceFormDialog::buildSuriSection()
{
    FormFieldGrid* grid = providerSection(QStringLiteral("instanceSuriSection"), u"suri_webhook_url",
        { QStringLiteral("1. Peça à Suri o endereço da API do seu chatbot (termina em /api) e um token de acesso."),
            QStringLiteral("2. Copie o ID do chatbot e o ID do canal de WhatsApp conectado a ele."),
            QStringLiteral("3. Salve aqui e cadastre o endereço abaixo como webhook do chatbot na Suri, para as "
                           "respostas dos pacientes chegarem nesta tela."),
            QStringLiteral("4. Opcional: o ID de um modelo aprovado com uma variável, usado nos avisos fora da janela "
                           "de 24 horas.") },
        QStringLiteral("O endereço do webhook aparece aqui depois de salvar."));
    addLine(grid, QStringLiteral("suriApiUrl"), QStringLiteral("Endereço da API da Suri"), m_opening.suriApiUrl,
        QStringLiteral("https://suaclinica.chatbot.com.br/api"), true);
    addToken(grid, QStringLiteral("suriToken"), QStringLiteral("Token de acesso"),
        m_opening.hasSavedSuriToken ? savedTokenHint : QStringLiteral("Cole o token gerado na Suri"));
    addLine(grid, QStringLiteral("suriChatbotId"), QStringLiteral("ID do chatbot"), m_opening.suriChatbotId, QString(),
        false);
    addLine(grid, QStringLiteral("suriChannelId"), QStringLiteral("ID do canal de WhatsApp"), m_opening.suriChannelId,
        QString(), false);
    addLine(grid, QStringLiteral("suriTemplateId"), QStringLiteral("ID do modelo aprovado para avisos"),
        m_opening.suriTemplateId, QStringLiteral("Opcional"), true);
    grid->addFullWidthField(instanceFormLabel(
        QStringLiteral("A Suri só entrega mensagem escrita livremente nas 24 horas seguintes à última mensagem do "
                       "paciente. Fora disso, o aviso sai pelo modelo aprovado informado acima (o texto entra como a "
                       "variável dele). Sem modelo, lembretes e cobranças fora da janela não são entregues."),
        grid, "muted"));
    return grid;
}

// The checkbox is the whole section: m_consent and m_evolutionSection point to the same widget.
// Hiding the section keeps its tick, and state() reads it whichever provider is chosen.
QWidget* WhatsAppInstanceFormDialog::buildEvolutionSection()
{
    m_consent = new QCheckBox(QStringLiteral("Li e concordo com os riscos da Evolution API — conexão não oficial, "
                                             "sujeita a bloqueio do número pela Meta."));
    m_consent->setObjectName(QStringLiteral("instanceEvolutionConsent"));
    m_consent->setChecked(m_opening.evolutionConsent);
    return m_consent;
}

// Makes one checkbox per offered unit, ticked when its id is in m_unitIds. An id in that list
// without a box here is left alone, because only toggling a box changes the list.
QWidget* WhatsAppInstanceFormDialog::buildUnitsSection()
{
    QVBoxLayout* column = nullptr;
    QWidget* section = instanceFormColumn(&column);
    section->setObjectName(QStringLiteral("instanceUnits"));
    column->addWidget(instanceFormLabel(QStringLiteral("Clínicas atendidas"), section));
    for (const QJsonObject& unit : m_inputs.offeredUnits) {
        const QString id = jsonIdAsString(unit.value(u"id")).value_or(QString());
        auto* box = new QCheckBox(plainButtonText(readText(unit, u"name")), section);
        box->setObjectName(QStringLiteral("instanceUnit-") + id);
        // Set before the signal is connected, so the opening ticks do not pass through
        // toggleUnit() and the opening order of the ids is kept.
        box->setChecked(m_unitIds.contains(id));
        connect(box, &QCheckBox::toggled, this, [this, id](bool ticked) { toggleUnit(id, ticked); });
        column->addWidget(box);
        m_unitBoxes.insert(id, box);
    }
    return section;
}

// Removing first keeps an id in the list at most once, even if it is ticked twice. A unit ticked
// again moves to the end: from 3, 5, unticking 3 leaves 5, and ticking it again gives 5, 3.
void WhatsAppInstanceFormDialog::toggleUnit(const QString& unitId, bool ticked)
{
    m_unitIds.removeAll(unitId);
    if (ticked)
        m_unitIds.append(unitId);
}

// Takes the value unchecked. It must be evolution, meta or suri, because any other text selects no
// segment and hides all three sections.
void WhatsAppInstanceFormDialog::chooseProvider(const QString& provider)
{
    m_provider = provider;
    showProviderSections();
}

void WhatsAppInstanceFormDialog::showProviderSections()
{
    // The tap handler captures the value by copy, since it runs long after this function and its
    // arguments are gone.
    const auto segment = [this](const QString& label, const QString& value, std::optional<AppIconKind> icon) {
        return AppSegmentedItem { .label = label,
            .selected = m_provider == value,
            .onTap = [this, value] { chooseProvider(value); },
            .icon = icon };
    };
    // The selected flag is a plain value inside each item, so the whole list is rebuilt on every
    // change. With m_provider at suri the flags come out false, false, true.
    m_providerBar->setItems({ segment(QStringLiteral("Evolution API"), QStringLiteral("evolution"), std::nullopt),
        segment(QStringLiteral("Meta API Oficial"), QStringLiteral("meta"), AppIconKind::verified),
        segment(QStringLiteral("Suri"), QStringLiteral("suri"), AppIconKind::robot) });
    // The other providers' fields keep what was typed while hidden.
    m_metaSection->setVisible(m_provider == u"meta");
    m_suriSection->setVisible(m_provider == u"suri");
    m_evolutionSection->setVisible(m_provider == u"evolution");
    // Skipped during construction, when the dialog is not yet on screen. Later a provider change
    // alters the content height, so the size is worked out again.
    if (isVisible())
        updateSizing();
}

// The base class handles the new size first; only then is the outer grid's column count read and
// copied to the inner grids. Reversing the order could give them the count of the previous size.
void WhatsAppInstanceFormDialog::resizeEvent(QResizeEvent* event)
{
    AppFormDialog::resizeEvent(event);
    for (FormFieldGrid* grid : std::as_const(m_innerGrids))
        grid->setTwoColumns(fields()->twoColumns());
}

WhatsAppInstanceFormState WhatsAppInstanceFormDialog::state() const
{
    // Starting from the opening state keeps values that have no widget, such as the flags for
    // saved tokens.
    WhatsAppInstanceFormState form = m_opening;
    // Dereferences without a null check, so each name used below must have been registered by
    // addLine().
    const auto text = [this](const char* name) { return field(QString::fromLatin1(name))->text(); };
    form.name = text("instanceName");
    form.phone = formattedFieldValue(field(QStringLiteral("instancePhone")));
    form.provider = m_provider;
    form.evolutionConsent = m_consent->isChecked();
    form.unitIds = m_unitIds;
    // Lines of the hidden providers are read as well. An empty token here means that nothing was
    // typed, not that none is stored.
    form.metaPhoneNumberId = text("metaPhoneNumberId");
    form.metaWabaId = text("metaWabaId");
    form.metaToken = text("metaToken");
    form.metaTemplate = text("metaTemplate");
    form.metaTemplateLang = text("metaTemplateLang");
    form.suriApiUrl = text("suriApiUrl");
    form.suriToken = text("suriToken");
    form.suriChatbotId = text("suriChatbotId");
    form.suriChannelId = text("suriChannelId");
    form.suriTemplateId = text("suriTemplateId");
    return form;
}

// Takes one snapshot and uses it for both the check and the payload, so what is sent is what was
// checked. A broken rule returns before the save action starts.
void WhatsAppInstanceFormDialog::save()
{
    const WhatsAppInstanceFormState form = state();
    if (const std::optional<QString> problem = whatsappInstanceFormError(form)) {
        AppNotice::show(this, *problem);
        return;
    }
    const QJsonObject payload = whatsappInstancePayload(form);
    // The payload is captured by copy because the lambda can outlive this call. The dialog goes in
    // as a QPointer so that the waiting coroutine does not depend on it staying alive.
    m_saveAction->run([this, payload] { return keepAnswer(QPointer(this), m_inputs.save(payload)); });
}

// Static, with its parameters held by value in the coroutine, so nothing touches a dialog
// destroyed during the wait; the answer is then dropped. If the save throws, the exception leaves
// through the co_await and m_answer stays unset.
QCoro::Task<> WhatsAppInstanceFormDialog::keepAnswer(
    QPointer<WhatsAppInstanceFormDialog> dialog, QCoro::Task<QJsonObject> saving)
{
    const QJsonObject answer = co_await std::move(saving);
    if (dialog)
        dialog->m_answer = answer;
}

// The returned task is dropped on purpose: a QCoro task starts at once and keeps running without
// its handle.
void WhatsAppInstanceFormDialog::showProviderInfo() { showWhatsAppProviderInfo(this); }

// Tells a closed form from a saved one: nullopt means it closed without a result, while an empty
// object still means it was saved. The context is used only before the first co_await, so it need
// not outlive the wait.
QCoro::Task<std::optional<QJsonObject>> showWhatsAppInstanceForm(QWidget* context, WhatsAppInstanceFormInputs inputs)
{
    auto* dialog = new WhatsAppInstanceFormDialog(context, std::move(inputs));
    // The dialog is deleted later than its answer arrives: what the save answered is read before.
    auto answered = std::make_shared<std::optional<QJsonObject>>();
    // Both the handler and this coroutine hold the shared pointer, so the copied answer survives
    // the dialog. With the dialog as context object the connection ends with it, which keeps the
    // raw pointer in the capture valid.
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, answered] { *answered = dialog->savedAnswer(); });
    QCoro::Task<std::optional<QVariant>> running = runAppDialog(dialog, WhatsAppInstanceFormDialog::dialogKey);
    const std::optional<QVariant> closed = co_await std::move(running);
    if (!closed)
        co_return std::nullopt;
    // A filled JSON object passed as the closing value wins. Any other closing value, or an empty
    // object, falls through to the answer copied on accept.
    if (closed->canConvert<QJsonObject>() && closed->toJsonObject() != QJsonObject())
        co_return closed->toJsonObject();
    co_return answered->value_or(QJsonObject());
}

// Uses the plain form dialog, with headings and texts as full-width rows. The closing value is
// ignored, so the task finishes the same way whether the user presses the button or closes the
// dialog otherwise.
QCoro::Task<> showWhatsAppProviderInfo(QWidget* context)
{
    auto* dialog = new AppFormDialog(
        context, QStringLiteral("Evolution API, Meta API Oficial ou Suri"), FormDialogSizing { .requestedWidth = 460 });
    dialog->setObjectName(QStringLiteral("whatsAppProviderInfo"));
    const std::pair<QString, QString> kinds[] = {
        { QStringLiteral("Meta API Oficial"),
            QStringLiteral("Conexão oficial do WhatsApp (Meta). Estável e sem risco de bloqueio, mas exige "
                           "cadastro/aprovação do número na Meta e tem cobrança por conversa.") },
        { QStringLiteral("Suri (oficial)"),
            QStringLiteral("Conexão oficial administrada pela plataforma Suri (chatbot). Para clínicas que já usam a "
                           "Suri: as mensagens saem e chegam pelo mesmo número do chatbot, sem QR Code. A Suri cobra "
                           "por conta própria.") },
        { QStringLiteral("Evolution API"),
            QStringLiteral("Conexão não oficial (via WhatsApp Web). Conecta na hora com QR Code e não cobra por "
                           "mensagem, porém, por não ser oficial, há risco de bloqueio/banimento do número pela Meta. "
                           "Use um número dedicado.") },
    };
    for (const auto& [heading, text] : kinds) {
        auto* title = instanceFormLabel(heading, dialog, "subtitle");
        dialog->fields()->addFullWidthField(title);
        dialog->fields()->addFullWidthField(instanceFormLabel(text, dialog, ""));
    }
    QPushButton* understood = makeFilledButton(QStringLiteral("Entendi"));
    QObject::connect(understood, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    dialog->setActions({ understood });
    QCoro::Task<std::optional<QVariant>> reading = runAppDialog(dialog, QStringLiteral("whatsapp_provider_info"));
    co_await std::move(reading);
}

} // namespace oravela

#include "moc_whatsapp_instance_form_dialog.cpp"
