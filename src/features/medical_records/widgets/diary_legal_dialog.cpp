/*
 * Turns ticked legal templates into contracts of the patient and has them signed remotely or on
 * the spot. load fills the list, ticks collect in m_ticked, and send does the rest: it asks for
 * the way of delivery, gets the contract ids from contractsOfTicked, passes them to signHere or
 * sendForSignature and reloads the marks. m_unsent and m_writes carry an unfinished attempt over
 * to the next press. The dialog can be destroyed during a co_await, so the coroutines check a
 * QPointer before they touch members again.
 */
#include "features/medical_records/widgets/diary_legal_dialog.h"

#include "core/api/error_texts.h"
#include "core/api/patient_file/patient_contract_api.h"
#include "core/api/print_settings/print_settings_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/medical_records/models/diary_legal_rules.h"
#include "features/medical_records/widgets/diary_check_list.h"
#include "features/medical_records/widgets/diary_dialog_parts.h"
#include "features/patient_documents/in_person_sign_dialog.h"
#include "features/patient_documents/signature_delivery.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int legalContentHeight = 420;
// Indexes into m_content, so they have to match the order in which the pages are added; the list
// page goes in last, at index 2.
enum LegalPage { legalLoadingPage, legalMessagePage, legalListPage };

QString templateIdOf(const QJsonObject& contractTemplate)
{
    return jsonIdAsString(contractTemplate.value(u"id")).value_or(QString());
}

QString templateNameOf(const QJsonObject& contractTemplate)
{
    return readText(contractTemplate, u"name", QStringLiteral("Documento"));
}

} // namespace

// The base class is initialised before the members, so the title is joined while patientName is
// still intact; only then is it moved.
DiaryLegalDialog::DiaryLegalDialog(QWidget* context, QString patientId, QString patientName)
    : DiaryDialog(context, QStringLiteral("Jurídico: ") + patientName, FormDialogSizing { .requestedWidth = 560 })
    , m_patientId(std::move(patientId))
    , m_patientName(std::move(patientName))
{
    setObjectName(QStringLiteral("diaryLegalDialog"));
    const DiaryDialogBody body = makeDiaryDialogBody(context, this, legalContentHeight);
    m_content = body.pages;
    m_message = body.message;
    auto* listHost = new QWidget(m_content);
    auto* column = new QVBoxLayout(listHost);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeWrappedLabel(
        QStringLiteral("Marque os documentos e envie para assinatura do paciente."), listHost, "caption"));
    m_list = new DiaryCheckList(listHost);
    m_list->setObjectName(QStringLiteral("diaryLegalTemplates"));
    m_list->setBadged();
    connect(m_list, &DiaryCheckList::checkChanged, this, [this](const QString& id, bool checked) {
        // Removing first keeps an id from standing in m_ticked twice, as its size is the count on
        // the button.
        m_ticked.removeAll(id);
        if (checked)
            m_ticked.append(id);
        refresh();
    });
    column->addWidget(m_list, 1);
    m_content->addWidget(listHost);
    fields()->addFullWidthField(m_content);

    m_send = makeDiarySendButton(this);
    connect(m_send, &QPushButton::clicked, this, [this] { whileAlive(this, send(), [] {}); });
    setCloseAnd(m_send);
    refresh();
}

DiaryLegalDialog::~DiaryLegalDialog() = default;

