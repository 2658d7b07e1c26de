/*
 * Edits the settings of one automatic WhatsApp flow, from reading them off the server to saving
 * them back. load() starts the request, take() or takeFailure() stores its result, and rebuild()
 * swaps in the spinner, the failure view or the cards. The controls write straight into m_enabled
 * and m_blocks, and save() turns those into the request body. Blocks and cards are matched by
 * position: index i in m_blocks, m_cards and the list of block keys means the same message. After
 * the cards are built, changes go through refreshCards(), which adjusts visibility and enabled
 * state without recreating a widget.
 */
#include "features/patients/widgets/settings/patient_outreach_tab.h"

#include "core/api/file/file_api.h"
#include "core/api/patient/patient_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/menu_chip.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/form/patient_select_choices.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// `subtitleRole`: the cards' hints are small ("caption"), the flow's subtitle is body text.
QWidget* outreachSwitchRow(const QString& title, const QString& subtitle, bool on, QWidget* parent,
    const std::function<void(bool)>& onToggle, const char* subtitleRole = "muted")
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* heading = makeWrappedLabel(title, row);
    QFont font = heading->font();
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    texts->addWidget(heading);
    texts->addWidget(makeWrappedLabel(subtitle, row, subtitleRole));
    line->addLayout(texts, 1);
    auto* toggle = new AppSwitch(row);
    toggle->setAccessibleName(title);
    // The state is set before the signal is connected, so building a row cannot call onToggle. In
    // buildCard() that callback runs refreshCards(), which should not happen while the cards are
    // half built.
    toggle->setChecked(on);
    QObject::connect(toggle, &AppSwitch::toggled, row, onToggle);
    line->addWidget(toggle, 0, Qt::AlignTop);
    return row;
}

// The chosen choice of a select, or its fallback when none is chosen.
qint64 outreachNumber(const QVariant& value, qint64 fallback)
{
    // The fallback stands in for a cleared or missing choice. With a fallback of 2, an empty value
    // gives 2 and "5" gives 5.
    return value.isValid() && !value.toString().isEmpty() ? value.toLongLong() : fallback;
}

QList<AppSelectOption> outreachNumberChoices(const QList<qint64>& numbers, QString (*label)(qint64))
{
    QList<AppSelectOption> options;
    for (const qint64 number : numbers)
        options.append(patientChoice(number, label(number)));
    return options;
}

} // namespace

// load() has to come last: it calls rebuild() at once, which adds the spinner to m_column and so
// needs the layout in place.
PatientOutreachTab::PatientOutreachTab(PatientOutreachKind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("patientOutreachTab"));
    m_column->setContentsMargins(0, 0, 0, 0);
    load();
}

// Runs at construction and again from the retry button. Loading flag and error text are reset
// before rebuild(), since those two decide which view it makes.
void PatientOutreachTab::load()
{
    m_loading = true;
    m_error.clear();
    rebuild();
    whileAlive(
        this, readProvider(patientApiProvider).getPatientOutreachSettings(),
        [this](const QJsonObject& flows) { take(flows); }, [this](std::exception_ptr error) { takeFailure(error); });
}

void PatientOutreachTab::take(const QJsonObject& flows)
{
    // The answer holds the flows by key and this tab reads just its own. A missing or malformed
    // flow becomes an empty object, so the tab still opens, with the flow switched off and blocks
    // made from empty objects.
    const QJsonValue flowValue = flows.value(patientOutreachFlowKey(m_kind));
    const QJsonObject flow = flowValue.isObject() ? flowValue.toObject() : QJsonObject();
    // Only a real JSON true switches the flow on; a 1 or the text "true" counts as off.
    m_enabled = flow.value(u"enabled") == QJsonValue(true);
    // The whole config is kept, not just the blocks, because save() passes it to
    // patientOutreachSaveBody() along with them.
    m_config = flow.value(u"config").isObject() ? flow.value(u"config").toObject() : QJsonObject();
    m_blocks.clear();
    // One block is appended for each key, even when the config lacks it, because value() then
    // yields an empty object. That keeps positions in m_blocks in step with the keys, which the
    // cards and save() rely on.
    for (const QString& key : patientOutreachBlockKeys(m_kind))
        m_blocks.append(PatientOutreachBlock::fromConfig(m_config.value(key).toObject()));
    m_loading = false;
    rebuild();
}

