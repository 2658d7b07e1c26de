/*
 * Manages the user's signing certificate: upload or password entry, removal, the cloud
 * confirmation window and the delegation of signatures to colleagues. The constructor builds the
 * widgets once, hides the card and starts load() and checkMemed(); later changes only set members
 * and call render(), which derives what is visible and enabled from them. Upload and removal share
 * m_busy and end in reloadAfterChange(), while delegation goes through the writer in m_delegation
 * and the cloud window has its own flag. The coroutines that use the card after an await hold a
 * QPointer to it and stop if it is gone.
 */
#include "features/profile/widgets/certificate_delegation_card.h"

#include "core/api/profile/profile_api.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/profile/certificate_pfx_pick_button.h"
#include "features/profile/memed_account_dialog.h"
#include "features/profile/models/profile_rules.h"
#include "features/profile/widgets/confirmed_card_change.h"
#include "features/profile/widgets/profile_card_parts.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString certificateFailedText = QStringLiteral("Erro no certificado.");
const QString certificateSaveFailedText = QStringLiteral("Não foi possível salvar.");

QList<AppSelectOption> cloudWindowOptions()
{
    // The values are minutes, except that 0 means no window; the select's handler turns it into an
    // empty optional before saving.
    return { { 0, QStringLiteral("A cada documento") }, { 60, QStringLiteral("1 hora") },
        { 120, QStringLiteral("2 horas") }, { 240, QStringLiteral("4 horas") }, { 480, QStringLiteral("8 horas") },
        { 720, QStringLiteral("12 horas") }, { 1440, QStringLiteral("24 horas") } };
}

QList<AppSelectOption> reauthOptions()
{
    return { { QStringLiteral("each"), QStringLiteral("A cada documento") },
        { QStringLiteral("1h"), QStringLiteral("A cada 1 hora") },
        { QStringLiteral("24h"), QStringLiteral("A cada 24 horas") } };
}

DelegationSettings delegationOf(const QJsonObject& certificate)
{
    DelegationSettings settings;
    // Only a real JSON true counts. A missing key, null or the text "true" leaves delegation off.
    settings.allow = certificate.value(u"allow_delegation") == QJsonValue(true);
    settings.reauth = readText(certificate, u"delegation_reauth", QStringLiteral("each"));
    // Ids that cannot be read are skipped and repeats dropped, keeping the first: 7, 7, 9 becomes
    // 7, 9.
    for (const QJsonValue& id : certificate.value(u"auto_approve_user_ids").toArray())
        if (const std::optional<qint64> value = jsonIdAsInt(id); value && !settings.autoApproved.contains(*value))
            settings.autoApproved.append(*value);
    return settings;
}

// Redraws the card once the writer has taken the answer in, so "Salvando…" follows it.
QCoro::Task<> sendCertificateDelegation(
    DelegationSettings settings, QPointer<QWidget> card, std::function<void()> redraw)
{
    // A destructor is used so that the redraw is asked for on success and on a thrown failure
    // alike. It runs while this coroutine is still ending, before the awaiting writer resumes, so
    // a direct call would still find isWriting() true; the zero timer puts it off to a later turn.
    // With the card as the timer's context, nothing runs once the card is deleted.
    struct RedrawAfter
    {
        QPointer<QWidget> card;
        std::function<void()> redraw;
        ~RedrawAfter()
        {
            if (card)
                QTimer::singleShot(0, card, redraw);
        }
    } after { card, std::move(redraw) };
    auto sent = readProvider(profileApiProvider)
                    .updateCertificateDelegation(settings.allow, settings.autoApproved, settings.reauth);
    co_await std::move(sent);
}

} // namespace

