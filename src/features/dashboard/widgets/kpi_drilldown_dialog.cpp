/*
 * Opens the list dialog for a key figure straight away with a spinner, then fills it from the
 * dashboard service and asks again when the search text changes. Each load takes a new generation
 * number, and both of its handlers compare that number with the current one before they touch the
 * dialog. A reply goes through apply, which builds a whole new set of inputs for the dialog; an
 * error before the first reply goes to showFirstLoadFailure instead. The controller is a child of
 * the dialog it creates, so deleting the dialog ends both.
 */
#include "features/dashboard/widgets/kpi_drilldown_dialog.h"

#include "core/api/dashboard/dashboard_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/time/debouncer.h"
#include "core/widgets/dialogs/dialog_result.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "features/dashboard/widgets/drilldown_items_dialog.h"

#include <QJsonArray>

#include <chrono>

namespace oravela {

namespace {

// A reply without an "items" array gives an empty list, and entries that are not objects are
// skipped.
JsonList kpiDrilldownItems(const QJsonObject& reply)
{
    JsonList items;
    for (const QJsonValue& item : reply.value(u"items").toArray()) {
        if (item.isObject())
            items.append(item.toObject());
    }
    return items;
}

} // namespace

KpiDrilldownDialog::KpiDrilldownDialog(QWidget* context, KpiDrilldownRequest request)
    : QObject(nullptr)
    , m_request(std::move(request))
    , m_debouncer(std::make_unique<Debouncer>(std::chrono::milliseconds(400)))
{
    DrilldownInputs inputs;
    inputs.iconName = m_request.iconName;
    inputs.color = m_request.color;
    inputs.title = m_request.title;
    inputs.searchable = true;
    inputs.emptyText = QString();
    inputs.phase = DrilldownPhase::firstLoad;
    m_dialog = new DrilldownItemsDialog(context, inputs);
    m_dialog->setObjectName(QStringLiteral("kpiDrilldownDialog"));
    // The dialog owns this object from here on, so nothing else may delete it.
    setParent(m_dialog);
    connect(m_dialog->searchField(), &QLineEdit::textChanged, this, [this] {
        // The delayed call holds a guarded pointer and does nothing once this object is gone.
        m_debouncer->call([self = QPointer(this)] {
            if (self)
                self->load();
        });
    });
    load();
}

// Defined here because the header only declares Debouncer, and unique_ptr needs the complete type
// to delete it.
KpiDrilldownDialog::~KpiDrilldownDialog() = default;

QCoro::Task<> KpiDrilldownDialog::show(QWidget* context, KpiDrilldownRequest request)
{
    auto* owner = new KpiDrilldownDialog(context, std::move(request));
    QPointer<DrilldownItemsDialog> dialog = owner->dialog();
    // Closing deletes the dialog and, as its child, the owner, so neither may be used after the
    // wait below.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto finished = openDialog(dialog);
    co_await std::move(finished);
}

QString KpiDrilldownDialog::query() const { return m_dialog ? m_dialog->searchField()->text().trimmed() : QString(); }

void KpiDrilldownDialog::load()
{
    if (!m_dialog)
        return;
    // If load 2 starts while load 1 is pending, the late answer to 1 finds 1 != 2 and is dropped
    // before setLoading(false), so the progress shown for load 2 stays.
    const quint64 generation = ++m_generation;
    m_dialog->setLoading(true);
    const QString search = query();
    whileAlive(
        this,
        readProvider(dashboardApiProvider)
            .getDashboardKpiItems(m_request.kpiKey, search.isEmpty() ? std::nullopt : std::optional(search)),
        [this, generation, search](const QJsonObject& reply) {
            if (generation != m_generation || !m_dialog)
                return;
            // From the first reply on, a failed load only shows a notice and leaves the list
            // alone.
            m_hasReply = true;
            m_dialog->setLoading(false);
            apply(reply, search);
        },
        [this, generation](std::exception_ptr) {
            if (generation != m_generation || !m_dialog)
                return;
            m_dialog->setLoading(false);
            // A later search that fails keeps the items shown, and says they are not its own.
            if (!m_hasReply)
                showFirstLoadFailure();
            else
                AppNotice::show(m_dialog, QString::fromUtf8("Não foi possível carregar os detalhes."));
        });
}

void KpiDrilldownDialog::apply(const QJsonObject& reply, const QString& search)
{
    // The phase keeps its default, shown, which takes the dialog out of its first-load state.
    DrilldownInputs inputs;
    inputs.items = kpiDrilldownItems(reply);
    // Empty of any patient only when nothing was searched for.
    const bool noPatient = m_request.kpiKey == u"active_patients" && inputs.items.isEmpty() && search.isEmpty();
    inputs.title = readText(reply, u"title", m_request.title);
    inputs.summary = readText(reply, u"summary");
    inputs.route = noPatient ? QStringLiteral("/pacientes/novo") : readText(reply, u"route", m_request.fallbackRoute);
    if (noPatient)
        inputs.emptyText
            = QStringLiteral("Nenhum paciente cadastrado. Cadastre o primeiro para agendar e abrir o prontuário.");
    else if (!search.isEmpty())
        inputs.emptyText = QStringLiteral("Nenhum resultado para a busca.");
    else
        inputs.emptyText = QStringLiteral("Nenhum item por aqui.");
    inputs.actionLabel = noPatient ? QStringLiteral("Cadastrar paciente") : QString::fromUtf8("Abrir módulo");
    m_dialog->replace(inputs);
}

// Leaves m_hasReply false, so a further failed search comes back here rather than to the notice.
void KpiDrilldownDialog::showFirstLoadFailure()
{
    DrilldownInputs inputs;
    inputs.title = m_request.title;
    inputs.route = m_request.fallbackRoute;
    inputs.emptyText = QString::fromUtf8("Não foi possível carregar os detalhes.");
    inputs.actionLabel = QString::fromUtf8("Abrir módulo");
    inputs.phase = DrilldownPhase::firstLoadFailed;
    m_dialog->replace(inputs);
}

} // namespace oravela

#include "moc_kpi_drilldown_dialog.cpp"