QCoro::Task<> DiaryLegalDialog::load()
{
    const QPointer<DiaryLegalDialog> alive(this);
    // A QCoro task starts running when it is called, so the three requests are under way together
    // and the awaits below collect them. Until the alive check only locals are written.
    auto templatesTask = readProvider(printSettingsApiProvider).getTermContractTemplates();
    auto contractsTask = readProvider(patientContractApiProvider).getPatientContracts(m_patientId);
    auto settingsTask = readProvider(printSettingsApiProvider).getContractMessageSettings();
    // Both lists share this slot, so a failure of either one replaces the whole list with the
    // error text.
    const auto failure = std::make_shared<std::exception_ptr>();
    auto settledTemplates = settledList(std::move(templatesTask), failure);
    JsonList templates = co_await std::move(settledTemplates);
    auto settledContracts = settledList(std::move(contractsTask), failure);
    JsonList contracts = co_await std::move(settledContracts);
    QJsonObject settings;
    try {
        auto awaitedSettings = co_await std::move(settingsTask);
        settings = std::move(awaitedSettings);
    } catch (...) {
        // Without the settings the documents simply go one by one.
    }
    if (!alive)
        co_return;
    m_loading = false;
    if (*failure) {
        m_message->setText(
            friendlyNoticeText(errorNotice(QStringLiteral("Erro ao carregar os documentos jurídicos"), *failure)));
    } else {
        m_templates = std::move(templates);
        m_contracts = std::move(contracts);
        m_bundle = readBool(settings, u"bundle_documents");
        if (m_templates.isEmpty())
            m_message->setText(
                QStringLiteral("Nenhum modelo jurídico cadastrado. Crie os modelos em Jurídico nas configurações."));
        fillList();
    }
    refresh();
}

// Rebuilds the rows from m_templates, m_ticked and m_contracts, so it has to run again when code
// here changes one of them. Ticks survive because they are read back from m_ticked.
void DiaryLegalDialog::fillList()
{
    QList<DiaryCheckRow> rows;
    for (const QJsonObject& contractTemplate : m_templates) {
        const QString id = templateIdOf(contractTemplate);
        rows.append({ .id = id,
            .title = templateNameOf(contractTemplate),
            .checked = m_ticked.contains(id),
            .badge = awaitsPatientSignature(m_contracts, id) ? QStringLiteral("Aguardando assinatura") : QString() });
    }
    m_list->setRows(rows);
}

bool DiaryLegalDialog::maySend() const
{
    return hasTenantPermission(
        readProvider(authProvider).user().value_or(QJsonObject()), QStringLiteral("signatures.write"));
}

// An empty message label is what lets the list page appear; load writes a text there on failure
// and when there are no templates. Three ticks give "Enviar (3)". The rows are locked during a
// sending, so the user cannot change m_ticked under the running coroutines.
void DiaryLegalDialog::refresh()
{
    if (m_loading)
        m_content->setCurrentIndex(legalLoadingPage);
    else
        m_content->setCurrentIndex(m_message->text().isEmpty() ? legalListPage : legalMessagePage);
    m_list->setTicksEnabled(!m_sending);
    const int count = int(m_ticked.size());
    m_send->setText(count > 0 ? QStringLiteral("Enviar (%1)").arg(count) : QStringLiteral("Enviar"));
    m_send->setEnabled(count > 0 && !m_sending && maySend());
    showDiarySending(m_send, m_sending);
}

// Works on copies because the loop suspends at each new contract. Walking the templates instead of
// the ticks gives the ids the same order however the boxes were ticked, and the joined ids later
// name a write that a retry must find again.
QCoro::Task<QStringList> DiaryLegalDialog::contractsOfTicked()
{
    const QPointer<DiaryLegalDialog> alive(this);
    const QString patientId = m_patientId;
    const JsonList templates = m_templates;
    const QStringList ticked = m_ticked;
    QStringList contractIds;
    for (const QJsonObject& contractTemplate : templates) {
        const QString templateId = templateIdOf(contractTemplate);
        if (!ticked.contains(templateId))
            continue;
        // An earlier attempt made this contract but did not get it out. Creating it again would
        // give the patient two contracts for one document.
        if (const auto kept = m_unsent.find(templateId); kept != m_unsent.end()) {
            contractIds.append(kept->second);
            continue;
        }
        const QJsonObject body = contractFromTemplate(contractTemplate);
        const QString write = QStringLiteral("create:") + templateId;
        // The guard covers just the call that starts the request and is gone before the co_await,
        // so it is not held while the coroutine is suspended. The optional carries the task out of
        // that block.
        std::optional<QCoro::Task<QJsonObject>> create;
        {
            const WriteActionGuard keys(*writesFor(write));
            create.emplace(readProvider(patientContractApiProvider).createPatientContract(patientId, body));
        }
        const QJsonObject answer = co_await std::move(*create);
        if (!alive)
            co_return contractIds;
        // Reached only with an answer. If the call throws, the entry stays and send decides
        // whether its keys are kept.
        m_writes.erase(write);
        const std::optional<QString> contractId = jsonIdAsString(readMap(answer, u"contract").value(u"id"));
        if (!contractId)
            continue;
        // Noted at once: if the third of three templates fails, the first two contracts are kept
        // and the retry creates just the third.
        m_unsent[templateId] = *contractId;
        contractIds.append(*contractId);
    }
    co_return contractIds;
}