CertificateDelegationCard::CertificateDelegationCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("certificateDelegationCard"));
    // Read before build(), which puts m_cloudMinutes into the select. Without a signed-in user the
    // member keeps its initial value.
    if (const std::optional<QJsonObject>& user = readProvider(authProvider).user())
        m_cloudMinutes = cloudSessionMinutesOf(*user);
    // Must exist before the first render(), which reads shown() and isWriting() from it. It starts
    // from default settings, and applyStatus() resets it to what the service holds. Its callbacks
    // send a choice, show a value on the controls, and report a failed save.
    m_delegation = std::make_unique<LatestValueWriter<DelegationSettings>>(
        this, DelegationSettings {},
        [this](DelegationSettings settings) {
            return sendCertificateDelegation(std::move(settings), QPointer<QWidget>(this), [this] { render(); });
        },
        [this](const DelegationSettings& settings) { showDelegation(settings); },
        [this](std::exception_ptr error) {
            AppNotice::error(this, refusedOrUnconfirmed(error, certificateSaveFailedText));
            render();
        });
    build();
    // Hidden until load() has an answer, so the card does not flash an upload form at someone who
    // already has a certificate. render() shows it through m_loaded.
    hide();
    // Both calls come after build(), since each ends in render(), which touches the widgets
    // without null tests. Neither is awaited: they run side by side and may end in either order.
    load();
    checkMemed();
}

CertificateDelegationCard::~CertificateDelegationCard() = default;

void CertificateDelegationCard::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 0);
    column->setSpacing(8);
    column->addWidget(profileSectionTitle(QStringLiteral("Assinatura digital"), this));
    column->addWidget(makeWrappedLabel(QStringLiteral("Cadastre seu certificado A1 para assinar receitas e documentos "
                                                      "de qualquer dispositivo, sem token nem instalação."),
        this, "caption"));
    m_failure = makeWrappedLabel(
        QStringLiteral("Não foi possível ler o seu certificado agora. Nada foi alterado."), this, "error");
    column->addWidget(m_failure);
    m_retry = makeTextButton(QStringLiteral("Tentar de novo"), this);
    connect(m_retry, &QPushButton::clicked, this, [this] { load(); });
    column->addWidget(m_retry, 0, Qt::AlignLeft);
    column->addWidget(buildCertificateRow(this));
    m_missingPassword = makeWrappedLabel(
        QStringLiteral("Falta a senha deste certificado, e sem ela o sistema não assina por você. Informe a senha "
                       "abaixo para voltar a assinar em um clique."),
        this, "error");
    column->addWidget(m_missingPassword);
    column->addWidget(buildUploadForm(this));
    column->addWidget(buildCloudBlock(this));
    m_memed = makeOutlinedButton(QStringLiteral("Assinatura pela Memed"), this);
    m_memed->setIcon(themedIcon(u"medication", appColors().sage700));
    connect(m_memed, &QPushButton::clicked, this, [this] { showMemedAccountDialog(this); });
    column->addWidget(m_memed, 0, Qt::AlignLeft);
    column->addWidget(buildDelegationBlock(this));
}

QWidget* CertificateDelegationCard::buildCertificateRow(QWidget* parent)
{
    m_certificateRow = new QWidget(parent);
    auto* row = new QHBoxLayout(m_certificateRow);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(m_certificateRow);
    icon->setPixmap(themedIcon(u"verified_user", appColors().sage700).pixmap(24, 24));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    m_name = new QLabel(m_certificateRow);
    // The name comes from the certificate, so it is shown as plain text; QLabel would otherwise
    // render markup found in it.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setObjectName(QStringLiteral("certificateName"));
    m_name->setProperty("textRole", QStringLiteral("semibold"));
    texts->addWidget(m_name);
    m_validity = new QLabel(m_certificateRow);
    m_validity->setTextFormat(Qt::PlainText);
    m_validity->setProperty("textRole", QStringLiteral("muted"));
    texts->addWidget(m_validity);
    row->addLayout(texts, 1);
    m_remove = makeTextButton(QStringLiteral("Remover"), m_certificateRow);
    connect(m_remove, &QPushButton::clicked, this, [this] { removeCertificate(); });
    row->addWidget(m_remove, 0, Qt::AlignTop);
    return m_certificateRow;
}