void PatientOutreachTab::takeFailure(std::exception_ptr error)
{
    m_error = messageFromError(error);
    // A blank message needs a substitute: rebuild() reads an empty m_error as success and would
    // show the editable cards instead of the failure view.
    if (m_error.trimmed().isEmpty())
        m_error = QStringLiteral("Erro de conexão.");
    // Fills the list up to one block per key without touching blocks that are already there.
    while (m_blocks.size() < patientOutreachBlockKeys(m_kind).size())
        m_blocks.append(PatientOutreachBlock {});
    m_loading = false;
    rebuild();
}

// Replaces the whole view according to m_loading and m_error. Whatever the old widgets held is
// lost, so everything worth keeping must already be in the members.
void PatientOutreachTab::rebuild()
{
    if (m_content) {
        m_content->hide();
        // The deletion is deferred because the retry button leads here from its own click, and
        // destroying it at once would delete the sender while its signal is still running. Hiding
        // it first keeps the old view from showing beside the new one until then.
        m_content->deleteLater();
    }
    // These all point into the view that is going away. Clearing them lets refreshCards() skip
    // what the spinner and failure views do not have.
    m_cards.clear();
    m_save = nullptr;
    m_saveBusy = nullptr;
    m_uploadNote = nullptr;
    if (m_loading) {
        m_content = new QWidget(this);
        auto* line = new QVBoxLayout(m_content);
        line->addWidget(new BusySpinner(28, currentAccent().primary, m_content), 0, Qt::AlignCenter);
    } else {
        m_content = m_error.isEmpty() ? buildLoaded() : buildFailure();
    }
    m_column->addWidget(m_content);
    // Shown explicitly, as rebuild() also runs when the tab is already on screen.
    m_content->show();
}

QWidget* PatientOutreachTab::buildFailure()
{
    auto* view = new QWidget(this);
    auto* column = new QVBoxLayout(view);
    auto* icon = new QLabel(view);
    icon->setTextFormat(Qt::PlainText);
    icon->setPixmap(iconPixmap(u"cloud_off", appColors().inkMuted, 40));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel* heading = makeWrappedLabel(QStringLiteral("Não foi possível carregar os ajustes de envio."), view);
    heading->setAlignment(Qt::AlignHCenter);
    column->addWidget(heading);
    QLabel* reason = makeWrappedLabel(m_error, view, "muted");
    reason->setAlignment(Qt::AlignHCenter);
    column->addWidget(reason);
    QPushButton* retry = makeOutlinedButton(QStringLiteral("Tentar de novo"), view);
    // load() clears the error itself, so a second failure comes back here with its own reason.
    connect(retry, &QPushButton::clicked, this, &PatientOutreachTab::load);
    column->addWidget(retry, 0, Qt::AlignHCenter);
    return view;
}