// Searches by value, since the map is keyed by template id and callers know the contract id. The
// tick goes together with the entry, so a retry does not pick the contract up again.
void DiaryLegalDialog::forgetSent(const QString& contractId)
{
    for (auto kept = m_unsent.begin(); kept != m_unsent.end();) {
        if (kept->second == contractId) {
            m_ticked.removeAll(kept->first);
            kept = m_unsent.erase(kept);
        } else
            ++kept;
    }
}

QCoro::Task<> DiaryLegalDialog::signHere(QStringList contractIds)
{
    const QPointer<DiaryLegalDialog> alive(this);
    QString title = QStringLiteral("%1 documentos").arg(contractIds.size());
    if (contractIds.size() == 1) {
        for (const QJsonObject& contractTemplate : m_templates) {
            if (templateIdOf(contractTemplate) == m_ticked.value(0))
                title = templateNameOf(contractTemplate);
        }
    }
    const QString patientId = m_patientId;
    // Contracts 12 and 15 give "sign:12,15". A different choice makes a different name and so a
    // new WriteAction, while the same choice after a lost answer finds its old one.
    const QString write = QStringLiteral("sign:") + contractIds.join(u',');
    std::optional<QCoro::Task<QJsonObject>> sign;
    {
        const WriteActionGuard keys(*writesFor(write));
        const PatientContractApi& contracts = readProvider(patientContractApiProvider);
        sign.emplace(contractIds.size() == 1 ? contracts.signPatientContractInPerson(patientId, contractIds.first())
                                             : contracts.batchSignPatientContractsInPerson(patientId, contractIds));
    }
    const QJsonObject answer = co_await std::move(*sign);
    if (!alive)
        co_return;
    m_writes.erase(write);
    for (const QString& id : contractIds)
        forgetSent(id);
    // Cleared before the signing dialog opens, because the request is already answered. send stays
    // suspended, with m_sending set, until that dialog's task ends.
    m_ticked.clear();
    fillList();
    std::optional<QDateTime> expiresAt = parseServiceInstant(answer.value(u"expires_at"));
    auto shown = showInPersonSignDialog(this, title, readText(answer, u"sign_url"), expiresAt);
    co_await std::move(shown);
}

QCoro::Task<QString> DiaryLegalDialog::sendForSignature(QStringList contractIds)
{
    const QPointer<DiaryLegalDialog> alive(this);
    const QString patientId = m_patientId;
    // A single contract takes the loop below even when bundling is on.
    if (m_bundle && contractIds.size() > 1) {
        const QString write = QStringLiteral("batch:") + contractIds.join(u',');
        std::optional<QCoro::Task<QJsonObject>> batch;
        {
            const WriteActionGuard keys(*writesFor(write));
            batch.emplace(readProvider(patientContractApiProvider).batchSendPatientContracts(patientId, contractIds));
        }
        const QJsonObject answer = co_await std::move(*batch);
        if (alive) {
            m_writes.erase(write);
            for (const QString& id : contractIds)
                forgetSent(id);
        }
        co_return readText(answer, u"message", QStringLiteral("Documentos enviados em um único link."));
    }
    // Stops at the first call that throws. With A, B and C, a failure at B leaves A forgotten,
    // while B and C stay ticked and in m_unsent for the next press.
    for (const QString& id : contractIds) {
        const QString write = QStringLiteral("send:") + id;
        std::optional<QCoro::Task<QJsonObject>> single;
        {
            const WriteActionGuard keys(*writesFor(write));
            single.emplace(readProvider(patientContractApiProvider).sendPatientContract(patientId, id));
        }
        co_await std::move(*single);
        if (!alive)
            co_return QString();
        m_writes.erase(write);
        // What went out is no longer retried: a second try sends only the rest.
        forgetSent(id);
    }
    co_return contractsSentText(int(contractIds.size()));
}

