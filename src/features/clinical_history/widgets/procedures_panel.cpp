#include "features/clinical_history/widgets/procedures_panel.h"

#include "core/api/appointment/appointment_api.h"
#include "core/api/medical_record/medical_record_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/navigation/period_filter.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/clinical_history/models/record_sections.h"
#include "features/clinical_history/services/procedure_catalog_source.h"
#include "features/clinical_history/widgets/procedure_categories_manage.h"
#include "features/clinical_history/widgets/procedure_edit_dialog.h"
#include "features/clinical_history/widgets/record_view_dialog.h"
#include "features/medical_records/medical_record_state.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* procedureLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QString procedureDayHeading(const std::optional<QDateTime>& at)
{
    if (!at)
        return QStringLiteral("—");
    QString day = QLocale(QLocale::Portuguese, QLocale::Brazil)
                      .toString(at->date(), QStringLiteral("dddd, dd 'de' MMMM 'de' yyyy"));
    if (!day.isEmpty())
        day[0] = day[0].toUpper();
    return day;
}

QCoro::Task<> deleteProcedureAfterAsking(QPointer<QWidget> view, MedicalRecordState* state, QString id)
{
    const bool confirmed = co_await confirmAction(view,
        { .title = QStringLiteral("Excluir registro"),
            .message = QStringLiteral("Deseja excluir este registro do prontuário?"),
            .confirmLabel = QStringLiteral("Excluir"),
            .destructive = true });
    if (!confirmed || !view)
        co_return;
    whileAlive(
        view, readProvider(medicalRecordApiProvider).deleteMedicalRecord(state->patientId(), id),
        [state] { state->reload(); },
        [view](const std::exception_ptr& error) {
            AppNotice::error(view, errorNotice(QStringLiteral("Erro ao excluir"), error));
        });
}

} // namespace