QWidget* CertificateDelegationCard::buildUploadForm(QWidget* parent)
{
    auto* form = new QWidget(parent);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    m_pickRow = new QWidget(form);
    auto* pickLayout = new QHBoxLayout(m_pickRow);
    pickLayout->setContentsMargins(0, 0, 0, 0);
    m_pick = new CertificatePfxPickButton(QStringLiteral("Escolher .pfx"), m_pickRow);
    connect(m_pick, &QPushButton::clicked, this, [this] { pickPfx(); });
    pickLayout->addWidget(m_pick);
    pickLayout->addStretch(1);
    column->addWidget(m_pickRow);
    m_uploadHelp = makeWrappedLabel(
        QStringLiteral("O .pfx é o arquivo do certificado A1, criado quando você instalou o certificado no computador. "
                       "Cartão, token (A3) e certificado na nuvem não têm arquivo: nesses casos assine pelo VIDaaS, "
                       "abaixo. Se o A1 já está instalado no seu computador, dá para exportar de lá; se você "
                       "formatou ou trocou de máquina, peça a reinstalação à sua certificadora — dentro da validade "
                       "costuma ser sem custo. O passo a passo está em ajuda.oravela.com.br/prontuario/"
                       "assinatura-digital."),
        form, "muted");
    column->addWidget(m_uploadHelp);
    m_passwordBox = new QWidget(form);
    auto* passwordColumn = new QVBoxLayout(m_passwordBox);
    passwordColumn->setContentsMargins(0, 0, 0, 0);
    m_password = new QLineEdit(m_passwordBox);
    m_password->setObjectName(QStringLiteral("certificatePassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaximumWidth(420);
    passwordColumn->addWidget(new AppFieldFrame(QStringLiteral("Senha do certificado"), m_password, m_passwordBox));
    connect(m_password, &QLineEdit::returnPressed, this, [this] {
        // Return in the field does not go through the submit button, so the button being disabled
        // does not hold it back; the busy test is needed here too.
        if (!m_busy)
            uploadCertificate();
    });
    m_submit = makeFilledButton(QString(), m_passwordBox);
    m_submit->setIconSize(QSize(20, 20));
    m_submitBusy = new BusyButtonIcon(m_submit, Qt::white, BusyButtonIcon::Place::label);
    connect(m_submit, &QPushButton::clicked, this, [this] { uploadCertificate(); });
    passwordColumn->addWidget(m_submit, 0, Qt::AlignLeft);
    column->addWidget(m_passwordBox);
    return form;
}

QWidget* CertificateDelegationCard::buildCloudBlock(QWidget* parent)
{
    m_cloud = new QWidget(parent);
    auto* column = new QVBoxLayout(m_cloud);
    column->setContentsMargins(0, 8, 0, 0);
    auto* heading = new QHBoxLayout;
    heading->addWidget(profileSectionTitle(QStringLiteral("Certificado em nuvem (VIDaaS)"), m_cloud));
    m_cloudSavingLabel = new QLabel(QStringLiteral("Salvando…"), m_cloud);
    m_cloudSavingLabel->setProperty("textRole", QStringLiteral("muted"));
    heading->addWidget(m_cloudSavingLabel);
    heading->addStretch(1);
    column->addLayout(heading);
    column->addWidget(makeWrappedLabel(QStringLiteral("Confirmar no celular a cada documento é o mais seguro. "
                                                      "Escolhendo um tempo, o VIDaaS deixa de pedir o QR Code em cada "
                                                      "receita dentro dessa janela."),
        m_cloud, "muted"));
    m_cloudSelect = new AppSelectField(QStringLiteral("Pedir confirmação no celular"), m_cloud);
    m_cloudSelect->setObjectName(QStringLiteral("cloudWindow"));
    m_cloudSelect->setOptions(cloudWindowOptions());
    // Set before the signal is connected, so that filling in the stored window cannot be taken for
    // a choice and sent back.
    m_cloudSelect->setValue(m_cloudMinutes.value_or(0));
    m_cloudSelect->setMaximumWidth(420);
    connect(m_cloudSelect, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // Choosing 60 saves 60; choosing 0, or a value that is no number, saves an empty optional.
        const int minutes = value.toInt();
        saveCloudSession(minutes == 0 ? std::nullopt : std::optional<int>(minutes));
    });
    column->addWidget(m_cloudSelect);
    return m_cloud;
}

QWidget* CertificateDelegationCard::buildDelegationBlock(QWidget* parent)
{
    m_delegationBlock = new QWidget(parent);
    auto* column = new QVBoxLayout(m_delegationBlock);
    column->setContentsMargins(0, 8, 0, 0);
    auto* heading = new QHBoxLayout;
    heading->addWidget(profileSectionTitle(QStringLiteral("Delegação de assinatura"), m_delegationBlock));
    m_delegationSaving = new QLabel(QStringLiteral("Salvando…"), m_delegationBlock);
    m_delegationSaving->setProperty("textRole", QStringLiteral("muted"));
    heading->addWidget(m_delegationSaving);
    heading->addStretch(1);
    column->addLayout(heading);
    column->addWidget(makeWrappedLabel(
        QStringLiteral("Permite que colegas gerem uma receita e solicitem a sua assinatura. Você recebe uma "
                       "notificação para confirmar — a assinatura é sempre sua."),
        m_delegationBlock, "muted"));
    // One setting's row, 420 wide at most: its title at the start, the switch at the row's end.
    auto* switchTile = new QWidget(m_delegationBlock);
    switchTile->setObjectName(QStringLiteral("delegationSwitchRow"));
    switchTile->setMaximumWidth(420);
    auto* switchRow = new QHBoxLayout(switchTile);
    switchRow->setContentsMargins(0, 0, 0, 0);
    auto* switchTitle = new QLabel(QStringLiteral("Permitir solicitações de assinatura"), switchTile);
    switchTitle->setWordWrap(true);
    switchRow->addWidget(switchTitle, 1);
    m_allow = new AppSwitch(switchTile);
    m_allow->setObjectName(QStringLiteral("delegationSwitch"));
    connect(m_allow, &QAbstractButton::clicked, this, [this](bool on) {
        // Starts from the settings now shown and alters one field, because a save sends all three
        // together; starting from blank settings would wipe the other two.
        DelegationSettings next = m_delegation->shown();
        next.allow = on;
        choose(next);
    });
    switchRow->addWidget(m_allow);
    column->addWidget(switchTile);
    m_reauthBox = new QWidget(m_delegationBlock);
    auto* reauthColumn = new QVBoxLayout(m_reauthBox);
    reauthColumn->setContentsMargins(0, 0, 0, 0);
    m_reauth = new AppSelectField(QStringLiteral("Reautenticação"), m_reauthBox);
    m_reauth->setOptions(reauthOptions());
    m_reauth->setMaximumWidth(420);
    connect(m_reauth, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        DelegationSettings next = m_delegation->shown();
        // A cleared selection counts as "each", the strictest of the options, and the same default
        // that delegationOf() uses.
        next.reauth = value.isNull() ? QStringLiteral("each") : value.toString();
        choose(next);
    });
    reauthColumn->addWidget(m_reauth);
    reauthColumn->addWidget(makeWrappedLabel(QStringLiteral("Depois de aprovar uma vez, novos pedidos do mesmo colega "
                                                            "dentro da janela são assinados sem nova confirmação."),
        m_reauthBox, "muted"));
    column->addWidget(m_reauthBox);
    m_autoBox = new QWidget(m_delegationBlock);
    auto* autoColumn = new QVBoxLayout(m_autoBox);
    autoColumn->setContentsMargins(0, 0, 0, 0);
    autoColumn->addWidget(profileSectionTitle(QStringLiteral("Aprovação automática"), m_autoBox));
    autoColumn->addWidget(
        makeWrappedLabel(QStringLiteral("Colegas marcados assinam sem sua confirmação. Você é notificado a cada uso."),
            m_autoBox, "muted"));
    m_chips = new QWidget(m_autoBox);
    // The layout installs itself on m_chips, its parent; rebuildColleagues() reaches it again
    // through m_chips->layout().
    new FlowLayout(m_chips, 8, 8);
    autoColumn->addWidget(m_chips);
    column->addWidget(m_autoBox);
    return m_delegationBlock;
}

