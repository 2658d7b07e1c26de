#include "features/patients/screens/patients_screen.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/error_texts.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/api/unit/unit_api.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/unit_scope_listener.h"
#include "core/navigation/permissions.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/state/while_alive.h"
#include "core/storage/downloads_folder.h"
#include "core/theme/app_breakpoints.h"
#include "core/time/clinic_clock.h"
#include "core/utils/after_next_frame.h"
#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/scope/unit_write_prompt.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/patients/constants/patient_form_options.h"
#include "features/patients/models/patient_import.h"
#include "features/patients/models/patient_tags.h"
#include "features/patients/patient_form_dialog.h"
#include "features/patients/utils/registration_links.h"
#include "features/patients/widgets/birthdays_dialog.h"
#include "features/patients/widgets/patient_bulk_status_dialog.h"
#include "features/patients/widgets/patient_deletion_dialog.h"
#include "features/patients/widgets/patient_import_progress_dialog.h"
#include "features/patients/widgets/patient_import_result_dialog.h"
#include "features/patients/widgets/patient_tags_dialog.h"
#include "features/patients/widgets/registration_link_dialog.h"
#include "features/whatsapp/whatsapp_quick_chat_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

namespace oravela {

namespace {

const QString patientsLoadError = QStringLiteral("Não foi possível carregar os pacientes.");

bool patientsCanCreate()
{
    return canTenantAction(readProvider(authProvider).user(), QStringLiteral("patients"), QStringLiteral("create"));
}

bool patientsCanUpdate()
{
    return canTenantAction(readProvider(authProvider).user(), QStringLiteral("patients"), QStringLiteral("update"));
}

bool patientsCanDelete()
{
    return canTenantAction(readProvider(authProvider).user(), QStringLiteral("patients"), QStringLiteral("delete"));
}

// Export and the other register-wide tools: the export right, an administrator, or the update right.
bool patientsCanManage()
{
    const UserMap& user = readProvider(authProvider).user();
    return canTenantAction(user, QStringLiteral("patients"), QStringLiteral("export")) || isAdminRole(user)
        || patientsCanUpdate();
}

// The status a row shows: its own text, else derived from the active flag.
QString patientStatusText(const QJsonObject& patient)
{
    if (patient.value(u"status").isString())
        return patient.value(u"status").toString();
    return isInactivePatient(patient) ? QStringLiteral("Inativo") : QStringLiteral("Ativo");
}

bool patientsWhatsappAvailable()
{
    return canViewModule(readProvider(authProvider).user(), QStringLiteral("whatsapp"));
}

QList<DataColumn> patientColumns(bool compact, bool whatsapp)
{
    DataColumn status = DataColumn::badges(QStringLiteral("Status"), [](const QJsonObject& patient) {
        return isInactivePatient(patient) ? DataBadge { QStringLiteral("Inativo"), BadgeTone::neutral }
                                          : DataBadge { QStringLiteral("Ativo"), BadgeTone::sage };
    });
    status.key = QStringLiteral("status");
    QList<RecordAction> actions { RecordAction {
        QStringLiteral("menu"), QStringLiteral("menu"), QStringLiteral("Ações") } };
    // The narrow layout keeps the wristband in the row menu.
    if (!compact)
        actions.prepend(RecordAction {
            QStringLiteral("print_wristband"), QStringLiteral("print"), QStringLiteral("Imprimir pulseira") });
    if (whatsapp)
        actions.prepend(RecordAction {
            QStringLiteral("whatsapp"), QStringLiteral("chat"), QStringLiteral("Abrir conversa no WhatsApp") });
    DataColumn menu = DataColumn::actionButtons(actions);
    menu.key = QStringLiteral("actions");
    if (compact)
        return { DataColumn::text(QStringLiteral("full_name"), QStringLiteral("Paciente")), status.withWidth(110),
            menu };
    DataColumn tags = DataColumn::text(QStringLiteral("tags"), QStringLiteral("Tags")).readBy([](const QJsonObject& p) {
        return QVariant(p.value(u"tags").toVariant().toStringList().join(u", "));
    });
    return { DataColumn::text(QStringLiteral("full_name"), QStringLiteral("Paciente")), status.withWidth(120), tags,
        DataColumn::text(QStringLiteral("insurance_name"), QStringLiteral("Convênio")),
        DataColumn::date(QStringLiteral("created_at"), QStringLiteral("Cadastro")).withWidth(130), menu };
}

// One request per row, so a refusal names its patient and the others still change. Stops when the page
// is gone: nobody is left to report to.
QCoro::Task<PatientBulkOutcome> sendPatientStatuses(
    QPointer<PatientsScreen> screen, QList<QJsonObject> rows, QString status)
{
    PatientBulkOutcome outcome;
    for (const QJsonObject& row : rows) {
        if (!screen)
            co_return outcome;
        const QString id = jsonIdAsString(row.value(u"id")).value_or(QString());
        const QString name = row.value(u"full_name").toString();
        std::optional<QCoro::Task<QJsonObject>> task;
        {
            const RequestOwnerGuard owner(screen.data());
            task.emplace(readProvider(patientApiProvider).updatePatient(id, QJsonObject { { "status", status } }));
        }
        try {
            const QJsonObject saved = co_await std::move(*task);
            Q_UNUSED(saved)
            ++outcome.changed;
        } catch (...) {
            outcome.refuse(name, messageFromError(std::current_exception()));
        }
    }
    co_return outcome;
}

std::optional<QString> patientsChipValue(const QVariant& value)
{
    const QString text = value.isValid() ? value.toString() : QString();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

PatientsScreen::PatientsScreen(const PatientsRouteValues& route, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("patientsScreen"));
    m_query.createdFrom = route.createdFrom;
    m_query.createdTo = route.createdTo;
    if (route.sort && !route.sort->isEmpty())
        m_query.sort = *route.sort;
    if (route.order && !route.order->isEmpty())
        m_query.order = *route.order;
    m_insuranceOptions = PatientFormOptions::defaultInsuranceOptions();
    build();
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &PatientsScreen::redraw);
    new UnitScopeListener(this, [this] { load(); });
    afterNextFrame(this, [this, link = route.openRegistrationLink] {
        load();
        loadMembers();
        loadOptionLists();
        if (link)
            showGeneralQr();
    });
    redraw();
}

PatientsScreen::~PatientsScreen() = default;

void PatientsScreen::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    m_scaffold->setHeader(new PageHeader(QStringLiteral("Pacientes")));
    m_scaffold->setToolbar(buildToolbar());
    m_scaffold->setContent(buildBody());
    m_scaffold->setScrollable(false);
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &PatientsScreen::load);
}