ProceduresPanel::ProceduresPanel(MedicalRecordPanelContext record, QWidget* parent)
    : QWidget(parent)
    , m_record(std::move(record))
    , m_clock(readProvider(clinicClockProvider))
    , m_catalogSource(ProcedureCatalogSource::of(m_record.state))
{
    setObjectName(QStringLiteral("proceduresPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(10);
    m_header = new PageHeader(QStringLiteral("Procedimentos Realizados"), this);
    m_header->setObjectName(QStringLiteral("proceduresHeader"));
    column->addWidget(m_header);
    m_filterBar = new FilterBar(QStringLiteral("Buscar por procedimento"), {}, this);
    m_filterBar->setObjectName(QStringLiteral("proceduresFilterBar"));
    column->addWidget(m_filterBar);
    buildFilters();
    auto* scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_listPage = new QWidget(scroll);
    m_list = new QVBoxLayout(m_listPage);
    m_list->setContentsMargins(0, 0, 8, 8);
    m_list->setSpacing(6);
    scroll->setWidget(m_listPage);
    column->addWidget(scroll, 1);
    connect(m_record.state, &Notifier::changed, this, [this] {
        refresh();
        loadSignatures();
        applySavedDefaults();
    });
    refresh();
    loadSignatures();
    applySavedDefaults();
    connect(m_catalogSource, &ProcedureCatalogSource::changed, this, &ProceduresPanel::catalogChanged);
}

const ProcedureCatalog& ProceduresPanel::catalog() const { return m_catalogSource->catalog(); }

void ProceduresPanel::catalogChanged() { refresh(); }

// Once per page, after the first load: the user's saved defaults for this tab.
void ProceduresPanel::applySavedDefaults()
{
    if (m_savedDefaultsAsked || !m_record.state->hasLoaded())
        return;
    m_savedDefaultsAsked = true;
    m_savedDefaultsPending = true;
    whileAlive(
        this, readProvider(medicalRecordApiProvider).getRecordFilterPreferences(),
        [this](const QJsonObject& filters) {
            m_savedDefaultsPending = false;
            const QJsonValue saved = filters.value(u"procedimentos");
            if (!saved.isObject())
                return;
            const QString userName
                = readProvider(authProvider).user().value_or(QJsonObject()).value(u"name").toString();
            applySavedProcedureDefaults(m_filter, saved.toObject(), m_clock.now().date(), userName);
            // The period chip shows the chosen period only when built with it.
            m_filterBar->setFilters({});
            buildFilters();
            refresh();
        },
        // Without them the tab keeps its first filters; nothing to tell the user.
        [this](const std::exception_ptr&) { m_savedDefaultsPending = false; });
}

void ProceduresPanel::buildFilters()
{
    m_categories = new AppChipSelect(QStringLiteral("Categoria"), this);
    m_categories->setObjectName(QStringLiteral("proceduresCategoryFilter"));
    m_subcategories = new AppChipSelect(QStringLiteral("Subcategoria"), this);
    m_subcategories->setObjectName(QStringLiteral("proceduresSubcategoryFilter"));
    for (AppChipSelect* select : { m_categories, m_subcategories })
        select->setManage(procedureCategoriesManage(this, [this] { m_catalogSource->reload(); }));
    m_procedures = new AppChipSelect(QStringLiteral("Serviço"), this);
    m_procedures->setObjectName(QStringLiteral("proceduresNameFilter"));
    m_performers = new AppChipSelect(QStringLiteral("Profissional"), this);
    m_performers->setObjectName(QStringLiteral("proceduresPerformerFilter"));
    m_period = new PeriodFilter(
        PeriodSelection { m_filter.periodPreset, m_filter.start.value_or(QDate()), m_filter.end.value_or(QDate()) },
        this);
    m_period->setObjectName(QStringLiteral("proceduresPeriodFilter"));
    m_filterBar->setFilters({ m_categories, m_subcategories, m_procedures, m_performers, m_period });
    m_filterBar->setClearFiltersEnabled(true);
    // A wider choice drops the narrower ones made under it; queued, as the chips are refilled.
    connect(m_categories, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_filter.category = value.toString();
        m_filter.subcategory.clear();
        m_filter.procedure.clear();
        QMetaObject::invokeMethod(this, &ProceduresPanel::refresh, Qt::QueuedConnection);
    });
    connect(m_subcategories, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_filter.subcategory = value.toString();
        m_filter.procedure.clear();
        QMetaObject::invokeMethod(this, &ProceduresPanel::refresh, Qt::QueuedConnection);
    });
    connect(m_procedures, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_filter.procedure = value.toString();
        refreshList();
    });
    connect(m_performers, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_filter.professional = value.toString();
        refreshList();
    });
    // The chip resolves presets on the computer's day; the clinic's day is the one that counts.
    connect(m_period, &PeriodFilter::selectionChanged, this, [this](const PeriodSelection& chosen) {
        const PeriodSelection period
            = chosen.preset == u"custom" ? chosen : PeriodFilter::resolve(chosen.preset, m_clock.now().date());
        m_filter.periodPreset = period.preset;
        m_filter.start = period.start.isValid() ? std::optional(period.start) : std::nullopt;
        m_filter.end = period.end.isValid() ? std::optional(period.end) : std::nullopt;
        refreshList();
    });
    connect(m_filterBar, &FilterBar::searchTextChanged, this, [this](const QString& text) {
        m_filter.search = text;
        refreshList();
    });
    connect(m_filterBar, &FilterBar::clearRequested, this, [this] { m_filterBar->searchField()->clear(); });
    connect(m_filterBar, &FilterBar::clearFiltersRequested, this, &ProceduresPanel::clearFilters);
}

void ProceduresPanel::clearFilters()
{
    m_filter = ProcedureFilter();
    const QSignalBlocker quiet(m_filterBar->searchField());
    m_filterBar->searchField()->clear();
    m_filterBar->setFilters({});
    buildFilters();
    refresh();
}