QCoro::Task<> CertificateDelegationCard::load()
{
    const QPointer<CertificateDelegationCard> self(this);
    std::optional<QJsonObject> status;
    // The failure is not kept: an empty status is enough for the code below to show the error text
    // and the retry button.
    try {
        auto asked = readProvider(profileApiProvider).getMyCertificate();
        auto awaitedStatus = co_await std::move(asked);
        status = std::move(awaitedStatus);
    } catch (...) {
    }
    if (!self)
        co_return;
    // Set after a failure too, otherwise the card would stay hidden and the retry button could not
    // be reached.
    m_loaded = true;
    m_loadFailed = !status;
    // After a failed reload the members keep the values of the last good answer, but render()
    // hides the certificate parts while m_loadFailed is set.
    if (status)
        applyStatus(*status);
    render();
}

QCoro::Task<> CertificateDelegationCard::reloadAfterChange()
{
    // Other screens read the certificate summary of the session's user before they sign.
    const QPointer<CertificateDelegationCard> self(this);
    // load() catches its own request's failure, so the session's user is refreshed even when the
    // certificate could not be read again.
    auto reloaded = load();
    co_await std::move(reloaded);
    if (!self)
        co_return;
    auto refreshed = readProvider(authProvider).refreshUser();
    co_await std::move(refreshed);
}

