#include "features/patient_record/widgets/patient_timeline_tab.h"

#include "core/theme/app_colors.h"
#include "core/time/clinic_time.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_body.h"
#include "core/widgets/select/app_chip_select.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

QList<AppSelectOption> timelineTypeOptions()
{
    return { { QVariant(), QStringLiteral("Todos os tipos") }, { QStringLiteral("created"), QStringLiteral("Criação") },
        { QStringLiteral("updated"), QStringLiteral("Atualização") },
        { QStringLiteral("note"), QStringLiteral("Nota") },
        { QStringLiteral("contract_signed"), QStringLiteral("Contrato assinado") } };
}

AppIconKind timelineEventIcon(const QString& type)
{
    if (type == u"created")
        return AppIconKind::personAdd;
    if (type == u"updated")
        return AppIconKind::tune;
    if (type == u"note")
        return AppIconKind::copy;
    if (type == u"contract_signed")
        return AppIconKind::doneAll;
    return AppIconKind::calendar;
}

QLabel* timelineCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setProperty("textRole", QStringLiteral("caption"));
    return label;
}

} // namespace

PatientTimelineTab::PatientTimelineTab(std::function<void()> onRefresh, QWidget* parent)
    : QWidget(parent)
    , m_onRefresh(std::move(onRefresh))
{
    setObjectName(QStringLiteral("patientTimelineTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_bar = new FilterBar(QStringLiteral("Buscar na timeline"), QStringLiteral("Título, descrição ou autor"), this);
    m_type = new AppChipSelect(QStringLiteral("Tipo"));
    m_type->setOptions(timelineTypeOptions());
    m_badgeBox = new QWidget;
    new QHBoxLayout(m_badgeBox);
    m_badgeBox->layout()->setContentsMargins(0, 0, 0, 0);
    m_bar->setFilters({ m_type, m_badgeBox });
    m_bar->setClearFiltersEnabled(true);
    connect(m_bar, &FilterBar::searchTextChanged, this, [this](const QString& text) {
        m_filter.search = text;
        redraw();
    });
    connect(m_bar, &FilterBar::clearRequested, this, [this] { m_bar->searchField()->clear(); });
    connect(m_bar, &FilterBar::clearFiltersRequested, this, &PatientTimelineTab::clearFilters);
    connect(m_type, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_filter.type = value.isValid() && !value.toString().isEmpty() ? std::optional(value.toString()) : std::nullopt;
        redraw();
    });
    column->addWidget(m_bar);
    m_body = new PageBody(this);
    m_body->setScrollable(true);
    m_body->setOnRefresh([this]() -> QCoro::Task<> {
        m_onRefresh();
        co_return;
    });
    column->addWidget(m_body, 1);
    redraw();
}

void PatientTimelineTab::setEvents(const JsonList& events)
{
    m_events = events;
    redraw();
}

void PatientTimelineTab::clearFilters()
{
    m_bar->searchField()->clear();
    m_type->setValue(QVariant());
    m_filter = {};
    redraw();
}

void PatientTimelineTab::redraw()
{
    m_bar->setHasActiveFilters(m_filter.isActive());
    const JsonList shown = filterPatientTimeline(m_events, m_filter);
    qDeleteAll(m_badgeBox->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    if (!m_events.isEmpty()) {
        auto* badge = new CountBadge(
            int(shown.size()), QStringLiteral("evento"), QStringLiteral("eventos"), BadgeTone::sage, {}, m_badgeBox);
        m_badgeBox->layout()->addWidget(badge);
        badge->show();
    }
    if (shown.isEmpty()) {
        auto* empty = m_events.isEmpty()
            ? new EmptyState(QStringLiteral("Nenhum evento registrado"),
                QStringLiteral("A timeline do paciente aparecerá aqui."), PageStateIconKind::inbox)
            : new EmptyState(QStringLiteral("Nenhum evento encontrado"),
                QStringLiteral("Ajuste a busca ou o filtro de tipo."), PageStateIconKind::search);
        m_body->setEmptyState(empty);
        m_body->setStatus(PageStatus::empty);
        return;
    }
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("patientTimelineList"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const QJsonObject& event : shown) {
        if (rows->count() > 0)
            rows->addWidget(new DividerLine(list));
        rows->addWidget(buildRow(event, list));
    }
    rows->addStretch(1);
    m_body->setContent(list);
    m_body->setStatus(PageStatus::data);
}

QWidget* PatientTimelineTab::buildRow(const QJsonObject& event, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("patientTimelineRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(8, 10, 8, 10);
    line->setSpacing(12);
    auto* icon = new QLabel(row);
    icon->setPixmap(appIconPixmap(timelineEventIcon(event.value(u"event_type").toString()), appColors().sage600, 20));
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* title = new QLabel(event.value(u"title").toString(), row);
    title->setObjectName(QStringLiteral("patientTimelineTitle"));
    text->addWidget(title);
    if (event.value(u"description").isString()) {
        auto* description = new QLabel(event.value(u"description").toString(), row);
        description->setWordWrap(true);
        text->addWidget(description);
    }
    const QDateTime at = patientRecordInstant(event, QStringLiteral("created_at"));
    if (at.isValid())
        text->addWidget(timelineCaption(clinicTimeOfInstant(at).toString(QStringLiteral("dd/MM/yyyy HH:mm")), row));
    if (event.value(u"user").isObject())
        text->addWidget(
            timelineCaption(QStringLiteral("Por ") + event.value(u"user").toObject().value(u"name").toString(), row));
    line->addLayout(text, 1);
    auto* copy = new AppIconButton(AppIconKind::copy, QStringLiteral("Copiar texto"), row);
    connect(copy, &AppIconButton::clicked, this, [this, event] { copyEvent(event); });
    line->addWidget(copy, 0, Qt::AlignTop);
    return row;
}

void PatientTimelineTab::copyEvent(const QJsonObject& event)
{
    if (copyToClipboard(patientTimelineEventText(event), this))
        AppNotice::info(this, QStringLiteral("Evento copiado"));
}

} // namespace oravela

#include "moc_patient_timeline_tab.cpp"