// Needs blocks 0 and 1 to exist, which take() ensures by appending one for each key. The save
// widgets are created before the closing refreshCards(), which sets their first state.
QWidget* PatientOutreachTab::buildLoaded()
{
    auto* view = new QWidget(this);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const bool cadastro = m_kind == PatientOutreachKind::cadastro;
    // The flow's main switch just stores its value. Unlike the switches in the cards it does not
    // call refreshCards(), so the messages stay editable while the flow is off.
    column->addWidget(outreachSwitchRow(cadastro ? QStringLiteral("Enviar o link de cadastro pelo WhatsApp")
                                                 : QStringLiteral("Enviar mensagem de aniversário"),
        cadastro
            ? QStringLiteral("A mensagem abaixo acompanha o link que você gera para o paciente concluir o cadastro.")
            : QStringLiteral("Sai automaticamente pelo WhatsApp da clínica, uma vez por ano para cada paciente."),
        m_enabled, view, [this](bool on) { m_enabled = on; }));
    column->addWidget(new DividerLine(view));
    // The cards must be built in the order 0, 1: buildCard() appends to m_cards and then addresses
    // its own entry as m_cards[index], so starting with 1 would reach past the end.
    if (cadastro) {
        // This card has no switch of its own, as the message goes out with the link.
        // refreshCards() keeps its body open whatever the block's enabled flag says.
        column->addWidget(buildCard(0, QStringLiteral("Mensagem que vai com o link"),
            QStringLiteral("Use {primeiro_nome}, {nome}, {clinica} e {link}."), false));
        column->addWidget(buildCard(1, QStringLiteral("Cobrar quem não preencheu"),
            QStringLiteral("Um lembrete para quem recebeu o link e não concluiu."), true));
    } else {
        column->addWidget(buildCard(0, QStringLiteral("Mensagem antecipada"),
            QStringLiteral("Use {primeiro_nome}, {clinica} e {data_aniversario}."), true));
        column->addWidget(
            buildCard(1, QStringLiteral("Mensagem do dia"), QStringLiteral("Sai na manhã do aniversário."), true));
    }
    // Room left over goes under the cards: the save row sits at the bottom and no control grows taller.
    column->addStretch(1);
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    m_uploadNote = new QWidget(view);
    auto* note = new QHBoxLayout(m_uploadNote);
    note->setContentsMargins(0, 0, 0, 0);
    note->addWidget(new BusySpinner(16, currentAccent().primary, m_uploadNote));
    note->addWidget(makeWrappedLabel(QStringLiteral("Enviando anexo…"), m_uploadNote, "muted"));
    saveRow->addWidget(m_uploadNote);
    m_save = makeFilledButton(QStringLiteral("Salvar"), view);
    m_save->setObjectName(QStringLiteral("patientOutreachSave"));
    m_save->setIcon(themedIcon(u"save", appColors().surface));
    m_saveBusy = new BusyButtonIcon(m_save, appColors().surface);
    connect(m_save, &QPushButton::clicked, this, &PatientOutreachTab::save);
    saveRow->addWidget(m_save);
    column->addLayout(saveRow);
    // Up to here attach button, attachment line and upload note all exist side by side; this call
    // hides the ones that do not apply to the current blocks.
    refreshCards();
    return view;
}

// Builds one message card and registers its parts in m_cards. The handlers capture the index and
// look the block up when they run, because take() refills m_blocks and a stored pointer or
// reference would not survive that.
QWidget* PatientOutreachTab::buildCard(qsizetype index, const QString& title, const QString& hint, bool showToggle)
{
    auto* card = new QFrame(this);
    card->setProperty("appCard", true);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    Card parts;
    if (showToggle) {
        column->addWidget(outreachSwitchRow(
            title, hint, m_blocks[index].enabled, card,
            [this, index](bool on) {
                // The block is changed before the refresh, since refreshCards() reads the flag
                // from it to open or close the body.
                m_blocks[index].enabled = on;
                refreshCards();
            },
            "caption"));
    } else {
        QLabel* heading = makeWrappedLabel(title, card);
        QFont font = heading->font();
        font.setWeight(QFont::DemiBold);
        heading->setFont(font);
        column->addWidget(heading);
        column->addWidget(makeWrappedLabel(hint, card, "caption"));
    }
    parts.body = new QWidget(card);
    auto* body = new QVBoxLayout(parts.body);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(makeWrappedLabel(QStringLiteral("Mensagem"), parts.body, "caption"));
    parts.message = new QPlainTextEdit(parts.body);
    parts.message->setAccessibleName(QStringLiteral("Mensagem"));
    parts.message->setPlainText(m_blocks[index].message);
    // Room for four lines plus 16 pixels for frame and margins: a line spacing of 18 gives 18 * 4
    // + 16 = 88.
    parts.message->setFixedHeight(parts.message->fontMetrics().lineSpacing() * 4 + 16);
    // Connected after setPlainText(), so filling the field is not taken for an edit. From then on
    // every change lands in the block at once, and save() need not read the widgets.
    connect(parts.message, &QPlainTextEdit::textChanged, this,
        [this, index, edit = parts.message] { m_blocks[index].message = edit->toPlainText(); });
    body->addWidget(parts.message);
    // Two of the four possible cards have extra fields; for the others buildExtra() returns null
    // and nothing is added.
    if (QWidget* extra = buildExtra(index, parts.body))
        body->addWidget(extra);
    // The entry has to be in the list before buildChips() runs, because that stores the attach
    // button through m_cards[index]. The list holds a copy of parts, so from here on new pointers
    // must go into the entry and not into parts.
    m_cards.append(parts);
    body->addWidget(buildChips(index, parts.body));
    m_cards[index].attachment = buildAttachmentLine(index, parts.body);
    body->addWidget(m_cards[index].attachment);
    column->addWidget(parts.body);
    return card;
}