QCoro::Task<> CertificateDelegationCard::checkMemed()
{
    const QPointer<CertificateDelegationCard> self(this);
    auto asked = readProvider(memedAvailableProvider).check();
    const bool available = co_await std::move(asked);
    if (!self)
        co_return;
    // Stored apart from the certificate's state: if this answer comes first, the card stays hidden
    // until load() is done, and the button then appears with the rest.
    m_memedAvailable = available;
    render();
}

void CertificateDelegationCard::applyStatus(const QJsonObject& status)
{
    // Without a certificate object this is an empty one, so the reads below give no password, no
    // name and no date, and delegationOf() gives its defaults.
    const QJsonObject certificate = status.value(u"certificate").toObject();
    m_hasCertificate = status.value(u"has_certificate") == QJsonValue(true);
    m_hasPassword = certificate.value(u"has_password") == QJsonValue(true);
    m_commonName = readOptionalText(certificate, u"certificate_cn");
    m_validUntil = readOptionalText(certificate, u"valid_until");
    m_colleagues = readList(status, u"colleagues");
    // The reset comes before rebuildColleagues(), which marks the new chips from
    // m_delegation->shown(); the other way round they would show the former choices.
    m_delegation->reset(delegationOf(certificate));
    rebuildColleagues();
}

void CertificateDelegationCard::rebuildColleagues()
{
    // The old chips are deleted at once and the list cleared with them, since showDelegation() and
    // render() walk m_chipBoxes and would otherwise meet dead pointers.
    qDeleteAll(m_chipBoxes);
    m_chipBoxes.clear();
    for (const QJsonObject& colleague : m_colleagues) {
        const std::optional<qint64> id = jsonIdAsInt(colleague.value(u"id"));
        // An approval is stored by id, so a colleague without a readable one could not be approved
        // and gets no chip.
        if (!id)
            continue;
        const QString name = readText(colleague, u"name");
        auto* chip = new ConversationFilterChip(name.isEmpty() ? QStringLiteral("Colega") : name, m_chips);
        // showDelegation() reads the id back from this property to decide whether the chip is
        // selected.
        chip->setProperty("colleagueId", *id);
        connect(chip, &QAbstractButton::clicked, this, [this, id = *id] {
            DelegationSettings next = m_delegation->shown();
            // The new state comes from the settings, not from the chip's own look. With 3 and 8
            // approved, a click on 8 leaves 3, and a click on 5 gives 3, 8, 5. Removing first
            // keeps an id from being listed twice.
            const bool on = !next.autoApproved.contains(id);
            next.autoApproved.removeAll(id);
            if (on)
                next.autoApproved.append(id);
            choose(next);
        });
        m_chips->layout()->addWidget(chip);
        m_chipBoxes.append(chip);
    }
    // The chips have just been made without a selection; this marks the approved ones and redraws
    // the card, which also settles whether the block is shown.
    showDelegation(m_delegation->shown());
}

