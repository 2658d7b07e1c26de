#include "features/payment_account/screens/chargebacks_screen.h"

#include "core/api/payment_account/payment_account_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/payment_account/models/chargeback_rules.h"
#include "features/payment_account/models/missing_payment_account.h"
#include "features/payment_account/widgets/chargeback_dispute_dialog.h"
#include "features/payment_account/widgets/chargeback_row.h"
#include "features/payment_account/widgets/patient_payments_setup_state.h"

#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace oravela {

namespace {

QCoro::Task<JsonList> fetchChargebacks()
{
    auto asking = readProvider(paymentAccountApiProvider).listChargebacks();
    const QJsonObject answer = co_await std::move(asking);
    co_return readList(answer, u"items");
}

} // namespace

ChargebacksScreen::ChargebacksScreen(QWidget* parent)
    : QWidget(parent)
    , m_scaffold(new PageScaffold(this))
{
    setObjectName(QStringLiteral("chargebacksScreen"));
    // Asked before the page is made, so the chargebacks travel and are decoded meanwhile; they are read once the
    // page is whole (the event loop does not turn in between).
    QCoro::Task<JsonList> first = loadRequest();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Contestações"));
    header->setSubtitle(QStringLiteral("Chargeback de cartão: o que o paciente contestou e o prazo para defender."));
    m_scaffold->setHeader(header);

    m_scaffold->setScrollable(true);
    m_content = new QWidget(m_scaffold->contentParent());
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    m_rows = new QWidget(m_content);
    m_rows->setObjectName(QStringLiteral("chargebacksRows"));
    auto* rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);
    column->addWidget(m_rows);
    m_none = new QLabel(QStringLiteral("Nenhuma contestação nesta conta."), m_content);
    m_none->setObjectName(QStringLiteral("chargebacksNone"));
    m_none->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_none);
    column->addStretch(1);
    m_scaffold->setContent(m_content);
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &ChargebacksScreen::load);
    redraw();
    showLoad(std::move(first));
}

ChargebacksScreen::~ChargebacksScreen() = default;

void ChargebacksScreen::load() { showLoad(loadRequest()); }

QCoro::Task<JsonList> ChargebacksScreen::loadRequest()
{
    const RequestOwnerGuard owner(this);
    return fetchChargebacks();
}

void ChargebacksScreen::showLoad(QCoro::Task<JsonList> loading)
{
    loadInto(this, m_loads, std::move(loading), [this](std::exception_ptr error) { loaded(error); });
    redraw();
}

void ChargebacksScreen::loaded(std::exception_ptr error)
{
    m_accountMissing = error && isMissingPatientPaymentAccount(error);
    m_failed = error && !m_accountMissing;
    if (!error) {
        m_items = *m_loads.value();
        showRows();
    }
    redraw();
}

void ChargebacksScreen::redraw()
{
    // Only an empty page waits with the loading placeholder; otherwise what the last answer said stays until
    // the next one (the rows, the error or the invitation).
    const bool waiting = m_loads.isLoading() || m_loads.status() == LoadStatus::idle;
    if (waiting && m_items.isEmpty()) {
        m_scaffold->setStatus(PageStatus::loading);
        return;
    }
    if (m_failed) {
        m_scaffold->setErrorMessage(QStringLiteral("Não foi possível carregar as contestações."));
        m_scaffold->setStatus(PageStatus::error);
        return;
    }
    const bool missing = m_accountMissing;
    if (missing && !m_setup) {
        m_setup = new PatientPaymentsSetupState(
            [this] { Q_EMIT navigationRequested(QStringLiteral("/configuracoes?tab=pagamentos")); }, m_content);
        qobject_cast<QVBoxLayout*>(m_content->layout())->insertWidget(0, m_setup);
    }
    if (m_setup)
        m_setup->setVisible(missing);
    m_scaffold->setStatus(PageStatus::data);
    m_rows->setVisible(!missing && !m_items.isEmpty());
    m_none->setVisible(!missing && m_items.isEmpty());
}

void ChargebacksScreen::showRows()
{
    QLayout* rows = m_rows->layout();
    while (QLayoutItem* item = rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    ++m_rowsRound;
    const qsizetype shown = std::min<qsizetype>(m_items.size(), chargebacksShownAtMost);
    // The cards a first frame can show now, the rest once it is out: fifty cards of wrapped texts made at once
    // held that frame back for tens of milliseconds.
    const qsizetype first = std::min<qsizetype>(shown, cardsInFirstFrame());
    addRows(0, first);
    if (first < shown) {
        afterNextFrame(this, [this, round = m_rowsRound, first, shown] {
            if (round == m_rowsRound)
                addRows(first, shown);
        });
    }
}

int ChargebacksScreen::cardsInFirstFrame() const
{
    // The least a card stands tall with the gap under it: one line of each text.
    constexpr int leastCardHeight = 56;
    const QScreen* shownOn = screen();
    const int height = shownOn ? shownOn->availableGeometry().height() : 1080;
    return height / leastCardHeight + 1;
}

void ChargebacksScreen::addRows(qsizetype from, qsizetype to)
{
    for (qsizetype index = from; index < to; ++index) {
        const QJsonObject chargeback = m_items.at(index);
        // Shown by the layout, all at once on the next turn where the list is on screen.
        m_rows->layout()->addWidget(makeChargebackRow(
            chargeback, [this, chargeback] { dispute(chargeback); }, m_rows));
    }
}

void ChargebacksScreen::dispute(const QJsonObject& chargeback)
{
    const std::optional<QString> id = jsonIdAsString(chargeback.value(u"id"));
    if (!id)
        return;
    // After a lost answer the defence may have been received: the row shows what the service now holds.
    whileAlive(this, showChargebackDisputeDialog(this, *id, readOptionalText(chargeback, u"patient_name")),
        [this](FormDialogEnd end) {
            if (end != FormDialogEnd::left)
                load();
        });
}

} // namespace oravela

#include "moc_chargebacks_screen.cpp"