QWidget* PatientsScreen::buildToolbar()
{
    m_filterBar = new FilterBar(QStringLiteral("Buscar"), QStringLiteral("Nome, e-mail, telefone ou documento"));
    const auto search = [this](const QString& text) {
        m_query.search = text.trimmed();
        load();
    };
    connect(m_filterBar, &FilterBar::searchRequested, this, search);
    connect(m_filterBar, &FilterBar::submitted, this, search);
    connect(m_filterBar, &FilterBar::clearRequested, this, [this] {
        m_filterBar->searchField()->clear();
        m_query.search.clear();
        load();
    });
    connect(m_filterBar, &FilterBar::clearFiltersRequested, this, &PatientsScreen::clearFilters);

    addChip(
        QStringLiteral("status"), QStringLiteral("Todos os status"), patientStatusOptions(), &PatientListQuery::status);
    addChip(QStringLiteral("gender"), QStringLiteral("Sexo"), patientGenderOptions(), &PatientListQuery::gender);
    addChip(QStringLiteral("age"), QStringLiteral("Idade"), patientAgeOptions(), &PatientListQuery::ageBucket);
    addChip(QStringLiteral("lastAppointment"), QStringLiteral("Última consulta"), patientLastAppointmentOptions(),
        &PatientListQuery::lastAppointment);
    addChip(QStringLiteral("responsible"), QStringLiteral("Médicos"), {}, &PatientListQuery::responsibleUserId);
    addChip(QStringLiteral("tag"), QStringLiteral("Tag"), {}, &PatientListQuery::tag);
    auto* sort = new AppChipSelect(QString());
    sort->setObjectName(QStringLiteral("patientsSortChip"));
    sort->setOptions(patientSortOptions());
    connect(sort, &AppChipSelect::valueChanged, this, [this](const QVariant& value) { applySort(value.toString()); });
    m_chips.insert(QStringLiteral("sort"), sort);

    QList<QWidget*> filters;
    for (const char* name : { "status", "gender", "age", "lastAppointment", "responsible", "tag", "sort" })
        filters.append(m_chips.value(QLatin1String(name)));
    m_filterBar->setFilters(filters);
    m_filterBar->setClearFiltersEnabled(true);
    return m_filterBar;
}

AppChipSelect* PatientsScreen::addChip(const QString& name, const QString& label, QList<AppSelectOption> options,
    std::optional<QString> PatientListQuery::*field)
{
    auto* chip = new AppChipSelect(label);
    chip->setObjectName(QStringLiteral("patientsChip_") + name);
    chip->setOptions(std::move(options));
    // The page number stays: the answer's page count brings it back within range.
    connect(chip, &AppChipSelect::valueChanged, this, [this, field](const QVariant& value) {
        m_query.*field = patientsChipValue(value);
        load();
    });
    m_chips.insert(name, chip);
    return chip;
}

AppChipSelect* PatientsScreen::chip(const QString& name) const { return m_chips.value(name); }

QWidget* PatientsScreen::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_table = new DataTable(body);
    m_table->setServerSort(true);
    connect(m_table, &DataTable::sortRequested, this, [this](const QString& key, Qt::SortOrder order) {
        m_query.sort = key;
        m_query.order = order == Qt::AscendingOrder ? QStringLiteral("asc") : QStringLiteral("desc");
        m_query.page = 1;
        load();
    });
    connect(m_table, &DataTable::cellEditRequested, this, &PatientsScreen::openCellEditor);
    connect(m_table, &DataTable::actionTriggered, this, [this](const QJsonObject& patient, const QString& key) {
        if (key == u"menu")
            openRowMenu(patient);
        else if (key == u"print_wristband")
            printWristband(patient);
        else if (key == u"whatsapp")
            openQuickChat(patient);
    });
    connect(m_table, &DataTable::rowActivated, this, [this](const QJsonObject& patient) {
        if (const auto id = jsonIdAsString(patient.value(u"id")))
            Q_EMIT navigationRequested(QStringLiteral("/pacientes/") + encodePathSegment(*id));
    });
    m_table->setMultiSelection(true);
    connect(m_table, &DataTable::selectionChanged, this, &PatientsScreen::updateSelectionBar);
    column->addWidget(buildSelectionBar(body));
    column->addWidget(m_table, 1);
    m_footer = buildFooter(body);
    column->addWidget(m_footer);
    applyColumnsForWidth();
    return body;
}