void CertificateDelegationCard::choose(DelegationSettings settings)
{
    m_delegation->choose(std::move(settings));
    // The writer has the choice by now, so this redraw can show the saving label and lock the
    // switch and the chips.
    render();
}

void CertificateDelegationCard::showDelegation(const DelegationSettings& settings)
{
    // setChecked() does not emit clicked(), the signal the switch is connected by, so showing a
    // value here does not send it again.
    m_allow->setChecked(settings.allow);
    m_reauth->setValue(settings.reauth);
    for (ConversationFilterChip* chip : std::as_const(m_chipBoxes))
        chip->setSelected(settings.autoApproved.contains(chip->property("colleagueId").toLongLong()));
    render();
}

void CertificateDelegationCard::render()
{
    // Sets every state from the members on each call, so callers need not know what changed and
    // may call it repeatedly. Nothing is sent from here.
    setVisible(m_loaded);
    // A certificate stored without its password: the row, the warning and the password box are
    // shown, while the file picker and its help stay hidden.
    const bool passwordOnly = m_hasCertificate && !m_hasPassword;
    m_failure->setVisible(m_loadFailed);
    m_retry->setVisible(m_loadFailed);
    m_retry->setEnabled(!m_busy);
    const bool known = !m_loadFailed;
    m_certificateRow->setVisible(known && m_hasCertificate);
    m_name->setText(
        m_commonName.value_or(QString()).isEmpty() ? QStringLiteral("Certificado cadastrado") : *m_commonName);
    // A missing or unreadable date gives no day, and the line is then hidden instead of showing an
    // old or raw value.
    const std::optional<QDate> validDay
        = m_validUntil ? serviceClinicDay(QJsonValue(*m_validUntil)) : std::optional<QDate>();
    m_validity->setVisible(validDay.has_value());
    if (validDay)
        m_validity->setText(QStringLiteral("Válido até ") + validDay->toString(QStringLiteral("dd/MM/yyyy")));
    m_remove->setEnabled(!m_busy);
    m_missingPassword->setVisible(known && passwordOnly);
    const bool uploadForm = known && !m_hasCertificate;
    m_pickRow->setVisible(uploadForm);
    m_uploadHelp->setVisible(uploadForm);
    m_passwordBox->setVisible(known && (uploadForm || passwordOnly));
    m_pick->setEnabled(!m_busy);
    m_pick->setText(m_pickedName.isEmpty() ? QStringLiteral("Escolher .pfx") : m_pickedName);
    m_submit->setEnabled(!m_busy);
    m_submitBusy->setBusy(m_busy);
    if (!m_busy) {
        // The same condition by which uploadCertificate() sends the password alone; the two must
        // change together, or the button would promise something other than what is sent.
        m_submit->setText(passwordOnly && m_pickedBytes.isEmpty() ? QStringLiteral("Guardar senha")
                                                                  : QStringLiteral("Cadastrar certificado"));
    }
    m_cloudSavingLabel->setVisible(m_cloudSaving);
    m_cloudSelect->setEnabled(!m_cloudSaving);
    m_memed->setVisible(m_memedAvailable);
    m_delegationBlock->setVisible(known && m_hasCertificate);
    const DelegationSettings& shown = m_delegation->shown();
    const bool writing = m_delegation->isWriting();
    m_delegationSaving->setVisible(writing);
    m_allow->setEnabled(!writing);
    m_reauthBox->setVisible(shown.allow);
    // With no colleagues to mark, the heading and its explanation would stand over nothing, so the
    // whole box goes.
    m_autoBox->setVisible(shown.allow && !m_chipBoxes.isEmpty());
    for (ConversationFilterChip* chip : std::as_const(m_chipBoxes))
        chip->setEnabled(!writing);
}