// Adds the timing fields of the reminder (cadastro, card 1) or of the early birthday message
// (aniversario, card 0). Each value is set before its signal is connected, so filling the fields
// does not write back to the block.
QWidget* PatientOutreachTab::buildExtra(qsizetype index, QWidget* parent)
{
    const bool followUp = m_kind == PatientOutreachKind::cadastro && index == 1;
    const bool advance = m_kind == PatientOutreachKind::aniversario && index == 0;
    if (!followUp && !advance)
        return nullptr;
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    const auto select
        = [row, line](const QString& label, const QList<AppSelectOption>& options, const QVariant& value, int width) {
              auto* field = new AppSelectField(label, row);
              field->setOptions(options);
              field->setValue(value);
              field->setFixedWidth(width);
              line->addWidget(field);
              return field;
          };
    // This reference is for reading the starting values during construction. The handlers below
    // use m_blocks[index] instead, as they outlive this call.
    PatientOutreachBlock& block = m_blocks[index];
    if (followUp) {
        AppSelectField* after = select(QStringLiteral("Cobrar depois de"),
            outreachNumberChoices({ 1, 2, 3, 5, 7, 15 }, patientOutreachDaysLabel), block.daysAfter, 150);
        // A cleared field is stored as 2 days; the attempts below fall back to 1 in the same way,
        // and the days before a birthday to 7.
        connect(after, &AppSelectField::valueChanged, this,
            [this, index](const QVariant& v) { m_blocks[index].daysAfter = outreachNumber(v, 2); });
        AppSelectField* times = select(QStringLiteral("Tentativas"),
            outreachNumberChoices({ 1, 2, 3 }, patientOutreachTimesLabel), block.maxAttempts, 150);
        connect(times, &AppSelectField::valueChanged, this,
            [this, index](const QVariant& v) { m_blocks[index].maxAttempts = outreachNumber(v, 1); });
    } else {
        AppSelectField* when = select(QStringLiteral("Quando enviar"),
            { patientChoice(QStringLiteral("month_start"), QStringLiteral("No primeiro dia do mês do aniversário")),
                patientChoice(QStringLiteral("days"), QStringLiteral("Alguns dias antes")) },
            block.mode, 300);
        AppSelectField* before = select(QStringLiteral("Antecedência"),
            outreachNumberChoices({ 1, 3, 7, 15, 30 }, patientOutreachDaysLabel), block.daysBefore, 140);
        // The number of days matters just in the "days" mode. In "month_start" the field is hidden
        // but daysBefore keeps its value, so switching back shows the earlier number.
        before->setVisible(block.mode == u"days");
        connect(when, &AppSelectField::valueChanged, this, [this, index, before](const QVariant& v) {
            // An empty choice is stored as "month_start", which also hides the days field on the
            // next line.
            m_blocks[index].mode = v.toString().isEmpty() ? QStringLiteral("month_start") : v.toString();
            before->setVisible(m_blocks[index].mode == u"days");
        });
        connect(before, &AppSelectField::valueChanged, this,
            [this, index](const QVariant& v) { m_blocks[index].daysBefore = outreachNumber(v, 7); });
    }
    line->addStretch(1);
    return row;
}