QWidget* PatientsScreen::buildFooter(QWidget* parent)
{
    auto* footer = new QWidget(parent);
    footer->setObjectName(QStringLiteral("patientsPageFooter"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_previous = makeOutlinedButton(QStringLiteral("Anterior"), footer);
    m_pageLabel = new QLabel(footer);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    // Room for three-digit page numbers, so the buttons do not move while paging.
    m_pageLabel->setMinimumWidth(m_pageLabel->fontMetrics().horizontalAdvance(QStringLiteral("Página 000 de 000")));
    m_next = makeOutlinedButton(QStringLiteral("Próxima"), footer);
    row->addStretch(1);
    row->addWidget(m_previous);
    row->addWidget(m_pageLabel);
    row->addWidget(m_next);
    row->addStretch(1);
    connect(
        m_previous, &QPushButton::clicked, this, [this] { goToPage(std::clamp(m_query.page, 1, pageCount()) - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { goToPage(std::clamp(m_query.page, 1, pageCount()) + 1); });
    return footer;
}

QWidget* PatientsScreen::buildSelectionBar(QWidget* parent)
{
    m_selectionBar = new QWidget(parent);
    m_selectionBar->setObjectName(QStringLiteral("patientsSelectionBar"));
    auto* row = new QHBoxLayout(m_selectionBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_selectionLabel = new QLabel(m_selectionBar);
    m_bulkStatusButton = makeOutlinedButton(QStringLiteral("Alterar status"), m_selectionBar);
    QPushButton* clear = makeTextButton(QStringLiteral("Limpar seleção"), m_selectionBar);
    row->addWidget(m_selectionLabel);
    row->addWidget(m_bulkStatusButton);
    row->addWidget(clear);
    row->addStretch(1);
    connect(m_bulkStatusButton, &QPushButton::clicked, this, &PatientsScreen::changeSelectedStatus);
    connect(clear, &QPushButton::clicked, m_table, &DataTable::clearSelection);
    m_selectionBar->hide();
    return m_selectionBar;
}

void PatientsScreen::updateSelectionBar()
{
    const qsizetype count = m_table->selectedIds().size();
    // A single row is the one the user is on, not a choice of several.
    m_selectionBar->setVisible(count > 1 && patientsCanUpdate());
    m_selectionLabel->setText(QStringLiteral("%1 selecionados").arg(count));
    m_bulkStatusButton->setEnabled(!m_bulkRunning);
}

void PatientsScreen::changeSelectedStatus()
{
    const QList<QJsonObject> rows = m_table->selectedRecords();
    if (rows.isEmpty() || m_bulkRunning)
        return;
    whileAlive(this, askPatientBulkStatus(this, int(rows.size())), [this, rows](std::optional<QString> status) {
        if (!status)
            return;
        whileAlive(this, promptUnitSelectionForWrite(this, QStringLiteral("alterar pacientes")),
            [this, rows, status](bool allowed) {
                if (allowed)
                    sendBulkStatus(rows, *status);
            });
    });
}

void PatientsScreen::sendBulkStatus(const QList<QJsonObject>& rows, const QString& status)
{
    m_bulkRunning = true;
    updateSelectionBar();
    whileAlive(this, sendPatientStatuses(QPointer(this), rows, status),
        [this, status](const PatientBulkOutcome& outcome) { finishBulkStatus(status, outcome); });
}

void PatientsScreen::finishBulkStatus(const QString& status, const PatientBulkOutcome& outcome)
{
    m_bulkRunning = false;
    if (const QString done = outcome.doneText(status); !done.isEmpty())
        AppNotice::show(this, done, AppNoticeType::success);
    if (outcome.failedNames.isEmpty())
        m_table->clearSelection();
    else
        AppNotice::show(this, outcome.failedText(), AppNoticeType::error);
    updateSelectionBar();
    load();
}

bool PatientsScreen::isCompact() const { return width() < AppBreakpoints::wideFrom; }

QList<QPair<QString, std::function<void()>>> PatientsScreen::rowMenuActions(const QJsonObject& patient)
{
    const QString id = jsonIdAsString(patient.value(u"id")).value_or(QString());
    const bool update = patientsCanUpdate();
    const bool remove = patientsCanDelete();
    const bool administrator = isAdminRole(readProvider(authProvider).user());
    const bool inactive = patientStatusText(patient) == u"Inativo";
    using Entry = QPair<QString, std::function<void()>>;
    const Entry edit { QStringLiteral("Editar"), [this, id] { openPatientForm(id); } };
    const Entry erase { QStringLiteral("Excluir"), [this, patient] { confirmDeletePatient(patient); } };
    const Entry status { inactive ? QStringLiteral("Reativar paciente") : QStringLiteral("Inativar paciente"),
        [this, patient, inactive] {
            patchPatient(
                patient, QStringLiteral("status"), inactive ? QStringLiteral("Ativo") : QStringLiteral("Inativo"));
        } };
    const Entry merge { QStringLiteral("Juntar com outro cadastro"), [this, patient] { mergePatient(patient); } };
    QList<Entry> entries;
    if (id.isEmpty())
        return entries;
    if (isCompact()) {
        // The narrow layout has no action buttons: the wristband and the first tag move into the menu, and
        // a user who may neither change nor delete gets no menu at all.
        if (!update && !remove)
            return entries;
        if (update)
            entries.append(edit);
        if (update && PatientTags::of(patient).isEmpty())
            entries.append({ QStringLiteral("Adicionar tag"), [this, patient] { editTags(patient); } });
        entries.append({ QStringLiteral("Imprimir pulseira"), [this, patient] { printWristband(patient); } });
        if (update)
            entries.append(status);
        if (administrator)
            entries.append(merge);
        if (remove)
            entries.append(erase);
        return entries;
    }
    if (update)
        entries.append(edit);
    if (remove)
        entries.append(erase);
    entries.append({ QStringLiteral("Enviar link de cadastro"),
        [this, id] { whileAlive(this, sendPatientRegistrationLink(this, id), [] {}); } });
    entries.append({ QStringLiteral("Copiar link de cadastro"),
        [this, id] { whileAlive(this, copyPatientRegistrationLink(this, id), [] {}); } });
    if (update)
        entries.append(status);
    if (administrator)
        entries.append(merge);
    return entries;
}

QStringList PatientsScreen::rowMenuEntries(const QJsonObject& patient) const
{
    QStringList texts;
    for (const auto& entry : const_cast<PatientsScreen*>(this)->rowMenuActions(patient))
        texts.append(entry.first);
    return texts;
}

void PatientsScreen::openRowMenu(const QJsonObject& patient)
{
    const QList<QPair<QString, std::function<void()>>> entries = rowMenuActions(patient);
    if (entries.isEmpty())
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("patientRowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& [text, handler] : entries)
        connect(menu->addAction(text), &QAction::triggered, this, handler);
    const QString id = jsonIdAsString(patient.value(u"id")).value_or(QString());
    const QRect cell = m_table->cellRect(id, QStringLiteral("actions"));
    menu->popup(m_table->view()->viewport()->mapToGlobal(cell.bottomRight()));
}

void PatientsScreen::mergePatient(const QJsonObject& patient)
{
    if (const auto id = jsonIdAsString(patient.value(u"id")))
        Q_EMIT navigationRequested(QStringLiteral("/pacientes/") + encodePathSegment(*id));
}

void PatientsScreen::editTags(const QJsonObject& patient)
{
    const QStringList own = PatientTags::of(patient);
    whileAlive(this, askPatientTags(this, PatientTags::candidates(availableTags(), own), own),
        [this, patient, own](const std::optional<QStringList>& chosen) {
            if (!chosen || *chosen == own)
                return;
            patchPatient(patient, QStringLiteral("tags"),
                chosen->isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QJsonArray::fromStringList(*chosen)));
        });
}

void PatientsScreen::openQuickChat(const QJsonObject& patient)
{
    const QString id = jsonIdAsString(patient.value(u"id")).value_or(QString());
    const QString name = patient.value(u"full_name").toString();
    whileAlive(
        this, WhatsAppQuickChatDialog::show(this, id, name.isEmpty() ? QStringLiteral("Paciente") : name), [] {});
}

void PatientsScreen::printWristband(const QJsonObject& patient)
{
    const QString id = jsonIdAsString(patient.value(u"id")).value_or(QString());
    if (id.isEmpty())
        return;
    const QString fullName = patient.value(u"full_name").toString().trimmed();
    const QString name = QStringLiteral("Pulseira - ") + (fullName.isEmpty() ? QStringLiteral("paciente") : fullName);
    const RequestOwnerGuard owner(this);
    QCoro::Task<QByteArray> task = readProvider(patientApiProvider).getWristbandPdf(id);
    whileAlive(
        this, std::move(task),
        [this, name](const QByteArray& pdf) {
            try {
                readProvider(downloadsFolderProvider).save(pdf, name + QStringLiteral(".pdf"), QStringLiteral(".pdf"));
            } catch (const PlainFailure& failure) {
                AppNotice::error(this, failure.message());
                return;
            }
            AppNotice::success(this, QStringLiteral("Pulseira salva em Downloads: abra o PDF para imprimir."));
        },
        [this](const std::exception_ptr& error) {
            AppNotice::error(this, errorNotice(QStringLiteral("Não foi possível gerar a pulseira"), error));
        });
}

void PatientsScreen::showGeneralQr()
{
    QCoro::Task<QJsonObject> task = readProvider(patientApiProvider).getGeneralRegistrationLink();
    whileAlive(
        this, std::move(task),
        [this](const QJsonObject& link) { whileAlive(this, showRegistrationLinkDialog(this, link), [] {}); },
        [this](const std::exception_ptr&) {
            AppNotice::error(this, QStringLiteral("Erro ao gerar o QR de autocadastro"));
        });
}

void PatientsScreen::openSettingsMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("patientsSettingsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(QStringLiteral("Alterar status em massa")), &QAction::triggered, this,
        &PatientsScreen::showFilterBulkStatusDialog);
    connect(menu->addAction(QStringLiteral("Exportar pacientes (CSV)")), &QAction::triggered, this,
        &PatientsScreen::exportCsv);
    if (patientsCanCreate())
        connect(menu->addAction(QStringLiteral("Importar planilha")), &QAction::triggered, this,
            &PatientsScreen::importCsv);
    menu->popup(m_settings->mapToGlobal(m_settings->rect().bottomLeft()));
}

void PatientsScreen::showFilterBulkStatusDialog()
{
    if (m_total == 0) {
        AppNotice::info(this, QStringLiteral("Nenhum paciente no filtro atual."));
        return;
    }
    whileAlive(this, askPatientFilterBulkStatus(this, m_total, m_query.hasActiveFilters()),
        [this](const std::optional<QString>& status) {
            if (!status)
                return;
            whileAlive(this, promptUnitSelectionForWrite(this, QStringLiteral("alterar pacientes")),
                [this, status](bool allowed) {
                    if (allowed)
                        sendFilterBulkStatus(*status);
                });
        });
}

void PatientsScreen::sendFilterBulkStatus(const QString& status)
{
    // The page shows its placeholder while the service works through the filter.
    m_state.reset();
    m_table->setRecords({});
    redraw();
    const RequestOwnerGuard owner(this);
    QCoro::Task<qint64> task = readProvider(patientApiProvider).bulkPatientStatus(m_query.filters(), status);
    whileAlive(
        this, std::move(task),
        [this, status](qint64 count) {
            const QString lower = status.toLower();
            AppNotice::success(this,
                count == 1 ? QStringLiteral("1 paciente marcado como ") + lower + u'.'
                           : QStringLiteral("%1 pacientes marcados como ").arg(count) + lower + u'.');
            load();
        },
        [this](const std::exception_ptr&) {
            AppNotice::error(this, QStringLiteral("Não foi possível alterar o status."));
            load();
        });
}

void PatientsScreen::openPatientForm(const std::optional<QString>& patientId)
{
    PatientFormInputs inputs;
    inputs.patientId = patientId;
    // Saved or not, the list is read again once the form closes.
    whileAlive(this, showPatientFormDialog(this, inputs), [this](const std::optional<QString>&) { load(); });
}

void PatientsScreen::confirmDeletePatient(const QJsonObject& patient)
{
    const QString id = jsonIdAsString(patient.value(u"id")).value_or(QString());
    if (id.isEmpty())
        return;
    const QString fullName = patient.value(u"full_name").toString().trimmed();
    const QString name = fullName.isEmpty() ? QStringLiteral("este paciente") : fullName;
    const bool administrator = isAdminRole(readProvider(authProvider).user());
    whileAlive(this, askPatientDeletionReason(this, name, administrator), [this, id](std::optional<QString> reason) {
        if (!reason)
            return;
        whileAlive(this, promptUnitSelectionForWrite(this, QStringLiteral("excluir um paciente")),
            [this, id, reason](bool allowed) {
                if (allowed)
                    sendDeletion(id, *reason);
            });
    });
}

void PatientsScreen::sendDeletion(const QString& id, const QString& reason)
{
    const RequestOwnerGuard owner(this);
    QCoro::Task<QJsonObject> task = readProvider(patientApiProvider).requestPatientDeletion(id, reason);
    whileAlive(
        this, std::move(task),
        [this](const QJsonObject& answer) {
            // Without `executed` the request waits for the owner or the manager: the row stays listed.
            if (!answer.value(u"executed").toBool()) {
                AppNotice::show(this,
                    QStringLiteral("Pedido enviado ao proprietário e ao gestor. Eles decidem pelo sininho."),
                    AppNoticeType::success);
                return;
            }
            load();
            AppNotice::show(this, QStringLiteral("Paciente excluído."), AppNoticeType::success);
        },
        [this](const std::exception_ptr& error) {
            AppNotice::show(
                this, errorNotice(QStringLiteral("Não foi possível excluir o paciente"), error), AppNoticeType::error);
        });
}

void PatientsScreen::load()
{
    const RequestOwnerGuard owner(this);
    const auto ticket = m_state.begin();
    QCoro::Task<PatientPage> task = readProvider(patientApiProvider)
                                        .getPatientsPage(m_query.page, PatientListQuery::pageSize, m_query.filters(),
                                            m_query.sort, m_query.order);
    whileAlive(
        this, std::move(task), [this, ticket](PatientPage page) { pageLoaded(ticket, std::move(page)); },
        [this, ticket](const std::exception_ptr&) { pageFailed(ticket); });
    redraw();
}

void PatientsScreen::pageLoaded(LoadState<PatientPage>::Ticket ticket, PatientPage page)
{
    // The newest-load check comes first: an outdated answer must not move the page and start a load.
    if (!m_state.isCurrent(ticket))
        return;
    const int pages = patientPageCount(page.total);
    if (pages < m_query.page) {
        m_query.page = pages;
        load();
        return;
    }
    page.rows = applyInactivePolicy(page.rows, m_query.search, m_query.status);
    m_total = page.total;
    m_state.succeed(ticket, std::move(page));
    ++m_answers;
    redraw();
}

void PatientsScreen::pageFailed(LoadState<PatientPage>::Ticket ticket)
{
    if (m_state.fail(ticket, patientsLoadError))
        redraw();
}

void PatientsScreen::goToPage(int page)
{
    m_query.page = std::max(1, page);
    // Another page starts from the placeholder rather than showing the old rows under the new number.
    m_state.reset();
    m_table->setRecords({});
    load();
}

void PatientsScreen::applySort(const QString& value)
{
    m_query.applySortValue(value);
    m_table->clearSortMark();
    m_query.page = 1;
    load();
}

void PatientsScreen::clearFilters()
{
    m_filterBar->searchField()->clear();
    m_query.clearFilters();
    load();
}

void PatientsScreen::exportCsv()
{
    if (m_exporting || (m_state.isLoading() && !m_state.hasValue()))
        return;
    m_exporting = true;
    const RequestOwnerGuard owner(this);
    QCoro::Task<QByteArray> task
        = readProvider(patientApiProvider).exportPatients(m_query.exportFilters(), m_query.sort, m_query.order);
    const auto failed = [this] {
        m_exporting = false;
        AppNotice::show(this, QStringLiteral("Não consegui gerar o arquivo. Tente de novo."), AppNoticeType::error);
    };
    whileAlive(
        this, std::move(task),
        [this, failed](const QByteArray& bytes) {
            try {
                readProvider(downloadsFolderProvider)
                    .save(bytes, patientExportFileName(readProvider(clinicClockProvider).today()),
                        QStringLiteral(".csv"));
            } catch (const PlainFailure&) {
                failed();
                return;
            }
            m_exporting = false;
            AppNotice::show(this, QStringLiteral("Planilha de pacientes salva em Downloads."), AppNoticeType::success);
        },
        [failed](const std::exception_ptr&) { failed(); });
}

void PatientsScreen::importCsv()
{
    whileAlive(this, runImport(), [] {});
}

QCoro::Task<> PatientsScreen::runImport()
{
    const QPointer<PatientsScreen> self(this);
    const bool allowed = co_await promptUnitSelectionForWrite(this, QStringLiteral("importar pacientes"));
    if (!self || !allowed)
        co_return;
    const FilePickOptions options { .multiple = false, .extensions = patientImportExtensions() };
    const std::optional<QList<ChosenFile>> picked = co_await readProvider(filePickerProvider).pickFiles(this, options);
    if (!self || !picked || picked->isEmpty())
        co_return;
    const ChosenFile file = picked->front();
    if (const std::optional<QString> hint = spreadsheetFormatHint(file.name)) {
        AppNotice::warning(this, *hint, { .duration = std::chrono::seconds(12) });
        co_return;
    }
    if (file.bytes.isEmpty()) {
        AppNotice::error(this, QStringLiteral("Não foi possível ler o arquivo. Tente exportar a planilha de novo."));
        co_return;
    }
    const QPointer<PatientImportProgressDialog> progress = new PatientImportProgressDialog(this);
    progress->open();
    std::optional<QCoro::Task<QJsonObject>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(patientApiProvider).importPatientsCsv(PickedFile { file.bytes, file.name }));
    }
    QJsonObject answer;
    std::exception_ptr failure;
    try {
        answer = co_await std::move(*task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (progress)
        progress->finish();
    if (!self)
        co_return;
    if (failure) {
        AppNotice::error(this, messageFromError(failure, QStringLiteral("Não foi possível importar a planilha.")));
        co_return;
    }
    const PatientImportResult result = PatientImportResult::fromAnswer(answer);
    whileAlive(this, runAppDialog(new PatientImportResultDialog(this, result), PatientImportResultDialog::dialogKey),
        [](const std::optional<QVariant>&) {});
    if (result.imported > 0)
        load();
}

void PatientsScreen::loadMembers()
{
    // Without members the responsible chip stays hidden; nothing else depends on them.
    whileAlive(
        this, readProvider(accessMemberApiProvider).getMembers(),
        [this](JsonList members) {
            m_members = std::move(members);
            refreshChips();
        },
        [](const std::exception_ptr&) {});
}

void PatientsScreen::loadOptionLists()
{
    // Without the organisation the built-in insurers and the tags seen on the rows serve.
    whileAlive(
        this, readProvider(unitApiProvider).getOrganization(),
        [this](QJsonObject answer) {
            const QJsonValue settings = answer.value(u"organization").toObject().value(u"settings");
            if (!settings.isObject())
                return;
            m_insuranceOptions = PatientFormOptions::insuranceOptionsFromSettings(settings);
            m_tagOptions = PatientFormOptions::tagOptionsFromSettings(settings);
            refreshChips();
        },
        [](const std::exception_ptr&) {});
}

QStringList PatientsScreen::availableTags() const
{
    std::set<QString> tags(m_tagOptions.cbegin(), m_tagOptions.cend());
    if (m_state.hasValue()) {
        for (const QJsonObject& row : m_state.value()->rows) {
            for (const QJsonValue& tag : row.value(u"tags").toArray()) {
                if (!tag.toString().isEmpty())
                    tags.insert(tag.toString());
            }
        }
    }
    return QStringList(tags.cbegin(), tags.cend());
}

void PatientsScreen::redraw()
{
    const bool failed = m_state.status() == LoadStatus::failed;
    if (failed)
        m_scaffold->setErrorMessage(m_state.error());
    const bool empty = !m_state.hasValue() || m_total == 0;
    m_scaffold->setStatus(failed ? PageStatus::error : pageStatusOf(m_state, empty));
    // The model is reset only for a new answer: a redraw for a load that started keeps the rows as they are.
    if (m_state.hasValue() && m_shownAnswer != m_answers) {
        m_table->setRecords(m_state.value()->rows);
        m_shownAnswer = m_answers;
    }
    rebuildHeaderActions();
    rebuildEmptyState();
    refreshChips();

    const int pages = pageCount();
    const int shown = std::clamp(m_query.page, 1, pages);
    m_footer->setVisible(pages > 1 && m_state.hasValue());
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(shown).arg(pages));
    m_previous->setEnabled(shown > 1);
    m_next->setEnabled(shown < pages);
    m_filterBar->setHasActiveFilters(m_query.hasActiveFilters());
    m_table->setEditableColumns(patientsCanUpdate()
            ? QStringList { QStringLiteral("status"), QStringLiteral("tags"), QStringLiteral("insurance_name") }
            : QStringList());
    const bool loading = m_state.isLoading() && !m_state.hasValue();
    if (m_refresh)
        m_refresh->setEnabled(!loading);
    if (m_settings)
        m_settings->setEnabled(patientsCanManage() && !loading);
}

void PatientsScreen::rebuildHeaderActions()
{
    const bool create = patientsCanCreate();
    const bool compact = width() < AppBreakpoints::wideFrom;
    const QString key = QStringLiteral("%1/%2/%3/%4").arg(m_total).arg(create).arg(compact).arg(patientsCanManage());
    if (key == m_shownHeaderKey)
        return;
    m_shownHeaderKey = key;
    QList<QWidget*> actions { new CountBadge(
        int(m_total), QStringLiteral("paciente"), QStringLiteral("pacientes"), BadgeTone::sage) };
    if (create) {
        auto* add = new AppCreateButton(
            compact ? QStringLiteral("Novo") : QStringLiteral("Novo paciente"), AppIconKind::personAdd);
        add->setToolTip(QStringLiteral("Novo paciente"));
        connect(add, &AppCreateButton::clicked, this, [this] { openPatientForm(); });
        actions.append(add);
    }
    auto* link = new AppCreateButton(compact ? QStringLiteral("Link") : QStringLiteral("Link de cadastro"),
        AppIconKind::qrCode, AppCreateButtonStyle::tonal);
    link->setToolTip(QStringLiteral("Link e QR para o paciente preencher o próprio cadastro"));
    connect(link, &AppCreateButton::clicked, this, &PatientsScreen::showGeneralQr);
    actions.append(link);
    QPushButton* birthdays = makeOutlinedButton(QStringLiteral("Aniversariantes"));
    birthdays->setObjectName(QStringLiteral("patientsBirthdaysButton"));
    birthdays->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(birthdays, &QPushButton::clicked, this, [this] { whileAlive(this, showBirthdaysDialog(this), [] {}); });
    actions.append(birthdays);
    // Bulk status, export and import: the tools that act on the whole register.
    m_settings = new AppIconButton(AppIconKind::settings,
        patientsCanManage() ? QStringLiteral("Configurações de Pacientes")
                            : QStringLiteral("Sem permissão para gerenciar"));
    m_settings->setObjectName(QStringLiteral("patientsSettingsButton"));
    connect(m_settings, &AppIconButton::clicked, this, &PatientsScreen::openSettingsMenu);
    actions.append(m_settings);
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    connect(m_refresh, &AppIconButton::clicked, this, &PatientsScreen::load);
    actions.append(m_refresh);
    static_cast<PageHeader*>(m_scaffold->header())->setActions(actions);
}

void PatientsScreen::rebuildEmptyState()
{
    const bool filtered = m_query.hasActiveFilters();
    const bool create = patientsCanCreate();
    const QString key = QStringLiteral("%1/%2").arg(filtered).arg(create);
    if (key == m_shownEmptyKey)
        return;
    m_shownEmptyKey = key;
    EmptyState* empty = filtered
        ? new EmptyState(
            QStringLiteral("Nenhum paciente encontrado"), QStringLiteral("Ajuste a busca ou os filtros aplicados."))
        : new EmptyState(QStringLiteral("Nenhum paciente ainda"),
            QStringLiteral("Comece pelo primeiro paciente: com ele já dá para agendar e abrir o prontuário."));
    if (!filtered && create) {
        auto* buttons = new QWidget;
        auto* column = new QVBoxLayout(buttons);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto* first = new AppCreateButton(QStringLiteral("Cadastrar o primeiro paciente"), AppIconKind::personAdd,
            AppCreateButtonStyle::primary, false, buttons);
        connect(first, &AppCreateButton::clicked, this, [this] { openPatientForm(); });
        QPushButton* import = makeOutlinedButton(QStringLiteral("Importar planilha de pacientes"), buttons);
        connect(import, &QPushButton::clicked, this, &PatientsScreen::importCsv);
        column->addWidget(first, 0, Qt::AlignHCenter);
        column->addWidget(import, 0, Qt::AlignHCenter);
        empty->setAction(buttons);
    }
    m_scaffold->setEmptyState(empty);
}

void PatientsScreen::refreshChips()
{
    const auto show = [this](const QString& name, const std::optional<QString>& value) {
        m_chips.value(name)->setValue(value ? QVariant(*value) : QVariant());
    };
    AppChipSelect* responsible = m_chips.value(QStringLiteral("responsible"));
    responsible->setOptions(memberSelectOptions(m_members, QStringLiteral("Todos os médicos")));
    responsible->setVisible(!m_members.isEmpty());
    QList<AppSelectOption> tags { labeledValueOption(QStringLiteral("Todas"), {}) };
    for (const QString& tag : availableTags())
        tags.append(labeledValueOption(tag, tag));
    m_chips.value(QStringLiteral("tag"))->setOptions(tags);
    show(QStringLiteral("status"), m_query.status);
    show(QStringLiteral("gender"), m_query.gender);
    show(QStringLiteral("age"), m_query.ageBucket);
    show(QStringLiteral("lastAppointment"), m_query.lastAppointment);
    show(QStringLiteral("tag"), m_query.tag);
    show(QStringLiteral("sort"), m_query.sortValue());
    // Member ids arrive as numbers; the chip's options carry them as the member lists do.
    QVariant member;
    for (const AppSelectOption& option : responsible->options()) {
        if (m_query.responsibleUserId && option.value.isValid()
            && option.value.toString() == *m_query.responsibleUserId)
            member = option.value;
    }
    responsible->setValue(member);
}

void PatientsScreen::applyColumnsForWidth()
{
    const bool compact = width() < AppBreakpoints::wideFrom;
    if (m_shownCompact == compact)
        return;
    m_shownCompact = compact;
    m_table->setColumns(patientColumns(compact, patientsWhatsappAvailable()));
    m_table->clearSortMark();
}

QList<QPair<QString, QJsonValue>> PatientsScreen::editorChoices(const QJsonObject& patient, const QString& field) const
{
    if (field == u"status")
        return { { QStringLiteral("Ativo"), QStringLiteral("Ativo") },
            { QStringLiteral("Inativo"), QStringLiteral("Inativo") } };
    const QString current = patient.value(u"insurance_name").toString().trimmed();
    QStringList options = m_insuranceOptions;
    options.removeAll(QStringLiteral("Outros"));
    QList<QPair<QString, QJsonValue>> choices;
    if (!current.isEmpty() && !options.contains(current, Qt::CaseInsensitive))
        choices.append({ current, current });
    for (const QString& option : options)
        choices.append({ option, option });
    choices.append({ QStringLiteral("Sem convênio"), QJsonValue::Null });
    return choices;
}

void PatientsScreen::openCellEditor(const QJsonObject& patient, const QString& field, const QRect& cell)
{
    if (field == u"tags") {
        editTags(patient);
        return;
    }
    const bool status = field == u"status";
    const QString current = status ? patientStatusText(patient) : patient.value(u"insurance_name").toString().trimmed();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("patientCellEditor"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setToolTip(status ? QStringLiteral("Alterar status") : QStringLiteral("Alterar convênio"));
    for (const auto& [text, value] : editorChoices(patient, field)) {
        if (value.isNull())
            menu->addSeparator();
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        action->setChecked(!value.isNull() && value.toString().compare(current, Qt::CaseInsensitive) == 0);
        connect(action, &QAction::triggered, this, [this, patient, field, value, current] {
            // The same choice sends nothing; texts are compared exactly, so a new spelling is saved.
            const QJsonValue shown = current.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(current);
            if (value != shown)
                patchPatient(patient, field, value);
        });
    }
    menu->popup(m_table->view()->viewport()->mapToGlobal(cell.bottomLeft()));
}

void PatientsScreen::patchPatient(const QJsonObject& patient, const QString& field, const QJsonValue& value)
{
    const QString id = jsonIdAsString(patient.value(u"id")).value_or(QString());
    if (id.isEmpty())
        return;
    whileAlive(this, promptUnitSelectionForWrite(this, QStringLiteral("alterar um paciente")),
        [this, id, field, value](bool allowed) {
            if (allowed)
                sendPatch(id, field, value);
        });
}

void PatientsScreen::sendPatch(const QString& id, const QString& field, const QJsonValue& value)
{
    const std::optional<int> row = m_table->model()->rowOfId(id);
    if (!row)
        return;
    const PatientFieldEdits::Edit edit = m_edits.begin(id, field, m_table->model()->record(*row).value(field), value);
    showField(id, field, value);
    const RequestOwnerGuard owner(this);
    QCoro::Task<QJsonObject> task
        = readProvider(patientApiProvider).updatePatient(id, QJsonObject { { field, value } });
    whileAlive(
        this, std::move(task), [this, id, field, edit](const QJsonObject&) { finishPatch(id, field, edit, true); },
        [this, id, field, edit](const std::exception_ptr& error) {
            finishPatch(id, field, edit, false);
            AppNotice::show(
                this, errorNotice(QStringLiteral("Não foi possível salvar a alteração"), error), AppNoticeType::error);
        });
}

void PatientsScreen::finishPatch(const QString& id, const QString& field, PatientFieldEdits::Edit edit, bool accepted)
{
    showField(id, field, m_edits.finish(id, field, edit, accepted));
}

void PatientsScreen::showField(const QString& id, const QString& field, const QJsonValue& value)
{
    const auto apply = [&field, &value](QJsonObject& patient) {
        patient.insert(field, value);
        if (field == u"status")
            patient.insert(QStringLiteral("is_active"), value.toString() != u"Inativo");
    };
    if (PatientPage* page = m_state.edit()) {
        for (QJsonObject& patient : page->rows) {
            if (jsonIdAsString(patient.value(u"id")) == id)
                apply(patient);
        }
    }
    if (const std::optional<int> row = m_table->model()->rowOfId(id)) {
        QJsonObject patient = m_table->model()->record(*row);
        apply(patient);
        m_table->model()->replaceRecord(patient);
    }
}

void PatientsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyColumnsForWidth();
    rebuildHeaderActions();
}

} // namespace oravela

#include "moc_patients_screen.cpp"