QCoro::Task<> CertificateDelegationCard::pickPfx()
{
    const QPointer<CertificateDelegationCard> self(this);
    const FilePickOptions options { .extensions = { QStringLiteral("pfx"), QStringLiteral("p12") } };
    auto picked = readProvider(filePickerProvider).pickFiles(this, options);
    const std::optional<QList<ChosenFile>> files = co_await std::move(picked);
    // A cancelled dialog or an empty file changes nothing, so a file picked earlier remains
    // chosen.
    if (!self || !files || files->isEmpty() || files->first().bytes.isEmpty())
        co_return;
    m_pickedName = files->first().name;
    m_pickedBytes = files->first().bytes;
    render();
}

QCoro::Task<> CertificateDelegationCard::uploadCertificate()
{
    // m_busy is set before the first await below, so a second call made while one is under way
    // ends here. A removal in progress blocks it as well.
    if (m_busy)
        co_return;
    // Worked out once, before the awaits: the reload changes m_hasPassword, and the closing notice
    // must still speak of what was sent.
    const bool passwordOnly = m_hasCertificate && !m_hasPassword && m_pickedBytes.isEmpty();
    const QString password = m_password->text();
    // The password is needed in both cases, the file only when this is not a password alone. An
    // empty password with a certificate already stored asks for just the password.
    if (password.isEmpty() || (!passwordOnly && m_pickedBytes.isEmpty())) {
        AppNotice::info(this,
            passwordOnly ? QStringLiteral("Informe a senha do certificado.")
                         : QStringLiteral("Selecione o .pfx e informe a senha."));
        co_return;
    }
    const QPointer<CertificateDelegationCard> self(this);
    m_busy = true;
    render();
    std::optional<QString> name;
    std::optional<QString> pfx;
    // For a password alone both stay empty optionals, so the call carries no file name and no
    // file.
    if (!passwordOnly) {
        name = m_pickedName;
        // Base64 makes the bytes fit into JSON text, at four characters for every three bytes: a
        // 3000 byte file becomes 4000 characters. It is plain ASCII, so fromLatin1() loses
        // nothing.
        pfx = QString::fromLatin1(m_pickedBytes.toBase64());
    }
    // What this upload consists of, given to begin() before sending and again to failed(). Both
    // must get the same list, so it is built once, with empty text for an absent name or file.
    const QStringList attempt { password, name.value_or(QString()), pfx.value_or(QString()) };
    try {
        // An optional, because the task has to be started inside the block below and awaited
        // outside it.
        std::optional<QCoro::Task<QJsonObject>> sent;
        {
            // The guard covers only the start of the request. It is gone before the co_await, so
            // other code that runs while this coroutine is suspended does not run under it.
            const WriteActionGuard keys(m_uploads.begin(attempt));
            sent.emplace(readProvider(profileApiProvider).uploadMyCertificate(password, name, pfx));
        }
        co_await std::move(*sent);
        if (!self)
            co_return;
        // Cleared only once the upload has succeeded, so after a failure the user can try again
        // without choosing the file or typing the password anew. The password does not stay in the
        // field during the reload.
        m_pickedName.clear();
        m_pickedBytes.clear();
        m_password->clear();
        auto reloaded = reloadAfterChange();
        co_await std::move(reloaded);
        if (!self)
            co_return;
        AppNotice::success(this,
            passwordOnly ? QStringLiteral("Senha guardada. Já pode assinar.")
                         : QStringLiteral("Certificado cadastrado."));
    } catch (...) {
        if (!self)
            co_return;
        m_uploads.failed(attempt, std::current_exception());
        AppNotice::error(this, writeFailureText(std::current_exception(), certificateFailedText));
    }
    // Success and failure both come here. The early returns above skip it only when the card no
    // longer exists.
    m_busy = false;
    render();
}