void ProceduresPanel::refresh()
{
    const int total = procedureRecordCount(m_record.state->records());
    m_header->setSubtitle(QStringLiteral("%1 %2").arg(total).arg(
        total == 1 ? QStringLiteral("procedimento registrado") : QStringLiteral("procedimentos registrados")));
    const JsonList ranked = rankedProcedures(m_record.state->records());
    refreshCategories();
    const QStringList names = procedureNameOptions(ranked, catalog(), m_filter.category, m_filter.subcategory);
    m_procedures->setOptions(allThenNamedOptions(QStringLiteral("Todos os serviços"), names));
    m_procedures->setValue(m_filter.procedure.isEmpty() ? QVariant(QString()) : QVariant(m_filter.procedure));
    m_procedures->setVisible(!names.isEmpty());
    m_performers->setOptions(
        allThenNamedOptions(QStringLiteral("Todos os profissionais"), procedurePerformerOptions(ranked)));
    m_performers->setValue(m_filter.professional.isEmpty() ? QVariant(QString()) : QVariant(m_filter.professional));
    m_performers->setVisible(!procedurePerformerOptions(ranked).isEmpty());
    refreshList();
}

void ProceduresPanel::refreshCategories()
{
    const QSignalBlocker quietCategories(m_categories);
    const QSignalBlocker quietSubcategories(m_subcategories);
    m_categories->setOptions(allThenNamedOptions(QStringLiteral("Todas as categorias"), catalog().categoryNames()));
    m_categories->setValue(m_filter.category);
    m_categories->setVisible(catalog().hasCategories());
    const QStringList children = catalog().subcategoryNames(m_filter.category);
    m_subcategories->setOptions(allThenNamedOptions(QStringLiteral("Todas as subcategorias"), children));
    m_subcategories->setValue(m_filter.subcategory);
    m_subcategories->setVisible(!children.isEmpty());
}

void ProceduresPanel::refreshList()
{
    m_filterBar->setHasActiveFilters(m_filter.isActive());
    m_shown = filterProcedures(rankedProcedures(m_record.state->records()), m_filter, m_clock, catalog());
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    QString lastDay;
    for (const QJsonObject& entry : m_shown) {
        const QString day = procedureDayHeading(serviceClinicTime(entry.value(u"recorded_at"), m_clock));
        if (day != lastDay) {
            auto* heading = procedureLabel(day, m_listPage);
            heading->setObjectName(QStringLiteral("procedureDay"));
            m_list->addWidget(heading);
            lastDay = day;
        }
        m_list->addWidget(buildRow(entry));
    }
    if (m_shown.isEmpty()) {
        const bool none = procedureRecordCount(m_record.state->records()) == 0;
        auto* empty = procedureLabel(none
                ? QStringLiteral("Nenhum procedimento registrado")
                : QStringLiteral("Nenhum procedimento encontrado\nTente ajustar a busca ou os filtros."),
            m_listPage);
        empty->setAlignment(Qt::AlignCenter);
        empty->setMinimumHeight(160);
        m_list->addWidget(empty);
    }
    m_list->addStretch();
    // Shown at once rather than on the next turn: the list never shrinks for a moment, so a redraw keeps
    // the scroll where it was.
    for (int index = 0; index < m_list->count(); ++index) {
        if (QWidget* widget = m_list->itemAt(index)->widget())
            widget->setVisible(true);
    }
}