QWidget* PatientOutreachTab::buildChips(qsizetype index, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch(1);
    auto* attach = new MenuChip(QStringLiteral("attach_file"), QStringLiteral("Anexar"), row);
    // Each menu entry carries the extensions passed to the file picker. "Documento" has an empty
    // list, so it names no extension at all.
    const QList<std::pair<QString, QStringList>> choices { { QStringLiteral("Foto"), { "jpg", "jpeg", "png", "webp" } },
        { QStringLiteral("Vídeo"), { "mp4", "mov", "3gp" } }, { QStringLiteral("Documento"), {} },
        { QStringLiteral("Áudio"), { "mp3", "ogg", "opus", "m4a", "aac", "wav" } } };
    // The extensions are captured by value because the list of choices is gone once this method
    // returns.
    for (const auto& [label, extensions] : choices)
        attach->menu()->addAction(label, this, [this, index, extensions] { pickAttachment(index, extensions); });
    m_cards[index].attach = attach;
    line->addWidget(attach);
    auto* variables = new MenuChip(QStringLiteral("data_object"), QStringLiteral("Inserir variável"), row);
    for (const auto& [label, token] : patientOutreachVariables(m_kind))
        variables->menu()->addAction(label, this, [this, index, token] { insertVariable(index, token); });
    line->addWidget(variables);
    return row;
}

// The line is built even when the block has no attachment, with "Anexo" as a placeholder.
// refreshCards() later sets the real name and shows or hides the line, so attaching a file needs
// no rebuild.
QWidget* PatientOutreachTab::buildAttachmentLine(qsizetype index, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(row);
    icon->setTextFormat(Qt::PlainText);
    icon->setPixmap(appIconPixmap(AppIconKind::description, appColors().inkMuted, 18));
    line->addWidget(icon);
    auto* name = new ElidedLabel(m_blocks[index].attachmentName.value_or(QStringLiteral("Anexo")), row);
    name->setObjectName(QStringLiteral("patientOutreachAttachmentName"));
    line->addWidget(name, 1);
    auto* remove = new QToolButton(row);
    remove->setIcon(appIcon(AppIconKind::close, appColors().inkMuted, 18));
    remove->setToolTip(QStringLiteral("Remover anexo"));
    remove->setAccessibleName(QStringLiteral("Remover anexo"));
    // Removing clears the id and the name together, and only in the block: the server learns of it
    // with the next save().
    connect(remove, &QToolButton::clicked, this, [this, index] {
        m_blocks[index].attachmentFileId.reset();
        m_blocks[index].attachmentName.reset();
        refreshCards();
    });
    line->addWidget(remove);
    return row;
}

// Brings the existing widgets in line with the blocks and the busy flags. It must be called after
// any change to enabled, the attachment, m_uploading or m_saving. As it leaves the message fields'
// contents alone, typed text and the cursor survive, which a rebuild() would not allow.
void PatientOutreachTab::refreshCards()
{
    const bool cadastro = m_kind == PatientOutreachKind::cadastro;
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        const PatientOutreachBlock& block = m_blocks.at(i);
        Card& card = m_cards[i];
        // A card whose switch is off shrinks to its heading. The first cadastro card is the
        // exception: it has no switch to open it again, so it stays open even when its block says
        // disabled.
        card.body->setVisible((cadastro && i == 0) || block.enabled);
        card.attach->setVisible(!block.hasAttachment());
        // There is one upload flag for the whole tab, so an upload in one card also blocks
        // attaching in the other.
        card.attach->setEnabled(!m_uploading);
        card.attachment->setVisible(block.hasAttachment());
        if (auto* name = card.attachment->findChild<ElidedLabel*>())
            name->setText(block.attachmentName.value_or(QStringLiteral("Anexo")));
    }
    if (m_uploadNote)
        m_uploadNote->setVisible(m_uploading);
    // m_save and m_saveBusy are set and cleared together, so testing one covers both.
    if (m_save) {
        m_save->setEnabled(!m_saving && !m_uploading);
        m_saveBusy->setBusy(m_saving);
    }
}