QCoro::Task<> CertificateDelegationCard::removeCertificate()
{
    // The texts and hooks for the shared confirm, send and report sequence. If the answer is lost,
    // the card is read again to find out whether the certificate is still there. m_removals is
    // passed by address, so it is a member that lasts from one try to the next.
    ConfirmedCardChange change { .question
        = { .title = QStringLiteral("Remover certificado"),
            .message = QStringLiteral("Sem o certificado você não poderá assinar documentos por aqui. Deseja remover?"),
            .confirmLabel = QStringLiteral("Remover") },
        .doneText = QStringLiteral("Certificado removido."),
        .failedText = QStringLiteral("Não foi possível remover."),
        .afterLostAnswer = [this] { whileAlive(this, reloadAfterChange(), [] {}); },
        .retried = &m_removals };
    return runConfirmedCardChange(
        this, std::move(change),
        [this](bool busy) {
            // The same flag as for uploads, so while a removal runs the file, submit, retry and
            // remove buttons are disabled, and the other way round.
            m_busy = busy;
            render();
        },
        [this] { return sendRemoval(); });
}

QCoro::Task<bool> CertificateDelegationCard::sendRemoval()
{
    const QPointer<CertificateDelegationCard> self(this);
    auto removed = readProvider(profileApiProvider).deleteMyCertificate();
    // A failed request throws out of here to runConfirmedCardChange(), and the reload is then
    // skipped. The result is false only when the card has gone meanwhile.
    co_await std::move(removed);
    if (!self)
        co_return false;
    auto reloaded = reloadAfterChange();
    co_await std::move(reloaded);
    co_return !self.isNull();
}

QCoro::Task<> CertificateDelegationCard::saveCloudSession(std::optional<int> minutes)
{
    const QPointer<CertificateDelegationCard> self(this);
    // Kept for a refusal: the new window is put into m_cloudMinutes at once, before the service
    // has agreed to it.
    const std::optional<int> previous = m_cloudMinutes;
    m_cloudMinutes = minutes;
    m_cloudSaving = true;
    render();
    std::exception_ptr failure;
    try {
        const QJsonObject changes { { "cloud_sign_session_minutes", cloudSessionMinutesValue(minutes) } };
        auto saved = readProvider(profileApiProvider).updateProfile(changes);
        const QJsonObject reply = co_await std::move(saved);
        if (!self)
            co_return;
        // A reply without a user object leaves the session as it is, instead of replacing its user
        // with an empty one.
        if (reply.value(u"user").isObject())
            readProvider(authProvider).updateUser(reply.value(u"user").toObject());
    } catch (...) {
        // Only stored here and dealt with below, because C++ does not allow co_await inside a
        // catch handler and the failure path may need to refresh the user.
        failure = std::current_exception();
    }
    if (failure && self) {
        AppNotice::error(this, refusedOrUnconfirmed(failure, certificateSaveFailedText));
        // A refused change goes back to the former window: with none before and 60 chosen, the
        // select returns to 0. Only when the outcome is unknown does the session's user, once
        // refreshed, decide instead.
        std::optional<int> shown = previous;
        if (isOutcomeUnknown(failure)) {
            // Perhaps stored though the answer was lost: the session's user tells which window holds.
            auto refreshed = readProvider(authProvider).refreshUser();
            co_await std::move(refreshed);
            if (!self)
                co_return;
            if (const std::optional<QJsonObject>& user = readProvider(authProvider).user())
                shown = cloudSessionMinutesOf(*user);
        }
        m_cloudMinutes = shown;
        // Done before m_cloudSaving is cleared, so the select is enabled again only when it shows
        // the window that holds.
        m_cloudSelect->setValue(shown.value_or(0));
    }
    if (!self)
        co_return;
    m_cloudSaving = false;
    render();
}

} // namespace oravela

#include "moc_certificate_delegation_card.cpp"