QWidget* ProceduresPanel::buildRow(const QJsonObject& entry)
{
    auto* row = new QWidget(m_listPage);
    row->setObjectName(QStringLiteral("procedureRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 6, 4, 6);
    const auto at = serviceClinicTime(entry.value(u"recorded_at"), m_clock);
    auto* date = procedureLabel(at ? at->toString(QStringLiteral("dd/MM/yy · HH:mm")) : QStringLiteral("—"), row);
    date->setWordWrap(false);
    date->setFixedWidth(112);
    line->addWidget(date, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    const QString name = procedureName(entry).trimmed();
    auto* title = procedureLabel(
        (QStringList { name.isEmpty() ? QStringLiteral("Procedimento") : name } + additionalProcedures(entry))
            .join(QStringLiteral(" + ")),
        row);
    title->setObjectName(QStringLiteral("procedureTitle"));
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    texts->addWidget(title);
    const int photos = int(readArray(readMap(entry, u"metadata"), u"photo_file_ids").size());
    QStringList sub { procedurePerformerLine(entry) };
    if (photos > 0)
        sub.append(QStringLiteral("%1 foto%2").arg(photos).arg(photos > 1 ? QStringLiteral("s") : QString()));
    sub.removeAll(QString());
    if (!sub.isEmpty())
        texts->addWidget(procedureLabel(sub.join(QStringLiteral(" · ")), row));
    line->addLayout(texts, 1);
    auto* badges = new QWidget(row);
    auto* flow = new FlowLayout(badges, 4, 4);
    const QJsonObject metadata = readMap(entry, u"metadata");
    if (!metadata.value(u"dosage_amount").isUndefined() && !metadata.value(u"dosage_amount").isNull())
        flow->addWidget(
            new StatusBadge(formatRecordDose(metadata.value(u"dosage_amount"), metadata.value(u"dosage_unit")),
                BadgeTone::info, {}, badges));
    if (const qsizetype extra = additionalProcedures(entry).size(); extra > 0)
        flow->addWidget(new StatusBadge(QStringLiteral("+%1").arg(extra), BadgeTone::gold, {}, badges));
    const QString appointment = procedureAppointmentKey(entry);
    if (!appointment.isEmpty() && appointment == m_record.state->route().appointmentId) {
        // The appointment the page was opened for stands out.
        row->setProperty("openedFor", true);
        row->setAutoFillBackground(true);
        QPalette tint = row->palette();
        tint.setColor(QPalette::Window, withOpacity(appColors().sage600, 0.14));
        row->setPalette(tint);
    }
    if (!appointment.isEmpty()) {
        const auto found = m_signatures.constFind(appointment);
        const ProcedureSignatureBadge look
            = procedureSignatureBadge(found == m_signatures.cend() ? std::nullopt : std::optional(*found), m_clock);
        auto* badge = new StatusBadge(look.text, look.tone, {}, badges);
        badge->setObjectName(QStringLiteral("procedureSignature"));
        badge->setToolTip(look.tooltip);
        flow->addWidget(badge);
    }
    line->addWidget(badges);
    if (!appointment.isEmpty() && m_signatures.contains(appointment))
        addSignatureLinkButton(row, line, m_signatures.value(appointment));
    if (!appointment.isEmpty())
        addResendButton(row, line, appointment);
    auto* view = makeTextButton(QStringLiteral("Resumo da guia"), row);
    connect(view, &QPushButton::clicked, this, [this, entry] { openViewer(entry); });
    line->addWidget(view);
    const bool editable = readBool(entry, u"editable");
    if (editable && m_record.rights.canWrite) {
        auto* edit = makeTextButton(QStringLiteral("Editar"), row);
        edit->setObjectName(QStringLiteral("procedureEdit"));
        connect(edit, &QPushButton::clicked, this, [this, entry] { correct(entry); });
        line->addWidget(edit);
    }
    if (editable && m_record.rights.canDeleteRecords) {
        auto* remove = makeTextButton(QStringLiteral("Excluir"), row);
        remove->setToolTip(QStringLiteral("Excluir (disponível por 24h)"));
        connect(remove, &QPushButton::clicked, this, [this, entry] { deleteRecord(entry); });
        line->addWidget(remove);
    }
    return row;
}

// A pending signature's link; without an address the button stays disabled rather than claim a copy.
void ProceduresPanel::addSignatureLinkButton(QWidget* row, QHBoxLayout* line, const QJsonObject& signature)
{
    if (readText(signature, u"status") != u"pending")
        return;
    const QString batch = readText(signature, u"batch_url").trimmed();
    const QString link = batch.isEmpty() ? readText(signature, u"sign_url").trimmed() : batch;
    auto* copy = makeTextButton(QStringLiteral("Copiar link"), row);
    copy->setObjectName(QStringLiteral("procedureCopySignLink"));
    copy->setToolTip(link.isEmpty() ? QStringLiteral("Esta guia ainda não tem link de assinatura.")
                                    : QStringLiteral("Copiar link de assinatura"));
    copy->setEnabled(!link.isEmpty());
    connect(copy, &QPushButton::clicked, this, [this, link] {
        if (copyToClipboard(link, this))
            AppNotice::info(this, QStringLiteral("Link de assinatura copiado."));
    });
    line->addWidget(copy);
}

// Once per page, after the row was laid out: later redraws (filters, reloads) keep the tint but leave the
// scroll where the user put it. The rows may be drawn again before then, so the row is looked up when due.
void ProceduresPanel::scrollToOpenedAppointment()
{
    if (m_scrolledToOpened || !m_record.state->route().appointmentId)
        return;
    QTimer::singleShot(0, this, [this] {
        if (m_scrolledToOpened)
            return;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (QWidget* row : m_listPage->findChildren<QWidget*>(QStringLiteral("procedureRow"))) {
            if (row->property("openedFor").toBool() && m_list->indexOf(row) >= 0) {
                m_scrolledToOpened = true;
                m_scroll->ensureWidgetVisible(row, 0, int(m_scroll->viewport()->height() * 0.2));
                return;
            }
        }
    });
}

// Not for a signed guide; "Reenviar" once the patient was asked before.
void ProceduresPanel::addResendButton(QWidget* row, QHBoxLayout* line, const QString& appointment)
{
    const QString status = readText(m_signatures.value(appointment), u"status");
    if (status == u"signed")
        return;
    const bool again = status == u"pending" || status == u"refused";
    auto* resend = makeTextButton(
        again ? QStringLiteral("Reenviar guia para assinatura") : QStringLiteral("Enviar guia para assinatura"), row);
    resend->setObjectName(QStringLiteral("procedureResendGuide"));
    connect(resend, &QPushButton::clicked, this, [this, resend, appointment] {
        resend->setEnabled(false);
        whileAlive(
            this, readProvider(appointmentApiProvider).resendExecutionSignature(appointment),
            [this](const QJsonObject& reply) {
                AppNotice::info(this, readText(reply, u"message", QStringLiteral("Guia enviada para assinatura.")));
                loadSignatures();
            },
            [this, resend = QPointer<QPushButton>(resend)](const std::exception_ptr& error) {
                if (resend)
                    resend->setEnabled(true);
                AppNotice::error(this, errorNotice(QStringLiteral("Erro ao enviar para assinatura"), error));
            });
    });
    line->addWidget(resend);
}

void ProceduresPanel::loadSignatures()
{
    QStringList ids;
    for (const QJsonObject& entry : rankedProcedures(m_record.state->records())) {
        const QString id = recordValueText(readMap(entry, u"metadata").value(u"appointment_id"));
        if (!id.isEmpty() && !ids.contains(id) && ids.size() < 500)
            ids.append(id);
    }
    // The opened appointment's row is scrolled to once it is drawn with its signature (rows change height).
    if (ids.isEmpty()) {
        scrollToOpenedAppointment();
        return;
    }
    // A failure keeps the badges as they were.
    whileAlive(
        this, readProvider(appointmentApiProvider).getExecutionSignatures(ids),
        [this](const JsonList& signatures) {
            m_signatures.clear();
            for (const QJsonObject& signature : signatures)
                m_signatures.insert(recordValueText(signature.value(u"appointment_id")), signature);
            refreshList();
            scrollToOpenedAppointment();
        },
        [this](const std::exception_ptr&) { scrollToOpenedAppointment(); });
}

void ProceduresPanel::openViewer(const QJsonObject& entry)
{
    auto* viewer = new RecordViewDialog(
        this, { QStringLiteral("record:") + jsonIdAsString(entry.value(u"id")).value_or(QString()), entry }, m_record);
    viewer->open();
}

void ProceduresPanel::correct(const QJsonObject& entry) { ProcedureEditDialog::start(this, m_record.state, entry); }

void ProceduresPanel::deleteRecord(const QJsonObject& entry)
{
    deleteProcedureAfterAsking(this, m_record.state, jsonIdAsString(entry.value(u"id")).value_or(QString()));
}

} // namespace oravela

#include "moc_procedures_panel.cpp"
