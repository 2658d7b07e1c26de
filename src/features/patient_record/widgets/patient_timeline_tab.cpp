/*
 * Shows a patient's events as a list with search text, a type chip and a count badge. The full
 * list and the filter are held apart, and a change to either ends in redraw(), which filters the
 * whole list afresh and gives the result to the model or puts up an empty state. A row's menu
 * opens from the delegate's signal or from the keyboard filter on the list; both go through
 * openEventMenu() to copyEvent(). Refreshing only calls the owner's callback, and new events come
 * back through setEvents().
 */
#include "features/patient_record/widgets/patient_timeline_tab.h"

#include "core/widgets/data/count_badge.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_body.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/patient_record/models/patient_timeline_model.h"
#include "features/patient_record/widgets/patient_timeline_delegate.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QVBoxLayout>

namespace oravela {

namespace {

QList<AppSelectOption> timelineTypeOptions()
{
    // The invalid QVariant stands for all types: the chip's handler turns it into no type filter.
    // The other values go into m_filter.type as they stand.
    return { { QVariant(), QStringLiteral("Todos os tipos") }, { QStringLiteral("created"), QStringLiteral("Criação") },
        { QStringLiteral("updated"), QStringLiteral("Atualização") },
        { QStringLiteral("note"), QStringLiteral("Nota") },
        { QStringLiteral("contract_signed"), QStringLiteral("Contrato assinado") } };
}

} // namespace

PatientTimelineTab::PatientTimelineTab(std::function<void()> onRefresh, QWidget* parent)
    : QWidget(parent)
    , m_onRefresh(std::move(onRefresh))
    , m_model(new PatientTimelineModel(this))
{
    setObjectName(QStringLiteral("patientTimelineTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_bar = new FilterBar(QStringLiteral("Buscar na timeline"), QStringLiteral("Título, descrição ou autor"), this);
    m_bar->setObjectName(QStringLiteral("patientTimelineFilterBar"));
    m_type = new AppChipSelect(QStringLiteral("Tipo"));
    m_type->setObjectName(QStringLiteral("patientTimelineTypeChip"));
    m_type->setOptions(timelineTypeOptions());
    m_badgeBox = new QWidget;
    m_badgeBox->setObjectName(QStringLiteral("patientTimelineCount"));
    // The layout installs itself on m_badgeBox, and redraw() reaches it again through layout().
    new QHBoxLayout(m_badgeBox);
    m_badgeBox->layout()->setContentsMargins(0, 0, 0, 0);
    m_bar->setFilters({ m_type, m_badgeBox });
    m_bar->setClearFiltersEnabled(true);
    m_bar->setHandlers(this,
        { .searchChanged =
                [this](const QString& text) {
                    m_filter.search = text;
                    redraw();
                },
            .clearFilters = [this] { clearFilters(); } });
    connect(m_type, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        // An invalid value and an empty string both mean no type filter; choosing "Nota" stores
        // "note".
        m_filter.type = value.isValid() && !value.toString().isEmpty() ? std::optional(value.toString()) : std::nullopt;
        redraw();
    });
    column->addWidget(m_bar);
    m_body = new PageBody(this);
    // The list scrolls by itself, and a pull at its top reads the page again.
    m_body->setScrollable(false);
    m_body->setPullOnOwnScroller(true);
    // The task ends as soon as the callback returns and does not wait for the new events. The
    // callback must be set, as calling an empty std::function throws.
    m_body->setOnRefresh([this]() -> QCoro::Task<> {
        m_onRefresh();
        co_return;
    });
    // buildList() hands m_model to the view, so the model is made in the initialiser list. The
    // redraw() below needs the bar, the badge box and the body, so it comes last.
    m_body->setContent(buildList());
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
    m_bar->clearSearch();
    m_type->setValue(QVariant());
    // The whole filter is reset after the two widgets, so the redraw starts from an empty filter
    // whether or not they report their own change.
    m_filter = {};
    redraw();
}

void PatientTimelineTab::redraw()
{
    m_bar->setHasActiveFilters(m_filter.isActive());
    const JsonList shown = filterPatientTimeline(m_events, m_filter);
    // Only direct children are deleted: a badge deletes its own inner widgets, and a recursive
    // search would list those too and delete them twice.
    qDeleteAll(m_badgeBox->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // The badge counts the events left by the filter. With 12 loaded and 3 matching it gets 3,
    // with none matching it gets 0, and with nothing loaded there is no badge.
    if (!m_events.isEmpty()) {
        auto* badge = new CountBadge(
            int(shown.size()), QStringLiteral("evento"), QStringLiteral("eventos"), BadgeTone::sage, {}, m_badgeBox);
        m_badgeBox->layout()->addWidget(badge);
        badge->show();
    }
    if (shown.isEmpty()) {
        // The rows of the previous filter are dropped as well, so the model agrees with the empty
        // state.
        m_model->setEvents({});
        // No events at all and no events matching the filter get different texts; only the second
        // tells the user to adjust the filter.
        auto* empty = m_events.isEmpty()
            ? new EmptyState(QStringLiteral("Nenhum evento registrado"),
                QStringLiteral("A timeline do paciente aparecerá aqui."), PageStateIconKind::history)
            : new EmptyState(QStringLiteral("Nenhum evento encontrado"),
                QStringLiteral("Ajuste a busca ou o filtro de tipo."), PageStateIconKind::history);
        m_body->setEmptyState(empty);
        m_body->setStatus(PageStatus::empty);
        return;
    }
    m_model->setEvents(shown);
    m_body->setStatus(PageStatus::data);
}

QListView* PatientTimelineTab::buildList()
{
    auto* list = new QListView;
    list->setObjectName(QStringLiteral("patientTimelineList"));
    list->setModel(m_model);
    // A view does not own its delegate, so the list is made its parent.
    auto* delegate = new PatientTimelineDelegate(list);
    list->setItemDelegate(delegate);
    list->setFrameShape(QFrame::NoFrame);
    list->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Descriptions wrap at the list's width: rows are measured again when it changes.
    list->setResizeMode(QListView::Adjust);
    // Without tracking, the view gets mouse moves only while a button is held.
    list->setMouseTracking(true);
    connect(delegate, &PatientTimelineDelegate::menuRequested, this, &PatientTimelineTab::openEventMenu);
    list->installEventFilter(this);
    m_list = list;
    return list;
}

// The keyboard's way to a row's painted menu button: Enter, the menu key or Shift+F10 on the current row.
bool PatientTimelineTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool menuKey = key->key() == Qt::Key_Menu || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
            || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
        // With no current row the key goes on to the normal handling below.
        const QModelIndex current = m_list->currentIndex();
        if (menuKey && current.isValid()) {
            // visualRect() is in viewport coordinates, so the menu's position is mapped from the
            // viewport and not from the list.
            const QRect button = PatientTimelineDelegate::menuButtonRect(m_list->visualRect(current));
            openEventMenu(current.data(PatientTimelineModel::RecordRole).toJsonObject(),
                m_list->viewport()->mapToGlobal(button.bottomLeft()));
            // Swallowing the key keeps the list from acting on it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PatientTimelineTab::openEventMenu(const QJsonObject& event, const QPoint& at)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("patientTimelineEventMenu"));
    // popup() returns at once, so the menu frees itself on closing, and the action holds its own
    // copy of the event.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(QStringLiteral("Copiar texto")), &QAction::triggered, this,
        [this, event] { copyEvent(event); });
    menu->popup(at);
}

void PatientTimelineTab::copyEvent(const QJsonObject& event)
{
    if (copyToClipboard(patientTimelineEventText(event), this))
        AppNotice::info(this, QStringLiteral("Evento copiado"));
}

} // namespace oravela

#include "moc_patient_timeline_tab.cpp"