// The reference points into the map, so the assignment stores the new object there. The same name
// gives the same WriteAction until it is erased or the map is cleared, which puts a retry under
// the same keys.
std::shared_ptr<WriteAction> DiaryLegalDialog::writesFor(const QString& write)
{
    std::shared_ptr<WriteAction>& writes = m_writes[write];
    if (!writes)
        writes = std::make_shared<WriteAction>();
    return writes;
}

// Fetches only the contracts, from which the badges are derived. A failure reaches the caller and
// leaves m_contracts as it was.
QCoro::Task<> DiaryLegalDialog::reloadContracts()
{
    const QPointer<DiaryLegalDialog> alive(this);
    auto reload = readProvider(patientContractApiProvider).getPatientContracts(m_patientId);
    JsonList contracts = co_await std::move(reload);
    if (!alive)
        co_return;
    m_contracts = std::move(contracts);
    fillList();
}

QCoro::Task<> DiaryLegalDialog::send()
{
    if (m_ticked.isEmpty() || m_sending)
        co_return;
    const QPointer<DiaryLegalDialog> alive(this);
    auto question = askSignatureDelivery(this, int(m_ticked.size()));
    const std::optional<SignatureDelivery> delivery = co_await std::move(question);
    // Leaving the question without a choice ends here, before m_sending is set, so the ticks stay
    // as they were.
    if (!delivery || !alive)
        co_return;
    m_sending = true;
    refresh();
    // C++ does not allow co_await inside a catch handler, so the handler only notes the lost
    // answer and the reload follows after it.
    bool answerLost = false;
    try {
        auto made = contractsOfTicked();
        const QStringList contractIds = co_await std::move(made);
        if (alive && !contractIds.isEmpty()) {
            if (*delivery == SignatureDelivery::signNow) {
                auto signing = signHere(contractIds);
                co_await std::move(signing);
            } else {
                auto sending = sendForSignature(contractIds);
                const QString message = co_await std::move(sending);
                if (alive) {
                    m_ticked.clear();
                    AppNotice::info(this, message);
                }
            }
            if (alive) {
                auto reload = reloadContracts();
                co_await std::move(reload);
            }
        }
    } catch (...) {
        if (alive) {
            // The ticks of what did not go out stay, so a retry sends the same contracts; after a lost answer
            // under the same keys, after a refusal as new writes.
            answerLost = isOutcomeUnknown(std::current_exception());
            if (!answerLost)
                m_writes.clear();
            // After a partial sending forgetSent has shortened m_ticked but not touched the rows,
            // so they are redrawn to match.
            fillList();
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao enviar"), std::current_exception()));
        }
    }
    if (!alive)
        co_return;
    // A contract made or sent though its answer was lost: the marks show what the service holds.
    if (answerLost) {
        try {
            auto reload = reloadContracts();
            co_await std::move(reload);
        } catch (...) {
            // The marks stay as they were; the notice of the lost answer stands.
        }
        if (!alive)
            co_return;
    }
    // Reset last, so the boxes and the button stay locked through the reload too.
    m_sending = false;
    refresh();
}

// Ticks, unsent contracts and write keys live in the dialog made here, so they last no longer than
// it does.
QCoro::Task<> showDiaryLegalDialog(QWidget* context, QString patientId, QString patientName)
{
    auto* dialog = new DiaryLegalDialog(context, std::move(patientId), std::move(patientName));
    auto shown = runAppDialog(dialog, DiaryLegalDialog::dialogKey);
    co_await std::move(shown);
}

} // namespace oravela

#include "moc_diary_legal_dialog.cpp"