void PatientOutreachTab::insertVariable(qsizetype index, const QString& token)
{
    QPlainTextEdit* edit = m_cards.at(index).message;
    QTextCursor cursor = edit->textCursor();
    // A message never clicked into takes the token at its end.
    if (!edit->hasFocus() && !cursor.hasSelection() && cursor.position() == 0)
        cursor.movePosition(QTextCursor::End);
    // Selected text is replaced by the token. The insertion fires textChanged, which copies the
    // new message into the block.
    cursor.insertText(token);
    // textCursor() returned a copy, so the field's own cursor has to be set for typing to go on
    // after the token.
    edit->setTextCursor(cursor);
}

// Works in two steps, picking and then uploading. The tab's state does not change until a file has
// been chosen, so a cancelled picker leaves nothing to undo.
void PatientOutreachTab::pickAttachment(qsizetype index, const QStringList& extensions)
{
    QCoro::Task<std::optional<QList<ChosenFile>>> picking
        = readProvider(filePickerProvider).pickFiles(this, FilePickOptions { false, extensions });
    whileAlive(this, std::move(picking), [this, index](const std::optional<QList<ChosenFile>>& chosen) {
        if (!chosen || chosen->isEmpty())
            return;
        const ChosenFile file = chosen->first();
        // From here until the upload ends, save() returns early and the button is disabled, so a
        // save cannot go out without the file being attached.
        m_uploading = true;
        refreshCards();
        QCoro::Task<QString> upload = uploadStoredFileFromBytes(readProvider(fileApiProvider), file.bytes, file.name,
            storedFileMimeType(file.name), QStringLiteral("whatsapp_media"));
        // The name is copied into the callback because the chosen file is local to the outer one.
        // Id and name reach the block together and only on success; after a failure the block is
        // as it was.
        whileAlive(
            this, std::move(upload),
            [this, index, name = file.name](const QString& id) {
                m_uploading = false;
                m_blocks[index].attachmentFileId = id;
                m_blocks[index].attachmentName = name;
                refreshCards();
            },
            [this](std::exception_ptr error) {
                m_uploading = false;
                refreshCards();
                AppNotice::error(this, errorNotice(QStringLiteral("Falha ao anexar"), error));
            });
    });
}

// Sends the flow as it stands now. The body is put together before the request, so edits made
// while it runs stay in m_blocks for the next save.
void PatientOutreachTab::save()
{
    if (m_saving || m_uploading)
        return;
    m_saving = true;
    refreshCards();
    const QJsonObject body = patientOutreachSaveBody(m_enabled, m_config, patientOutreachBlockKeys(m_kind), m_blocks);
    // The guard covers just the call that creates the request and is gone before the answer
    // arrives. The lambda runs on the spot, so capturing by reference is fine here.
    QCoro::Task<QJsonObject> saving = [&] {
        const WriteActionGuard keys(m_writes);
        return readProvider(patientApiProvider).savePatientOutreachSettings(patientOutreachFlowKey(m_kind), body);
    }();
    whileAlive(
        this, std::move(saving),
        [this, config = body.value(u"config").toObject()](const QJsonObject&) {
            m_saving = false;
            // This save is settled, so the next one is a new action and gets a new key.
            m_writes.renew();
            // Later saves start from the config just sent. m_blocks is not reset, which keeps
            // anything typed in the meantime.
            m_config = config;
            refreshCards();
            AppNotice::success(this, QStringLiteral("Ajustes de envio salvos."));
        },
        [this](std::exception_ptr error) {
            m_saving = false;
            // When it is unknown whether the server stored the save, the key is kept so that a
            // repeat counts as the same action. After a definite failure the next attempt starts
            // with a new key.
            if (!isOutcomeUnknown(error))
                m_writes.renew();
            refreshCards();
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao salvar"), error));
        });
}

} // namespace oravela

#include "moc_patient_outreach_tab.cpp"
