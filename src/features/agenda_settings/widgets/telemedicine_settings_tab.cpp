/*
 * Edits the clinic's video consultation settings: a consent text, whether accepting it is
 * required, and the message sent with the link. The switch state lives in m_settings, while typed
 * texts stay in the editors until save collects them. apply puts a settings record on screen and
 * keeps its JSON in m_opened, so save can send only the differences and then apply the answer.
 * redraw derives what is enabled, visible and worded from these, the user's permission and
 * m_saving, and runs after each of them changes.
 */
#include "features/agenda_settings/widgets/telemedicine_settings_tab.h"

#include "core/api/room/room_api.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_changes.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/loading_state.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Makes Tab move to the next field instead of typing a tab character, and keeps the height between
// the two line counts.
QPlainTextEdit* telemedicineTextArea(const QString& name, int minLines, int maxLines, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setTabChangesFocus(true);
    keepTextAreaLines(edit, minLines, maxLines);
    return edit;
}

} // namespace

// The pages are numbered by the order they are added: 0 is the spinner, 1 the failure text, 2 the
// form. buildForm has to come before the connection and load, because redraw uses the widgets it
// creates.
TelemedicineSettingsTab::TelemedicineSettingsTab(QWidget* parent)
    : QWidget(parent)
    , m_pages(new QStackedWidget(this))
    , m_failure(new QLabel(m_pages))
{
    setObjectName(QStringLiteral("telemedicineSettingsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pages);
    m_pages->addWidget(LoadingState::spinner(m_pages));
    m_failure->setObjectName(QStringLiteral("telemedicineLoadError"));
    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setWordWrap(true);
    m_failure->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(m_failure);
    auto* scroll = new QScrollArea(m_pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(buildForm());
    m_pages->addWidget(scroll);
    // The permission is read again on every redraw, so a change of the signed-in user locks or
    // unlocks the form while it is open.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &TelemedicineSettingsTab::redraw);
    load();
}

// Creates every widget that redraw touches. Edits of the consent text call redraw directly, so no
// text may be set on that editor until the rest of the form exists.
QWidget* TelemedicineSettingsTab::buildForm()
{
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setSpacing(12);
    column->addWidget(makeWrappedLabel(QStringLiteral("Teleconsulta por vídeo"), form, "title"));
    column->addWidget(makeWrappedLabel(
        QStringLiteral(
            "Para uma atividade ser por vídeo, abra a atividade em Atividades e ligue \"Atendimento "
            "online\". Os lembretes (confirmação, 1 hora antes, 10 minutos antes e na hora, com o link) você "
            "cria na aba Zurodivir da própria atividade, usando a variável \"Link da reunião\"."),
        form, "muted"));
    column->addWidget(new DividerLine(form));
    column->addWidget(makeWrappedLabel(QStringLiteral("Termo de consentimento"), form, "subtitle"));
    column->addWidget(makeWrappedLabel(
        QStringLiteral("O texto é da sua clínica (fale com o seu jurídico). O paciente lê antes de entrar na sala e o "
                       "aceite fica no prontuário. Use {paciente}, {profissional} e {clinica}. Sem termo, o paciente "
                       "entra direto e o prontuário registra que a clínica não tem termo cadastrado."),
        form, "muted"));
    m_consent = telemedicineTextArea(QStringLiteral("tele-consent-text"), 5, 14, form);
    m_consent->setPlaceholderText(
        QStringLiteral("Eu, {paciente}, autorizo o atendimento por teleconsulta com {profissional}, da {clinica}..."));
    connect(m_consent, &QPlainTextEdit::textChanged, this, &TelemedicineSettingsTab::redraw);
    column->addWidget(new AppFieldFrame(QStringLiteral("Texto do termo"), m_consent, form));
    m_required = new AppSwitchRow(QStringLiteral("Aceite obrigatório para entrar"), QString(), form);
    m_required->toggle()->setObjectName(QStringLiteral("tele-consent-required"));
    // Listens to clicked, which comes from the user, because redraw itself sets the switch from
    // m_settings. The new state is stored first; otherwise redraw would put the switch back.
    connect(m_required->toggle(), &AppSwitch::clicked, this, [this](bool on) {
        m_settings.consentRequired = on;
        redraw();
    });
    column->addWidget(m_required);
    column->addWidget(new DividerLine(form));
    column->addWidget(makeWrappedLabel(QStringLiteral("Mensagem do botão \"Enviar link\""), form, "subtitle"));
    column->addWidget(makeWrappedLabel(
        QStringLiteral(
            "Sai pelo WhatsApp quando a recepção aperta \"Enviar link\" no agendamento. Use {primeiro_nome}, "
            "{nome}, {clinica}, {profissional}, {data}, {hora} e {link_reuniao}. Se a mensagem não tiver o "
            "link, ele entra no fim."),
        form, "muted"));
    // Its edits redraw nothing by themselves: the restore button follows at the next redraw.
    m_message = telemedicineTextArea(QStringLiteral("tele-link-message"), 3, 8, form);
    column->addWidget(new AppFieldFrame(QStringLiteral("Mensagem com o link"), m_message, form));
    m_restore = makeTextButton(QStringLiteral("Voltar à mensagem padrão"), form);
    m_restore->setObjectName(QStringLiteral("tele-restore-default"));
    // Only fills the editor: the default message is stored by the next save, like typed text.
    connect(m_restore, &QPushButton::clicked, this, [this] {
        m_message->setPlainText(m_settings.defaultLinkMessage);
        redraw();
    });
    column->addWidget(m_restore, 0, Qt::AlignLeft);
    m_save = makeFilledButton(QStringLiteral("Salvar"), form);
    m_save->setObjectName(QStringLiteral("tele-settings-save"));
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    column->addWidget(m_save, 0, Qt::AlignRight);
    column->addStretch(1);
    return form;
}

bool TelemedicineSettingsTab::canWrite() const
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"));
}

AppSwitch* TelemedicineSettingsTab::requiredSwitch() const { return m_required->toggle(); }

QString TelemedicineSettingsTab::ruleText() const { return m_required->subtitle(); }

// Fills the form before page 2 is shown. On failure the message page stays and m_loaded remains
// false, which makes save return at once.
QCoro::Task<> TelemedicineSettingsTab::load()
{
    QPointer<TelemedicineSettingsTab> self(this);
    try {
        auto task = readProvider(roomApiProvider).getTelemedicineSettings();
        const QJsonObject settings = co_await std::move(task);
        if (!self)
            co_return;
        apply(TelemedicineSettings::fromJson(settings));
        m_loaded = true;
        m_pages->setCurrentIndex(2);
    } catch (...) {
        if (!self)
            co_return;
        m_failure->setText(messageFromError(
            std::current_exception(), QStringLiteral("Não foi possível carregar a configuração da teleconsulta.")));
        m_pages->setCurrentIndex(1);
    }
}

// Used for the loaded record and for the answer to a save. m_opened is renewed together with the
// fields, so right after this call there is nothing to send.
void TelemedicineSettingsTab::apply(const TelemedicineSettings& settings)
{
    m_settings = settings;
    m_opened = settings.toJson();
    // Without this, setting the consent text would run redraw while the message editor still holds
    // the previous text. The one redraw at the end sees both new texts.
    const QSignalBlocker quiet(m_consent);
    m_consent->setPlainText(settings.consentText);
    m_message->setPlainText(settings.linkMessage);
    redraw();
}

// Can run at any time after buildForm, since it only reads state and sets widgets to match it.
// Without write permission the texts stay readable, but the save and restore buttons disappear.
void TelemedicineSettingsTab::redraw()
{
    const bool write = canWrite();
    // Held while a save runs: its answer fills the form, which would drop what was typed meanwhile.
    const bool editable = write && !m_saving;
    m_consent->setReadOnly(!editable);
    m_message->setReadOnly(!editable);
    m_required->toggle()->setEnabled(editable);
    m_required->toggle()->setChecked(m_settings.consentRequired);
    // The rule is worded from the text as typed and not as stored, so it follows while the user
    // writes or empties the consent.
    m_required->setSubtitle(
        TelemedicineSettings::consentRuleText(m_consent->toPlainText(), m_settings.consentRequired));
    m_restore->setVisible(write && m_settings.offersDefaultMessage(m_message->toPlainText()));
    m_restore->setEnabled(editable);
    m_save->setVisible(write);
    m_save->setEnabled(!m_saving);
    m_save->setText(m_saving ? QStringLiteral("Salvando…") : QStringLiteral("Salvar"));
}

// Ignores a call while another save runs or before the settings have loaded. If the request fails,
// apply is not reached: the typed texts and m_opened both stay, and the next save sends the same
// differences.
QCoro::Task<> TelemedicineSettingsTab::save()
{
    if (m_saving || !m_loaded)
        co_return;
    QPointer<TelemedicineSettingsTab> self(this);
    // Starts from m_settings, which already has the switch state, and adds the two texts that only
    // the editors hold.
    TelemedicineSettings typed = m_settings;
    typed.consentText = m_consent->toPlainText();
    typed.linkMessage = m_message->toPlainText();
    m_saving = true;
    redraw();
    // Only what changed: a switch the clinic never set stays unset, a text left alone is not rewritten.
    const QJsonObject changes = changedEntries(m_opened, typed.toJson());
    try {
        // With nothing changed no request is sent, and the success notice still appears.
        if (!changes.isEmpty()) {
            auto task = readProvider(roomApiProvider).updateTelemedicineSettings(changes);
            const QJsonObject stored = co_await std::move(task);
            if (!self)
                co_return;
            // The form shows what the service kept.
            apply(TelemedicineSettings::fromJson(stored));
        }
        AppNotice::info(this, QStringLiteral("Configuração da teleconsulta salva."));
    } catch (...) {
        if (!self)
            co_return;
        AppNotice::info(this, writeFailureText(std::current_exception(), QStringLiteral("Não foi possível salvar.")));
    }
    // Cleared only after apply has filled the form, so the fields are unlocked by the redraw below
    // and not by the one inside apply.
    m_saving = false;
    redraw();
}

} // namespace oravela

#include "moc_telemedicine_settings_tab.cpp"
